// TVyBaseDrawBox: the window control on which a map is shown. It keeps an
// off-screen bitmap of the map as last painted, the grapher that maps world
// coordinates to its pixels (with the view history), its own selection,
// temporary entities drawn over the map and the overlay list of inverted
// shapes. It turns mouse input into world points, zooms and pans.
//
// Painting: Repaint and RepaintRect regenerate the bitmap through
// RegenRect; the map views paint it with the painter in time slices driven
// by a timer on the user-interface thread (the first slice runs at once, so
// something shows straight after a zoom). The widget paints only in
// paintEvent: bitmap, grid, direct-paint layers, extents, temporary
// entities, then the overlays and the action's rubber shapes. A new
// regeneration first stops the running drawing, then clears the bitmap.
//
// Every Qt handler catches at its boundary and shows the failure in an
// "Error" box; a drawing that fails shows its message once, and the same
// failure is not shown again until a drawing succeeds.
#pragma once

#include <QImage>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "framework/model/core/VyTypes.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/edit/VyRedoPool.h"
#include "framework/model/edit/VyUndoPool.h"
#include "framework/model/drawing/VyGridTools.h"
#include "framework/model/entities/VyEntityList.h"
#include "framework/model/layers/VyMapEvents.h"
#include "framework/model/layers/VySelection.h"
#include "framework/model/map/VyMapView.h"
#include "framework/view/control/VyOverlayList.h"
#include "framework/view/control/VyThemedControl.h"
#include "framework/view/painting/VyPaintContext.h"
#include "framework/view/tracking/VyPickHits.h"

class QScrollBar;
class TVyBaseGIS;
class TVyBaseLayer;
class TVyEntity;
class TVyPainterObject;
class TVyViewAction;

using TVyMouseEvent =
    std::function<void(void *Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X,
                       int Y, double WX, double WY)>;
using TVyMouseMoveEvent = std::function<void(void *Sender, Qt::KeyboardModifiers Shift, int X,
                                             int Y, double WX, double WY)>;
using TVyEntityDblClickEvent =
    std::function<void(void *Sender, TVyBaseLayer *Layer, int32_t RecNo, bool &Processed)>;
using TVyCustomClickEvent =
    std::function<void(void *Sender, int X, int Y, double XWorld, double YWorld)>;
using TVyShowHintEvent = std::function<void(void *Sender, TVyBaseLayer *Layer, int32_t Recno,
                                            QString &Hint, bool &ShowHint)>;
using TVyZoomChangeEvent = std::function<void(void *Sender, double Scale)>;
// A scroll bar moved the view: ScrollCode is the bar's action
// (QAbstractSlider::SliderAction), ScrollPos the position it will keep.
using TVyScrollEvent = std::function<void(void *Sender, int ScrollCode, int &ScrollPos)>;
// The wheel turned one way over the view: MousePos in screen coordinates;
// a handler that sets Handled keeps the view's own wheel zoom from running.
using TVyMouseWheelUpDownEvent = std::function<void(void *Sender, Qt::KeyboardModifiers Shift,
                                                    bool &Handled, const QPoint &MousePos)>;

// Which scroll bars the view has.
enum TVyScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

class TVyBaseDrawBox;
// A plus sign at a device point, halfSize pixels each way (0 or less: the
// vertical resolution / 32).
void DrawCross(TVyBaseDrawBox &view, QPainter &canvas, const TPoint &at, int halfSize);

class TVyBaseDrawBox : public TVyThemedCustomControl, public TVyMapView, public TVySelectionView {
public:
    explicit TVyBaseDrawBox(QWidget *parent = nullptr);
    ~TVyBaseDrawBox() override;

    // ---- the map
    TVyBaseGIS *GIS() const { return gis_; }
    void SetGIS(TVyBaseGIS *gis);
    TVyGrapher &Grapher() { return grapher_; }
    const QImage &Bitmap() const { return bitmap_; }
    TVySelection &Selection() { return selection_; }
    TVyEntityList &TemporaryEntities() { return temporary_; }
    TVyOverlayList &Overlays() { return overlays_; }
    TVyUndoPool &UndoPool() { return undo_; }
    TVyRedoPool &RedoPool() { return redo_; }
    // The view's colour as a Windows RGB value.
    uint32_t Color() const override { return color_; }
    void SetColor(uint32_t color) override;

    // ---- TVyMapView
    TVySelection &ViewSelection() override { return selection_; }
    TVyBaseGIS *MapComponent() override { return gis_; }
    void DetachGIS() override;
    void ClearTemporaryEntities() override;
    void ClearViewHistory() override { grapher_.History.Clear(); }
    void ZoomWindow(const TVyRect &rect) override;
    void Repaint() override;

