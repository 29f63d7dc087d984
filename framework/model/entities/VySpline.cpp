#include "framework/model/entities/VySpline.h"

#include "framework/model/core/VyStream.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/system/VyPreferences.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// Orders above this are evaluated at this order: a stored order byte can
// not make a draw take unbounded time.
constexpr int MaxEvaluatedOrder = 16;

// The clamped uniform knot vector of order k over control points 0..n.
struct TKnots {
    int k, n;
    double operator()(int j) const
    {
        if (j < k) return 0;
        if (j > n) return n - k + 2;
        return j - k + 1;
    }
};

// C(t) = sum of N(i, k, t) P(i). Only the k basis functions of the knot
// span holding t are not zero; they are built from order 1 upwards with
// the Cox-de Boor recursion (a term whose denominator is 0 counts as 0).
TVyPoint CurvePoint(const TKnots &knot, const TVyVector &p, double t, std::vector<double> &work)
{
    const int k = knot.k, n = knot.n;
    const int last = n + k - 1;  // highest order-1 index the sum reaches
    // The span: the last i with knot(i) <= t < knot(i + 1).
    int lo = 0, hi = last;
    if (!(knot(0) <= t)) return {0, 0};
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (knot(mid) <= t)
            lo = mid;
        else
            hi = mid - 1;
    }
    const int span = lo;
    if (!(t < knot(span + 1))) return {0, 0};
    // work[d] holds N(span - d, a, t) for d = 0 .. a - 1.
    work.assign(size_t(k) + 1, 0.0);
    work[0] = 1;
    for (int a = 2; a <= k; ++a) {
        for (int d = a - 1; d >= 0; --d) {
            const int i = span - d;
            if (i < 0) continue;
            const double left = d >= 1 ? work[d - 1] : 0;  // N(i + 1, a - 1)
            const double self = d <= a - 2 ? work[d] : 0;  // N(i, a - 1)
            double v = 0;
            const double den1 = knot(i + a - 1) - knot(i);
            if (den1 != 0) v += (t - knot(i)) * self / den1;
            const double den2 = knot(i + a) - knot(i + 1);
            if (den2 != 0) v += (knot(i + a) - t) * left / den2;
            work[d] = v;
        }
    }
    TVyPoint c{0, 0};
    for (int d = k - 1; d >= 0; --d) {
        const int i = span - d;
        if (i < 0 || i > n) continue;
        c.X += work[d] * p.GetPoint(i).X;
        c.Y += work[d] * p.GetPoint(i).Y;
    }
    return c;
}
}  // namespace

void SampleBSpline(int order, int sampleCount, const TVyVector &p, TVyVector &out)
{
    out.Clear();
    const int c = p.Count();
    if (c < 1) return;
    const int k = std::clamp(order, 1, MaxEvaluatedOrder);
    int m = sampleCount;
    if (c >= m) m = 10 * c;
    out.SetCapacity(m + 1);
    const TKnots knot{k, c - 1};
    std::vector<double> work;
    for (int s = 0; s < m; ++s) {
        const double t = double(s) / m * (c - 2);
        out.AddPoint(CurvePoint(knot, p, t, work));
    }
    // The curve ends on its last control point (also when there are only
    // as many control points as the order).
    if (k <= c) out.AddPoint(p.GetPoint(c - 1));
}

TVySpline::TVySpline(int nPoints, bool canGrow) : TVyPolyLine(nPoints, canGrow)
{
    Initialize();
}

TVySpline::~TVySpline() = default;

void TVySpline::Initialize()
{
    TVyPolyLine::Initialize();
    FSampleCount = uint16_t(std::clamp(GlobalPreferences().SplinePoints, 0, 65535));
    FOrder = 3;
    FCurve = std::make_unique<TVyVector>(std::max<int>(1, FSampleCount));
    FCurve->CanGrow = true;
}

void TVySpline::CalcDrawPoints() const
{
    // A record without a sample count or order draws with the defaults;
    // drawing leaves the stored fields as they are.
    const uint16_t samples = FSampleCount == 0 ? 100 : FSampleCount;
    const uint8_t order = FOrder == 0 ? 3 : FOrder;
    if (!FCurve) {
        FCurve = std::make_unique<TVyVector>(samples + 1);
        FCurve->CanGrow = true;
    }
    if (Points().Count() > 2)
        SampleBSpline(order, samples, Points(), *FCurve);
    else
        FCurve->Assign(Points());
}

const TVyVector &TVySpline::DrawPoints() const
{
    CalcDrawPoints();
    return *FCurve;
}

void TVySpline::Draw(TVyGrapher &grapher, QPainter &canvas, const TVyRect &clip, TVyDrawMode mode,
                     const QRegion *clipRegion)
{
    if (mode == dmRubberPen && Points().Count() > 2 && ID() != -2) {
        TVyPolyLine frame(Points().Count(), true);
        frame.Points().Assign(Points());
        if (HasTransform()) frame.SetTransformMatrix(GetTransformMatrix());
        const QPen old = canvas.pen();
        QPen dotted = old;
        dotted.setStyle(Qt::DotLine);
        canvas.setPen(dotted);
        frame.Draw(grapher, canvas, clip, mode, clipRegion);
        canvas.setPen(old);
    }
    const uint16_t saved = FSampleCount;
    const bool printing = grapher.ForPrinter != 0 && grapher.ScreenDpiY > 0;
    if (printing) {
        const double n =
            std::nearbyint(double(FSampleCount) * grapher.PrinterDpiY / grapher.ScreenDpiY);
        FSampleCount = uint16_t(std::clamp(n, 0.0, 65535.0));
        CalcDrawPoints();
    }
    try {
        TVyPolyLine::Draw(grapher, canvas, clip, mode, clipRegion);
    } catch (...) {
        FSampleCount = saved;
        throw;
    }
    if (printing) {
        FSampleCount = saved;
        CalcDrawPoints();
    }
}

void TVySpline::SaveToStream(TVyStream &s)
{
    TVyPolyLine::SaveToStream(s);
    s.WriteByte(FOrder);
    s.WriteUInt16(FSampleCount);
}

void TVySpline::LoadFromStream(TVyStream &s)
{
    // The polyline reader re-extends through DrawPoints; the curve is made
    // again once the spline's own fields are read.
    FCurve.reset();
    TVyPolyLine::LoadFromStream(s);
    FOrder = s.ReadByte();
    FSampleCount = s.ReadUInt16();
    FCurve.reset();
    UpdateExtension();
}

QString TVySpline::AsString()
{
    return QStringLiteral("Spline %1").arg(Points().AsString());
}
