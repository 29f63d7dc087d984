/*
 * Creates and deletes layers of a map document through the map object map_. CreateLayerObject only
 * makes a layer object and adds it to the list. The public Create* calls all go through
 * CreateLayerFiles, which picks the folder and a unique name, has the kind's table row write the
 * files, and then opens the layer. Every insertion first passes MayInsert, so the map's
 * OnBeforeInsertLayer handler can veto it, and OnAfterInsertLayer fires only once a layer is kept.
 * DeleteLayer removes the layer from every view selection before closing it.
 */
#include "framework/storage/map/VyLayers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "framework/model/core/VyErrors.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VySelection.h"
#include "framework/model/map/VyMapView.h"
#include "framework/model/system/VySystem.h"
#include "framework/storage/map/VyGIS.h"
#include "framework/storage/map/VyLayerCreators.h"
#include "framework/storage/map/VyMapInfo.h"

TVyLayers::TVyLayers(TVyGIS *gis) : TVyBaseLayers(gis), map_(gis) {}

bool TVyLayers::MayInsert(const QString &name)
{
    // proceed starts true, so insertion is allowed when no handler is set; the handler refuses by
    // clearing the flag it gets by reference.
    bool proceed = true;
    if (map_->OnBeforeInsertLayer) map_->OnBeforeInsertLayer(map_, name, proceed);
    return proceed;
}

int TVyLayers::CreateLayerObject(const QString &name, int layerKind)
{
    // A read-only map may gain layer objects only while its document loads, which lets the stored
    // layers be built when the map is opened.
    if (map_->ReadOnly && !map_->Loading()) return -1;
    if (!MayInsert(name)) return -1;
    TVyBaseLayer *layer = map_->CreateLayer(name, layerKind);
    if (!layer) return -1;
    if (IndexOf(layer) < 0) {
        // A layer of that name is listed already: this one is not kept.
        delete layer;
        return -1;
    }
    if (map_->OnAfterInsertLayer) map_->OnAfterInsertLayer(map_, name);
    return IndexOf(layer);
}

TVyBaseLayer *TVyLayers::CreateLayerFiles(const QString &name, bool directPaint, bool withTable,
                                          int layerKind, uint8_t coordSystem, uint8_t coordsUnits,
                                          const QStringList &fieldList)
{
    // Unlike CreateLayerObject, this refuses on a read-only map even while it loads.
    if (map_->ReadOnly) return nullptr;
    if (!MayInsert(name)) return nullptr;
    // Coordinate system 1 forces the units to cudeg, the same rule the map header keeps.
    if (coordSystem == 1) coordsUnits = cudeg;
    // A blank name raises EVyError, with the name put in place of %s in the message.
    if (name.trimmed().isEmpty())
        throw EVyError(QString::fromLatin1(SWrongLayerName).replace("%s", name).toStdString());
    const QFileInfo given(name);
    // Only native layers are checked here, against the name as given and before any renaming
    // below; relative names resolve against the current directory.
    if (layerKind == lkNative && QFile::exists(name + ".VD2") && QFile::exists(name + ".VX2"))
        throw EVyError(SLayerExists);
    const bool hasFolder = name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'));
    // Either separator means the name carries its folder; otherwise the layer goes beside the map
    // file. For example, "ROADS" with the map "/data/city.map" gives the folder "/data".
    const QString folder = hasFolder ? given.path() : QFileInfo(map_->FileName()).absolutePath();
    QString base = MakeValidLayerName(given.fileName());
    while (IndexOfName(base) >= 0) base += QLatin1Char('_');
    const QString path = QDir(folder).filePath(base);

    const TVyLayerCreator *creator =
        LayerCreatorOfType(layerKind == lkMemory ? ltMemory : ltNative);
    if (!creator || !creator->CreateFiles) return nullptr;
    TVyBaseLayer *layer = map_->CreateLayer(path, layerKind);
    if (!layer) return nullptr;
    try {
        TVyNewLayerFiles request;
        request.Path = path;
        request.WithTable = withTable;
        request.DirectPaint = directPaint;
        request.CoordSystem = coordSystem;
        request.CoordsUnits = coordsUnits;
        request.FieldList = fieldList;
        creator->CreateFiles(layer, request);
        layer->DoOpen();
    } catch (...) {
        delete layer;
        throw;
    }
    // The event receives the caller's name, not the adjusted path.
    if (map_->OnAfterInsertLayer) map_->OnAfterInsertLayer(map_, name);
    return layer;
}

TVyBaseLayer *TVyLayers::CreateLayer(const QString &name, const QStringList &fieldList)
{
    TVyMapInfo *info = map_->Info();
    return CreateLayerFiles(name, false, true, lkNative, info->GetCoordSystem(),
                            uint8_t(info->GetCoordsUnits()), fieldList);
}

TVyBaseLayer *TVyLayers::CreateLayerEx(const QString &name, uint8_t coordSystem,
                                       uint8_t coordsUnits, const QStringList &fieldList)
{
    return CreateLayerFiles(name, false, true, lkNative, coordSystem, coordsUnits, fieldList);
}

TVyBaseLayer *TVyLayers::CreateDirectPaintLayer(const QString &name)
{
    TVyMapInfo *info = map_->Info();
    return CreateLayerFiles(name, true, false, lkNative, info->GetCoordSystem(),
                            uint8_t(info->GetCoordsUnits()), {});
}

TVyBaseLayer *TVyLayers::CreateMemoryLayer(const QString &fileName)
{
    if (map_->ReadOnly) return nullptr;
    // Only a regular file at exactly this path is removed before the memory layer is made.
    if (QFileInfo(fileName).isFile()) QFile::remove(fileName);
    TVyMapInfo *info = map_->Info();
    return CreateLayerFiles(fileName, false, false, lkMemory, info->GetCoordSystem(),
                            uint8_t(info->GetCoordsUnits()), {});
}

bool TVyLayers::DeleteLayer(const QString &name, bool deleteFiles)
{
    if (!map_->Active() || map_->ReadOnly) return false;
    TVyBaseLayer *layer = LayerByName(name);
    if (!layer) return false;
    bool proceed = true;
    if (map_->OnBeforeDeleteLayer) map_->OnBeforeDeleteLayer(this, name, proceed);
    if (!proceed) return false;
    // Selections drop the layer before it is closed and deleted, so no view keeps it selected.
    for (TVySelection *s : map_->ViewSelections())
        if (s->IndexOfLayer(layer) >= 0) s->UnselectLayer(layer);
    layer->DoClose();
    // When the files cannot be deleted, the layer is reopened so it stays usable, and EVyError is
    // raised without the after event.
    if (deleteFiles && !layer->DeleteLayerFiles()) {
        layer->DoOpen();
        throw EVyError(SLayerCannotBeDeleted);
    }
    delete layer;
    if (map_->OnAfterDeleteLayer) map_->OnAfterDeleteLayer(this, name);
    return true;
}
