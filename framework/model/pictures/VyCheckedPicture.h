// Pictures from outside the program (scanned documents below the map's
// folder, images stored in a database table, pictures a report reads from
// a column, image files linked by picture entities) are checked before they
// are decoded: the size of the bytes, the format's signature (and a JPEG's
// end marker), the picture's dimensions as its header gives them, and
// whether the bytes present can hold that many pixels at all (the most a
// format's coding can pack into a byte). A picture that fails a check is
// not decoded, so a small file declaring a huge picture costs neither time
// nor memory.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// At most this many bytes are read or decoded.
inline constexpr qint64 kMaxPictureBytes = 32 * 1024 * 1024;
// At most this many pixels wide and high.
inline constexpr int kMaxPictureSide = 12000;

enum class TPictureFormat {
    Jpeg,
    Png,
    Bmp,
    Gif,
    Ico,
    Any /* JPEG, PNG, BMP or GIF */
};

struct TPictureLimits {
    qint64 MaxBytes = kMaxPictureBytes;
    int MaxSide = kMaxPictureSide;
    qint64 MaxPixels = qint64(kMaxPictureSide) * kMaxPictureSide;
};

// Why a picture was refused (None: it was not).
enum class TPictureFault {
    None,
    Missing,       // no such file, or it does not open
    Empty,         // no bytes
    TooManyBytes,  // more bytes than the limits allow
    WrongFormat,   // no signature of the formats asked for
    BadHeader,     // the header gives no size
    TooLarge,      // more pixels than the limits allow
    DataShort,     // the bytes cannot hold the pixels declared (or a cut JPEG)
    Undecodable,   // the decoder failed
};

struct TPictureRefusal {
    TPictureFault Fault = TPictureFault::None;
    QString Why;     // the reason, for the user
    QSize Declared;  // the size the header gives, when read
};

// The decoded picture, or a null picture with the reason in Why.
QImage DecodeCheckedPicture(const QByteArray &Bytes, TPictureFormat Format, QString *Why = nullptr);
// The same for a file (its size checked before it is read).
QImage ReadCheckedPicture(const QString &File, TPictureFormat Format, QString *Why = nullptr);

// The same under other limits, telling the reason by its kind as well.
QImage DecodeCheckedPicture(const QByteArray &Bytes, TPictureFormat Format,
                            const TPictureLimits &Limits, TPictureRefusal *Refusal);
QImage ReadCheckedPicture(const QString &File, TPictureFormat Format, const TPictureLimits &Limits,
                          TPictureRefusal *Refusal);

// Whether Bytes, a picture of the format (as its signature names it:
// "jpeg", "png", "bmp", "gif"; others are not judged) declaring Size,
// hold enough coded data for that many pixels.
bool PictureBytesCanHold(const QByteArray &Bytes, const QByteArray &Format, QSize Size);
