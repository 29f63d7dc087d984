// Loads a DGN drawing from bytes and converts every element, once from the
// file and once kept in memory.
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

#include "framework/model/core/VyErrors.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/storage/dgn/VyDGNFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.dgn"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    for (bool keep : {false, true}) {
        TVyDGNFile dgn;
        dgn.FileName = path;
        dgn.KeepInMemory = keep;
        try {
            dgn.Load();
            for (int i = 0; i < dgn.Count(); ++i) dgn.ReadElement(i);
        } catch (const EVyError &) {
            // A damaged drawing is refused with its message.
        }
    }
    return 0;
}
