/*
 * Runs one interactive transform of the view's selection from clicked, snapped points. The first
 * click fixes the base point. For rotate, scale and mirror, a second click ends a reference
 * segment. The last click, or a typed angle for rotate, stores the result through
 * ApplySelectionTransform, or through the offset path for the single source entity. Each pointer
 * move rewrites point 1, rebuilds the rubber preview from CurrentMatrix or OffsetResult, refreshes
 * and reports StatusText. PointCount stays 1 after the base point, and RefDefined tells which
 * click comes next.
 */
#include "framework/view/editing/VyTransformSelectionAction.h"

#include <QPainter>

#include <cmath>

#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyGeometry.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/edit/VyUndoPool.h"
#include "framework/model/entities/VyClosedEntity.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayerInfo.h"
#include "framework/model/map/VyBaseGIS.h"
#include "framework/model/map/VySingleSelected.h"
#include "framework/model/spatial/VyBuffer.h"
#include "framework/model/system/VyCursors.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/view/accudraw/VyAccuDraw.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/commandtable/VyAddEntityAction.h"
#include "framework/view/control/VyBaseDrawBox.h"
#include "framework/view/editing/VySelectionTransform.h"
#include "framework/view/snapping/VyAccuSnap.h"
#include "framework/view/tracking/VyRubberPen.h"

namespace {

// Multiplying by this converts radians to degrees; dividing by it converts degrees to radians.
constexpr double kDegrees = 180.0 / 3.14159265358979323846;

bool IsValidPoint(const TVyPoint &p)
{
    return !(p.X == InvalidPoint.X && p.Y == InvalidPoint.Y);
}

bool IsOffsetKind(TVyTransformType t)
{
    return t == ttOffset || t == ttBufferOffset;
}

bool HasReference(TVyTransformType t)
{
    return t == ttRotate || t == ttScale || t == ttMirror;
}

// The matrix reflecting across the line through a and b.
TVyMatrix MirrorAcross(const TVyPoint &a, const TVyPoint &b)
{
    const double angle = Angle2D(a, b);
    const TVyPoint origin{0, 0};
    // Composed of a move of a to the origin, a turn by minus the line's angle so the line lies
    // along the X axis, MirrorMatrix2D, then the turn and the move back.
    TVyMatrix m = TranslateMatrix2D(-a.X, -a.Y);
    m = MultiplyMatrix(RotateMatrix2D(-angle, origin), m);
    m = MultiplyMatrix(MirrorMatrix2D(), m);
    m = MultiplyMatrix(RotateMatrix2D(angle, origin), m);
    return MultiplyMatrix(TranslateMatrix2D(a.X, a.Y), m);
}

}  // namespace

