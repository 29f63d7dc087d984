/*
 * Implements the body that polylines and polygons share, holding their curve lists in FCurves and
 * sending drawing, extent, streaming, script text and handle edits through them. Every change to
 * vertices or controls ends in UpdateExtension, which regenerates the curve vector and then
 * measures the extent from DrawPoints. Printing rebuilds the vector with printer sample counts
 * before drawing and restores the screen vector afterwards, also when drawing throws. Handles are
 * Base's handles followed by two per Bezier record, and indices past pointCount + 1 map to the
 * records.
 */
#include "framework/model/entities/VyCurvedEntity.h"

#include "framework/model/core/VyNotifySuspension.h"
#include "framework/model/entities/VyBezierPointList.h"
#include "framework/model/core/VyGeometry.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/core/VyIntegerList.h"
#include "framework/model/drawing/VyEntityCanvas.h"
#include "framework/model/core/VyVectorGeometry.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/core/VyVector.h"

#include <QPainter>

template <class Base>
TVyCurvedEntity<Base>::TVyCurvedEntity(int nPoints, bool canGrow) : Base(nPoints, canGrow)
{}

template <class Base> TVyCurvedEntity<Base>::~TVyCurvedEntity() = default;

// The curve vector is null when there are no curves or the points have several parts; then the raw
// points are drawn.
template <class Base> const TVyVector &TVyCurvedEntity<Base>::DrawPoints() const
{
    TVyVector *curve = FCurves.CurveVector();
    return curve ? *curve : this->Points();
}

template <class Base> void TVyCurvedEntity<Base>::UpdateExtension()
{
    UpdateExtensionFor(nullptr);
}

// Generate must run first, because the extent is measured on the regenerated draw points and then
// passed through TransformedBox.
template <class Base> void TVyCurvedEntity<Base>::UpdateExtensionFor(TVyGrapher *grapher)
{
    FCurves.Generate(this->Points(), grapher);
    this->SetExtent(this->TransformedBox(DrawPoints().Extension()));
}

// ---------------------------------------------------------------- record

template <class Base> void TVyCurvedEntity<Base>::SaveToStream(TVyStream &s)
{
    // The curve fields follow the base record, in the same order LoadFromStream reads them.
    Base::SaveToStream(s);
    FCurves.SaveToStream(s);
}

template <class Base> void TVyCurvedEntity<Base>::LoadFromStream(TVyStream &s)
{
    // After loading, the curve vector and extent are rebuilt, and the stored size includes the
    // curve lists.
    Base::LoadFromStream(s);
    FCurves.LoadFromStream(s);
    UpdateExtension();
    this->SetStoredSize(StorageSize());
}

template <class Base> int TVyCurvedEntity<Base>::StorageSize()
{
    return Base::StorageSize() + FCurves.StorageSize();
}

template <class Base> QString TVyCurvedEntity<Base>::AsString()
{
    // The script text is the curve lines first, then the keyword, a space and the points.
    return FCurves.AsString() + ScriptKeyword() + QLatin1Char(' ') + this->Points().AsString();
}

// ---------------------------------------------------------------- curves

template <class Base> void TVyCurvedEntity<Base>::ClearCurves(bool reExtend)
{
    // With reExtend false, callers can clear the curves and make further changes before one
    // UpdateExtension.
    FCurves.Clear();
    if (reExtend) UpdateExtension();
}

template <class Base> void TVyCurvedEntity<Base>::SegmentToBezier(int segment)
{
    // The range is checked here too, so an invalid segment does not trigger UpdateExtension.
    if (segment < 0 || segment > this->Points().Count() - 2) return;
    FCurves.SegmentToBezier(this->Points(), segment, this->IsClockwise());
    UpdateExtension();
}

template <class Base> void TVyCurvedEntity<Base>::AllSegmentsToBezier(bool reExtend)
{
    const int n = this->Points().Count();
    // A polygon drops every arc and record and converts all segments. A polyline keeps its
    // existing Bezier records and converts only the rest. Arcs on converted segments are removed
    // by FCurves.SegmentToBezier.
    if (IsPolygonKind) FCurves.Clear();
    for (int s = 0; s <= n - 2; ++s) {
        if (!IsPolygonKind && FCurves.HasBezierPoints() &&
            FCurves.BezierPoints().IndexOfSegment(s) >= 0)
            continue;
        FCurves.SegmentToBezier(this->Points(), s, this->IsClockwise());
    }
    if (reExtend) UpdateExtension();
}

template <class Base>
void TVyCurvedEntity<Base>::SetBezierControl(int record, int which, const TVyPoint &newPos)
{
    FCurves.SetBezierControl(this->Points(), record, which, newPos);
    UpdateExtension();
}

template <class Base> void TVyCurvedEntity<Base>::ApplyTransform()
{
    // The controls get the transform matrix as it stands on entry, before Base applies it to the
    // vertices.
    if (FCurves.HasBezierPoints()) FCurves.TransformControls(this->GetTransformMatrix());
    Base::ApplyTransform();
}

// ---------------------------------------------------------------- drawing

