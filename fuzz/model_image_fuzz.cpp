// Feeds bytes to the image file link as a file of one of the extensions it
// reads (the first byte chooses it): every outcome is an image or an
// EVyError, never a crash or an oversized allocation.
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

#include "framework/model/core/VyErrors.h"
#include "framework/model/drawing/VyGraphicLink.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    static const char *const kExt[] = {"tif", "jpg", "bmp", "ico", "png", "gif", "jpeg", "wmf"};
    if (size < 1) return 0;
    const QString path = dir.filePath(QStringLiteral("input.") + QLatin1String(kExt[data[0] % 8]));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) return 0;
        f.write(reinterpret_cast<const char *>(data + 1), qint64(size - 1));
    }
    TVyGraphicLink link;
    try {
        link.LoadFromFile(path);
    } catch (const EVyError &) {}
    QFile::remove(path);
    return 0;
}
