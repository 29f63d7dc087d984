/*
 * Draws every layer of a map onto a canvas record by record, either in one call or in time slices.
 * Begin copies the context and sets up the wait cursor, the timer, the print counters and the
 * grapher buffers. Step walks the layers from layerIndex_ and, inside an open layer, the records
 * from recno_, so the next Step resumes where a slice stopped. Each layer goes StartLayer,
 * DrawRecords, EndLayer. Each record is drawn either straight from its stored bytes (plain
 * polygons) or through an entity that is restyled and passed through the map's and the layer's
 * events. EndDrawing releases everything and fires the closing events.
 */
#include "framework/view/painting/VyPainterObject.h"

#include <QFile>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "framework/model/core/VyGeometry.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/drawing/VyPlainRing.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/entities/VyClosedEntity.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/entities/VyFittedVectorText.h"
#include "framework/model/entities/VyJustifVectorText.h"
#include "framework/model/entities/VyTrueTypeText.h"
#include "framework/model/entities/VyEntityList.h"
#include "framework/model/entities/VyEntityRegistry.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayerInfo.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/layers/VySelection.h"
#include "framework/model/map/VyBaseGIS.h"
#include "framework/model/map/VyBaseMapInfo.h"
#include "framework/model/raster/VyBandedReader.h"
#include "framework/storage/layers/VyLayer.h"
#include "framework/storage/layers/VyUserLayer.h"

namespace {

// Kinds an overview leaves out: pictures, tables, dimensions, vector and
// rich texts, page frames.
bool SkippedInOverview(TVyEntityID kind)
{
    switch (kind) {
    case idNone:
    case idPictureRef:
    case idPersistBitmap:
    case idBandsBitmap:
    case idTable:
    case idJustifVectText:
    case idFittedVectText:
    case idDimHorizontal:
    case idDimVertical:
    case idDimParallel:
    case idRtfText:
    case idCustomPicture:
    case idPreview: return true;
    default: return false;
    }
}

bool IsRasterPicture(TVyEntityID kind)
{
    return kind == idPictureRef || kind == idPersistBitmap || kind == idBandsBitmap ||
           kind == idCustomPicture;
}

bool BoxesMeet(const TVyRect &a, const TVyRect &b)
{
    // Edges count inclusively, so boxes that only touch still meet. Each box is taken with X1 ≤ X2
    // and Y1 ≤ Y2.
    return a.X1 <= b.X2 && b.X1 <= a.X2 && a.Y1 <= b.Y2 && b.Y1 <= a.Y2;
}

}  // namespace

// Banded rasters ask their painter (the entity's owner) between bands.
static bool PainterBandStop(void *painter)
{
    return static_cast<TVyPainterObject *>(painter)->BandStopRequested();
}

TVyPainterObject::TVyPainterObject()
{
    SetBandStopCheck(&PainterBandStop);
}

bool TVyPainterObject::BandStopRequested()
{
    TVyBaseGIS *gis = ctx_.GIS;
    // The test matches KeepDrawing. It asks the map only while a drawing runs with the timer on,
    // and only once more than TimerFrequency milliseconds have passed since the last tick.
    if (!running_ || !gis || !timerOn_ || lastTick_.elapsed() <= gis->TimerFrequency) return false;
    bool cancel = false;
    gis->OnGisTimer(gis, cancel);
    if (cancel) return true;
    // The tick restarts only when the map lets the drawing go on.
    lastTick_.restart();
    return false;
}

TVyPainterObject::~TVyPainterObject()
{
    // The destructor ends an unfinished drawing so its cursor, buffers and events are released.
    // Any exception from that is swallowed.
    if (running_) {
        try {
            Stop();
        } catch (...) {}
    }
}

void TVyPainterObject::DrawEntities(const TVyPaintContext &context)
{
    if (!Begin(context)) return;
    // A budget of 0 means no time limit, so this call draws every layer before it returns.
    Step(0);
}

