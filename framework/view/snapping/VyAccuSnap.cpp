/*
 * Finds the snap point near the cursor for the current action and shows it on the active view as
 * overlay items: a glyph with the snap kind's image, a highlight of the snapped entity, crosses on
 * marked vertices and dotted tracking lines. Each overlay item is a lambda holding copies of what
 * it draws, so it paints without calling back into this object. OverlayView remembers which view
 * holds each item, so DropOverlay can take it off that view even after the active view changes.
 * UpdateSnap is the entry point. HideSnap, ClearSnap and DropSnap take away successively more
 * state.
 */
#include "framework/view/snapping/VyAccuSnap.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

#include "framework/model/core/VyGeometry.h"
#include "framework/model/core/VyScopeExit.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/entities/VyOpenedEntity.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/map/VyBaseGIS.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/view/cmdline/VyAction.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/commandtable/VyAddEntityAction.h"
#include "framework/view/control/VyBaseDrawBox.h"
#include "framework/view/snapping/VySnapPointSearch.h"
#include "framework/view/tracking/VyRubberPen.h"

namespace {

// Windows MulDiv: a * b / c rounded half away from zero.
int MulDiv(int a, int b, int c)
{
    // A zero divisor gives -1 instead of dividing. Rounding example: MulDiv(5, 3, 2) gives (15 +
    // 1) / 2 = 8, and MulDiv(-5, 3, 2) gives -8.
    if (c == 0) return -1;
    const int64_t n = int64_t(a) * b;
    const int64_t q = (std::llabs(n) + std::llabs(int64_t(c)) / 2) / std::llabs(int64_t(c));
    return int((n < 0) != (c < 0) ? -q : q);
}

bool Near(const TVyPoint &a, const TVyPoint &b, double tolerance)
{
    // A square test: each axis must lie within tolerance on its own, so a diagonal offset of up to
    // tolerance·√2 still counts as near.
    return std::fabs(a.X - b.X) <= tolerance && std::fabs(a.Y - b.Y) <= tolerance;
}

// The pen of the tracking lines and marks: SnapColor shown over the view's
// colour by inversion.
QPen SnapPen(const TVyBaseDrawBox &view, uint32_t snapColor, bool solid)
{
    // Only the low 24 bits are kept. Red is read from the lowest byte and blue from the third.
    // Width 0 makes a cosmetic pen of one pixel at any scale.
    const uint32_t c = (snapColor ^ view.Color()) & 0xFFFFFF;
    QPen pen(QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)), 0);
    pen.setStyle(solid ? Qt::SolidLine : Qt::DotLine);
    return pen;
}

TVyPointArray PointsOf(const TVyVector &v)
{
    TVyPointArray out;
    for (int i = 0; i < v.Count(); ++i) out.push_back(v[i]);
    return out;
}

}  // namespace

TVyAccuSnap::TVyAccuSnap(TVyCmdLine *cmdLine)
    : FCmdLine(cmdLine), FVertexRefs(std::make_unique<TVyVertexRefList>(this)),
      FSnapEntities(std::make_unique<TSnapEntities>())
{}

TVyAccuSnap::~TVyAccuSnap()
{
    // Forgets the glyph, the marks and the lines without drawing: the
    // overlay items (which refer to this object) leave their views.
    for (int id = GlyphOverlay; id <= MarksOverlay; ++id)
        if (QPointer<TVyBaseDrawBox> &v = OverlayView(id)) {
            v->Overlays().Remove(id);
            v->update();
        }
}

TVyBaseDrawBox *TVyAccuSnap::View() const
{
    return FCmdLine ? FCmdLine->ActiveDrawBox() : nullptr;
}

QPointer<TVyBaseDrawBox> &TVyAccuSnap::OverlayView(int id)
{
    // Masking with 3 maps every id to one of the slots 0 to 3.
    return FOverlayViews[(id - GlyphOverlay) & 3];
}

