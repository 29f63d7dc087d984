/*
 * File helpers for the map document tests: read and write whole files, and snapshot a folder
 * either by content or by content plus inode and modification time. ChangedFiles diffs two
 * snapshots by name. A scoped guard caps file size for the process. Native layer files are built
 * from polylines, and text is encoded in Windows form. The usual order is to take FileStates, run
 * the operation, take FileStates again, and pass both to ChangedFiles.
 */
#include "framework/storage/tests/support/VyMapTestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <sys/stat.h>

#include <csignal>
#include <memory>
#include <stdexcept>

#include "framework/model/core/VyCodec.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/storage/layers/VyLayer.h"
#include "framework/storage/map/VyGIS.h"

QByteArray ReadFileBytes(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

void WriteFileBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // A short write, as under TFileSizeLimit, throws just like a failed open.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

std::map<QString, QByteArray> FolderSnapshot(const QString &folder)
{
    std::map<QString, QByteArray> out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        // Keys are the path with the folder prefix cut off, so they start with a separator when
        // folder has no trailing slash.
        out[p.mid(folder.size())] = ReadFileBytes(p);
    }
    return out;
}

std::map<QString, QByteArray> FileStates(const QString &folder)
{
    std::map<QString, QByteArray> out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat st {};
        // A file that disappears between listing and stat is skipped.
        if (::stat(QFile::encodeName(path).constData(), &st) != 0) continue;
        // Content, then '|', the inode and the mtime to the nanosecond: a rename over the file
        // with the same bytes changes the inode, and an in-place rewrite changes the mtime.
        out[QDir(folder).relativeFilePath(path)] =
            ReadFileBytes(path) + '|' + QByteArray::number(qulonglong(st.st_ino)) + '/' +
            QByteArray::number(qlonglong(st.st_mtim.tv_sec)) + '.' +
            QByteArray::number(qlonglong(st.st_mtim.tv_nsec));
    }
    return out;
}

QStringList ChangedFiles(const std::map<QString, QByteArray> &a,
                         const std::map<QString, QByteArray> &b)
{
    QStringList out;
    for (const auto &[name, state] : a) {
        const auto it = b.find(name);
        // Names in a that are missing from b or that differ come first, then the names only in b,
        // each group in map order.
        if (it == b.end() || it->second != state) out << name;
    }
    for (const auto &[name, state] : b)
        if (!a.count(name)) out << name;
    return out;
}

TFileSizeLimit::TFileSizeLimit(rlim_t limit)
{
    ::getrlimit(RLIMIT_FSIZE, &old_);
    // SIGXFSZ is ignored, so a write beyond the limit fails with EFBIG instead of ending the
    // process.
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit r = old_;
    // Only the soft limit changes; the hard limit keeps its old value.
    r.rlim_cur = limit;
    ::setrlimit(RLIMIT_FSIZE, &r);
}

TFileSizeLimit::~TFileSizeLimit()
{
    ::setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
}

void MakeNativeLayerFiles(const QString &path, int count, double x0)
{
    TVyGIS gis;
    auto *layer = static_cast<TVyLayer *>(gis.CreateLayer(path, 1));
    layer->CreateFiles(path, false, 0, 0);
    layer->DoOpen();
    layer->BeginBatchInsert();
    // Line i runs from (x0 + i, 0) to (x0 + i + 0.5, 1); e.g. x0 = 10 makes the third line run
    // from (12, 0) to (12.5, 1).
    for (int i = 0; i < count; ++i) {
        TVyPolyLine line(2, true);
        const double x = x0 + i;
        line.Points().AddPoint({x, 0});
        line.Points().AddPoint({x + 0.5, 1});
        layer->AddEntity(&line);
    }
    layer->EndBatchInsert();
    layer->WriteHeaders(true);
}

QByteArray WindowsText(const QStringList &lines)
{
    // The last line ends with CR LF too.
    return StringToCp949(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}