TTransformSelectionAction::TTransformSelectionAction(TVyCmdLine *cmdLine, TVyTransformType type,
                                                     bool copy, int scaleAxis)
    : TVyAction(cmdLine), TransformType(type), CopyMode(copy), ScaleAxis(scaleAxis)
{
    CanDoOsnap = true;
    CanDoAccuDraw = true;
    MouseDrawElements = {mdCursorFrame, mdFullViewCursor};
    WaitingForPoint = true;
    Cursor = crDrawCross;
    TargetView = cmdLine ? cmdLine->ActiveDrawBox() : nullptr;

    if (IsOffsetKind(type)) {
        // Offsets need exactly one selected entity, which is kept as the source for every later
        // click.
        if (TargetView)
            SourceEntity = GetSingleSelectedEntity(*TargetView, SourceLayer, SourceRecno);
        const bool locked =
            SourceLayer && SourceLayer->LayerInfo() && SourceLayer->LayerInfo()->GetLocked();
        if (!SourceEntity || locked) throw EVyError(SOnlyOneEntity);
        SourceEntity->UpdateExtension();
    }
    if (cmdLine && cmdLine->AccuSnap()) {
        // AccuSnap's entity hiliting is switched off for the action's lifetime and put back by the
        // destructor.
        SavedHilite = cmdLine->AccuSnap()->HiliteEntity;
        cmdLine->AccuSnap()->HiliteEntity = false;
    }
    // Unlike the offset check, an empty selection shows a message and finishes the action instead
    // of raising.
    if (!TargetView || TargetView->Selection().NumSelected() == 0) {
        ShowErrorBox(QString::fromLatin1(SNoEntitiesSelected));
        Finished = true;
    } else {
        Caption = HasReference(type) ? QStringLiteral("Reference length, first point :")
                                     : QStringLiteral("Base point :");
    }

    OnMouseDown = [this](void *, Qt::MouseButton button, Qt::KeyboardModifiers shift, int, int,
                         double, double) {
        if (Finished || button != Qt::LeftButton) return;
        TVyPoint p;
        CmdLine->GetSnappedPoint(p);
        Click(p, shift);
    };
    OnMouseMove = [this](void *, Qt::KeyboardModifiers, int, int, double, double) {
        // Before the base point there is nothing to preview.
        if (Finished || PointCount == 0) return;
        TVyPoint p;
        CmdLine->GetSnappedPoint(p);
        Move(p);
    };
    OnPaint = [this](void *sender, QPainter &canvas) {
        Draw(*static_cast<TVyBaseDrawBox *>(sender), canvas);
    };
    OnKeyPress = [this](void *, QChar &key) {
        if (key != QChar(0x1B)) return;
        lineShown_ = false;
        preview_.clear();
        Refresh();
        Finished = true;
        key = QChar();
    };
    OnActionDoCommand = [this](void *) {
        // Only a number typed for rotate after the base point is taken as an angle; any other
        // input is left alone.
        if (TransformType != ttRotate || PointCount != 1 || InputKind != ikNumber) return;
        // An angle: the point at distance 1 from the base point in that
        // direction is clicked.
        const double a = InputNumber / kDegrees;
        const TVyPoint base = PointLine[0];
        // A typed 90 gives a = π/2, so base (5,5) clicks (5,6). Before the reference is defined
        // this point ends the reference. Afterwards it finishes the rotation, which turns by the
        // typed direction minus the reference's direction.
        const TVyPoint p{base.X + std::cos(a), base.Y + std::sin(a)};
        const TVyPoint saved = CmdLine->CurrentPoint;
        CmdLine->CurrentPoint = p;
        Click(p, Qt::NoModifier);
        // When the click stored the transform nothing is restored. Otherwise the real pointer
        // position comes back and the preview follows it again.
        if (Finished) return;
        CmdLine->CurrentPoint = saved;
        if (IsValidPoint(saved)) Move(saved);
    };
    OnSuspendOperation = [this](void *) { Refresh(); };
    OnContinueOperation = [this](void *) { Refresh(); };
}

TTransformSelectionAction::~TTransformSelectionAction()
{
    if (CmdLine) {
        if (CmdLine->AccuSnap()) CmdLine->AccuSnap()->HiliteEntity = SavedHilite;
        CmdLine->RefreshDrawBoxes();
    }
}

bool TTransformSelectionAction::PreviewActive() const
{
    if (PointCount == 0) return false;
    // Rotate, scale and mirror show no preview until the reference segment is known.
    return HasReference(TransformType) ? RefDefined : true;
}

TVyMatrix TTransformSelectionAction::CurrentMatrix() const
{
    const TVyPoint p0 = PointLine[0], p1 = PointLine[1];
    if (PointCount == 0) return IdentityMatrix;
    switch (TransformType) {
    case ttTranslate: return TranslateMatrix2D(p1.X - p0.X, p1.Y - p0.Y);
    case ttRotate:
        if (!RefDefined) return IdentityMatrix;
        // Turns about the base point by the pointer's angle minus the reference's angle: a
        // reference at 0 and a pointer at 90 degrees rotate by 90 degrees.
        return RotateMatrix2D(Angle2D(p0, p1) - Angle2D(RefStart, RefEnd), p0);
    case ttScale: {
        if (!RefDefined) return IdentityMatrix;
        // Each factor is the pointer's offset from the base divided by the reference length. With
        // RefLength 2 and offset (3,4), fx is 1.5 and fy is 2. SCALEX then gives (1.5,1), SCALEY
        // gives (1,2), and uniform scaling uses their hypotenuse, 2.5, on both axes.
        double fx = std::abs(p1.X - p0.X) / RefLength, fy = std::abs(p1.Y - p0.Y) / RefLength;
        if (ScaleAxis == 1)
            fy = 1;
        else if (ScaleAxis == 2)
            fx = 1;
        else
            fx = fy = std::sqrt(fx * fx + fy * fy);
        return ScaleMatrix2D(fx, fy, p0);
    }
    case ttMirror:
        if (!RefDefined) return IdentityMatrix;
        return MirrorAcross(p0, p1);
    default: return IdentityMatrix;
    }
}