bool TVyPainterObject::Begin(const TVyPaintContext &context)
{
    // A drawing in progress is stopped, with its end events, before the new context replaces the
    // old one.
    if (running_) Stop();
    ctx_ = context;
    finished_ = drewAnything_ = cancelled_ = false;
    drawn_ = plainDrawn_ = 0;
    TVyBaseGIS *gis = ctx_.GIS;
    // When there is nothing to draw, finished_ becomes true without calling EndDrawing. No paint,
    // print or cursor event fires.
    if (!gis || !ctx_.Canvas || !ctx_.Grapher || !gis->Layers() || gis->Layers()->Count() == 0 ||
        !gis->Active() || ctx_.Grapher->Window() == NullRect) {
        finished_ = true;
        return false;
    }
    window_ = ctx_.Grapher->Window();
    const bool screen = ctx_.Grapher->ForPrinter == 0;
    hourglass_ = false;
    if (gis->ShowHourglass && qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        hourglass_ = true;
    }
    // The timer runs only on screen, with a frequency above 50 ms and an OnGisTimer handler set.
    timerOn_ = screen && gis->TimerFrequency > 50 && bool(gis->OnGisTimer);
    printing_ = !screen;
    printTotal_ = printCount_ = 0;
    styleEvents_ = bool(gis->OnBeforeSymbolPaint) || bool(gis->OnBeforeFontPaint) ||
                   bool(gis->OnBeforeBrushPaint) || bool(gis->OnBeforePenPaint);
    if (printing_) {
        // The print total counts every record of every active layer and is the denominator of the
        // progress percent.
        for (int i = 0; i < gis->Layers()->Count(); ++i)
            if (TVyBaseLayer *l = gis->Layers()->Items(i); l && l->GetActive())
                printTotal_ += std::max(0, l->GetRecordCount());
        if (gis->OnPrintBegin) gis->OnPrintBegin(gis);
    }
    if (gis->OnBeforePaintLayers) gis->OnBeforePaintLayers(gis);
    // viewSelection_ marks records to draw in selection mode. mapFilter_ limits drawing to the
    // records in the map's own selection.
    viewSelection_ = ctx_.Selection && ctx_.Selection->Count() > 0;
    mapFilter_ = gis->Selection().Count() > 0;
    ctx_.Grapher->AllocateBuffers(4096, 50);
    lastTick_.start();
    running_ = true;
    layerIndex_ = 0;
    layer_ = nullptr;
    layerOpen_ = false;
    return true;
}

bool TVyPainterObject::Step(int budgetMs)
{
    if (!running_) return true;
    QElapsedTimer slice;
    slice.start();
    try {
        TVyBaseLayers *layers = ctx_.GIS->Layers();
        while (layerIndex_ < layers->Count()) {
            if (!layerOpen_) StartLayer();
            if (layerOpen_) {
                // The remaining budget is kept at one millisecond or more, so a slice whose time
                // is spent still draws up to 64 records. A budget of 20 ms with 25 ms spent passes
                // 1, while budgetMs 0 passes 0, which means unlimited.
                const int left = budgetMs > 0 ? std::max(1, budgetMs - int(slice.elapsed())) : 0;
                const TStepResult r = DrawRecords(left);
                // The layer stays open for the next Step. The canvas gets its own brush back
                // before control returns.
                if (r == TStepResult::More) {
                    GiveBackBrush();
                    return false;
                }
                EndLayer();
                // A cancel closes the current layer and ends the whole drawing, skipping the
                // remaining layers.
                if (r == TStepResult::Cancelled) {
                    cancelled_ = true;
                    break;
                }
            }
            ++layerIndex_;
            // Between layers the clock is checked only while layers remain. Running out on the
            // last layer falls through to EndDrawing.
            if (budgetMs > 0 && slice.elapsed() >= budgetMs && layerIndex_ < layers->Count())
                return false;
        }
    } catch (...) {
        if (layerOpen_) {
            try {
                EndLayer();
            } catch (...) {}
        }
        cancelled_ = true;
        EndDrawing();
        throw;
    }
    EndDrawing();
    return true;
}

void TVyPainterObject::Stop()
{
    if (!running_) return;
    // Marking the drawing as cancelled keeps finished_ false after EndDrawing.
    cancelled_ = true;
    try {
        if (layerOpen_) EndLayer();
    } catch (...) {
        EndDrawing();
        throw;
    }
    EndDrawing();
}