    // ---- TVySelectionView
    TVyGrapher &SelectionGrapher() override { return grapher_; }
    void RepaintRect(const TVyRect &rect) override;

    // ---- painting
    void BeginUpdate() { updateLock_ = true; }
    void EndUpdate();
    void CancelUpdate() { updateLock_ = false; }
    bool UpdateLocked() const { return updateLock_; }
    bool Repainting() const { return repainting_; }
    // A sliced drawing is under way.
    bool Painting() const;
    // Runs the drawing under way to its end.
    void WaitForPaint();
    // Ends the drawing under way (its layer's end and its end still run).
    void StopPainter();
    // Stops the drawing under way, then clears the bitmap and repaints.
    void ResetAndRepaint();
    // Clears the part of the bitmap that covers rect; the map views also
    // paint it.
    virtual void RegenRect(const TVyRect &rect);
    void CopyBufferToScreen() { update(); }
    void FillBackground(QImage &image, const QRect &rect, uint32_t color);
    // Milliseconds of each slice of a drawing (0: the whole drawing at once).
    int SliceMilliseconds = 40;

    // ---- zoom and pan
    TVyRect VisibleWindow() const { return grapher_.Window(); }
    TVyRect GetVisibleWindow() const override { return grapher_.Window(); }
    void SetViewTo(const TVyRect &rect);
    // The window becomes factor times its size; with x not INT_MAX the
    // world point under device (x, y) stays in place.
    void ZoomAbout(double factor, int x = INT_MAX, int y = INT_MAX);
    void ZoomIn(int percent, int x = INT_MAX, int y = INT_MAX);
    void ZoomOut(int percent, int x = INT_MAX, int y = INT_MAX);
    void ZoomPrevious();
    void ZoomToExtension();
    void ZoomToLayer(const QString &layerName);
    void Pan(double dx, double dy);
    // Centres the view on the entity's extent; with fit the view shows the
    // extent grown by 1/20 on each side, else it keeps its size.
    void ZoomToEntity(TVyEntity *entity, bool fit, bool repaint);
    // The same for a layer's record (nothing for a missing layer or record).
    void ZoomToLayerRecord(const QString &layerName, int32_t recno, bool fit, bool repaint);
    TVyPoint ToWorld(int x, int y) const { return grapher_.ScreenToWorld({x, y}); }

    // ---- selection drop
    // Adds DropRepeat moved copies of the selected entities, the k-th copy
    // moved k times the offset from the selection's centre to (x, y).
    void DropSelectionAt(double x, double y);
    int DropRepeat = 1;
    // Deletes the selected records (undoable) and repaints what they covered
    // in every view of the map.
    void DeleteSelection();

    // ---- text and files
    // A world point as text with NumDecimals decimals in the user's number
    // format: "37.25° N; 3.50° W" on geographic maps, else "x; y".
    QString CoordsToString(double x, double y) const;
    int NumDecimals = 3;
    // The bitmap as a Windows bitmap or a JPEG file (quality 50).
    void SaveAsBMP(const QString &fileName);
    void SaveAsJPEG(const QString &fileName);
    // The visible window drawn by the painter into a placeable Windows
    // metafile of Width x Height pixels (the view's size when either is 0
    // or less), the window fitted to it as the view fits it.
    void SaveAsWMF(const QString &fileName, int width, int height);

    // ---- picking (tracking/VyEntityPick.cpp)
    // The entity under the world point (wx, wy) within aperture pixels, on
    // layerName or (empty or unknown) every layer from the top one down.
    // Without list the first hit ends the search; with list every hit is
    // added to it and the first one answered. includeAll changes nothing.
    bool PickEntity(int aperture, const QString &layerName, double wx, double wy,
                    TVyBaseLayer *&layer, int32_t &recno, int &pointCode,
                    TVyHitList *list = nullptr, bool includeAll = false);
    // Kinds the pick never returns.
    TVyEntityIDs NoPickFilter;
    // Window selection also takes entities that only overlap the window.
    bool PartialSelect = false;
    // Repeated clicks on stacked entities step through them.
    bool StackedSelect = true;