template <class Base>
void TVyCurvedEntity<Base>::Draw(TVyGrapher &grapher, QPainter &canvas, const TVyRect &clip,
                                 TVyDrawMode mode, const QRegion *clipRegion)
{
    const bool printing = grapher.ForPrinter != 0;
    // The screen vector is dropped and regenerated with the printer-scaled sample counts for this
    // print.
    if (printing) {
        FCurves.DropCurveVector();
        UpdateExtensionFor(&grapher);
    }
    try {
        Base::Draw(grapher, canvas, clip, mode, clipRegion);
        // In rubber-pen mode, dotted guide lines from each vertex to its control points are drawn
        // over the shape.
        if (mode == dmRubberPen && FCurves.HasBezierPoints() && this->Points().Count() > 1) {
            TVyVector guides(8);
            FCurves.GuideLines(this->Points(), guides);
            if (guides.Count() > 0) {
                QPen old = canvas.pen();
                QPen dotted = old;
                dotted.setStyle(Qt::DotLine);
                canvas.setPen(dotted);
                const TVyMatrix m = this->GetTransformMatrix();
                // The guides go through the entity's transform matrix so they line up with the
                // drawn curve.
                EntityDrawOpened(guides, canvas, clip, TransformBoundingBox(guides.Extension(), m),
                                 grapher, *this->PenTool(), m, mode, clipRegion);
                canvas.setPen(old);
            }
        }
    } catch (...) {
        // The screen vector is rebuilt before rethrowing, so a failed print does not leave
        // printer-density samples behind.
        if (printing) {
            FCurves.DropCurveVector();
            UpdateExtensionFor(nullptr);
        }
        throw;
    }
    if (printing) {
        FCurves.DropCurveVector();
        UpdateExtensionFor(nullptr);
    }
}

// ---------------------------------------------------------------- handles

template <class Base>
std::unique_ptr<TVyVector> TVyCurvedEntity<Base>::GetControlPoints(TVyGrapher *grapher)
{
    // Record r's Control1 and Control2 follow Base's handles. UpdateControlPoint expects Base to
    // supply pointCount + 2 handles, which puts them at n + 2 + 2r and n + 3 + 2r.
    std::unique_ptr<TVyVector> v = Base::GetControlPoints(grapher);
    if (TVyBezierPointList *list = FCurves.BezierList()) {
        for (int i = 0; i < list->Count(); ++i) {
            v->AddPoint(list->Item(i).Control1);
            v->AddPoint(list->Item(i).Control2);
        }
    }
    return v;
}

template <class Base>
TVyControlPointType TVyCurvedEntity<Base>::GetControlPointType(int index) const
{
    // With 4 points, indices 0 to 5 belong to Base, 6 and 7 to record 0, and 8 to record 1's
    // Control1.
    if (index > this->Points().Count() + 1) return cptBezier;
    return Base::GetControlPointType(index);
}

template <class Base> void TVyCurvedEntity<Base>::StoreVertex(int a, const TVyPoint &p)
{
    TVyVector &pts = this->Points();
    const int last = pts.Count() - 1;
    // Polylines, and polygons with fewer than two points, write the vertex alone.
    if (!IsPolygonKind || last < 1) {
        pts.PutPoint(a, p);
        return;
    }
    // A polygon keeps a repeated first/last point together.
    const bool closedRing = EqualPoint2D(pts.GetPoint(0), pts.GetPoint(last));
    pts.PutPoint(a, p);
    if (closedRing && a == 0) pts.PutPoint(last, p);
    if (closedRing && a == last) pts.PutPoint(0, p);
}

template <class Base>
void TVyCurvedEntity<Base>::UpdateControlPoint(int index, const TVyPoint &newPosition,
                                               TVyGrapher *grapher)
{
    TVyVector &pts = this->Points();
    {
        TVyNotifySuspension quiet(pts);
        const int n = pts.Count();
        switch (this->GetControlPointType(index)) {
        case cptNode: {
            const TVyPoint old = pts.GetPoint(index);
            // The old position is read first so the attached controls move by the same delta as
            // the vertex.
            FCurves.MoveVertexControls(index, newPosition.X - old.X, newPosition.Y - old.Y);
            StoreVertex(index, newPosition);
            break;
        }
        case cptMove: {
            const TVyPoint move = this->MoveHandle();
            // A translation from the move handle to the new position is applied to every vertex
            // and to the controls.
            const TVyMatrix m = TranslateMatrix2D(newPosition.X - move.X, newPosition.Y - move.Y);
            for (int i = 0; i < n; ++i) pts.PutPoint(i, TransformPoint2D(pts.GetPoint(i), m));
            FCurves.TransformControls(m);
            break;
        }
        case cptRotate: {
            const TVyPoint move = this->MoveHandle();
            const TVyPoint rotate = this->RotateHandle(grapher, move);
            // The rotation angle is the new position's angle about the move handle minus the
            // rotate handle's angle. Dragging that handle from 0 to 90 degrees turns the shape 90
            // degrees about the move handle.
            const TVyMatrix m =
                RotateMatrix2D(Angle2D(newPosition, move) - Angle2D(rotate, move), move);
            for (int i = 0; i < n; ++i) pts.PutPoint(i, TransformPoint2D(pts.GetPoint(i), m));
            FCurves.TransformControls(m);
            break;
        }
        case cptBezier:
            if (index > n + 1) {
                // k counts from the first control handle: record k / 2, with k % 2 picking the
                // control. With 4 points, index 9 gives k = 3, which is record 1's Control2.
                const int k = index - (n + 2);
                if (FCurves.HasBezierPoints() && k / 2 < FCurves.BezierPoints().Count())
                    FCurves.SetBezierControl(pts, k / 2, k % 2, newPosition);
            }
            break;
        default: break;
        }
    }
    // Runs after the vertex edits so the curve vector and extent follow them.
    UpdateExtension();
}

template class TVyCurvedEntity<TVyOpenedEntity>;
template class TVyCurvedEntity<TVyClosedEntity>;

bool TVyPolyLine::IsValid() const
{
    // A polyline needs at least two points, a polygon three.
    return Points().Count() > 1;
}

bool TVyPolygon::IsValid() const
{
    return Points().Count() > 2;
}
