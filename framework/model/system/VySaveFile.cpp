#include "framework/model/system/VySaveFile.h"

#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

QString SystemError(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

}  // namespace

bool CommitSaveFile(QSaveFile &File, QString *Error)
{
    const auto fail = [&](const QString &reason) {
        if (Error) *Error = reason;
        File.cancelWriting();
        return false;
    };
    if (!File.isOpen()) {
        if (Error) *Error = File.errorString();
        return false;
    }
    // A write that failed while buffered shows only here: flush() and the
    // device's error, not commit(), tell it.
    if (File.error() != QFileDevice::NoError || !File.flush() ||
        File.error() != QFileDevice::NoError)
        return fail(File.errorString());
    // A disk that fills while the data is written back (delayed
    // allocation, network file systems) answers the sync.
    if (File.handle() >= 0) {
        int rc;
        do {
            rc = ::fsync(File.handle());
        } while (rc != 0 && errno == EINTR);
        if (rc != 0 && errno != EINVAL) return fail(SystemError(errno));
    }
    if (!File.commit()) {
        if (Error) *Error = File.errorString();
        return false;
    }
    return true;
}

bool SaveFileContents(const QString &FileName, const QByteArray &Bytes, QString *Error)
{
    QSaveFile file(FileName);
    if (!file.open(QIODevice::WriteOnly)) {
        if (Error) *Error = file.errorString();
        return false;
    }
    // A short write is caught here or, when it was buffered, by the commit.
    if (file.write(Bytes) != Bytes.size()) {
        if (Error) *Error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return CommitSaveFile(file, Error);
}
