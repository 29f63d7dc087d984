/*
 * Runs the drawing of one entity on the command line. Points come from snapped clicks, a
 * rubber-band copy follows the cursor, distances and area show on the status line, and the
 * AccuDraw compass turns along each new segment. count_ counts the entered points and is also the
 * index of the rubber point that PlaceRubberPoint keeps under the cursor; a shared pointer, read
 * by EntityUnderConstruction, names the entity being built. TAddPolyEntityAction adds arc segments
 * to polylines and polygons. A typed word chooses the arc mode, preview_ holds the start, middle
 * and end of the arc being shaped, and each entered arc puts three points into the vector and its
 * start index into the entity's arc list.
 */
#include "framework/view/commandtable/VyAddEntityAction.h"

#include <QApplication>
#include <QClipboard>
#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "framework/model/core/VyGeometry.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/core/VyIntegerList.h"
#include "framework/model/entities/VyArc.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/model/system/VyCursors.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/view/accudraw/VyAccuDraw.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/commandtable/VyCommandTable.h"
#include "framework/view/control/VyBaseDrawBox.h"

namespace {

// One pointer for the whole program, shared by every creation action; each action clears it only
// while it still names its own entity.
TVyEntity *&UnderConstruction()
{
    static TVyEntity *entity = nullptr;
    return entity;
}

bool IsValidPoint(const TVyPoint &p)
{
    return !(p.X == InvalidPoint.X && p.Y == InvalidPoint.Y);
}

}  // namespace

// The view colour is read with red in the low byte. XOR with 0x0000FF in XOR drawing mode gives
// red over the background: on white 0xFFFFFF the pen is 0xFFFF00 (cyan), and cyan XOR white is
// red.
void DrawRubberEntityOn(TVyBaseDrawBox &view, QPainter &canvas, TVyEntity &entity)
{
    const uint32_t c = 0x0000FF ^ (view.Color() & 0xFFFFFF);
    canvas.save();
    canvas.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    canvas.setPen(QPen(QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)), 0));
    canvas.setBrush(Qt::NoBrush);
    entity.Draw(view.Grapher(), canvas, view.VisibleWindow(), dmRubberPen, nullptr);
    canvas.restore();
}

TVyEntity *EntityUnderConstruction()
{
    return UnderConstruction();
}

// Sets the shared pointer directly; a destroyed action clears it only if it still names that
// action's own entity.
void SetEntityUnderConstruction(TVyEntity *entity)
{
    UnderConstruction() = entity;
}

