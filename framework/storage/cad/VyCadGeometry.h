// Flattening of the curves of CAD drawings into polylines.
#pragma once

#include <QPolygonF>

#include <vector>

// Degrees, counter-clockwise from start to end.
void AppendArc(QPolygonF &out, QPointF centre, double radius, double startDeg, double endDeg);
QPolygonF CirclePolygon(QPointF centre, double radius);
// Ellipse with major axis end major (relative to centre), minor/major
// ratio, parameters in radians.
QPolygonF EllipsePolygon(QPointF centre, QPointF major, double ratio, double startParam,
                         double endParam);

struct TVyBulgeVertex {
    QPointF Point;
    double Bulge = 0;
};
// A polyline whose segments may be arcs (bulge = tan(sweep / 4)).
QPolygonF BulgePolygon(const std::vector<TVyBulgeVertex> &vertices, bool closed);

// A NURBS curve of the given degree sampled along its knot range; weights
// may be empty (all 1). Falls back to the control polygon when the knot
// vector does not fit the control points.
QPolygonF SplinePolygon(int degree, const std::vector<QPointF> &control,
                        const std::vector<double> &knots, const std::vector<double> &weights);

// A smooth curve through fit points (centripetal Catmull-Rom).
QPolygonF FitPointPolygon(const std::vector<QPointF> &fit);
