// The projection text ".VP2" beside a layer's files. The system never
// reads it back; it is written for other programs, and only when there is
// something new to write: never over a file that already holds the text,
// and over an existing file only when the map's projection changed since
// its document was read.
#pragma once

#include <QByteArray>
#include <QString>

// Writes Text as the whole of FileName (beside the old file, renamed over
// it) unless the file holds Text already or, when UnchangedSinceRead, the
// file exists at all. Raises EVyFileError naming the file when it cannot
// be written; the old file is then kept.
void WriteLayerProjectionFile(const QString &FileName, const QByteArray &Text,
                              bool UnchangedSinceRead);
