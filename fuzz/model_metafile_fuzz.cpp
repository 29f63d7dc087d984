// Plays bytes as a Windows metafile (placeable, plain or enhanced) into a
// small image: every outcome is a picture or an EVyError, never a crash,
// a read outside the bytes or an oversized allocation.
#include <QImage>
#include <QPainter>

#include <cstdint>

#include "framework/model/core/VyErrors.h"
#include "framework/model/metafile/VyMetafile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    try {
        const TVyMetafile picture(
            QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
        (void)picture.Size();
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        picture.Play(painter, QRectF(0, 0, 64, 48));
    } catch (const EVyError &) {}
    return 0;
}
