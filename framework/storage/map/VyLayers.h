// TVyLayers: the layer list of a map document. Adds to the base list the
// operations that make new layers with their files (in the map's folder,
// under a valid name unique in the list) and the one that deletes a layer
// with or without its files. Each asks the map's "before" event, refuses on
// a read-only map and reports through the "after" event.
#pragma once

#include <QString>
#include <QStringList>

#include "framework/model/layers/VyBaseLayers.h"

class TVyGIS;

inline constexpr const char *SWrongLayerName =
    "Wrong layer name %s, or layer is not visible or editable";
inline constexpr const char *SLayerExists =
    "Layer name already exists or\r\nthere is a file with same name on disk.";
inline constexpr const char *SLayerCannotBeDeleted =
    "Layer cannot be deleted.\r\nProbably is being used in a network";

// Layer kinds of the creations: 1 native, 0 memory.
enum : int { lkMemory = 0, lkNative = 1 };

class TVyLayers : public TVyBaseLayers {
public:
    explicit TVyLayers(TVyGIS *gis);

    TVyGIS *Map() const { return map_; }

    // Only the layer object (no files, not opened): its index, or -1. On a
    // read-only map only while the map's document loads.
    int CreateLayerObject(const QString &name, int layerKind);
    // A native layer with an attribute table, in the map's coordinates.
    TVyBaseLayer *CreateLayer(const QString &name, const QStringList &fieldList = {});
    TVyBaseLayer *CreateLayerEx(const QString &name, uint8_t coordSystem, uint8_t coordsUnits,
                                const QStringList &fieldList = {});
    // A native layer without table whose header says direct paint.
    TVyBaseLayer *CreateDirectPaintLayer(const QString &name);
    // A memory layer; an existing file named exactly fileName is deleted
    // first.
    TVyBaseLayer *CreateMemoryLayer(const QString &fileName);
    // False unless the map is active and writable and the layer exists.
    bool DeleteLayer(const QString &name, bool deleteFiles);

private:
    bool MayInsert(const QString &name);
    TVyBaseLayer *CreateLayerFiles(const QString &name, bool directPaint, bool withTable,
                                   int layerKind, uint8_t coordSystem, uint8_t coordsUnits,
                                   const QStringList &fieldList);

    TVyGIS *map_;
};