QString TTransformSelectionAction::StatusText() const
{
    const TVyPoint p0 = PointLine[0], p1 = PointLine[1];
    const double dx = p1.X - p0.X, dy = p1.Y - p0.Y;
    const double a = Angle2D(p0, p1) * kDegrees;
    if (TransformType == ttRotate) {
        const double ref = RefDefined ? Angle2D(RefStart, RefEnd) * kDegrees : 0;
        // Rotate reports the absolute turn in degrees relative to the reference, or relative to 0
        // before a reference is given.
        return QString::asprintf("< %.3f", std::abs(a - ref));
    }
    if (TransformType == ttScale && RefDefined) {
        const double fx = std::abs(dx) / RefLength, fy = std::abs(dy) / RefLength;
        const double f = ScaleAxis == 1 ? fx : ScaleAxis == 2 ? fy : std::sqrt(fx * fx + fy * fy);
        // A factor of 2.5 is shown as 250.000 %.
        return QString::asprintf("Scale = %.3f %%", f * 100);
    }
    return QString::asprintf("DX = %.3f, DY = %.3f, < %.3f", dx, dy, a);
}

void TTransformSelectionAction::Click(const TVyPoint &p, Qt::KeyboardModifiers shift)
{
    if (PointCount == 0) {
        if (IsOffsetKind(TransformType)) {
            // The pick tolerance is half the aperture converted to world units on the larger axis,
            // times √2 so that the corners of the aperture square are covered.
            const int h = GlobalPreferences().Aperture / 2;
            const TVyGrapher &g = TargetView->Grapher();
            const double d =
                std::max(std::abs(g.ScreenDistToWorldX(h)), std::abs(g.ScreenDistToWorldY(h))) *
                std::sqrt(2.0);
            double distance = 0;
            int picked = pcNothing;
            const int code = SourceEntity->PointCode(p, distance, true, false, d, picked);
            // Only a hit on a segment of the source entity starts an offset; any other click keeps
            // waiting for the base point.
            if (code != pcOnSegment || picked < 0) {
                CmdLine->StatusMessage(QString::fromLatin1(SClickOnSegment));
                return;
            }
            const TVyVector &v = SourceEntity->DrawPoints();
            SegmentIndex = picked;
            // The last point wraps to 0, so on a four-point entity segment 3 runs from point 3
            // back to point 0.
            SegmentNext = SegmentIndex + 1 >= v.Count() ? 0 : SegmentIndex + 1;
            if (CmdLine->AccuDraw().Enabled)
                CmdLine->AccuDraw().SetOrigin(p, Angle2D(v[SegmentIndex], v[SegmentNext]));
        } else {
            CmdLine->AccuDraw().RotateToSegment(p, p, false);
        }
        // Both points start at the base point, so the rubber line has zero length until the
        // pointer moves.
        PointLine[0] = PointLine[1] = p;
        PointCount = 1;
        lineShown_ = true;
        WaitingForPoint = false;
        SetCaption(HasReference(TransformType) ? QStringLiteral("Referenge length, second point :")
                                               : QStringLiteral("Last point :"));
        UpdatePreview();
        Refresh();
        return;
    }
    PointLine[1] = p;
    // The second click finishes the command unless it still needs its reference segment.
    if (!HasReference(TransformType) || RefDefined) {
        lineShown_ = false;
        preview_.clear();
        TransformEntities(true, shift);
        CmdLine->RepaintDrawBoxes();
        Finished = true;
        return;
    }
    if (TransformType == ttScale) {
        RefLength = Dist2D(PointLine[0], p);
        // A zero-length reference would divide by zero in the scale factors, so it falls back to
        // 1.
        if (RefLength == 0) RefLength = 1;
    }
    // Mirror only needs RefDefined; rotate also uses the segment's direction, and scale uses
    // RefLength.
    RefStart = PointLine[0];
    RefEnd = p;
    RefDefined = true;
    SetCaption(TransformType == ttRotate ? QStringLiteral("Last point or angle :")
                                         : QStringLiteral("Last point :"));
    UpdatePreview();
    Refresh();
}

void TTransformSelectionAction::Move(const TVyPoint &p)
{
    PointLine[1] = p;
    UpdatePreview();
    Refresh();
    CmdLine->StatusMessage(StatusText());
}

