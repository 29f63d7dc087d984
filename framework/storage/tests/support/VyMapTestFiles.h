// Helpers of the map document tests: file bytes and states, native layers
// with records, Windows-form documents, a disk that fills up.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <sys/resource.h>

#include <cstdint>
#include <map>

QByteArray ReadFileBytes(const QString &path);
void WriteFileBytes(const QString &path, const QByteArray &bytes);
// Every file below folder (relative name → bytes).
std::map<QString, QByteArray> FolderSnapshot(const QString &folder);
// Name -> bytes, inode and modification time of every file below folder:
// what shows that a file was written, even with the same bytes or renamed
// over.
std::map<QString, QByteArray> FileStates(const QString &folder);
// The names of the files whose states differ.
QStringList ChangedFiles(const std::map<QString, QByteArray> &a,
                         const std::map<QString, QByteArray> &b);

// While it lives, no file of this process grows beyond Limit bytes: a
// write past it fails (EFBIG, the signal ignored) as on a full disk.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t limit);
    ~TFileSizeLimit();
    TFileSizeLimit(const TFileSizeLimit &) = delete;
    TFileSizeLimit &operator=(const TFileSizeLimit &) = delete;

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

// A native layer at path (no extension) holding count polylines laid out
// from x0 to the right; the file names are spelled as given.
void MakeNativeLayerFiles(const QString &path, int count, double x0 = 0);

// Lines joined with CR LF and encoded as CP949.
QByteArray WindowsText(const QStringList &lines);
