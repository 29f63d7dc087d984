// TVyPainterObject: draws the layers of a map component onto a canvas
// through a grapher, layer 0 first, records in the layer's walk order.
//
// A drawing either runs at once (DrawEntities) or in slices: Begin, then
// Step until it answers true (each Step draws records until its time
// budget is used up), or Stop at any point. The map view drives the slices
// from a timer on the user-interface thread, so the picture builds up as a
// background painter's would without sharing layer cursors between
// threads. Between slices the painter puts a layer back on its record when
// something else moved the layer's cursor.
//
// Polygons of a native layer that draw as one plain ring are drawn straight
// from the layer's mapped record bytes, without reading them into an entity,
// while nothing else needs the entity: no entity events or layer hooks
// (thematics, labels), no style events, overrides, zone colours or
// selection mode, on screen. They give the same pixels as their entities.
//
// A failure (a damaged record, a handler that throws) ends the drawing:
// the layer's end and the end of the drawing still run, then the exception
// goes on to the caller.
#pragma once

#include <QBrush>
#include <QByteArray>
#include <QElapsedTimer>

#include <array>
#include <cstdint>
#include <memory>

#include "framework/model/entities/VyPlainRingRecord.h"
#include "framework/view/painting/VyLayerDrawSwitches.h"
#include "framework/view/painting/VyPaintContext.h"

class TVyBaseLayer;
class TVyEntity;
class TVyEntityList;
class TVyLayer;
class TVySelectionLayer;

class TVyPainterObject {
public:
    TVyPainterObject();
    ~TVyPainterObject();
    TVyPainterObject(const TVyPainterObject &) = delete;
    TVyPainterObject &operator=(const TVyPainterObject &) = delete;

    // The whole drawing at once.
    void DrawEntities(const TVyPaintContext &context);

    // Sliced drawing. Begin answers false when there is nothing to draw
    // (Finished is then true). Step draws for about budgetMs milliseconds
    // (0: to the end) and answers true when the drawing has ended. Stop
    // ends a running drawing (Finished stays false).
    bool Begin(const TVyPaintContext &context);
    bool Step(int budgetMs);
    void Stop();
    bool Running() const { return running_; }

    // True when the last drawing walked every layer.
    bool Finished() const { return finished_; }
    // Set once the first entity of the drawing was drawn.
    bool DrewAnything() const { return drewAnything_; }
    // Records drawn by the current or last drawing.
    int64_t DrawnCount() const { return drawn_; }
    // Of those, the records drawn straight from their bytes.
    int64_t PlainDrawnCount() const { return plainDrawn_; }
    // Asked between the bands of a banded raster: calls the map's
    // OnGisTimer when the timer period has passed; true when it cancels.
    bool BandStopRequested();
    // The drawing under way (or the last one).
    const TVyPaintContext &Context() const { return ctx_; }

private:
    enum class TStepResult { More, LayerDone, Cancelled };
    void StartLayer();
    TStepResult DrawRecords(int budgetMs);
    void EndLayer();
    void EndDrawing();
    bool DrawRecord();
    // Draws the current record from its bytes when it is a plain ring that
    // nothing else needs as an entity; false leaves it to DrawRecord.
    bool DrawPlainRecord();
    // The timer and print progress after a record; false cancels.
    bool KeepDrawing();
    // Puts back the canvas's brush that plain records left changed.
    void GiveBackBrush();
    TVyEntity &Prototype(TVyEntityID kind);
    void DrawList(TVyEntityList *&list, bool autofree, TVyDrawMode mode);
    void OpenRiverZones();
    void FireStyleEvents(TVyEntity &entity, TVyEntityID kind, int32_t recno);
    bool ReportPrintProgress();

    TVyPaintContext ctx_;
    bool running_ = false;
    bool finished_ = false;
    bool drewAnything_ = false;
    bool timerOn_ = false;
    bool cancelled_ = false;
    bool hourglass_ = false;
    int64_t drawn_ = 0;
    int64_t plainDrawn_ = 0;
    TVyRect window_ = NullRect;  // the grapher's window when the drawing began
    QElapsedTimer lastTick_;

    // Per drawing.
    bool viewSelection_ = false;
    bool mapFilter_ = false;
    bool printing_ = false;
    bool styleEvents_ = false;
    int64_t printTotal_ = 0;  // records of the active layers when printing
    int64_t printCount_ = 0;
    std::array<std::unique_ptr<TVyEntity>, 29> prototypes_;

    // Per layer.
    int layerIndex_ = 0;
    TVyBaseLayer *layer_ = nullptr;
    bool layerOpen_ = false;  // walk started, end not yet run
    TVyLayerDrawSwitches switches_;
    TVySelectionLayer *viewSel_ = nullptr;
    TVySelectionLayer *mapSel_ = nullptr;
    int32_t recno_ = 0;  // record the walk stands on
    // The native layer whose plain polygons are drawn from their bytes
    // (none when something needs the entities), and the record read.
    TVyLayer *plainLayer_ = nullptr;
    TVyPlainRingRecord plain_;
    // The canvas's brush before the first plain record since it was last
    // put back (plain records leave their fill's brush on the canvas).
    QBrush savedBrush_;
    bool brushLent_ = false;
    // River-zone colours of the layer: two colours and two flag bytes per
    // record, from the zone file beside the layer (none: empty).
    QByteArray zones_;
    uint32_t zoneColourA_ = 0, zoneColourB_ = 0;
};