TAddEntityAction::TAddEntityAction(TVyCmdLine *cmdLine, QPoint defaultSize,
                                   std::unique_ptr<TVyEntity> entity)
    : TVyAction(cmdLine), entity_(std::move(entity)), defaultSize_(defaultSize)
{
    // A non-zero default size sets the ratio of the second point's offsets (see PlaceRubberPoint).
    fixedSize_ = defaultSize.x() != 0 || defaultSize.y() != 0;
    CanDoOsnap = true;
    CanDoAccuDraw = true;
    MouseDrawElements = cmdLine && cmdLine->UseFullViewCursor
                            ? TVyMouseDrawElements{mdCursorFrame, mdFullViewCursor}
                            : TVyMouseDrawElements{mdCursor};
    Cursor = crDrawCross;
    WaitingForPoint = true;
    const TVyEntityID kind = entity_->EntityID();
    // Single-point kinds show their rubber band before any point is entered.
    drawnFromStart_ = kind == idPoint || kind == idPlace || kind == idBlockInsert;
    if (TVyPenTool *pen = entity_->PenTool()) pen->Width = GlobalPreferences().DefaultPen.Width;
    if (kind == idPlace && entity_->SymbolTool() && cmdLine)
        if (TVyBaseDrawBox *view = cmdLine->ActiveDrawBox()) {
            // A symbol too small or too large to place is placed 14 points
            // high.
            const TVyGrapher &g = view->Grapher();
            double height = g.SizeToWorld(GlobalPreferences().DefaultSymbol.Height);
            const double points = g.WorldToPoints(height);
            // Example: a default height that comes to 60 points on this view is replaced by 14
            // points, while one of 20 points is kept.
            if (points < 8 || points > 48) height = g.PointsToWorld(14);
            entity_->SymbolTool()->Height = height;
        }
    UnderConstruction() = entity_.get();
    Caption = QStringLiteral("First point : ");
    if (cmdLine) cmdLine->RefreshDrawBoxes();

    OnMouseDown = [this](void *, Qt::MouseButton button, Qt::KeyboardModifiers shift, int, int,
                         double, double) {
        if (!entity_) return;
        if (button != Qt::LeftButton) {
            Enter();
            return;
        }
        TVyPoint p;
        CmdLine->GetSnappedPoint(p);
        EnterPoint(p, shift);
    };
    OnMouseMove = [this](void *, Qt::KeyboardModifiers, int, int, double, double) {
        if (!entity_) return;
        TVyPoint p;
        CmdLine->GetSnappedPoint(p);
        PlaceRubberPoint(p);
        SetRubberShown(count_ > 0 || drawnFromStart_);
        // The measures are taken after the rubber point is placed, so they include the cursor.
        ShowMeasures();
    };
    OnKeyPress = [this](void *, QChar &key) {
        // Enter is consumed only by a growing entity; for other entities the key is left for the
        // command line. Esc is always consumed.
        if (key == QChar(u'\r')) {
            if (entity_ && CanGrow()) {
                Enter();
                key = QChar();
            }
        } else if (key == QChar(0x1B)) {
            Escape();
            key = QChar();
        }
    };
    OnPaint = [this](void *sender, QPainter &canvas) {
        if (!rubberShown_ || !entity_) return;
        DrawRubberEntityOn(*static_cast<TVyBaseDrawBox *>(sender), canvas, *entity_);
    };
    // A refresh erases the band while the action is suspended and redraws it on return.
    OnSuspendOperation = [this](void *) {
        if (rubberShown_ && CmdLine) CmdLine->RefreshDrawBoxes();
    };
    OnContinueOperation = [this](void *) {
        if (CmdLine) CmdLine->RefreshDrawBoxes();
    };
}

TAddEntityAction::~TAddEntityAction()
{
    if (UnderConstruction() == entity_.get()) UnderConstruction() = nullptr;
}

QString TAddEntityAction::Prompt() const
{
    return count_ == 0 ? QStringLiteral("First point : ") : QStringLiteral("Next point : ");
}

bool TAddEntityAction::CanGrow() const
{
    return entity_ && entity_->Points().CanGrow;
}

QString MeasuresText(double angle, double dx, double dy, double area, double dist, int decimals)
{
    const QLocale user;
    // Decimals are clamped to 0..17, and numbers are formatted in the default locale so the
    // separators follow the user's settings. With 2 decimals, an angle of 45 shows as 45.00 in an
    // English locale.
    const int n = std::clamp(decimals, 0, 17);
    auto number = [&](double v) { return user.toString(v, 'f', n); };
    return QStringLiteral("< %1, DX = %2, DY = %3, Area = %4, Dist = %5")
        .arg(number(angle), number(dx), number(dy), number(area), number(dist));
}

void TAddEntityAction::ShowMeasures()
{
    if (!CmdLine) return;
    // No entered point, so the status line is cleared.
    if (count_ == 0 || !entity_) {
        CmdLine->StatusMessage(QString());
        return;
    }
    const TVyVector &v = entity_->Points();
    // Without a rubber slot after the entered points, the previous message stays.
    if (count_ >= v.Count()) return;
    const TVyPoint p = v[count_ - 1], q = v[count_];
    const double dx = std::fabs(q.X - p.X), dy = std::fabs(q.Y - p.Y);
    double angle = 0, area = 0, dist = 0;
    bool flatArc = false;
    // The cross product of the first three points is zero when they are collinear; no area or
    // length is read from such an arc.
    if (entity_->EntityID() == idArc && v.Count() >= 3) {
        const double cross =
            (v[1].X - v[0].X) * (v[2].Y - v[0].Y) - (v[1].Y - v[0].Y) * (v[2].X - v[0].X);
        flatArc = cross == 0;
    }
    // Angle, area and length stay 0 until the cursor leaves the last point, more than two points
    // are entered and the arc is not flat. DX and DY are always shown, as absolute values, and
    // Angle2D's radians become degrees.
    if ((dx != 0 || dy != 0) && count_ > 2 && !flatArc) {
        angle = Angle2D(p, q) * 180.0 / M_PI;
        area = entity_->Area();
        dist = entity_->Perimeter();
    }
    TVyBaseDrawBox *view = CmdLine->ActiveDrawBox();
    // The view's decimal count is used, or 3 when there is no active view.
    CmdLine->StatusMessage(MeasuresText(angle, dx, dy, area, dist, view ? view->NumDecimals : 3));
}