    // ---- entities, layers and the selection (control/VyDrawBoxEntities.cpp)
    // The layer named layerName (when it exists), else the map's current
    // layer; raises "Layer name not found" when there is neither or no map.
    TVyBaseLayer *LayerByNameOrCurrent(const QString &layerName);
    // Stores a copy of entity (its extension brought up to date) in the
    // layer LayerByNameOrCurrent(layerName) for a non-empty name, else in
    // the current layer: the new record number, -1 without a layer (or
    // map), 0 or less when the layer refused it.
    int32_t AddEntity(const QString &layerName, TVyEntity *entity);
    // Unselects everything; repaints what was selected.
    void ClearSelection();
    // Draws an entity that meets the visible window on the draw targets
    // (the bitmap unless the view is painting its window), with its handles
    // when handles are shown.
    void DrawEntity(TVyEntity *entity, TVyDrawMode mode = dmNormal);
    // DrawEntity with handles shown for this call when showHandles is set.
    void DrawEntityWithHandles(TVyEntity *entity, bool showHandles, TVyDrawMode mode = dmNormal);
    // Handles are drawn without the vertex numbers beside them.
    bool HideVertexNumber = false;

    // ---- the action hook
    void SetAction(std::unique_ptr<TVyViewAction> action);
    TVyViewAction *Action() const { return action_.get(); }

    // ---- the grid
    // Draws the grid of GridInfo over window on canvas (nothing without
    // one); a step of 7 pixels or less fires OnGridError instead.
    virtual void DrawGrid(const TVyRect &window, QPainter *canvas);
    TVyGridInfo GridInfo;
    TVyNotifyEvent OnGridError;
    // Input points snap to the map's guidelines (the command line's fixed
    // distance of an eighth of an inch); SnapToGuidelinesDist is only kept.
    bool SnapToGuidelines = false;
    double SnapToGuidelinesDist = 1.0;

    // ---- settings
    TVyScreenGrid ScreenGrid;  // silver, 1 x 1; drawn by the map view before the layers
    int BlinkCount = 3;
    int BlinkRate = 100;   // milliseconds of each flash and pause
    int SymbolMarker = 0;  // symbol of the markers placed on the view
    bool IsOverview() const { return IsAerial(); }
    // What paintEvent draws highlighted over the map (none: nothing).
    void SetHilite(std::function<void(QPainter &)> draw) { hilite_ = std::move(draw); }
    bool ShowMapExtents = false;
    bool ShowLayerExtents = false;
    // Zooming to the map leaves a margin of 1/40 of the extent.
    bool ZoomMargin() const { return zoomMargin_; }

    // ---- events
    TVyMouseEvent OnMouseDown2D;
    TVyMouseEvent OnMouseUp2D;
    TVyMouseMoveEvent OnMouseMove2D;
    TVyNotifyEvent OnPaint;
    TVyNotifyEvent OnBeginRepaint;
    TVyNotifyEvent OnEndRepaint;
    TVyZoomChangeEvent OnZoomChange;
    TVyEntityDblClickEvent OnEntityDblClick;
    TVyCustomClickEvent OnCustomClick;
    TVyShowHintEvent OnShowHint;

    // ---- border and scroll bars (control/VyDrawBoxScroll.cpp); a new
    // view has a single border and both bars
    // The map is shown in the client area: inside the border, left of the
    // vertical bar and above the horizontal one. Device points (mouse
    // events, the grapher, the bitmap) count from its top left corner.
    QRect ClientRect() const;
    int ClientWidth() const { return ClientRect().width(); }
    int ClientHeight() const { return ClientRect().height(); }
    TVyScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TVyScrollStyle value);
    // A flat bar look with a one-pixel static edge instead of the sunken
    // client edge.
    bool FlatScrollBar() const { return flatScrollBar_; }
    void SetFlatScrollBar(bool value);
    // Range and position of a bar; max below min raises "Scrollbar
    // property out of range".
    void SetHScrollParams(int pos, int min, int max);
    void SetVScrollParams(int pos, int min, int max);
    int HScrollPos() const { return hScroll_.Pos; }
    int VScrollPos() const { return vScroll_.Pos; }
    QScrollBar *HorzScrollBar() const { return hBar_; }
    QScrollBar *VertScrollBar() const { return vBar_; }
    // Width taken by the vertical bar and height taken by the horizontal
    // bar (0 for a bar not shown).
    QSize GetScrollBarSizes() const;
    TVyNotifyEvent OnBeforeScroll;
    TVyNotifyEvent OnAfterScroll;
    TVyScrollEvent OnHScroll;
    TVyScrollEvent OnVScroll;
    TVyNotifyEvent OnHChange;
    TVyNotifyEvent OnVChange;

    // Overview views following this view (kept in step on every zoom).
    void AddFollower(QWidget *follower);
    void RemoveFollower(QWidget *follower);

    // ---- services of the windows that link rows to map objects
    // (control/VyDrawBoxLinkServices.cpp)
    // Fits the view to the selected records' extent grown by 4 pixels and
    // repaints; nothing when nothing is selected.
    void ZoomToSelection();
    // Blinks the entity of a record (nothing for a missing layer or record).
    void BlinkLayerRecord(const QString &layerName, int32_t recno);
    // Finishes the drawing under way and paints the window at once, unless
    // painting is suspended (BeginUpdate). From inside the drawing (the
    // map's timer event) it shows what is painted so far and returns.
    void PaintNow();
    // Draws the entity inverted over the map, rubber-band style: a second
    // call with the same entity takes the first drawing away (as drawing
    // twice by inversion does); a call after the entity moved takes away
    // the drawing of where it was. The view draws a copy, so the caller may
    // free the entity at any time.
    // A new picture of the map (Repaint) wipes them, as it wipes whatever
    // was drawn by inversion.
    void DrawEntityRubber(TVyEntity *entity);
    void ClearRubberEntities();
    int RubberEntityCount() const { return int(rubberEntities_.size()); }
    // Wheel forward (up) and backward (down); see TVyMouseWheelUpDownEvent.
    TVyMouseWheelUpDownEvent OnMouseWheelUp;
    TVyMouseWheelUpDownEvent OnMouseWheelDown;
    static constexpr int RubberEntityOverlay = 0x5B10;

