/*
 * Implements the in-memory map header, the test map component and the test view. SetCurrentLayer
 * ignores a name equal to the stored one, keeps at most 60 characters and hands the full name to
 * the base. The map component installs its header at construction and creates open test layers
 * only for names not yet listed. The view joins the map's DrawBoxes when built and leaves them
 * when destroyed, unless DetachGIS cleared its map.
 */
#include "framework/model/tests/support/VyTestMap.h"

#include "framework/model/layers/VyBaseLayers.h"

void TVyTestMapInfo::SetCurrentLayer(const QString &v)
{
    // A case-insensitive match, such as "roads" after "ROADS", returns before anything is stored
    // or reported.
    if (v.compare(CurrentLayer, Qt::CaseInsensitive) == 0) return;
    CurrentLayer = v.left(60);
    TVyBaseMapInfo::SetCurrentLayer(v);
}

void TVyTestMapInfo::Reset()
{
    AerialViewLayer.clear();
    CurrentLayer.clear();
    AreaClipped = Extension = LastView = NullRect;
    ClipAreaKind = CoordSystem = 0;
    CoordsUnits = cum;
    DrawBoxColor = 0xFFFFFF;
    IsAreaClipped = false;
    NumLayers = 0;
}

TVyTestGIS::TVyTestGIS()
{
    // Info() casts MapInfo() to TVyTestMapInfo, which holds because this header is installed
    // first.
    SetMapInfo(std::make_unique<TVyTestMapInfo>(this));
}

TVyTestGIS::~TVyTestGIS() = default;

TVyBaseLayer *TVyTestGIS::CreateLayer(const QString &fileName)
{
    // A taken name yields nullptr and no layer.
    if (Layers()->IndexOfName(fileName) >= 0) return nullptr;
    auto *layer = new TVyTestLayer(Layers(), fileName);
    layer->Open();
    return layer;
}

TVyTestLayer *TVyTestGIS::Layer(int index)
{
    return static_cast<TVyTestLayer *>(Layers()->Items(index));
}

void TVyTestGIS::SaveAs(const QString &fileName)
{
    TVyBaseGIS::SaveAs(fileName);
    Written.append(fileName);
    SetFileName(fileName);
    SetModified(false);
}

TVyTestView::TVyTestView(TVyBaseGIS *gis) : GIS(gis)
{
    grapher_.SetViewport(0, 0, 100, 100);
    grapher_.SetWindow(0, 100, 0, 100);
    if (GIS) GIS->DrawBoxes.Add(this);
}

TVyTestView::~TVyTestView()
{
    // Skipped after DetachGIS, since GIS is then null.
    if (GIS) GIS->DrawBoxes.Delete(GIS->DrawBoxes.IndexOf(this));
}
