// Geometry on points, boxes, 3x3 matrices and segments. Coordinates are
// world units, angles radians counter-clockwise from the positive X axis.
// Tolerances: 1e-6 for distances that count as zero, 1e-8 for coordinate
// equality inside segment intersection.
#pragma once

#include <algorithm>
#include <cstdint>

#include "framework/model/core/VyTypes.h"

// --- Construction and comparison ------------------------------------------

inline TVyPoint Point2D(double X, double Y)
{
    return {X, Y};
}
inline TVyRect Rect2D(double X1, double Y1, double X2, double Y2)
{
    return {X1, Y1, X2, Y2};
}
TVyRect ReorderRect2D(const TVyRect &R);
TRect ReorderRect(const TRect &R);
void InflateRect2D(TVyRect &R, double dX, double dY);

inline bool EqualPoint2D(const TVyPoint &A, const TVyPoint &B)
{
    return A == B;
}
inline bool EqualRect2D(const TVyRect &A, const TVyRect &B)
{
    return A == B;
}
inline bool EqualMatrix2D(const TVyMatrix &A, const TVyMatrix &B)
{
    return A == B;
}
bool FuzzEqualPoint2D(const TVyPoint &A, const TVyPoint &B);
double SnapToZero(double X);
bool FuzzEqual(double A, double B);

inline double DMax(double A, double B)
{
    return B > A ? B : A;
}
inline double DMin(double A, double B)
{
    return B >= A ? A : B;
}
inline int IMax(int A, int B)
{
    return B > A ? B : A;
}
inline int IMin(int A, int B)
{
    return B >= A ? A : B;
}

inline bool IsNullRect2D(const TVyRect &R)
{
    return R == NullRect;
}
double RectWidth2D(const TVyRect &R);
double RectHeight2D(const TVyRect &R);
void MaxBound(TVyPoint &P, const TVyPoint &Q);
void MinBound(TVyPoint &P, const TVyPoint &Q);
void ExtendRect2D(TVyRect &R, const TVyRect &S);
// Grows R to cover the point P (R may start as EmptyRect). Each side moves
// only when P lies strictly beyond it, so a NaN coordinate or a zero of the
// other sign leaves it as it is. std::min/std::max keep exactly that
// comparison and compile to minsd/maxsd, without branches: this runs for
// every point of every decoded or transformed vector.
inline void ExtendRectByPoint2D(TVyRect &R, const TVyPoint &P)
{
    R.X1 = std::min(R.X1, P.X);  // P.X < R.X1 ? P.X : R.X1
    R.Y1 = std::min(R.Y1, P.Y);
    R.X2 = std::max(R.X2, P.X);  // R.X2 < P.X ? P.X : R.X2
    R.Y2 = std::max(R.Y2, P.Y);
}
TVyRect UnionRect2D(const TVyRect &A, const TVyRect &B);
// The box covering both as they stand (no reordering), so that the empty
// box (X1 > X2) adds nothing: the running extent of a layer's records.
inline TVyRect GrowBox(const TVyRect &a, const TVyRect &b)
{
    return {a.X1 < b.X1 ? a.X1 : b.X1, a.Y1 < b.Y1 ? a.Y1 : b.Y1, a.X2 > b.X2 ? a.X2 : b.X2,
            a.Y2 > b.Y2 ? a.Y2 : b.Y2};
}
TVyRect IntersectRect2D(const TVyRect &A, const TVyRect &B);

// --- Box relations ---------------------------------------------------------

// Bit 1 beyond the X1 edge, 4 beyond X2, 2 beyond Y1, 8 beyond Y2; a point
// on an edge is inside.
int OutCode2D(const TVyPoint &P, const TVyRect &R);
bool PointInRect2D(const TVyPoint &P, const TVyRect &R);
bool RectInRect2D(const TVyRect &A, const TVyRect &B);
bool RectsOverlap2D(const TVyRect &A, const TVyRect &B);
bool BoxOverlaps2D(const TVyRect &Box, const TVyRect &View);
// MinVisiblePermille is the preferences' value of that name.
bool IsBoxVisible(const TVyRect &Box, const TVyRect &View, int MinVisiblePermille);
int BoxSizePermille(const TVyRect &Box, const TVyRect &View);
bool IsPointNear2D(const TVyPoint &Centre, const TVyPoint &P, double &D, double Aperture);