void TAddEntityAction::PlaceRubberPoint(const TVyPoint &p)
{
    TVyVector &v = entity_->Points();
    if (!v.CanGrow) {
        // Every slot not yet entered is set to p, so a fixed-size entity collapses its unentered
        // points onto the cursor.
        for (int i = count_; i < v.Capacity(); ++i) v.PutPoint(i, p);
    } else {
        const int n = v.Count();
        // p is written at count_ and over any later slots the vector already holds.
        v.PutPoint(count_, p);
        for (int i = count_ + 1; i < n; ++i) v.PutPoint(i, p);
    }
    // Example: default size 4 x 3, first point (0, 0), cursor (8, 5). The second point becomes (8,
    // 6); with the cursor below the first point the offset is negated.
    if (fixedSize_ && count_ == 1 && v.Count() >= 2 && defaultSize_.x() != 0) {
        const TVyPoint first = v[0];
        const double s = first.Y > p.Y ? -1.0 : 1.0;
        v.PutPoint(
            1, {p.X, first.Y + s * std::abs(p.X - first.X) * defaultSize_.y() / defaultSize_.x()});
    }
    // The first move gives the action a point to show, so it no longer waits.
    if (count_ == 0) WaitingForPoint = false;
}

void TAddEntityAction::EnterPoint(const TVyPoint &p, Qt::KeyboardModifiers shift)
{
    PlaceRubberPoint(p);
    TVyVector &v = entity_->Points();
    // The compass moves to the point, turned along the segment just drawn
    // (framed kinds and the first point: at the point, unturned).
    static const TVyEntityIDs framed{idRectangle,   idEllipse, idPictureRef, idPersistBitmap,
                                     idBandsBitmap, idTable,   idRtfText,    idCustomPicture};
    // Framed kinds and the first point turn the compass on a zero-length segment from p to p, so
    // it only moves. Otherwise it turns along the segment from the last entered point to p.
    const bool atPoint = count_ == 0 || framed.Contains(entity_->EntityID());
    CmdLine->AccuDraw().RotateToSegment(atPoint ? p : v[count_ - 1], p, false);
    // A growing vector always takes the point, while a fixed one completes on its last slot. With
    // capacity 2, the first click makes count_ 1 and the second completes the entity.
    if (v.CanGrow || count_ < v.Capacity() - 1) {
        ++count_;
        // Holding Alt copies the points as text to the clipboard.
        if (shift.testFlag(Qt::AltModifier))
            if (QClipboard *clip = QApplication::clipboard()) clip->setText(v.AsString());
        UpdatePrompt();
        SetRubberShown(true);
    } else {
        SetRubberShown(false);
        Complete();
        Finished = true;
    }
}

void TAddEntityAction::Enter()
{
    if (!entity_ || !CanGrow()) return;
    // A growing entity needs two entered points; SetCount below then cuts off the rubber point.
    if (count_ < 2) {
        ShowErrorBox(QString::fromLatin1(SNeedMorePoints));
        return;
    }
    SetRubberShown(false);
    entity_->Points().SetCount(count_);
    Complete();
    Finished = true;
}