void TVyAccuSnap::PlaceOverlay(int id, TVyBaseDrawBox *view, std::function<void(QPainter &)> draw)
{
    // Dropping first takes the item off any view that still holds it, so the Toggle below always
    // adds it.
    DropOverlay(id);
    if (!view) return;
    view->Overlays().Toggle(id, std::move(draw));
    OverlayView(id) = view;
    view->update();
}

void TVyAccuSnap::DropOverlay(int id)
{
    QPointer<TVyBaseDrawBox> &v = OverlayView(id);
    if (v && v->Overlays().Contains(id)) {
        v->Overlays().Remove(id);
        v->update();
    }
    // The slot is cleared even when the view has been destroyed, because the QPointer has then
    // already become null.
    v = nullptr;
}

// ---- properties

void TVyAccuSnap::SetEnabled(bool value)
{
    // The cursor is erased before the snap is hidden and drawn again after UpdateSnap, so the
    // cursor is painted over the new snap state. The change is reported even when there is no
    // active view.
    if (value == FEnabled) return;
    FEnabled = value;
    TVyBaseDrawBox *view = View();
    if (view) {
        TVyAction *action = FCmdLine->CurrentAction();
        if (action) action->EraseCursor();
        if (!value) HideSnap();
        if (action) {
            UpdateSnap();
            action->DrawCursor();
        }
    }
    Changed();
}

void TVyAccuSnap::SetOsnapSetting(TVyOSNAPSetting value)
{
    if (value == FOsnapSetting) return;
    FOsnapSetting = value;
    Changed();
}

void TVyAccuSnap::SetOverrideOsnapSetting(TVyOSNAPSetting kind)
{
    // Passing the kind that is already set returns here, so the override is not switched back on
    // when only FOverrideActive was cleared.
    if (kind == FOverrideOsnapSetting) return;
    FOverrideOsnapSetting = kind;
    FOverrideActive = true;
    Changed();
}

void TVyAccuSnap::SetOverrideActive(bool value)
{
    if (value == FOverrideActive) return;
    FOverrideActive = value;
    Changed();
}

TVyOSNAPSetting TVyAccuSnap::CurrentOsnapSetting() const
{
    return FOverrideActive ? FOverrideOsnapSetting : FOsnapSetting;
}

void TVyAccuSnap::Changed()
{
    if (FCmdLine && FCmdLine->OnAccuSnapChange) FCmdLine->OnAccuSnapChange(FCmdLine);
}

TVyPoint TVyAccuSnap::AccuDrawOrigin() const
{
    return AccuDraw.Origin ? AccuDraw.Origin() : InvalidPoint;
}

uint32_t TVyAccuSnap::SnapColor() const
{
    return AccuDraw.SnapColor ? AccuDraw.SnapColor() : 0;
}

// ---- the snap

bool TVyAccuSnap::HasSnap() const
{
    return FGlyph == TVySnapGlyph::Focused || (VertexSnapEnabled && IsSnapPointValid(FTrackPoint));
}

