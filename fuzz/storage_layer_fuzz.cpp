// Opens a native layer file set from bytes and reads every record. The
// input is: uint16 length of the ".VX2" bytes, those bytes, then the
// ".VD2" bytes. The layer is opened read-only, so the tree is built in
// memory and nothing is written.
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "framework/model/core/VyErrors.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/layers/VyLayerHost.h"
#include "framework/storage/layers/VyLayer.h"

namespace {
class ReadOnlyHost : public TVyLayerHost {
public:
    bool IsReadOnly() const override { return true; }
    void SetModified(bool) override {}
    std::vector<TVySelection *> ViewSelections() override { return {}; }
    void DoBeforeOpenLayer(const QString &) override {}
    void DoBeforeCloseLayer(const QString &) override {}
    void DoAfterDeleteLayer(void *, const QString &) override {}
    void DoSelectableLayerChange(void *, const QString &) override {}
    void DoVisibleLayerChange(void *, const QString &) override {}
    bool DoBeforeInsertEntity(TVyBaseLayer *, TVyEntity *) override { return true; }
    void DoAfterInsertEntity(TVyBaseLayer *, int32_t) override {}
    bool DoBeforeDeleteEntity(TVyBaseLayer *, int32_t) override { return true; }
    void DoAfterDeleteEntity(TVyBaseLayer *, int32_t) override {}
    void DoEntityChanged(TVyBaseLayer *, int32_t) override {}
};

void Put(const QString &path, const uint8_t *data, size_t size)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(reinterpret_cast<const char *>(data), qint64(size));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2) return 0;
    uint16_t n;
    std::memcpy(&n, data, 2);
    if (n > size - 2) return 0;
    static QTemporaryDir dir;
    const QString base = dir.filePath("F");
    Put(base + ".VX2", data + 2, n);
    Put(base + ".VD2", data + 2 + n, size - 2 - n);
    QFile::remove(base + ".RX2");
    ReadOnlyHost host;
    TVyBaseLayers layers(&host);
    try {
        TVyLayer layer(&layers, base + ".VD2");
        layer.Open();
        if (!layer.GetActive()) return 0;
        const int32_t count = layer.GetRecordCount();
        // Once straight from the files, once through the buffered walk's
        // memory map.
        for (int pass = 0; pass < 2; ++pass) {
            if (pass == 1) layer.StartBuffering();
            for (int32_t r = 1; r <= count && r <= 4096; ++r) {
                try {
                    if (auto e = layer.LoadEntityWithRecno(r)) e->UpdateExtension();
                } catch (const EVyError &) {}
            }
        }
        layer.EndBuffering();
    } catch (const EVyError &) {}
    return 0;
}