void TAddEntityAction::Escape()
{
    SetRubberShown(false);
    if (!entity_) {
        Finished = true;
        return;
    }
    // A rectangle is dropped whole rather than stepped back, as is any entity with no point
    // entered.
    if (count_ == 0 || entity_->EntityID() == idRectangle) {
        if (UnderConstruction() == entity_.get()) UnderConstruction() = nullptr;
        entity_.reset();
        Finished = true;
        return;
    }
    --count_;
    TVyVector &v = entity_->Points();
    // Only a growing vector is shortened; a fixed one keeps its slots, and PlaceRubberPoint
    // refills them.
    if (v.CanGrow) v.SetCount(count_);
    LastPoint = count_ > 0 ? v[count_ - 1] : InvalidPoint;
    // The rubber point goes back under the cursor when the command line holds a valid one.
    if (IsValidPoint(CmdLine->CurrentPoint)) PlaceRubberPoint(CmdLine->CurrentPoint);
    UpdatePrompt();
    SetRubberShown(count_ > 0 || drawnFromStart_);
}

void TAddEntityAction::Complete()
{
    if (!entity_ || !CmdLine) return;
    TVyEntity *raw = entity_.get();
    AddEntityToCurrentLayer(*CmdLine, entity_);
    // When the call takes the entity, entity_ is left empty and the shared pointer is cleared with
    // it.
    if (!entity_ && UnderConstruction() == raw) UnderConstruction() = nullptr;
}

void TAddEntityAction::SetRubberShown(bool shown)
{
    // Hiding twice is skipped, but showing always redraws, since the points may have moved since
    // the last show.
    if (shown == rubberShown_ && !shown) return;
    rubberShown_ = shown;
    if (CmdLine) CmdLine->DrawRubberEntity(entity_.get());
}

// ---------------------------------------------------------------------------

namespace {

std::unique_ptr<TVyEntity> NewPolyEntity(TVyEntityID kind)
{
    if (kind == idPolygon) return std::make_unique<TVyPolygon>(100, true);
    return std::make_unique<TVyPolyLine>(100, true);
}

// Turns p about c by angle radians, counterclockwise for positive angles: (1, 0) about (0, 0) by
// pi / 2 gives (0, 1).
TVyPoint RotateAbout(const TVyPoint &p, const TVyPoint &c, double angle)
{
    const double cs = std::cos(angle), sn = std::sin(angle);
    const double dx = p.X - c.X, dy = p.Y - c.Y;
    return {c.X + dx * cs - dy * sn, c.Y + dx * sn + dy * cs};
}

// Positive when a, b, c turn counterclockwise, negative when they turn clockwise, zero when
// collinear: (0, 0), (1, 0), (0, 1) gives 1.
double Cross(const TVyPoint &a, const TVyPoint &b, const TVyPoint &c)
{
    return (b.X - a.X) * (c.Y - a.Y) - (b.Y - a.Y) * (c.X - a.X);
}

}  // namespace