void TVyPainterObject::StartLayer()
{
    TVyBaseGIS *gis = ctx_.GIS;
    // StartLayer returns with layerOpen_ false to skip a layer, and Step then moves to the next
    // one.
    layer_ = gis->Layers()->Items(layerIndex_);
    layerOpen_ = false;
    if (!layer_) return;
    switches_ = ReadLayerDrawSwitches(*layer_);
    const bool screen = ctx_.Grapher->ForPrinter == 0;
    // On screen a drawing covers either the direct-paint layers or the others, depending on the
    // context. Printing draws both.
    if (screen && switches_.DirectPaint != ctx_.DirectPaint) return;
    if (ctx_.IsAerial && screen && gis->MapInfo()) {
        const QString aerial = gis->MapInfo()->GetAerialViewLayer();
        // In an overview, a named aerial layer that exists is the only layer drawn.
        if (!aerial.isEmpty() && gis->Layers()->IndexOfName(aerial) >= 0 &&
            gis->Layers()->IndexOfName(aerial) != layerIndex_)
            return;
    }
    const bool active = layer_->GetActive();
    if (!ctx_.IsAerial && active && gis->OnUserLayerPaint && dynamic_cast<TVyUserLayer *>(layer_))
        gis->OnUserLayerPaint(gis, layer_, *ctx_.Grapher, *ctx_.Canvas, window_, dmNormal);
    bool wasFiltered = false;
    if (!ctx_.IsAerial && active && gis->OnBeforePaintLayer) {
        bool canShow = true, autofree = true;
        TVyEntityList *list = nullptr;
        // The event can hand over a list to draw before the records, veto the layer with canShow,
        // or report wasFiltered so that the rectangle filter below is not set over its own.
        gis->OnBeforePaintLayer(gis, layer_, *ctx_.Grapher, canShow, wasFiltered, list, autofree);
        DrawList(list, autofree, dmNormal);
        if (!canShow) return;
    }
    viewSel_ = viewSelection_ ? (ctx_.Selection->IndexOfLayer(layer_) >= 0
                                     ? ctx_.Selection->Items(ctx_.Selection->IndexOfLayer(layer_))
                                     : nullptr)
                              : nullptr;
    mapSel_ = nullptr;
    if (mapFilter_) {
        const int i = gis->Selection().IndexOfLayer(layer_);
        // With a map filter, a layer absent from the map's selection draws nothing.
        if (i < 0) return;
        mapSel_ = gis->Selection().Items(i);
    }
    // An invisible or inactive layer is skipped here, after the user-layer and before-layer events
    // above.
    if (!switches_.Visible || !active) return;
    if (!wasFiltered) layer_->SetGraphicFilter(0, ctx_.Rect);
    layer_->First();
    layer_->StartBuffering();
    // A recno_ of 0 means no current record to return to.
    recno_ = layer_->Eof() ? 0 : layer_->GetRecno();
    layerOpen_ = true;
    OpenRiverZones();
    // Records drawn from their bytes: the style tools as stored, nothing
    // that looks at or changes the entity.
    const bool plain = screen && !switches_.InMemory && !switches_.AnyOverride && !styleEvents_ &&
                       zones_.isEmpty();
    plainLayer_ = plain ? dynamic_cast<TVyLayer *>(layer_) : nullptr;
}

void TVyPainterObject::OpenRiverZones()
{
    zones_.clear();
    // Only the layer named stv017, ignoring case and surrounding blanks, gets zones. It reads the
    // file STV017.H012 from the layer's folder.
    if (layer_->Name().trimmed().toLower() != QLatin1String("stv017")) return;
    const QString folder = QFileInfo(layer_->FileName()).absolutePath();
    QFile f(QDir(folder).filePath(QStringLiteral("STV017.H012")));
    // The zone file holds two colours and two bytes per record; a file
    // longer than the layer's records needs is read only as far as those.
    const int64_t wanted = 8 + 2 * int64_t(std::max(0, layer_->GetRecordCount()));
    if (!f.open(QIODevice::ReadOnly)) return;
    QByteArray bytes = f.read(std::min<int64_t>(wanted, f.size()));
    // A file shorter than the two colours leaves zones_ empty, which turns zone colouring off.
    if (bytes.size() < 8) return;
    auto u32 = [&](int at) {
        const auto *b = reinterpret_cast<const uint8_t *>(bytes.constData()) + at;
        // The colours are read as little-endian 32-bit values.
        return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    };
    zoneColourA_ = u32(0);
    zoneColourB_ = u32(4);
    zones_ = std::move(bytes);
}