protected:
    virtual void DoHChange();
    virtual void DoVChange();
    void FrameChanged() override;
    virtual void DoZoomChange();
    virtual void DoBeginRepaint();
    virtual void DoEndRepaint();
    virtual bool IsAerial() const { return false; }
    // Around every slice of a drawing (process-wide drawing settings that
    // a view changes for its own drawings are set and put back here, so
    // that another view's slices in between see them unchanged).
    virtual void EnterDrawing() {}
    virtual void LeaveDrawing() {}
    // Draws on the window after the bitmap (overview frames).
    virtual void PaintOver(QPainter &) {}
    // Starts a drawing of context into the bitmap (the first slice runs
    // at once); clip limits it to a part of the bitmap.
    void StartDrawing(TVyPaintContext context, const QRegion &clip);
    // Shows a failure in an "Error" box (a drawing's failure only when it
    // differs from the last one shown).
    void ReportFailure(const QString &message, bool fromDrawing);
    QImage &MutableBitmap() { return bitmap_; }

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

    bool zoomMargin_ = true;
    bool skipDirectPaint_ = false;

private:
    struct TScrollState {
        int Min = 0, Max = 100, Pos = 50, SmallChange = 1, LargeChange = 10;
    };
    struct TSliceGuard;
    // A bar's action (QAbstractSlider::SliderAction) with the thumb's
    // position for a drag.
    void ScrollMessage(bool horizontal, int action, int trackPos);
    void SetScrollParams(bool horizontal, int pos, int min, int max);
    void LayoutScrollBars();
    // The bitmap and the grapher's viewport follow the client size.
    void UpdateViewport();
    void RunSlice();
    void FinishDrawing(bool failed);
    void DropFinishedAction();
    template <typename F> void Guarded(F &&f);

    TVyBaseGIS *gis_ = nullptr;
    // Where DrawEntity draws: the window's painter while paintEvent draws
    // the temporary entities, else the bitmap; and whether handles follow.
    QPainter *screenCanvas_ = nullptr;
    bool showHandles_ = false;
    TVyGrapher grapher_;
    QImage bitmap_;
    TVySelection selection_{this};
    TVyRedoPool redo_{this};
    TVyUndoPool undo_{this, &redo_};
    TVyEntityList temporary_;
    TVyOverlayList overlays_;
    uint32_t color_ = 0x000000;
    bool updateLock_ = false;
    bool repainting_ = false;
    bool neverPainted_ = true;
    bool showingError_ = false;
    int sliceDepth_ = 0;
    QString lastDrawingFailure_;

    std::unique_ptr<TVyPainterObject> painter_;
    std::unique_ptr<QPainter> bitmapCanvas_;
    QRegion drawingClip_;
    QTimer sliceTimer_;
    std::unique_ptr<TVyViewAction> action_;
    std::vector<QWidget *> followers_;
    std::function<void(QPainter &)> hilite_;
    TVyScrollStyle scrollBars_ = ssBoth;
    bool flatScrollBar_ = false;
    TScrollState hScroll_;
    TScrollState vScroll_;
    QScrollBar *hBar_ = nullptr;
    QScrollBar *vBar_ = nullptr;
    // DrawEntityRubber: each caller's entity with the copy drawn for it.
    std::vector<std::pair<const TVyEntity *, std::shared_ptr<TVyEntity>>> rubberEntities_;
};
