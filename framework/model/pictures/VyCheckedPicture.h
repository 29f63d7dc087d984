// Pictures from outside the program (scanned documents below the map's
// folder, images stored in a database table, pictures a report reads from
// a column) are checked before they are decoded: the size of the bytes,
// the format's signature (and a JPEG's end marker), and the picture's
// dimensions as its header gives them. A picture that fails a check is not
// decoded; the caller shows an empty frame.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// At most this many bytes are read or decoded.
inline constexpr qint64 kMaxPictureBytes = 32 * 1024 * 1024;
// At most this many pixels wide and high.
inline constexpr int kMaxPictureSide = 12000;

enum class TPictureFormat { Jpeg, Any /* JPEG, PNG, BMP or GIF */ };

// The decoded picture, or a null picture with the reason in Why.
QImage DecodeCheckedPicture(const QByteArray &Bytes, TPictureFormat Format, QString *Why = nullptr);
// The same for a file (its size checked before it is read).
QImage ReadCheckedPicture(const QString &File, TPictureFormat Format, QString *Why = nullptr);