TVyPainterObject::TStepResult TVyPainterObject::DrawRecords(int budgetMs)
{
    QElapsedTimer slice;
    slice.start();
    // Something between two slices may have moved the layer's cursor.
    if (recno_ > 0 && !layer_->Eof() && layer_->GetRecno() != recno_) layer_->SetRecno(recno_);
    int sinceCheck = 0;
    while (!layer_->Eof()) {
        recno_ = layer_->GetRecno();
        if (!DrawRecord()) return TStepResult::Cancelled;
        layer_->Next();
        recno_ = layer_->Eof() ? 0 : layer_->GetRecno();
        // The clock is read only every 64 records. A slice can therefore run past its budget by up
        // to 63 records.
        if (budgetMs > 0 && ++sinceCheck >= 64) {
            sinceCheck = 0;
            if (slice.elapsed() >= budgetMs)
                return layer_->Eof() ? TStepResult::LayerDone : TStepResult::More;
        }
    }
    return TStepResult::LayerDone;
}

bool TVyPainterObject::DrawRecord()
{
    TVyBaseGIS *gis = ctx_.GIS;
    const int32_t recno = recno_;
    const bool printing = ctx_.Grapher->ForPrinter != 0;
    // Skipped records answer true, so the walk goes on.
    if (layer_->RecIsDeleted()) return true;
    // When printing, pmSelection keeps only the view's selected records and pmExcludeSelection
    // drops them.
    if (printing && ctx_.PrintMode == pmSelection && !(viewSel_ && viewSel_->IsSelected(recno)))
        return true;
    if (printing && ctx_.PrintMode == pmExcludeSelection && viewSel_ && viewSel_->IsSelected(recno))
        return true;
    if (mapSel_ && !mapSel_->IsSelected(recno)) return true;
    // The walk covers the drawn rectangle only (the layer's spatial filter
    // where it has one, this test where it has not).
    TVyRect box;
    layer_->RecExtension(box);
    if (!BoxesMeet(box, ctx_.Rect)) return true;
    const TVyEntityID kind = layer_->RecEntityID();
    if (ctx_.IsAerial && SkippedInOverview(kind)) return true;
    // Only polygons on a plain layer are tried without an entity. When the byte path refuses, the
    // record falls through to the full path below.
    if (plainLayer_ && kind == idPolygon && DrawPlainRecord()) {
        drewAnything_ = true;
        ++drawn_;
        ++plainDrawn_;
        return KeepDrawing();
    }
    // The brush lent during plain drawing is restored before any entity draws.
    GiveBackBrush();

    // Anything that changes the entity for this drawing works on a copy, so
    // an in-memory layer's own entities keep their stored values.
    const bool needCopy = !switches_.InMemory || switches_.AnyOverride ||
                          bool(gis->OnBeforePaintEntity) || bool(layer_->BeforePaintEntityHook) ||
                          styleEvents_ || !zones_.isEmpty() || switches_.TextShadow ||
                          switches_.TextScreenSize > 0;
    TVyEntity *entity = nullptr;
    // A layer that is not in memory always takes the prototype branch. RecEntity returning null
    // also falls back to it.
    if (!needCopy) entity = layer_->RecEntity();
    if (!entity) {
        // One prototype per kind is reused for the whole drawing and refilled for each record.
        entity = &Prototype(kind);
        layer_->RecLoadIntoEntity(*entity);
    }
    // The entity's owner is the painter, so a banded raster's stop check can reach
    // BandStopRequested.
    entity->SetOwner(this);
    entity->SetBitmap(0, ctx_.Bitmap);

    // Each override replaces the entity's tool with the layer's tool, but only where both exist.
    if (switches_.AnyOverride) {
        TVyBaseLayerInfo *info = layer_->LayerInfo();
        if (info) {
            if (switches_.OverridePen && entity->PenTool() && info->GetPenTool())
                entity->PenTool()->Assign(*info->GetPenTool());
            if (switches_.OverrideBrush && entity->BrushTool() && info->GetBrushTool())
                entity->BrushTool()->Assign(*info->GetBrushTool());
            if (switches_.OverrideSymbol && entity->SymbolTool() && info->GetSymbolTool())
                entity->SymbolTool()->Assign(*info->GetSymbolTool());
            if (switches_.OverrideFont && entity->FontTool() && info->GetFontTool())
                entity->FontTool()->Assign(*info->GetFontTool());
        }
    }
    if (!zones_.isEmpty() && entity->BrushTool()) {
        // Record 1 uses bytes 8 and 9, and record 3 uses bytes 12 and 13. A non-zero first byte
        // gives colour A, otherwise a non-zero second byte gives colour B. Records past the end of
        // the file keep their own colour.
        const int64_t at = 8 + 2 * (int64_t(recno) - 1);
        if (at >= 8 && at + 2 <= zones_.size()) {
            if (zones_[qsizetype(at)] != 0)
                entity->BrushTool()->ForeColor = zoneColourA_;
            else if (zones_[qsizetype(at + 1)] != 0)
                entity->BrushTool()->ForeColor = zoneColourB_;
        }
    }
    const TVyDrawMode mode = viewSel_ && viewSel_->IsSelected(recno) ? dmSelection : dmNormal;

    TVyEntityList *list = nullptr;
    bool autofree = true;
    if (gis->OnBeforePaintEntity || layer_->BeforePaintEntityHook) {
        bool canShow = true;
        // The map's event runs first, then the layer's hook. A veto from either skips the record
        // and frees the list when autofree is set.
        if (gis->OnBeforePaintEntity) {
            gis->OnBeforePaintEntity(gis, layer_, recno, entity, *ctx_.Grapher, *ctx_.Canvas,
                                     window_, mode, canShow, list, autofree);
            if (!canShow) {
                if (autofree) delete list;
                return true;
            }
        }
        if (layer_->BeforePaintEntityHook) {
            canShow = true;
            autofree = true;
            layer_->BeforePaintEntityHook(gis, layer_, recno, entity, *ctx_.Grapher, *ctx_.Canvas,
                                          window_, mode, canShow, list, autofree);
            if (!canShow) {
                if (autofree) delete list;
                return true;
            }
        }
    }
    // Style events are not fired for selected records or for overviews.
    if (styleEvents_ && mode != dmSelection && !ctx_.IsAerial)
        FireStyleEvents(*entity, kind, recno);
    if (switches_.TextScreenSize > 0 && entity->FontTool())
        entity->FontTool()->SetHeight(ctx_.Grapher->PointsToWorld(switches_.TextScreenSize));
    if (switches_.TextShadow && kind == idTrueTypeText)
        if (auto *text = dynamic_cast<TVyTrueTypeText *>(entity)) text->SetShadow(true);

    // Raster pictures are clipped to the drawn rectangle. Every other kind is clipped to the
    // grapher's window.
    const TVyRect clip = IsRasterPicture(kind) ? ctx_.Rect : window_;
    entity->Draw(*ctx_.Grapher, *ctx_.Canvas, clip, mode, ctx_.ClipRegion);
    drewAnything_ = true;
    ++drawn_;
    // The list handed over by the events is drawn after the entity, in the same mode.
    DrawList(list, autofree, mode);
    if (gis->OnAfterPaintEntity)
        gis->OnAfterPaintEntity(gis, layer_, recno, entity, *ctx_.Grapher, *ctx_.Canvas, window_,
                                mode);
    if (layer_->AfterPaintEntityHook)
        layer_->AfterPaintEntityHook(gis, layer_, recno, entity, *ctx_.Grapher, *ctx_.Canvas,
                                     window_, mode);
    // An entity that reports a painting stop cancels the whole drawing.
    if (entity->PaintingStop()) return false;
    return KeepDrawing();
}