// preview_ holds the start, middle and end of the arc being shaped; in centre mode centreLine_
// holds the centre and the cursor.
TAddPolyEntityAction::TAddPolyEntityAction(TVyCmdLine *cmdLine, TVyEntityID kind)
    : TAddEntityAction(cmdLine, QPoint(), NewPolyEntity(kind)),
      preview_(std::make_unique<TVyVector>(3)), centreLine_(std::make_unique<TVyVector>(2))
{
    entity_->Points().Clear();
    Caption = Prompt();

    OnMouseDown = [this](void *, Qt::MouseButton button, Qt::KeyboardModifiers shift, int, int,
                         double, double) {
        if (!entity_) return;
        if (button != Qt::LeftButton) {
            Enter();
            return;
        }
        TVyPoint p;
        CmdLine->GetSnappedPoint(p);
        // Line mode and the tangent arc take the click as the next point. The other arc modes
        // first take their extra point while pending_ is set, then the end point.
        if (!arcMode_ || subMode_ == amTangent) {
            EnterPolyPoint(p, shift);
        } else if (pending_) {
            const TVyPoint s = entity_->Points()[count_ - 1];
            switch (subMode_) {
            // Second-point mode makes the arc run start, click, end, with the end following the
            // cursor from here on.
            case amSecondPoint:
                preview_->Clear();
                preview_->AddPoint(s);
                preview_->AddPoint(p);
                preview_->AddPoint(p);
                break;
            // Centre mode fixes the centre and draws a line from it to the cursor; Place rebuilds
            // the arc as the cursor moves.
            case amCentre:
                centreLine_->Clear();
                centreLine_->AddPoint(p);
                centreLine_->AddPoint(p);
                preview_->Clear();
                break;
            case amDirection: {
                const TVyPoint first = entity_->Points()[0];
                directionBase_ = count_ == 1 ? first : s;
                // With one point entered, the tangent at S (S minus directionPoint_) is the
                // direction to the click turned a quarter turn counterclockwise. Later, the click
                // is reflected through S, so the tangent points from S toward the click.
                directionPoint_ = count_ == 1 ? RotateAbout(p, first, -M_PI / 2)
                                              : RotateAbout(p, directionBase_, M_PI);
                break;
            }
            case amTangent: break;
            }
            pending_ = false;
        } else {
            // The end point is entered and the mode falls back to the tangent arc; in centre mode
            // the line's end is first moved to the click.
            if (subMode_ == amCentre && centreLine_->Count() == 2) centreLine_->PutPoint(1, p);
            EnterPolyPoint(p, shift);
            subMode_ = amTangent;
        }
        UpdatePrompt();
        SetRubberShown(true);
    };
    OnMouseMove = [this](void *, Qt::KeyboardModifiers, int, int, double, double) {
        if (!entity_) return;
        TVyPoint p;
        CmdLine->GetSnappedPoint(p);
        Place(p);
        // Unlike the base action, no band shows before the first point.
        SetRubberShown(count_ > 0);
        ShowMeasures();
    };
    OnKeyPress = [this](void *, QChar &key) {
        if (key == QChar(u'\r')) {
            if (entity_) {
                // The arc list is sorted before Enter builds the entity, and the key is handled
                // here whatever CanGrow says.
                if (count_ >= 2) ArcList().Sort();
                Enter();
                key = QChar();
            }
        } else if (key == QChar(0x1B)) {
            EscapePoly();
            key = QChar();
        }
    };
    OnActionDoCommand = [this](void *) {
        // Only typed text after the first point counts as a word. It is trimmed and upper-cased,
        // so " a " selects arc mode.
        if (InputKind == ikText && count_ > 0) Word(InputString.trimmed().toUpper());
    };
    OnPaint = [this](void *sender, QPainter &canvas) {
        if (!rubberShown_ || !entity_) return;
        auto &view = *static_cast<TVyBaseDrawBox *>(sender);
        DrawRubberEntityOn(view, canvas, *entity_);
        // The arc preview and the centre line show only in arc mode, and only once no extra point
        // is pending.
        if (!arcMode_ || pending_) return;
        if (preview_->Count() == 3) {
            TVyArc arc((*preview_)[0], (*preview_)[1], (*preview_)[2]);
            DrawRubberEntityOn(view, canvas, arc);
        }
        if (subMode_ == amCentre && centreLine_->Count() == 2) {
            TVyPolyLine line(2, false);
            line.Points().PutPoint(0, (*centreLine_)[0]);
            line.Points().PutPoint(1, (*centreLine_)[1]);
            DrawRubberEntityOn(view, canvas, line);
        }
    };
}

TAddPolyEntityAction::~TAddPolyEntityAction() = default;

TVyIntegerList &TAddPolyEntityAction::ArcList()
{
    // entity_ is a polygon or a polyline (see NewPolyEntity), so the cast below holds.
    if (auto *polygon = dynamic_cast<TVyPolygon *>(entity_.get())) return polygon->ArcSegments();
    return static_cast<TVyPolyLine *>(entity_.get())->ArcSegments();
}

QString TAddPolyEntityAction::Prompt() const
{
    if (!arcMode_)
        return count_ == 0 ? QStringLiteral("First point : ")
                           : QStringLiteral("Specify next point or [Arc] : ");
    switch (subMode_) {
    case amTangent:
        return QStringLiteral(
            "Specify end point of the arc or [Second, Center, Direction, Line] : ");
    case amSecondPoint:
        if (pending_) return QStringLiteral("Specify second point of arc : ");
        break;
    case amCentre:
        if (pending_) return QStringLiteral("Specify center point of arc");
        break;
    case amDirection:
        if (pending_)
            return QStringLiteral(
                "Specify the tangent direction for the start point of the arc : ");
        break;
    }
    // Each mode's second step, after its extra point, asks for the end.
    return QStringLiteral("Specify end point of the arc : ");
}