void TVyAccuSnap::UpdateSnap()
{
    TVyBaseDrawBox *view = View();
    if (!view) return;
    TVyAction *action = FCmdLine->CurrentAction();
    // Holding Shift and Ctrl together suspends snapping only while CtrlShiftSuspend is set.
    const bool suspended = CtrlShiftSuspend && KeyState.testFlag(Qt::ShiftModifier) &&
                           KeyState.testFlag(Qt::ControlModifier);
    if (FBusy || !action || !action->CanDoOsnap || !FEnabled || suspended) {
        HideSnap();
        return;
    }
    // FBusy blocks re-entry while the search runs. The scope guard clears it on every return
    // below.
    FBusy = true;
    TVyScopeExit notBusy([this] { FBusy = false; });

    const TVyOSNAPSetting kind = CurrentOsnapSetting();
    const int aperture = GlobalPreferences().Aperture;
    TVyBaseLayer *layer = nullptr;
    int32_t recno = 0, vertexIndex = -1;
    TVyPoint p, segStart = InvalidPoint, segEnd = InvalidPoint;
    bool onEntity = false;
    bool found = FindSnapPoint(FCmdLine, aperture, kind, SnapLayerName, layer, recno, p, onEntity,
                               vertexIndex, segStart, segEnd, !CSDisabled);
    // The point just placed does not snap onto itself.
    if (found && !layer && IsSnapPointValid(segStart)) {
        const TVyPoint origin = AccuDrawOrigin();
        if (segStart.X == origin.X && segStart.Y == origin.Y) found = false;
    }
    if (!found) {
        HideSnap();
        return;
    }

    // The glyph: unfocused on the first find, focused once the cursor
    // comes near the one shown (or the point lies off the entity).
    TVySnapGlyph chosen = TVySnapGlyph::Unfocused;
    if (FGlyph != TVySnapGlyph::None) {
        // The aperture is scaled by Sensitivity as a percentage, with at least 2 pixels. Example:
        // aperture 10 and Sensitivity 50 give ap = 5 and h = 2, so the box spans c.X - 2 to c.X +
        // 1 on each axis.
        const int ap = std::max(2, MulDiv(aperture, Sensitivity, 100));
        const int h = ap / 2;
        const QImage &g = SnapGlyphImage(FGlyph);
        const TPoint c = view->Grapher().WorldToScreen(FCmdLine->CurrentPoint);
        const QRect glyphRect(QPoint(FGlyphX, FGlyphY),
                              QPoint(FGlyphX + g.width() - 1, FGlyphY + g.height() - 1));
        const QRect box(QPoint(c.X - h, c.Y - h), QPoint(c.X + h - 1, c.Y + h - 1));
        double d = 0;
        const bool near =
            IsPointNear2D(FSnapPoint, FCmdLine->CurrentPoint, d, SnapWorldRadius(*view, ap));
        if (glyphRect.intersects(box) || near || !onEntity) chosen = TVySnapGlyph::Focused;
    }
    // When the point, the glyph and the kind are all unchanged, the shown glyph is left alone and
    // not redrawn.
    if (FGlyph != TVySnapGlyph::None && FSnapPoint.X == p.X && FSnapPoint.Y == p.Y &&
        chosen == FGlyph && FGlyphKind == kind)
        return;

    HideSnap();
    FGlyph = chosen;
    const QImage &g = SnapGlyphImage(chosen);
    const TPoint d = view->Grapher().WorldToScreen(p);
    // The glyph's top left is placed so that the image is centred on the snap point's screen
    // position.
    FGlyphX = d.X - g.width() / 2;
    FGlyphY = d.Y - g.height() / 2;
    FSnapLayer = layer;
    FSnapRecno = recno;
    // The reference segment is updated only for perpendicular and parallel snaps. Other kinds keep
    // the last one.
    if (kind == osPerpend || kind == osParallel) {
        RefSegStart = segStart;
        RefSegEnd = segEnd;
    }
    FGlyphKind = kind;
    // With vertex snap on, a vertex is toggled only when all these hold: the glyph is focused, no
    // mouse button is down, the vertex index is known, the vertex is not the AccuDraw origin, and
    // Shift is held without Ctrl.
    if (!VertexSnapEnabled) {
        if (FVertexRefs->Count() > 0) FVertexRefs->Clear();
    } else if (chosen == TVySnapGlyph::Focused && !FCmdLine->MouseIsDown && vertexIndex >= 0 &&
               !Near(segStart, AccuDrawOrigin(), 1e-6) && KeyState.testFlag(Qt::ShiftModifier) &&
               !KeyState.testFlag(Qt::ControlModifier)) {
        ToggleVertexRef(layer, recno, vertexIndex, segStart);
    }
    // FSnapPoint is set before DrawGlyph, because SetHilite uses FSnapLayer and FSnapRecno from
    // above.
    FSnapPoint = p;
    DrawGlyph(true);
}