bool TVyPainterObject::DrawPlainRecord()
{
    // Anything that looks at the entity, or selection mode, needs the entity.
    TVyBaseGIS *gis = ctx_.GIS;
    if (gis->OnBeforePaintEntity || gis->OnAfterPaintEntity || layer_->BeforePaintEntityHook ||
        layer_->AfterPaintEntityHook || (viewSel_ && viewSel_->IsSelected(recno_)))
        return false;
    const uint8_t *bytes = nullptr;
    int64_t size = 0;
    // When the bytes cannot be mapped or read, this returns false and the record takes the full
    // path.
    if (!plainLayer_->RecMappedBytes(bytes, size) || !ReadPlainRingRecord(bytes, size, plain_))
        return false;
    // The canvas brush is saved only once per run of plain records. GiveBackBrush restores it when
    // the run ends.
    if (!brushLent_) {
        savedBrush_ = ctx_.Canvas->brush();
        brushLent_ = true;
    }
    return DrawPlainRingPoints(plain_.Points.data(), int32_t(plain_.Points.size()), plain_.Extent,
                               *ctx_.Canvas, window_, *ctx_.Grapher, plain_.Pen, plain_.Brush,
                               false);
}

void TVyPainterObject::GiveBackBrush()
{
    if (!brushLent_) return;
    brushLent_ = false;
    ctx_.Canvas->setBrush(savedBrush_);
    savedBrush_ = QBrush();
}

