// An image file loaded into one bitmap (QImage) for the picture entities
// and the image dialogs, and the saving of bitmaps as JPEG (quality 50) or
// Windows bitmap files.
#pragma once

#include <QImage>
#include <QString>

#include "framework/model/core/VyCacheItem.h"

inline constexpr const char *SFormatNotSupported = "This file format is not supported";

// Largest image the persisted bitmaps hold (bytes of 32-bit pixels); a
// TIFF declaring more is refused before its strips are looked at.
inline constexpr qint64 MaxLinkedImageBytes = qint64(1) << 30;
// Most pixels of a picture the link decodes (128 MiB as 32-bit pixels),
// whatever its format; a bigger one raises "The image is too large to
// load" before any pixel memory is taken. Large rasters are drawn through
// the banded readers instead.
inline constexpr qint64 MaxLinkedImagePixels = qint64(1) << 25;

// Draws a metafile (".wmf", ".emf") onto a bitmap of the metafile's size;
// the metafile player installs it. Without one such files raise
// "This file format is not supported".
using TVyMetafileReader = QImage (*)(const QString &fileName);
void SetMetafileReader(TVyMetafileReader reader);
TVyMetafileReader MetafileReader();

class TVyGraphicLink : public TVyCacheItem {
public:
    TVyGraphicLink() = default;

    const QImage &Bitmap() const { return bitmap_; }
    QImage &Bitmap() { return bitmap_; }

    // Replaces the bitmap by the image in FileName. The extension (any case)
    // chooses the reader: ".jpg" JPEG, ".bmp" Windows bitmap, ".ico" icon
    // drawn over clOlive, ".wmf"/".emf" through the MetafileReader; others through
    // the format registry (".jpeg", ".jpe", ".tif", ".tiff", ".png", ".gif").
    // Every picture is checked before it is decoded (VyCheckedPicture.h for
    // JPEG, BMP, PNG, GIF and icons; the TIFF reader's own checks): more
    // than MaxLinkedImagePixels raises "The image is too large to load", a
    // file whose data cannot hold the pixels it declares "The image ... is
    // damaged: its data cannot hold W x H pixels".
    // A missing or unreadable file raises EVyFileError; an unknown or
    // undecodable format EVyError("This file format is not supported").
    // After a failure the bitmap is empty. The file is closed on return.
    void LoadFromFile(const QString &fileName);

    // JPEG with 24-bit pixels and quality 50. Written through a temporary
    // file in the target folder; EVyFileError when it cannot be written.
    static void SaveBitmapAsJPEG(const QImage &bitmap, const QString &fileName);
    // Windows bitmap.
    static void SaveBitmapAsBMP(const QImage &bitmap, const QString &fileName);

private:
    QImage bitmap_;
};

// Reads a TIFF file with libtiff into a 32-bit image. Dimensions are
// checked (MaxLinkedImageBytes, then the strips against the file, then
// MaxLinkedImagePixels) before any pixel memory is taken.
// Raises EVyFileError when the file cannot be opened and EVyError
// (SFormatNotSupported) when it is not a readable TIFF.
QImage VyReadTiffImage(const QString &fileName);