void TVyAccuSnap::ToggleVertexRef(TVyBaseLayer *layer, int32_t recno, int32_t vertexIndex,
                                  const TVyPoint &p)
{
    const int i = FVertexRefs->Find(layer, recno, vertexIndex);
    if (i >= 0)
        FVertexRefs->Delete(i);
    else
        FVertexRefs->Add(layer, recno, p, vertexIndex);
    // The list is sorted again after every add or delete.
    FVertexRefs->Sort();
}

void TVyAccuSnap::HideSnap()
{
    if (FGlyph != TVySnapGlyph::None) {
        DrawGlyph(false);
        FGlyph = TVySnapGlyph::None;
    }
    // The snap layer is cleared even when no glyph was shown, so SetHilite has no entity to show
    // afterwards.
    FSnapLayer = nullptr;
}

void TVyAccuSnap::DrawGlyph(bool show)
{
    TVyBaseDrawBox *view = View();
    // Hiding does not need an active view: DropOverlay finds the view that holds the glyph through
    // its slot.
    if (!show) {
        // Taken away from whichever view it is on.
        if (EntityHilited) SetHilite(false);
        DropOverlay(GlyphOverlay);
        return;
    }
    if (!view || !FEnabled || FGlyph == TVySnapGlyph::None) return;
    const TVySnapGlyph glyph = FGlyph;
    const TVyOSNAPSetting kind = FGlyphKind;
    const int x = FGlyphX, y = FGlyphY;
    PlaceOverlay(GlyphOverlay, view, [glyph, kind, x, y](QPainter &p) {
        p.save();
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        const QImage &g = SnapGlyphImage(glyph);
        const QImage &k = SnapKindImage(kind);
        p.drawImage(x, y, g);
        // The kind image is drawn to the right of the glyph, with its bottom edge on the glyph's
        // top edge.
        p.drawImage(x + g.width(), y - k.height(), k);
        p.restore();
    });
    // Only a focused glyph with a snapped layer highlights its entity.
    if (glyph == TVySnapGlyph::Focused && FSnapLayer && !EntityHilited) SetHilite(true);
}

void TVyAccuSnap::SetHilite(bool on)
{
    if (!on) {
        DropOverlay(HiliteOverlay);
        EntityHilited = false;
        return;
    }
    TVyBaseDrawBox *view = View();
    if (!view || !HiliteEntity || !FSnapLayer) return;
    // The layer is looked up again in the map: it may have gone.
    TVyBaseLayers *layers = view->GIS() ? view->GIS()->Layers() : nullptr;
    bool listed = false;
    for (int i = 0; layers && i < layers->Count(); ++i) listed |= layers->Items(i) == FSnapLayer;
    if (!listed) return;
    std::unique_ptr<TVyEntity> e = FSnapLayer->LoadEntityWithRecno(FSnapRecno);
    // Only entities of type TVyOpenedEntity are highlighted. Any other type, or a record that
    // fails to load, leaves the highlight off.
    if (!e || !dynamic_cast<TVyOpenedEntity *>(e.get())) return;
    // The draw points are copied now, so the highlight shows the entity as it was loaded here
    // until it is placed again.
    const TVyPointArray pts = PointsOf(e->DrawPoints());
    QPointer<TVyBaseDrawBox> target = view;
    PlaceOverlay(HiliteOverlay, view, [target, pts](QPainter &p) {
        if (!target || pts.size() < 2) return;
        QPolygon poly;
        for (const TVyPoint &w : pts) {
            const TPoint d = target->Grapher().WorldToScreen(w);
            poly << QPoint(d.X, d.Y);
        }
        p.setPen(RubberPen(*target, true));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(poly);
    });
    EntityHilited = true;
}

// ---- vertex marks