bool TVyPainterObject::KeepDrawing()
{
    TVyBaseGIS *gis = ctx_.GIS;
    // OnGisTimer is called at most once per TimerFrequency milliseconds. A cancel from it ends the
    // drawing.
    if (timerOn_ && lastTick_.elapsed() > gis->TimerFrequency) {
        bool cancel = false;
        gis->OnGisTimer(gis, cancel);
        if (cancel) return false;
        lastTick_.restart();
    }
    if (printing_ && !ReportPrintProgress()) return false;
    return true;
}

bool TVyPainterObject::ReportPrintProgress()
{
    TVyBaseGIS *gis = ctx_.GIS;
    ++printCount_;
    // Every record is counted, but progress is reported at most once per PrintTimerFrequency
    // milliseconds.
    if (!gis->OnPrintProgress || lastTick_.elapsed() < gis->PrintTimerFrequency) return true;
    // Rounded to the nearest percent, as a multiply-divide does.
    const int percent =
        printTotal_ > 0
            ? int(std::min<int64_t>(100, (printCount_ * 100 + printTotal_ / 2) / printTotal_))
            : 100;
    bool cancel = false;
    gis->OnPrintProgress(gis, percent, cancel);
    // The restart shares lastTick_ with the drawing timer, so a progress report also delays the
    // next timer call.
    lastTick_.restart();
    return !cancel;
}

