/*
 * Base of the map component: it owns the layer list, the map's own selection, the clip area vector
 * and the map info, and tracks the views in DrawBoxes. SetActive, CreateNew and Close drive the
 * open or closed state and clear views, selections and layers in step. As the layers' host, it
 * turns their callbacks into the On... events with the map as sender and drops a closing or
 * deleted layer from every selection. It also recomputes the map extension from the layers,
 * throttles progress reports, runs queries over layers and wraps polygon clipping and buffering.
 */
#include "framework/model/map/VyBaseGIS.h"
#include "framework/model/symbols/VySymbols.h"

#include <QCoreApplication>
#include <QFile>

#include <cmath>

#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyGeometry.h"
#include "framework/model/core/VyIntegerList.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/layers/VySelection.h"
#include "framework/model/map/VyBaseMapInfo.h"
#include "framework/model/map/VyMapView.h"
#include "framework/model/spatial/RTree.h"
#include "framework/model/spatial/VyBuffer.h"
#include "framework/model/spatial/VyPolygonClip.h"

namespace {
bool IsUsableBox(const TVyRect &r)
{
    // A box counts only when it is finite, ordered (X1<=X2, Y1<=Y2) and not the empty box.
    return std::isfinite(r.X1) && std::isfinite(r.Y1) && std::isfinite(r.X2) &&
           std::isfinite(r.Y2) && r.X1 <= r.X2 && r.Y1 <= r.Y2 && r != EmptyRect;
}
}  // namespace

TVyBaseGIS::TVyBaseGIS()
    : selection_(std::make_unique<TVySelection>()), clipArea_(std::make_unique<TVyVector>(4)),
      layers_(std::make_unique<TVyBaseLayers>(this))
{
    const QString dir =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    // Without an application object the subdirectory is just a backslash.
    LayersSubdir = dir + QLatin1Char('\\');
}

TVyBaseGIS::~TVyBaseGIS()
{
    // Every view is detached before any is removed from DrawBoxes.
    for (int i = 0; i < DrawBoxes.Count(); ++i) DrawBoxes.Items(i)->DetachGIS();
    // Layers leave the selections as they go; views are detached already.
    while (DrawBoxes.Count() > 0) DrawBoxes.Delete(0);
    // The layers go while the map's selection still exists, and the map info goes last.
    layers_.reset();
    selection_.reset();
    mapInfo_.reset();
}

void TVyBaseGIS::SetActive(bool value)
{
    if (value == active_) return;
    // active_ is set before DoOpen. On closing, Close runs while active_ is still true, because it
    // returns early otherwise, and active_ is cleared afterwards even when Close did nothing.
    if (value) {
        active_ = true;
        DoOpen();
    } else {
        Close();
        active_ = false;
    }
}

void TVyBaseGIS::DoOpen()
{
    // In design mode no event fires and view histories are kept.
    if (IsDesigning()) return;
    if (OnBeforeOpen) OnBeforeOpen(this);
    for (int i = 0; i < DrawBoxes.Count(); ++i) DrawBoxes.Items(i)->ClearViewHistory();
}

void TVyBaseGIS::Close()
{
    if (IsDesigning() || !active_) return;
    if (OnBeforeClose) OnBeforeClose(this);
    // The order is: event, views' temporary entities, area clipping off, the map's own selection,
    // clip area, layers, then guidelines.
    for (int i = 0; i < DrawBoxes.Count(); ++i) DrawBoxes.Items(i)->ClearTemporaryEntities();
    if (mapInfo_) mapInfo_->SetIsAreaClipped(false);
    selection_->Clear();
    clipArea_->Clear();
    // Each layer drops its entries from the selections as it closes or
    // leaves the list, so no selection names a freed layer afterwards.
    if (layers_) layers_->Clear();
    VGuidelines.Clear();
    HGuidelines.Clear();
    active_ = false;
}

void TVyBaseGIS::CreateNew(const QString &fileName)
{
    Close();
    if (mapInfo_) {
        // The new map starts from reset map info with coordinate system 0 and units 0 before its
        // file is written.
        mapInfo_->Reset();
        mapInfo_->SetCoordSystem(0);
        mapInfo_->SetCoordsUnits(TVyCoordsUnits(0));
    }
    WriteMapFile(fileName);
    SetFileName(fileName);
    if (OnFileNameChange) OnFileNameChange(this);
    TVyRect extension = EmptyRect;
    if (mapInfo_) mapInfo_->GetExtension(extension);
    for (int i = 0; i < DrawBoxes.Count(); ++i) {
        TVyMapView *view = DrawBoxes.Items(i);
        view->ViewSelection().Clear();
        // Each view is zoomed to the extension the map info reports after the reset, and the
        // current layer event below carries an empty name.
        view->ZoomWindow(extension);
        view->ClearViewHistory();
    }
    if (OnCurrentLayerChange) OnCurrentLayerChange(this, QString());
    active_ = true;
    RepaintViewports();
}