void TVyAccuSnap::MarksChanged()
{
    bool any = false;
    for (int i = 0; i < FVertexRefs->Count(); ++i) any |= FVertexRefs->Items(i)->Marked;
    TVyBaseDrawBox *view = View();
    if (!any || !view) {
        DropOverlay(MarksOverlay);
        return;
    }
    std::vector<TVyPoint> marks;
    for (int i = 0; i < FVertexRefs->Count(); ++i)
        if (FVertexRefs->Items(i)->Marked) marks.push_back(FVertexRefs->Items(i)->Point);
    const uint32_t colour = SnapColor();
    // Each arm is a quarter of the focused glyph's width, so a cross spans half that width.
    const int arm = SnapGlyphImage(TVySnapGlyph::Focused).width() / 4;
    QPointer<TVyBaseDrawBox> target = view;
    PlaceOverlay(MarksOverlay, view, [target, marks, colour, arm](QPainter &p) {
        if (!target) return;
        p.setPen(SnapPen(*target, colour, true));
        const TVyRect w = target->VisibleWindow();
        for (const TVyPoint &m : marks) {
            // Marks outside the view's visible window are skipped.
            if (!PointInRect2D(m, w)) continue;
            const TPoint d = target->Grapher().WorldToScreen(m);
            p.drawLine(d.X - arm, d.Y, d.X + arm, d.Y);
            p.drawLine(d.X, d.Y - arm, d.X, d.Y + arm);
        }
    });
}

void TVyAccuSnap::ClearSnap()
{
    if (FVertexRefs->Count() > 0) {
        FVertexRefs->Draw(-1);
        FVertexRefs->Clear();
    }
    EraseSnapEntities();
}

// ---- tracking lines

int TVyAccuSnap::SnapEntityCount() const
{
    return int(FSnapEntities->Items.size());
}

TVyPolyLine *TVyAccuSnap::SnapEntity(int index) const
{
    // An index out of range gives null.
    return index >= 0 && index < SnapEntityCount() ? FSnapEntities->Items[index].get() : nullptr;
}

void TVyAccuSnap::DrawSnapEntities(bool reverse)
{
    (void)reverse;  // the overlay item holds them all; the order does not show
    // This works as a toggle: when the lines are shown it removes them, and otherwise it shows
    // them. The lines' points are copied when they are shown, so later edits to Items appear only
    // after they are shown again.
    if (FSnapEntities->Drawn) {
        DropOverlay(TrackOverlay);
        FSnapEntities->Drawn = false;
        return;
    }
    TVyBaseDrawBox *view = View();
    if (!view || FSnapEntities->Items.empty()) return;
    std::vector<TVyPointArray> lines;
    for (const auto &e : FSnapEntities->Items) lines.push_back(PointsOf(e->Points()));
    const uint32_t colour = SnapColor();
    QPointer<TVyBaseDrawBox> target = view;
    PlaceOverlay(TrackOverlay, view, [target, lines, colour](QPainter &p) {
        if (!target) return;
        p.setPen(SnapPen(*target, colour, false));
        for (const TVyPointArray &l : lines) {
            QPolygon poly;
            for (const TVyPoint &w : l) {
                const TPoint d = target->Grapher().WorldToScreen(w);
                poly << QPoint(d.X, d.Y);
            }
            p.drawPolyline(poly);
        }
    });
    FSnapEntities->Drawn = true;
}

void TVyAccuSnap::EraseSnapEntities()
{
    // The lines are taken off the view before the list is emptied, so no shown item is left
    // without its entities.
    if (FSnapEntities->Drawn) DrawSnapEntities(true);
    FSnapEntities->Items.clear();
}

void TVyAccuSnap::DropSnap()
{
    HideSnap();
    EraseSnapEntities();
    // With the track point invalid and the glyph gone, HasSnap answers false.
    FTrackPoint = InvalidPoint;
}