void TTransformSelectionAction::UpdatePreview()
{
    preview_.clear();
    // Clearing first means an inactive or failed preview shows nothing rather than stale entities.
    if (!PreviewActive() || !TargetView) return;
    if (IsOffsetKind(TransformType)) {
        if (std::unique_ptr<TVyEntity> e = OffsetResult()) preview_.push_back(std::move(e));
        return;
    }
    preview_ = TransformedSelection(*TargetView, CurrentMatrix());
}

std::unique_ptr<TVyEntity> TTransformSelectionAction::OffsetResult() const
{
    const TVyVector &v = SourceEntity->DrawPoints();
    // Without a valid picked segment there is no offset result.
    if (SegmentIndex < 0 || SegmentIndex >= v.Count() || SegmentNext >= v.Count()) return nullptr;
    const TVyPoint a = v[SegmentIndex], b = v[SegmentNext], p1 = PointLine[1];
    // The offset distance is the perpendicular distance from the pointer to the line of the picked
    // segment.
    const double d = Dist2D(PerpendPoint(p1, a, b), p1);
    if (TransformType == ttBufferOffset) {
        std::unique_ptr<TVyEntity> buffer = CreateBufferPolygon(*SourceEntity, 12, 2 * d);
        return buffer;
    }
    TVyVector turn(3);
    turn.Clear();
    turn.AddPoint(a);
    turn.AddPoint(b);
    turn.AddPoint(p1);
    // The winding of a, b and the pointer decides on which side of the segment the parallel copy
    // goes.
    return CreateOffsetEntity(*SourceEntity, turn.IsClockwise(), d);
}

void TTransformSelectionAction::TransformEntities(bool apply, Qt::KeyboardModifiers shift)
{
    if (!apply || !TargetView) return;
    TVyBaseGIS *gis = TargetView->GIS();
    if (!IsOffsetKind(TransformType)) {
        // Holding Shift or Ctrl at the last click stores copies even for MOVE and the other
        // commands that are not in copy mode.
        const bool copies =
            CopyMode || (shift & (Qt::ShiftModifier | Qt::ControlModifier)) != Qt::NoModifier;
        ApplySelectionTransform(*TargetView, CurrentMatrix(), TransformType, copies);
        return;
    }
    std::unique_ptr<TVyEntity> result = OffsetResult();
    if (!result || !SourceLayer) return;
    // The hook is offered the unchanged source entity, not the result.
    if (gis && gis->OnBeforeTransform) {
        bool accept = true;
        gis->OnBeforeTransform(gis, SourceLayer, SourceRecno, SourceEntity.get(), TransformType,
                               accept);
        if (!accept) return;
    }
    // Both are undoable: the offset puts the source entity back, the
    // buffer polygon is deleted again.
    TVyUndoPool &undo = TargetView->UndoPool();
    if (TransformType == ttOffset) {
        // The source is saved for undo before it is overwritten by its parallel copy.
        undo.AddRestoreEntity(*SourceLayer, SourceRecno);
        SourceLayer->UpdateEntity(SourceRecno, result.get(), &TargetView->Grapher());
    } else {
        // The buffer polygon goes into the source layer, and its undo step only deletes it again.
        const int32_t added = SourceLayer->AddEntity(result.get());
        if (added > 0) {
            undo.BeginUndo(uaDelete);
            undo.AddToUndo(*SourceLayer, added, uaDelete);
            undo.EndUndo();
        }
    }
    // For a buffer, the hook is told the source record rather than the added one.
    if (gis && gis->OnAfterTransform) gis->OnAfterTransform(gis, SourceLayer, SourceRecno);
}

void TTransformSelectionAction::Draw(TVyBaseDrawBox &view, QPainter &canvas)
{
    if (Finished) return;
    // The preview entities are drawn before the line from the base point to the pointer.
    for (const auto &e : preview_) DrawRubberEntityOn(view, canvas, *e);
    if (!lineShown_ || PointCount == 0) return;
    const TPoint a = view.Grapher().WorldToScreen(PointLine[0]);
    const TPoint b = view.Grapher().WorldToScreen(PointLine[1]);
    canvas.save();
    // The line is drawn by XOR with the rubber pen, like the preview entities.
    canvas.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    canvas.setPen(RubberPen(view, false));
    canvas.drawLine(a.X, a.Y, b.X, b.Y);
    canvas.restore();
}

void TTransformSelectionAction::Refresh()
{
    if (CmdLine) CmdLine->RefreshDrawBoxes();
}
