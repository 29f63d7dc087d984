// Reads a memory layer's ".VC2" stream form from bytes, then walks,
// writes and reads the result back: a stream that loads must save and
// load again to the same records.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/layers/VyLayerHost.h"
#include "framework/model/spatial/RTree.h"
#include "framework/storage/layers/VyMemoryLayer.h"

namespace {
// Every hook here lets the change through or drops the notice. The host reports not read-only,
// offers no view selections, and both before-insert and before-delete return true, so nothing the
// loader does on the layer is vetoed.
class Host : public TVyLayerHost {
public:
    bool IsReadOnly() const override { return false; }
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
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The host and the layer collection are declared before the layers that point at them, so they
    // are destroyed after both layers.
    Host host;
    TVyBaseLayers layers(&host);
    // No file name: opening reads nothing from disk.
    TVyMemoryLayer layer(&layers, QString());
    layer.Open();
    TVyMemoryStream in(data, int64_t(size));
    try {
        layer.LoadFromStream(in);
    } catch (const EVyError &) {
        if (layer.GetRecordCount() != 0) std::abort();  // nothing half-applied
        return 0;
    }
    // The count is taken right after loading so it can be compared with the reloaded copy later.
    const int32_t n = layer.GetRecordCount();
    // Every record's extent is computed and then thrown away; this touches each record's geometry
    // once.
    for (layer.First(); !layer.Eof(); layer.Next()) {
        TVyRect r;
        layer.RecExtension(r);
    }
    // The spatial index filled by the load is checked before anything is saved.
    layer.RTree->CheckIntegrity();
    TVyMemoryStream out;
    layer.SaveToStream(out);
    // The second layer shares the same collection and host and also has no file name.
    TVyMemoryLayer again(&layers, QString());
    again.Open();
    out.SetPosition(0);
    // This load is outside any try, so an error on bytes the layer itself just saved escapes and
    // ends the run as a crash.
    again.LoadFromStream(out);
    // Only the record counts are compared here, not the records' contents.
    if (again.GetRecordCount() != n) std::abort();
    return 0;
}