void TVyBaseGIS::Save()
{
    SaveAs(fileName_);
    // Save marks the map active even if it was closed.
    active_ = true;
}

void TVyBaseGIS::SaveAs(const QString &)
{
    // The name is not used; only each layer's headers are written.
    if (!layers_) return;
    for (int i = 0; i < layers_->Count(); ++i) layers_->Items(i)->WriteHeaders(true);
}

void TVyBaseGIS::SetLayers(std::unique_ptr<TVyBaseLayers> layers)
{
    // The old list, if any, is destroyed here, and with it its layers.
    layers_ = std::move(layers);
}

void TVyBaseGIS::SetMapInfo(std::unique_ptr<TVyBaseMapInfo> info)
{
    mapInfo_ = std::move(info);
}

void TVyBaseGIS::SetModified(bool value)
{
    modified_ = value;
    // OnModified fires only when the flag is set, not when it is cleared.
    if (value && OnModified) OnModified(this);
}

void TVyBaseGIS::LoadSymbolsFile(const QString &fileName)
{
    TVySymbols *symbols = GlobalSymbols();
    if (!symbols) return;
    // The file name is kept even when the file does not exist; only an existing file is loaded.
    symbols->FileName = fileName;
    if (QFile::exists(fileName)) symbols->LoadFromFile();
}

void TVyBaseGIS::RepaintViewports()
{
    for (int i = 0; i < DrawBoxes.Count(); ++i) DrawBoxes.Items(i)->Repaint();
}

// ---------------------------------------------------------------------------
// Current layer

TVyBaseLayer *TVyBaseGIS::CurrentLayer()
{
    if (!active_ || !layers_ || !mapInfo_) return nullptr;
    if (TVyBaseLayer *layer = layers_->LayerByName(mapInfo_->GetCurrentLayer())) return layer;
    // When the stored name matches no layer, the first layer becomes current and its name is
    // stored, so this getter can change the map info. It answers none when the map is closed or
    // has no layers.
    if (layers_->Count() == 0) return nullptr;
    TVyBaseLayer *first = layers_->Items(0);
    mapInfo_->SetCurrentLayer(first->Name());
    return first;
}

QString TVyBaseGIS::CurrentLayerName()
{
    TVyBaseLayer *layer = CurrentLayer();
    // The name is answered in upper case, the form SetCurrentLayerByName stores.
    return layer ? layer->Name().toUpper() : QString();
}

void TVyBaseGIS::SetCurrentLayerByName(const QString &name)
{
    TVyBaseLayer *layer = layers_ ? layers_->LayerByName(name) : nullptr;
    // Unknown or closed layers are ignored.
    if (layer && layer->GetActive() && mapInfo_) mapInfo_->SetCurrentLayer(name.toUpper());
}

// ---------------------------------------------------------------------------
// Extension

void TVyBaseGIS::RecalcExtension()
{
    // Without views nothing is computed and the stored extension stays.
    if (DrawBoxes.Count() == 0 || !layers_ || !mapInfo_) return;
    TVyRect total = EmptyRect;
    for (int i = 0; i < layers_->Count(); ++i) {
        TVyBaseLayer *layer = layers_->Items(i);
        if (!layer->GetActive()) continue;
        TVyRect box = EmptyRect;
        layer->RecalculateExtension(box);
        // A layer without records has no extent to add (an empty tree
        // reports zeros or the last removed box).
        const bool empty = layer->RTree ? layer->RTree->IsEmpty() : layer->GetRecordCount() == 0;
        if (!empty && IsUsableBox(box)) ExtendRect2D(total, box);
        const TVyRect &cad = layer->CADExtension;
        // A CAD extension counts only when none of its four coordinates is zero.
        if (layer->CADDrawing && cad.X1 != 0 && cad.Y1 != 0 && cad.X2 != 0 && cad.Y2 != 0)
            ExtendRect2D(total, cad);
    }
    // The total is stored even when no layer added anything.
    mapInfo_->SetExtension(total);
}

void TVyBaseGIS::UpdateExtensionFromTrees()
{
    if (DrawBoxes.Count() == 0 || !layers_ || !mapInfo_) return;
    TVyRect total = EmptyRect;
    for (int i = 0; i < layers_->Count(); ++i) {
        TVyBaseLayer *layer = layers_->Items(i);
        // Unlike RecalcExtension, layers without a tree are left out and nothing is recalculated
        // per layer.
        if (!layer->GetActive() || !layer->RTree || layer->RTree->IsEmpty()) continue;
        TVyRect box = EmptyRect;
        layer->RTree->Extension(box);
        if (IsUsableBox(box)) ExtendRect2D(total, box);
    }
    mapInfo_->SetExtension(total);
}