// --- Matrices --------------------------------------------------------------

TVyMatrix TranslateMatrix2D(double Tx, double Ty);
TVyMatrix RotateMatrix2D(double Angle, const TVyPoint &Centre);
TVyMatrix ScaleMatrix2D(double Sx, double Sy, const TVyPoint &Centre);
TVyMatrix MirrorMatrix2D();
TVyMatrix MultiplyMatrix(const TVyMatrix &A, const TVyMatrix &B);
void MultiplyMatrix2D(const TVyMatrix &A, TVyMatrix &M);
TVyMatrix BuildTransformMatrix2D(double Sx, double Sy, double Angle, double Tx, double Ty,
                                 const TVyPoint &Centre);
TVyPoint TransformPoint2D(const TVyPoint &P, const TVyMatrix &M);
TVyRect TransformRect2D(const TVyRect &R, const TVyMatrix &M);
TVyRect TransformBoundingBox(const TVyRect &R, const TVyMatrix &M);

// --- Points and segments ---------------------------------------------------

double Dist2D(const TVyPoint &A, const TVyPoint &B);
inline TVyPoint SubPoint(const TVyPoint &A, const TVyPoint &B)
{
    return {A.X - B.X, A.Y - B.Y};
}
double VecLength(const TVyPoint &V);
double Angle2D(const TVyPoint &A, const TVyPoint &B);
TVyPoint OrthoPoint(const TVyPoint &Ref, const TVyPoint &P);
TVyPoint PerpendPoint(const TVyPoint &P, const TVyPoint &A, const TVyPoint &B);
bool PointSegmentDistance(const TVyPoint &P, const TVyPoint &A, const TVyPoint &B, double &D);
double ProjectParam(const TVyPoint &P0, const TVyPoint &D, const TVyPoint &Q);
double Cross3(const TVyPoint &A, const TVyPoint &B, const TVyPoint &C);
int Orientation(const TVyPoint &Prev, const TVyPoint &P, const TVyPoint &Next);

// --- Segment intersection --------------------------------------------------

// Position codes of SegmentIntersection2D.
enum : uint16_t {
    siQSideLeft = 0x0001,   // g > 0
    siQSideRight = 0x0002,  // g < 0
    siAtQ1 = 0x0004,
    siAtQ2 = 0x0008,
    siInsideQ = 0x0010,
    siBeforeQ1 = 0x0020,
    siBeyondQ2 = 0x0040,
    siPSideLeft = 0x0080,   // h > 0
    siPSideRight = 0x0100,  // h < 0
    siAtP1 = 0x0200,
    siAtP2 = 0x0400,
    siInsideP = 0x0800,
    siBeforeP1 = 0x1000,
    siBeyondP2 = 0x2000,
    siParallel = 0x4000,
};

// Intersection I of the lines P1P2 and Q1Q2 and where it lies on both
// segments. For parallel lines (code with 0x4000) I is left unchanged.
uint16_t SegmentIntersection2D(const TVyPoint &P1, const TVyPoint &P2, const TVyPoint &Q1,
                               const TVyPoint &Q2, TVyPoint &I);

// --- Liang-Barsky clipping -------------------------------------------------

// Result bits of the segment clippers.
enum : int {
    csStartMoved = 1,
    csEndMoved = 2,
    csOutside = 4,
    csInside = 8,
};

// Box must be normalised. P1 and P2 change in place.
int ClipSegment2D(const TVyRect &Box, TVyPoint &P1, TVyPoint &P2);
int ClipSegmentX(const TVyRect &Box, TVyPoint &P1, TVyPoint &P2);
int ClipSegmentY(const TVyRect &Box, TVyPoint &P1, TVyPoint &P2);
