// Feeds bytes to the map document reader as a ".VM2" file in a folder that
// holds one native layer ("Roads") and one virtual layer header ("Virt").
// The map is opened read-only, so nothing is written; every count in the
// document (layers, guidelines, clip points) must stay bounded by its keys.
#include <cstdint>
#include <cstdlib>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include "framework/model/core/VyVector.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/storage/layers/VyLayer.h"
#include "framework/storage/layers/VyVirtualLayer.h"
#include "framework/storage/map/VyGIS.h"
#include "framework/storage/map/VyMapInfo.h"

namespace {

struct Folder {
    QTemporaryDir dir;
    QString doc;
    Folder()
    {
        doc = dir.filePath("fuzz.VM2");
        TVyGIS gis;
        auto *layer = static_cast<TVyLayer *>(gis.CreateLayer(dir.filePath("Roads"), 1));
        layer->CreateFiles(dir.filePath("Roads"), false, 0, 0);
        auto *v = new TVyVirtualLayer(gis.Layers(), dir.filePath("Virt"));
        v->CreateFiles(dir.filePath("Virt"));
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static Folder folder;
    {
        QFile f(folder.doc);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    TVyRecordingDialogs dialogs;
    TVyDialogsScope scope(dialogs);
    TVyGIS gis;
    gis.ReadOnly = true;
    gis.LayersSubdir = folder.dir.path();
    gis.OnError = [](void *, const QString &, int, bool &) {};
    gis.SetFileName(folder.doc);
    try {
        gis.SetActive(true);
    } catch (const std::exception &) {
        return 0;
    }
    if (gis.Layers()->Count() > gis.Info()->GetNumLayers()) std::abort();
    if (size_t(gis.HGuidelines.Count()) > size || size_t(gis.ClipPolygonalArea().Count()) > size)
        std::abort();
    return 0;
}
