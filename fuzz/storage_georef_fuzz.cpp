// Loads a georeference file from bytes.
#include "framework/model/core/VyErrors.h"
#include "framework/storage/georef/VyGeorefImage.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The directory is static, so every run overwrites the same fuzz.geo; if it cannot be opened
    // the input is skipped.
    static QTemporaryDir dir;
    const QString path = dir.filePath("fuzz.geo");
    {
        // The QFile closes at the end of this block, so the bytes are on disk before the load
        // reads them.
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    TVyGeorefImage image;
    image.FileName = path;
    try {
        image.LoadFromFile();
        // Every point's display name is built to exercise the loaded data; any EVyError ends the
        // run quietly.
        for (int i = 0; i < image.GeorefPoints().Count(); ++i)
            (void)image.GeorefPoints().Items(i).DisplayName();
    } catch (const EVyError &) {}
    return 0;
}