void TVyPainterObject::FireStyleEvents(TVyEntity &entity, TVyEntityID kind, int32_t recno)
{
    TVyBaseGIS *gis = ctx_.GIS;
    TVyGrapher &g = *ctx_.Grapher;
    QPainter &c = *ctx_.Canvas;
    // Symbol events are fired only for places.
    if (kind == idPlace && gis->OnBeforeSymbolPaint && entity.SymbolTool())
        gis->OnBeforeSymbolPaint(gis, layer_, recno, g, c, window_, entity.SymbolTool());
    if (gis->OnBeforeFontPaint) {
        if ((kind == idTrueTypeText || kind == idMTrueTypeText) && entity.FontTool()) {
            gis->OnBeforeFontPaint(gis, layer_, recno, g, c, window_, entity.FontTool());
        } else if (auto *jt = kind == idJustifVectText
                                  ? dynamic_cast<TVyJustifVectorText *>(&entity)
                                  : nullptr) {
            // Vector texts have no font tool, so a temporary tool carries their height, angle and
            // colour to the event. Those three values are copied back afterwards.
            TVyFontTool tool;
            tool.Height = jt->Height();
            tool.Angle = float(jt->Angle());
            tool.Color = jt->Color();
            gis->OnBeforeFontPaint(gis, layer_, recno, g, c, window_, &tool);
            jt->SetHeight(tool.Height);
            jt->SetAngle(tool.Angle);
            jt->SetColor(tool.Color);
        } else if (auto *ft = kind == idFittedVectText
                                  ? dynamic_cast<TVyFittedVectorText *>(&entity)
                                  : nullptr) {
            TVyFontTool tool;
            tool.Height = ft->Height();
            tool.Angle = float(ft->Angle());
            tool.Color = ft->Color();
            if (ft->Font()) tool.Name = ft->GetFontName();
            gis->OnBeforeFontPaint(gis, layer_, recno, g, c, window_, &tool);
            ft->SetHeight(tool.Height);
            ft->SetAngle(tool.Angle);
            ft->SetColor(tool.Color);
        }
    }
    // Brush events are fired only for closed entities.
    if (gis->OnBeforeBrushPaint && dynamic_cast<TVyClosedEntity *>(&entity) && entity.BrushTool())
        gis->OnBeforeBrushPaint(gis, layer_, recno, g, c, window_, entity.BrushTool());
    if (gis->OnBeforePenPaint && entity.PenTool())
        gis->OnBeforePenPaint(gis, layer_, recno, g, c, window_, entity.PenTool());
}

void TVyPainterObject::EndLayer()
{
    // The open flag is cleared first, so a throw later in this method is not followed by a second
    // close from Step's handler.
    layerOpen_ = false;
    plainLayer_ = nullptr;
    GiveBackBrush();
    zones_.clear();
    TVyBaseLayer *layer = layer_;
    layer->EndBuffering();
    // The filter is cancelled whether it was set in StartLayer or by OnBeforePaintLayer.
    layer->CancelFilter();
    TVyBaseGIS *gis = ctx_.GIS;
    if (!ctx_.IsAerial && layer->GetActive() && gis->OnAfterPaintLayer) {
        TVyEntityList *list = nullptr;
        bool autofree = true;
        gis->OnAfterPaintLayer(gis, layer, *ctx_.Grapher, list, autofree);
        DrawList(list, autofree, dmNormal);
    }
}

void TVyPainterObject::EndDrawing()
{
    running_ = false;
    // The prototypes are dropped, so the next drawing builds fresh ones.
    for (auto &p : prototypes_) p.reset();
    if (hourglass_) {
        QGuiApplication::restoreOverrideCursor();
        hourglass_ = false;
    }
    TVyBaseGIS *gis = ctx_.GIS;
    if (printing_ && gis->OnPrintEnd) gis->OnPrintEnd(gis);
    ctx_.Grapher->FreeBuffers();
    finished_ = !cancelled_;
    // The closing event also fires after a cancel, pairing with OnBeforePaintLayers in Begin. An
    // early return from Begin fires neither.
    if (gis->OnAfterPaintLayers) gis->OnAfterPaintLayers(gis);
}

TVyEntity &TVyPainterObject::Prototype(TVyEntityID kind)
{
    // The slot is the kind's low seven bits, so kind 0x85 maps to slot 5.
    const size_t i = size_t(kind) & 0x7F;
    if (i >= prototypes_.size()) {
        CreateEntityOfKind(uint8_t(kind));  // raises "Unknown entity kind"
        throw std::out_of_range("Unknown entity kind");
    }
    if (!prototypes_[i]) prototypes_[i] = CreateEntityOfKind(uint8_t(kind), 4, true);
    return *prototypes_[i];
}

void TVyPainterObject::DrawList(TVyEntityList *&list, bool autofree, TVyDrawMode mode)
{
    if (!list) return;
    // The list is deleted here only when autofree is set. Otherwise the event's owner keeps it.
    // The caller's pointer is cleared in both cases.
    std::unique_ptr<TVyEntityList> owner(autofree ? list : nullptr);
    for (int i = 0; i < list->Count(); ++i)
        if (TVyEntity *e = list->Items(i))
            e->Draw(*ctx_.Grapher, *ctx_.Canvas, window_, mode, ctx_.ClipRegion);
    list = nullptr;
}