// ---------------------------------------------------------------------------
// Progress

void TVyBaseGIS::StartProgress(const QString &caption, int min, int max)
{
    if (!OnProgress) return;
    // A previous run is ended first, so a start always reports the end of the one before, even
    // when none ran.
    EndProgress();
    ProgressMin = min;
    ProgressPosition = min;
    ProgressMax = max;
    OnProgress(this, epsStarting, caption, min, max, min);
}

void TVyBaseGIS::UpdateProgress(int position)
{
    if (!OnProgress) return;
    // 64-bit arithmetic keeps max-min and p*100 from overflowing.
    const int64_t d = int64_t(ProgressMax) - ProgressMin;
    if (d == 0) return;
    const auto percent = [d](int64_t p) { return std::llround(double(p * 100) / double(d)); };
    // A report goes out only when the rounded percent rose by more than 5 over the last one
    // reported. Example: with range 0..200 and last 0, position 10 gives 5 and is not reported,
    // while 12 gives 6 and is. Moves backwards are never reported.
    if (percent(position) - percent(ProgressPosition) > 5) {
        ProgressPosition = position;
        OnProgress(this, epsMessage, QString(), ProgressMin, ProgressMax, position);
    }
}

void TVyBaseGIS::EndProgress()
{
    if (!OnProgress) return;
    // The position passed is the last one reported, not the last one given to UpdateProgress.
    OnProgress(this, epsEnding, QString(), ProgressMin, ProgressMax, ProgressPosition);
}

// ---------------------------------------------------------------------------
// Queries

void TVyBaseGIS::QueryResults(TVyEntity *entity, const QString &layerName,
                              const QString &expression, int op, void *data, TVyIntegerList *list,
                              bool clearList)
{
    // Nothing is done unless there is a handler or a list to fill.
    if (!OnQueryResults && !list) return;
    if (!layers_) return;
    std::vector<TVyBaseLayer *> searched;
    if (!layerName.isEmpty()) {
        TVyBaseLayer *layer = layers_->LayerByName(layerName);
        // An unknown layer name raises EVyError; an empty name searches every layer in list order.
        if (!layer) throw EVyError(SLayerNameNotFound);
        searched.push_back(layer);
    } else {
        for (int i = 0; i < layers_->Count(); ++i) searched.push_back(layers_->Items(i));
    }
    for (TVyBaseLayer *layer : searched) {
        // The list is cleared once, before the first layer is searched; with no layers it is left
        // as it is.
        if (list && clearList) {
            list->Clear();
            clearList = false;
        }
        // A layer whose filter fails is skipped without CancelFilter.
        if (!layer->FilterByEntity(entity, op, expression)) continue;
        for (layer->First(); !layer->Eof(); layer->Next()) {
            if (layer->RecIsDeleted()) continue;
            const int32_t recno = layer->GetRecno();
            if (OnQueryResults) OnQueryResults(this, data, layer->Name(), recno);
            // Record numbers go into the list only when one layer was named; across all layers
            // only the handler hears them.
            if (list && !layerName.isEmpty()) list->Add(recno);
        }
        layer->CancelFilter();
    }
}

// ---------------------------------------------------------------------------
// Geometry services

std::unique_ptr<TVyPolygon> TVyBaseGIS::PolygonClip(TVyEntity &subject, TVyEntity &clip,
                                                    TVyPolyClipOp operation)
{
    // Both entities need a brush tool and a single part.
    if (!subject.BrushTool() || !clip.BrushTool()) throw EVyError(SEntityNotClosed);
    if (subject.Points().PartCount() > 1 || clip.Points().PartCount() > 1)
        throw EVyError(SMultiPartNotSupported);
    std::vector<std::unique_ptr<TVyEntity>> parts;
    // For pcSplit the intersection is computed with clip and subject swapped; other operations
    // pass their own code with the subject first.
    if (operation == pcSplit) {
        // The split's answer is the part of the clip inside the subject.
        ::PolygonClip(pcInt, {&clip}, {&subject}, parts);
    } else {
        ::PolygonClip(int(operation), {&subject}, {&clip}, parts);
    }
    auto result = std::make_unique<TVyPolygon>(4, true);
    TVyVector &points = result->Points();
    std::vector<int32_t> starts;
    for (auto &part : parts) {
        // All result parts go into one point vector, and each part's first index is recorded. For
        // example, parts of 5 and 4 points give starts 0 and 5.
        starts.push_back(points.Count());
        const TVyVector &p = part->Points();
        for (int32_t i = 0; i < p.Count(); ++i) points.AddPoint(p[i]);
    }
    // Part starts are written only for two or more parts; a single part leaves the part list
    // empty.
    if (starts.size() >= 2)
        for (int32_t s : starts) points.Parts().Add(s);
    // Pen and brush are copied from the subject, not the clip.
    if (subject.PenTool() && result->PenTool()) result->PenTool()->Assign(*subject.PenTool());
    if (subject.BrushTool() && result->BrushTool())
        result->BrushTool()->Assign(*subject.BrushTool());
    return result;
}

