// The view's pick: the entities under a world point within an aperture,
// found through each layer's spatial filter (its R-tree) and then asked
// for their distance to the point.
#include <cmath>
#include <memory>

#include "framework/model/core/VyGeometry.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayerInfo.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/map/VyBaseGIS.h"
#include "framework/model/map/VyBaseMapInfo.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/view/control/VyBaseDrawBox.h"
#include "framework/view/tracking/VyWorldRects.h"

namespace {

// Reads the records under the cursor with buffering on (a layer keeps its
// file maps between walks, so a pick reads the records in place instead of
// asking the files for each one); ends the buffering and the spatial filter
// however the walk ends.
struct TLayerWalk {
    TVyBaseLayer &Layer;
    // Sets the filter, then buffering, then moves to the first filtered record.
    TLayerWalk(TVyBaseLayer &layer, const TVyRect &box) : Layer(layer)
    {
        Layer.SetGraphicFilter(0, box);
        Layer.StartBuffering();
        Layer.First();
    }
    ~TLayerWalk()
    {
        Layer.EndBuffering();
        Layer.CancelFilter();
    }
};

// A layer is searched only when it is active and its info is visible and selectable.
bool Searchable(TVyBaseLayer *layer)
{
    if (!layer || !layer->GetActive()) return false;
    TVyBaseLayerInfo *info = layer->LayerInfo();
    return info && info->GetVisible() && info->GetSelectable();
}

}  // namespace

bool TVyBaseDrawBox::PickEntity(int aperture, const QString &layerName, double wx, double wy,
                                TVyBaseLayer *&layer, int32_t &recno, int &pointCode,
                                TVyHitList *list, bool /*includeAll*/)
{
    // With no GIS or layers, nothing is picked and the outputs stay untouched.
    if (!gis_ || !gis_->Layers()) return false;
    const TVyPoint p{wx, wy};
    TVyRect window = grapher_.Window();
    // Only a clipped map rejects a point outside the window; without clipping the point is not
    // tested against the window.
    if (TVyBaseMapInfo *info = gis_->MapInfo(); info && info->GetIsAreaClipped()) {
        TVyRect clip;
        info->GetAreaClipped(clip);
        clip = OrderedRect(clip);
        window = {std::max(window.X1, clip.X1), std::max(window.Y1, clip.Y1),
                  std::min(window.X2, clip.X2), std::min(window.Y2, clip.Y2)};
        if (p.X < window.X1 || p.X > window.X2 || p.Y < window.Y1 || p.Y > window.Y2) return false;
    }
    // Half the aperture in pixels is turned into world units per axis, the larger taken and
    // widened by √2. Aperture 7 gives half 3; if 3 px is 0.5 by 0.6 world, tolerance is about
    // 0.85.
    const int half = aperture / 2;
    // abs keeps both distances positive whichever way the axis runs.
    const double dx = std::abs(grapher_.ScreenDistToWorldX(half));
    const double dy = std::abs(grapher_.ScreenDistToWorldY(half));
    const double tolerance = std::max(dx, dy) * std::sqrt(2.0);
    const TVyRect box{p.X - tolerance, p.Y - tolerance, p.X + tolerance, p.Y + tolerance};

    TVyBaseLayers &layers = *gis_->Layers();
    std::vector<TVyBaseLayer *> order;
    // A known layer name limits the search to that layer; an empty or unknown name searches every
    // layer from the last index down.
    if (TVyBaseLayer *named = layerName.isEmpty() ? nullptr : layers.LayerByName(layerName))
        order.push_back(named);
    else
        for (int i = layers.Count() - 1; i >= 0; --i) order.push_back(layers.Items(i));

    const TVyPreferences &prefs = GlobalPreferences();
    TVySelection &shown = gis_->Selection();
    bool found = false;
    for (TVyBaseLayer *l : order) {
        if (!Searchable(l)) continue;
        // A map showing only some records offers only those; a layer it
        // does not list is not drawn and offers nothing.
        TVySelectionLayer *filter = nullptr;
        if (shown.Count() > 0) {
            const int i = shown.IndexOfLayer(l);
            if (i < 0) continue;
            filter = shown.Items(i);
        }
        TLayerWalk walk(*l, box);
        for (; !l->Eof(); l->Next()) {
            const int32_t r = l->GetRecno();
            const TVyEntityID kind = l->RecEntityID();
            TVyRect ext;
            l->RecExtension(ext);
            double working = tolerance;
            std::unique_ptr<TVyEntity> entity;
            // Places get ten times the tolerance. A negative symbol height is read as a size in
            // points, and the extent becomes a square of that side around the stored extent's
            // center.
            if (kind == idPlace) {
                working = 10 * tolerance;
                // The deleted check comes first here because a place must be loaded before its
                // extent is known.
                if (l->RecIsDeleted()) continue;
                entity = l->RecLoadEntity();
                if (!entity) continue;
                TVySymbolTool *symbol = entity->SymbolTool();
                if (symbol && symbol->GetHeight() < 0) {
                    const double side = grapher_.PointsToWorld(-symbol->GetHeight());
                    const TVyPoint c{(ext.X1 + ext.X2) / 2, (ext.Y1 + ext.Y2) / 2};
                    ext = {c.X - side / 2, c.Y - side / 2, c.X + side / 2, c.Y + side / 2};
                }
            }
            // Records that fail the view's visibility test against the window, using the
            // preference's MinVisiblePermille, are skipped.
            if (l->RecIsDeleted() || !IsBoxVisible(ext, window, prefs.MinVisiblePermille)) continue;
            if (filter && !filter->IsSelected(r)) continue;
            const TVyRect n = OrderedRect(ext);
            // A cheap test against the extent widened by half the aperture per axis (dx, dy), not
            // by the full tolerance.
            if (p.X < n.X1 - dx || p.X > n.X2 + dx || p.Y < n.Y1 - dy || p.Y > n.Y2 + dy) continue;
            if (NoPickFilter.Contains(kind)) continue;
            if ((kind == idJustifVectText || kind == idFittedVectText) && !prefs.ShowTexts)
                continue;
            if (!entity) entity = l->RecLoadEntity();
            if (!entity) continue;
            double distance = 0;
            int picked = pcNothing;
            // The entity gives the exact point code and distance; a record is dropped when it has
            // no code or lies beyond the working tolerance.
            const int code = entity->PointCode(p, distance, true, true, working, picked);
            if (code == pcNothing || distance > working) continue;
            // Without a list, the first qualifying record is answered at once. With one, the
            // outputs keep the first hit and every hit is appended in walk order.
            if (!found || !list) {
                layer = l;
                recno = r;
                pointCode = code;
            }
            found = true;
            if (!list) return true;
            // The loaded entity's ownership passes into the list entry's shared_ptr.
            list->push_back({l->Name(), l, r, code, std::shared_ptr<TVyEntity>(std::move(entity))});
        }
    }
    return found;
}