void TAddPolyEntityAction::TangentArc(const TVyPoint &b, const TVyPoint &s, const TVyPoint &e)
{
    const TVyPoint mid{(s.X + e.X) / 2, (s.Y + e.Y) / 2};
    // The centre lies on the normal to B -> S at S and on the bisector of
    // S and E.
    const double tx = s.X - b.X, ty = s.Y - b.Y;  // tangent at S
    const double cx = e.X - s.X, cy = e.Y - s.Y;  // chord
    const double cross = tx * cy - ty * cx;
    preview_->Clear();
    const double chord2 = cx * cx + cy * cy;
    // When the tangent and the chord are nearly parallel (relative tolerance 1e-12), or start and
    // end coincide, the arc is drawn straight through the chord's midpoint.
    if (std::abs(cross) <= 1e-12 * std::sqrt((tx * tx + ty * ty) * chord2) || chord2 == 0) {
        // Parallel lines: the "arc" is the chord itself.
        preview_->AddPoint(s);
        preview_->AddPoint(mid);
        preview_->AddPoint(e);
        return;
    }
    // O = S + k * n with n = (-ty, tx); |O - S| = |O - E| gives k.
    const double k = chord2 / (2 * cross);
    // Example: B (-1, 0), S (0, 0), E (1, 1) give tangent (1, 0), chord (1, 1), cross 1, chord2 2
    // and k 1, so the centre is O (0, 1) with radius 1.
    const TVyPoint o{s.X - k * ty, s.Y + k * tx};
    const double r = std::hypot(s.X - o.X, s.Y - o.Y);
    const double theta = std::atan2(mid.Y - o.Y, mid.X - o.X);
    // The middle point is taken on the circle toward the chord's midpoint; in the example, theta
    // is -45 degrees and M is about (0.707, 0.293). If the turns B, S, E and S, M, E differ in
    // sign, M moves to the opposite point of the circle; in the example both are positive, so M
    // stays.
    TVyPoint m{o.X + r * std::cos(theta), o.Y + r * std::sin(theta)};
    // The arc turns the way B, S, E turn, so that it leaves S along B -> S.
    if ((Cross(b, s, e) < 0) != (Cross(s, m, e) < 0))
        m = {o.X + r * std::cos(theta + M_PI), o.Y + r * std::sin(theta + M_PI)};
    preview_->AddPoint(s);
    preview_->AddPoint(m);
    preview_->AddPoint(e);
}

void TAddPolyEntityAction::Place(const TVyPoint &p)
{
    PlaceRubberPoint(p);
    // Line mode and the first point place only the rubber point.
    if (!arcMode_ || count_ == 0) return;
    const TVyVector &v = entity_->Points();
    const TVyPoint s = v[count_ - 1];
    switch (subMode_) {
    case amTangent: {
        // With one point entered there is no previous segment, so B is the cursor turned a quarter
        // turn clockwise about S. The tangent at S is then at a right angle to the chord, and the
        // first arc is a half circle.
        const TVyPoint b = count_ >= 2 ? v[count_ - 2] : RotateAbout(p, s, -M_PI / 2);
        TangentArc(b, s, p);
        break;
    }
    case amCentre:
        if (!pending_ && centreLine_->Count() == 2) {
            centreLine_->PutPoint(1, p);
            const TVyPoint c = (*centreLine_)[0];
            // The end is S turned about the centre by the angle between S and the cursor as seen
            // from it. The end therefore lies on the circle through S, in the cursor's direction.
            const double a = std::atan2(p.Y - c.Y, p.X - c.X) - std::atan2(s.Y - c.Y, s.X - c.X);
            const TVyPoint e = RotateAbout(s, c, a);
            // B is the centre turned a quarter turn about S, which makes the tangent at S a right
            // angle to the radius; the sense of the turn differs for the first segment.
            const TVyPoint b = RotateAbout(c, s, count_ == 1 ? -M_PI / 2 : M_PI / 2);
            TangentArc(b, s, e);
        }
        break;
    case amDirection:
        // The tangent runs from directionPoint_ through S.
        if (!pending_) TangentArc(directionPoint_, s, p);
        break;
    case amSecondPoint:
        // The arc's end follows the cursor, while its start and middle were set by the clicks.
        if (!pending_ && preview_->Count() == 3) preview_->PutPoint(2, p);
        break;
    }
}