std::unique_ptr<TVyPolygon> TVyBaseGIS::PolygonIntersect(TVyEntity &subject, TVyEntity &clip)
{
    return PolygonClip(subject, clip, pcInt);
}

std::unique_ptr<TVyClosedEntity> TVyBaseGIS::CreateBuffer(TVyEntity &entity, int points,
                                                          double distance)
{
    return CreateBufferPolygon(entity, points, distance);
}

// ---------------------------------------------------------------------------
// Layer host

std::vector<TVySelection *> TVyBaseGIS::ViewSelections()
{
    std::vector<TVySelection *> result;
    for (int i = 0; i < DrawBoxes.Count(); ++i)
        result.push_back(&DrawBoxes.Items(i)->ViewSelection());
    return result;
}

void TVyBaseGIS::DropFromSelections(const QString &layerName)
{
    // The lookup is by name, so only a layer still in the list is dropped; the map's own selection
    // is included.
    TVyBaseLayer *layer = layers_ ? layers_->LayerByName(layerName) : nullptr;
    if (!layer) return;
    for (TVySelection *s : ViewSelections())
        if (s->IndexOfLayer(layer) >= 0) s->UnselectLayer(layer);
    if (selection_ && selection_->IndexOfLayer(layer) >= 0) selection_->UnselectLayer(layer);
}

void TVyBaseGIS::DoBeforeOpenLayer(const QString &layerName)
{
    if (OnBeforeOpenLayer) OnBeforeOpenLayer(this, layerName);
}

void TVyBaseGIS::DoBeforeCloseLayer(const QString &layerName)
{
    // The handler runs before the layer leaves the selections, so it sees them intact.
    if (OnBeforeCloseLayer) OnBeforeCloseLayer(this, layerName);
    DropFromSelections(layerName);
}

void TVyBaseGIS::DoAfterDeleteLayer(void *sender, const QString &layerName)
{
    // Here the selections are cleaned before the handler runs.
    DropFromSelections(layerName);
    if (OnAfterDeleteLayer) OnAfterDeleteLayer(sender, layerName);
}

void TVyBaseGIS::DoSelectableLayerChange(void *sender, const QString &layerName)
{
    if (OnSelectableLayerChange) OnSelectableLayerChange(sender, layerName);
}

void TVyBaseGIS::DoVisibleLayerChange(void *sender, const QString &layerName)
{
    if (OnVisibleLayerChange) OnVisibleLayerChange(sender, layerName);
}

bool TVyBaseGIS::DoBeforeInsertEntity(TVyBaseLayer *layer, TVyEntity *entity)
{
    bool accept = true;
    if (OnBeforeInsertEntity) OnBeforeInsertEntity(this, layer, entity, accept);
    return accept;
}

void TVyBaseGIS::DoAfterInsertEntity(TVyBaseLayer *layer, int32_t recno)
{
    if (OnAfterInsertEntity) OnAfterInsertEntity(this, layer, recno);
}

bool TVyBaseGIS::DoBeforeDeleteEntity(TVyBaseLayer *layer, int32_t recno)
{
    bool accept = true;
    if (OnBeforeDeleteEntity) OnBeforeDeleteEntity(this, layer, recno, accept);
    return accept;
}

void TVyBaseGIS::DoAfterDeleteEntity(TVyBaseLayer *layer, int32_t recno)
{
    if (OnAfterDeleteEntity) OnAfterDeleteEntity(this, layer, recno);
}

void TVyBaseGIS::DoEntityChanged(TVyBaseLayer *layer, int32_t recno)
{
    if (OnEntityChanged) OnEntityChanged(this, layer, recno);
}

void TVyBaseGIS::DoRecordsRenumbered(TVyBaseLayer *layer)
{
    // The call is passed on to every view; the map component raises no event of its own for it.
    for (int i = 0; i < DrawBoxes.Count(); ++i) DrawBoxes.Items(i)->RecordsRenumbered(layer);
}
