// The map's insertion of a georeferenced image: a bands bitmap entity over
// the world box of the georeference file, on the named layer.
#include "framework/storage/georef/VyGeorefImage.h"
#include "framework/storage/map/VyGIS.h"

#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/pictures/VyBandsBitmap.h"

#include <QFileInfo>

void TVyGIS::AddGeorefImage(const QString &layerName, const QString &georefFileName)
{
    if (georefFileName.isEmpty() || !QFileInfo::exists(georefFileName)) return;
    TVyBaseLayer *layer = Layers() ? Layers()->LayerByName(layerName) : nullptr;
    if (!layer) return;
    TVyGeorefImage image;
    image.FileName = georefFileName;
    image.LoadFromFile();
    const TVyRect box = image.WorldBox;
    TVyBandsBitmap entity({box.X1, box.Y1}, {box.X2, box.Y2}, image.ImageName);
    entity.Initialize();
    entity.UpdateExtension();
    layer->AddEntity(&entity);
}