void TAddPolyEntityAction::EnterPolyPoint(const TVyPoint &p, Qt::KeyboardModifiers shift)
{
    Place(p);
    TVyVector &v = entity_->Points();
    CmdLine->AccuDraw().RotateToSegment(count_ > 0 ? v[count_ - 1] : p, p, false);
    // A shaped arc writes its start, middle and end at count_ - 1 .. count_ + 1, and its start
    // index goes to the arc list. Example: with one point entered, points 0..2 become the arc,
    // index 0 is listed and count_ becomes 3.
    if (arcMode_ && count_ > 0 && preview_->Count() == 3) {
        for (int i = 0; i < 3; ++i) v.PutPoint(count_ - 1 + i, (*preview_)[i]);
        ArcList().Add(count_ - 1);
        count_ += 2;
        preview_->Clear();
        entity_->UpdateExtension();
    } else if (arcMode_ && count_ > 0) {
        return;  // no arc to enter yet
    } else {
        ++count_;
    }
    if (shift.testFlag(Qt::AltModifier))
        if (QClipboard *clip = QApplication::clipboard()) clip->setText(v.AsString());
    // The rubber point sits on the last entered point until the cursor moves.
    PlaceRubberPoint(v[count_ - 1]);
    UpdatePrompt();
}

void TAddPolyEntityAction::ClearPreview()
{
    preview_->Clear();
    centreLine_->Clear();
}

void TAddPolyEntityAction::Word(const QString &word)
{
    // Outside arc mode only A counts. In arc mode, L returns to lines, and S, C or D choose a mode
    // that first waits for its extra point; any other word changes nothing.
    if (!arcMode_) {
        if (word != QLatin1String("A")) return;
        arcMode_ = true;
        subMode_ = amTangent;
        pending_ = false;
    } else if (word == QLatin1String("L")) {
        arcMode_ = false;
        pending_ = false;
    } else if (word == QLatin1String("S")) {
        subMode_ = amSecondPoint;
        pending_ = true;
    } else if (word == QLatin1String("C")) {
        subMode_ = amCentre;
        pending_ = true;
    } else if (word == QLatin1String("D")) {
        subMode_ = amDirection;
        pending_ = true;
    } else {
        return;
    }
    // A change of mode drops any half-shaped preview.
    ClearPreview();
    UpdatePrompt();
    SetRubberShown(count_ > 0);
}

void TAddPolyEntityAction::EscapePoly()
{
    // With nothing entered, the base Escape drops the entity.
    if (!entity_ || count_ == 0) {
        Escape();
        return;
    }
    SetRubberShown(false);
    // In arc mode, Esc only leaves arc mode and keeps the points.
    if (arcMode_) {
        arcMode_ = false;
        ClearPreview();
    } else {
        TVyIntegerList &arcs = ArcList();
        // If the last entry was an arc, its start is at count_ - 3 and two points come off, the
        // start staying as the end of what came before. Example: count_ 3 with an arc at 0 goes
        // back to 1.
        if (const int k = arcs.IndexOf(count_ - 3); k >= 0 && count_ >= 3) {
            arcs.Delete(k);
            count_ -= 2;
        } else {
            --count_;
        }
        entity_->Points().SetCount(count_);
    }
    pending_ = false;
    UpdatePrompt();
    const TVyVector &v = entity_->Points();
    LastPoint = count_ > 0 ? v[count_ - 1] : InvalidPoint;
    // The rubber point and any arc preview are rebuilt under the cursor when it is valid.
    if (IsValidPoint(CmdLine->CurrentPoint)) Place(CmdLine->CurrentPoint);
    SetRubberShown(count_ > 0);
}
