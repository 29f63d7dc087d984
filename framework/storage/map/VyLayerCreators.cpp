/*
 * Keeps one table entry per layer type: its file extension, a factory, a kind test, an optional
 * file creator and, for memory layers only, a save-with-map hook. LayerCreatorOfType and
 * LayerTypeOf scan this table in order; the map uses them to build layers from document entries
 * and to store each layer's type.
 */
#include "framework/storage/map/VyLayerCreators.h"

#include "framework/storage/dgn/VyDGNLayer.h"
#include "framework/storage/layers/VyLayer.h"
#include "framework/storage/layers/VyMemoryLayer.h"
#include "framework/storage/layers/VyUserLayer.h"
#include "framework/storage/layers/VyVirtualLayer.h"
#include "framework/storage/shapefile/VySHPLayer.h"

namespace {

template <typename T> TVyBaseLayer *Make(TVyBaseLayers *layers, const QString &path)
{
    return new T(layers, path);
}

template <typename T> bool IsKind(TVyBaseLayer *layer)
{
    return dynamic_cast<T *>(layer) != nullptr;
}

// The static_cast relies on the creator having been picked by the layer's own type.
void CreateNativeFiles(TVyBaseLayer *layer, const TVyNewLayerFiles &r)
{
    static_cast<TVyLayer *>(layer)->CreateFiles(r.Path, r.WithTable, r.DirectPaint, r.CoordSystem,
                                                r.CoordsUnits, r.FieldList);
}

void CreateMemoryFiles(TVyBaseLayer *layer, const TVyNewLayerFiles &r)
{
    static_cast<TVyMemoryLayer *>(layer)->CreateFiles(r.Path, r.WithTable, r.DirectPaint,
                                                      r.CoordSystem, r.CoordsUnits, r.FieldList);
}

void SaveMemoryLayer(TVyBaseLayer *layer)
{
    static_cast<TVyMemoryLayer *>(layer)->SaveToFile();
}

template <typename T> void CreateHeaderFiles(TVyBaseLayer *layer, const TVyNewLayerFiles &r)
{
    static_cast<T *>(layer)->CreateFiles(r.Path);
}

}  // namespace

const std::vector<TVyLayerCreator> &LayerCreators()
{
    // The first entry whose IsKind matches wins in LayerTypeOf, so a layer passing several tests
    // gets the earliest type. Native, virtual and user layers share ".VD2", so the extension alone
    // does not tell them apart.
    static const std::vector<TVyLayerCreator> table = {
        {ltNative, ".VD2", Make<TVyLayer>, IsKind<TVyLayer>, CreateNativeFiles},
        {ltMemory, ".VC2", Make<TVyMemoryLayer>, IsKind<TVyMemoryLayer>, CreateMemoryFiles,
         SaveMemoryLayer},
        {ltShapefile, ".shp", Make<TSHPLayer>, IsKind<TSHPLayer>, nullptr},
        {ltDGN, ".dgn", Make<TDGNLayer>, IsKind<TDGNLayer>, nullptr},
        {ltVirtual, ".VD2", Make<TVyVirtualLayer>, IsKind<TVyVirtualLayer>,
         CreateHeaderFiles<TVyVirtualLayer>},
        {ltUser, ".VD2", Make<TVyUserLayer>, IsKind<TVyUserLayer>, CreateHeaderFiles<TVyUserLayer>},
    };
    return table;
}

const TVyLayerCreator *LayerCreatorOfType(int layerType)
{
    for (const TVyLayerCreator &c : LayerCreators())
        if (c.LayerType == layerType) return &c;
    return nullptr;
}

int LayerTypeOf(TVyBaseLayer *layer)
{
    for (const TVyLayerCreator &c : LayerCreators())
        if (c.IsKind(layer)) return c.LayerType;
    // ltOther is returned when no IsKind test matches.
    return ltOther;
}
