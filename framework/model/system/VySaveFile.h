// Ending a file written whole through QSaveFile. QSaveFile buffers what is
// written and commit() alone renames the new file over the old one even
// when writing out that buffer failed (a full disk, a file size limit),
// leaving a short or empty file in place of the old one. Every file that
// is saved whole goes through CommitSaveFile (or SaveFileContents), which
// writes out and checks everything before the rename; on a failure the
// old file stays as it was.
#pragma once

#include <QByteArray>
#include <QString>

class QSaveFile;

// Writes out what is buffered, checks that every write reached the file
// and that it is on the disk, then replaces the old file. False, with the
// new file dropped and the old one kept, when anything failed; Error gets
// the reason then.
bool CommitSaveFile(QSaveFile &File, QString *Error = nullptr);

// Replaces the contents of FileName with Bytes through a QSaveFile. False
// when the file could not be written whole (the old one is kept); Error
// gets the reason then.
bool SaveFileContents(const QString &FileName, const QByteArray &Bytes, QString *Error = nullptr);
