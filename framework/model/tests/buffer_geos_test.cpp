// Buffers and offsets against GEOS: the union of the segment pieces must
// cover the same region as GEOS's buffer of the drawn points (round joins
// and caps, or mitre joins with flat caps), at metre and degree scale,
// and every result contour must be a valid ring.
#include "framework/model/spatial/VyBuffer.h"

#include <geos_c.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

#include <QImage>
#include <QPainter>

#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/entities/VyArc.h"
#include "framework/model/entities/VyClosedEntity.h"
#include "framework/model/entities/VyEllipse.h"
#include "framework/model/entities/VyEntityRegistry.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/map/VySingleSelected.h"
#include "framework/model/tests/support/VyGoldenImage.h"
#include "framework/model/tests/support/VyGuiTestApp.h"
#include "framework/model/tests/support/VyTestMap.h"

namespace {

// GEOS notices and errors are dropped here, so a failed operation surfaces only as a null geometry
// or a NaN area in the checks below.
void GeosMessage(const char *, void *) {}

// Wraps one reentrant GEOS context. Geometries passed through Keep live until the wrapper is
// destroyed. Coordinate sequences and rings handed to GEOS create calls become owned by the
// geometry built from them, so only top-level results are kept.
class Geos {
public:
    Geos() : h_(GEOS_init_r())
    {
        GEOSContext_setNoticeMessageHandler_r(h_, GeosMessage, nullptr);
        GEOSContext_setErrorMessageHandler_r(h_, GeosMessage, nullptr);
    }
    ~Geos()
    {
        // Kept geometries must be destroyed before GEOS_finish_r, because each one belongs to this
        // context.
        for (GEOSGeometry *g : owned_) GEOSGeom_destroy_r(h_, g);
        GEOS_finish_r(h_);
    }
    GEOSContextHandle_t h() const { return h_; }

    // With close set, the first point is appended again: four points give five coordinates, and
    // index 4 reads pts[0]. pts must not be empty, since every index is taken modulo its size.
    GEOSCoordSequence *Seq(const TVyPointArray &pts, bool close)
    {
        const size_t n = pts.size() + (close ? 1 : 0);
        GEOSCoordSequence *seq = GEOSCoordSeq_create_r(h_, unsigned(n), 2);
        for (size_t i = 0; i < n; ++i) {
            const TVyPoint &p = pts[i % pts.size()];
            GEOSCoordSeq_setXY_r(h_, seq, unsigned(i), p.X, p.Y);
        }
        return seq;
    }
    // A null result passes through without being recorded, so Keep can wrap any creating call
    // directly.
    GEOSGeometry *Keep(GEOSGeometry *g)
    {
        if (g) owned_.push_back(g);
        return g;
    }
    // Each drawn part becomes an open LineString. The collection takes the parts over, so only the
    // collection is kept.
    GEOSGeometry *Lines(const std::vector<TVyPointArray> &lines)
    {
        std::vector<GEOSGeometry *> parts;
        for (const auto &l : lines) parts.push_back(GEOSGeom_createLineString_r(h_, Seq(l, false)));
        return Keep(GEOSGeom_createCollection_r(h_, GEOS_MULTILINESTRING, parts.data(),
                                                unsigned(parts.size())));
    }
    // The parity region of the rings (holes are rings inside rings).
    GEOSGeometry *Parity(const std::vector<TVyPointArray> &rings, bool &valid)
    {
        // valid is cleared if any single ring is not a valid polygon on its own. The parity result
        // itself is not checked here.
        valid = true;
        GEOSGeometry *acc = GEOSGeom_createEmptyPolygon_r(h_);
        for (const auto &r : rings) {
            GEOSGeometry *g = GEOSGeom_createPolygon_r(
                h_, GEOSGeom_createLinearRing_r(h_, Seq(r, true)), nullptr, 0);
            if (GEOSisValid_r(h_, g) != 1) valid = false;
            // Folding rings by symmetric difference gives even-odd coverage: an outer square then
            // a hole inside it yields the square with that hole, in either ring order.
            GEOSGeometry *next = GEOSSymDifference_r(h_, acc, g);
            // The ring polygon and the previous accumulator are freed at once. Only the final
            // accumulator is kept.
            GEOSGeom_destroy_r(h_, g);
            GEOSGeom_destroy_r(h_, acc);
            acc = next;
        }
        return Keep(acc);
    }
    // round selects round caps and joins. Otherwise flat caps and mitre joins are used, with a
    // mitre limit of 1e9 so sharp turns are not bevelled. quadSegs sets how many segments
    // approximate a quarter circle.
    GEOSGeometry *Buffer(GEOSGeometry *g, double d, bool round, int quadSegs)
    {
        GEOSBufferParams *p = GEOSBufferParams_create_r(h_);
        GEOSBufferParams_setQuadrantSegments_r(h_, p, quadSegs);
        GEOSBufferParams_setEndCapStyle_r(h_, p, round ? GEOSBUF_CAP_ROUND : GEOSBUF_CAP_FLAT);
        GEOSBufferParams_setJoinStyle_r(h_, p, round ? GEOSBUF_JOIN_ROUND : GEOSBUF_JOIN_MITRE);
        GEOSBufferParams_setMitreLimit_r(h_, p, 1e9);
        GEOSGeometry *r = GEOSBufferWithParams_r(h_, g, p, d);
        GEOSBufferParams_destroy_r(h_, p);
        return Keep(r);
    }
    double Area(GEOSGeometry *g)
    {
        // Preset to NaN so the function never returns an uninitialised value if GEOS leaves it
        // unset.
        double a = NAN;
        GEOSArea_r(h_, g, &a);
        return a;
    }
    // The area lying in exactly one of a and b is zero when both cover the same region. The
    // difference geometry is kept so the context frees it.
    double SymDiffArea(GEOSGeometry *a, GEOSGeometry *b)
    {
        return Area(Keep(GEOSSymDifference_r(h_, a, b)));
    }

private:
    GEOSContextHandle_t h_;
    std::vector<GEOSGeometry *> owned_;
};

// The rings of a result polygon, part by part.
std::vector<TVyPointArray> Rings(TVyEntity &e)
{
    std::vector<TVyPointArray> rings;
    TVyVector &v = e.Points();
    // The Count() test yields no rings at all for an empty result, even if part bookkeeping
    // exists. Each part's points [first, last) are copied unclosed; Geos::Seq closes them later.
    for (int32_t k = 0; k < v.PartCount() && v.Count() > 0; ++k) {
        int32_t first, last;
        v.PartRange(k, first, last);
        TVyPointArray r;
        for (int32_t i = first; i < last; ++i) r.push_back(v[i]);
        rings.push_back(r);
    }
    return rings;
}

// Points of the entity's drawing, part by part, as GEOS lines (a closed
// entity's ring closed back to its first point).
std::vector<TVyPointArray> DrawnLines(TVyEntity &e)
{
    std::vector<TVyPointArray> lines;
    // DrawPoints is used rather than Points, so an arc is compared through the points it is drawn
    // with.
    const TVyVector &v = e.DrawPoints();
    for (int32_t k = 0; k < v.PartCount(); ++k) {
        int32_t first, last;
        v.PartRange(k, first, last);
        TVyPointArray r;
        for (int32_t i = first; i < last; ++i) r.push_back(v[i]);
        // A polygon ring given without its repeated first point, as in shape 4, goes from four
        // points to five. Each part must hold at least one point for back() and front().
        if (e.IsClosed() && !(r.back() == r.front())) r.push_back(r.front());
        lines.push_back(r);
    }
    return lines;
}

// Places shape coordinates at a scale and offset. In the degrees frame, (60, 10) maps to
// (127.0006, 37.5001).
struct Frame {
    const char *Name;
    double Scale, X0, Y0;
    TVyPoint operator()(double x, double y) const { return {X0 + x * Scale, Y0 + y * Scale}; }
};
// The TM frame keeps metre scale at a large offset. The degrees frame also shrinks everything by
// 1e-5, and the tests scale their buffer distances by the same factor.
const Frame kFrames[] = {
    {"metres", 1, 0, 0}, {"TM metres", 1, 200000, 500000}, {"degrees", 1e-5, 127.0, 37.5}};

std::unique_ptr<TVyEntity> Shape(int which, const Frame &f)
{
    // Every point of a shape goes through the frame, so all shapes of one case have the same form
    // in every frame.
    auto add = [&](TVyEntity &e, std::initializer_list<std::pair<double, double>> pts) {
        for (auto [x, y] : pts) e.Points().AddPoint(f(x, y));
    };
    // Cases 0 to 9 each build one shape. Any other index builds the two crossing parts, which is
    // why kShapes is 11.
    switch (which) {
    case 0: {  // open line with a sharp turn
        auto e = std::make_unique<TVyPolyLine>(2, true);
        add(*e, {{0, 0}, {60, 10}, {20, 25}, {80, 60}});
        return e;
    }
    case 1: {  // closed line
        auto e = std::make_unique<TVyPolyLine>(2, true);
        add(*e, {{0, 0}, {50, 0}, {50, 40}, {0, 40}, {0, 0}});
        return e;
    }
    case 2: {  // self-touching line: passes through its own vertex
        auto e = std::make_unique<TVyPolyLine>(2, true);
        add(*e, {{0, 0}, {40, 0}, {40, 40}, {20, 0}, {20, -30}});
        return e;
    }
    case 3:  // arc
        return std::make_unique<TVyArc>(f(0, 0), f(30, 25), f(60, 0));
    case 4: {  // polygon with a hole, ring not repeating its first point
        auto e = std::make_unique<TVyPolygon>(2, true);
        add(*e, {{0, 0}, {100, 0}, {100, 80}, {0, 80}});
        // Part starts are indices into the point list: 0 for the outer ring and 4 for the hole,
        // whose points are added next.
        e->Points().Parts().Add(0);
        e->Points().Parts().Add(4);
        add(*e, {{30, 30}, {30, 50}, {70, 50}, {70, 30}});
        return e;
    }
    case 5: {  // last segment of zero length (not bit-identical)
        auto e = std::make_unique<TVyPolyLine>(2, true);
        // The final step is 1e-9 shape units long and shrinks further with the frame's scale.
        add(*e, {{0, 0}, {30, 0}, {30, 20}, {30, 20 + 1e-9}});
        return e;
    }
    case 6: {  // self-crossing line
        auto e = std::make_unique<TVyPolyLine>(2, true);
        add(*e, {{0, 0}, {50, 40}, {50, 0}, {0, 40}, {25, 60}});
        return e;
    }
    case 7: {  // line turning straight back on itself, then on
        auto e = std::make_unique<TVyPolyLine>(2, true);
        add(*e, {{0, 0}, {50, 0}, {20, 0}, {20, 30}});
        return e;
    }
    case 8: {  // steps shorter than the distance, collinear points
        auto e = std::make_unique<TVyPolyLine>(2, true);
        add(*e, {{0, 0}, {3, 0}, {3, 1}, {6, 1}, {6, 0}, {9, 0}, {12, 0}, {12, 1.5}, {40, 30}});
        return e;
    }
    case 9: {  // polygon with a hole, both rings clockwise
        auto e = std::make_unique<TVyPolygon>(2, true);
        add(*e, {{0, 0}, {0, 60}, {90, 60}, {90, 0}});
        e->Points().Parts().Add(0);
        e->Points().Parts().Add(4);
        add(*e, {{20, 20}, {70, 20}, {70, 40}, {20, 40}});
        return e;
    }
    default: {  // two parts of a line crossing each other
        auto e = std::make_unique<TVyPolyLine>(2, true);
        add(*e, {{0, 0}, {40, 40}, {80, 0}});
        e->Points().Parts().Add(0);
        e->Points().Parts().Add(3);
        add(*e, {{0, 30}, {80, 10}});
        return e;
    }
    }
}

// Ten numbered cases plus the default case, reached at index 10.
constexpr int kShapes = 11;

// Stand-in of kind idPoint (or another kind without area or line).
class KindOnly : public TVyEntity {
public:
    // Reports only the kind it was given and draws nothing, so CreateBufferPolygon has just the
    // kind and the points to work from.
    explicit KindOnly(TVyEntityID id) : TVyEntity(1, true), id_(id) {}
    TVyEntityID EntityID() const override { return id_; }
    void Draw(TVyGrapher &, QPainter &, const TVyRect &, TVyDrawMode, const QRegion *) override {}

private:
    TVyEntityID id_;
};

}  // namespace

// Every shape in every frame is buffered at 2 and 7.5 shape units, scaled by the frame. Each
// result is compared with GEOS's round buffer at 20 segments per quadrant. For a GEOS area of
// 1000, both areas must lie within 3 of it and the symmetric difference must stay under 6.
TEST(BufferAgainstGeos, RoundedBuffersCoverGeosBuffer)
{
    Geos geos;
    for (const Frame &f : kFrames) {
        for (int s = 0; s < kShapes; ++s) {
            for (double d : {2.0, 7.5}) {
                auto e = Shape(s, f);
                const double dist = d * f.Scale;
                auto buffer = CreateBufferPolygon(*e, 41, dist, true);
                const auto rings = Rings(*buffer);
                // Empty rings would leave nothing to compare, so the rest of the case is stopped.
                ASSERT_FALSE(rings.empty()) << f.Name << " shape " << s;
                bool valid = false;
                GEOSGeometry *ours = geos.Parity(rings, valid);
                EXPECT_TRUE(valid) << f.Name << " shape " << s;
                // GEOS buffers the drawn points as lines, so a polygon is buffered along its rings
                // rather than as a filled area.
                GEOSGeometry *theirs = geos.Buffer(geos.Lines(DrawnLines(*e)), dist, true, 20);
                const double area = geos.Area(theirs);
                // The two approximate the circles with different vertices.
                EXPECT_NEAR(geos.Area(ours), area, 3e-3 * area) << f.Name << " shape " << s;
                // The symmetric difference counts both excess and shortfall, so it gets twice the
                // area tolerance.
                EXPECT_LT(geos.SymDiffArea(ours, theirs), 6e-3 * area) << f.Name << " shape " << s;
                // The entity's own Area() must also agree, not just the parity region GEOS builds
                // from its rings.
                EXPECT_NEAR(buffer->Area(), area, 3e-3 * area) << f.Name << " shape " << s;
            }
        }
    }
}

// Random six-point lines at map coordinates, as the benchmark draws them.
TEST(BufferAgainstGeos, RandomLinesMatchGeosBuffer)
{
    Geos geos;
    // The fixed seed makes all 300 lines repeatable. Each line starts within 180000..220000 and
    // moves up to 50 in x and y per step.
    std::mt19937 rng(4242);
    std::uniform_real_distribution<double> coord(180000.0, 220000.0), step(-50.0, 50.0);
    for (int n = 0; n < 300; ++n) {
        TVyPolyLine line(6, true);
        double x = coord(rng), y = coord(rng);
        for (int i = 0; i < 6; ++i) {
            line.Points().AddPoint({x, y});
            x += step(rng);
            y += step(rng);
        }
        const double dist = n % 3 == 0 ? 40 : 10;
        auto buffer = CreateBufferPolygon(line, 41, dist, true);
        bool valid = false;
        GEOSGeometry *ours = geos.Parity(Rings(*buffer), valid);
        EXPECT_TRUE(valid) << "line " << n;
        GEOSGeometry *theirs = geos.Buffer(geos.Lines(DrawnLines(line)), dist, true, 20);
        const double area = geos.Area(theirs);
        EXPECT_NEAR(buffer->Area(), area, 1e-3 * area) << "line " << n;
        EXPECT_LT(geos.SymDiffArea(ours, theirs), 2e-3 * area) << "line " << n;
    }
}

TEST(Buffer, DegenerateLinesGiveNoPoints)
{
    TVyPolyLine same(2, true), tiny(2, true);
    for (int i = 0; i < 3; ++i) same.Points().AddPoint({5, 5});
    tiny.Points().AddPoint({5, 5});
    tiny.Points().AddPoint({5, 5 + 1e-9});
    // Three identical points, or two points 1e-9 apart, give a buffer without any points, even at
    // distance 0.
    EXPECT_EQ(CreateBufferPolygon(same, 41, 10, true)->Points().Count(), 0);
    EXPECT_EQ(CreateBufferPolygon(tiny, 41, 10, true)->Points().Count(), 0);
    EXPECT_EQ(CreateBufferPolygon(tiny, 41, 0, true)->Points().Count(), 0);
}

// Only shapes 0, 1, 4 and 5 are checked. GEOS's flat caps and mitre joins leave no curves to
// approximate, so the eight quadrant segments play no part and the tolerance is 1e-6 of the area.
TEST(BufferAgainstGeos, MitreBuffersMatchFlatCappedMitreBuffer)
{
    Geos geos;
    for (const Frame &f : kFrames) {
        for (int s : {0, 1, 4, 5}) {
            auto e = Shape(s, f);
            const double dist = 3 * f.Scale;
            auto buffer = CreateBufferPolygon(*e, 12, dist, false);
            bool valid = false;
            GEOSGeometry *ours = geos.Parity(Rings(*buffer), valid);
            EXPECT_TRUE(valid) << f.Name << " shape " << s;
            GEOSGeometry *theirs = geos.Buffer(geos.Lines(DrawnLines(*e)), dist, false, 8);
            const double area = geos.Area(theirs);
            EXPECT_LT(geos.SymDiffArea(ours, theirs), 1e-6 * area) << f.Name << " shape " << s;
        }
    }
}

TEST(Buffer, PointCircleAndCapsule)
{
    auto point = std::make_unique<KindOnly>(idPoint);
    point->Points().AddPoint({100, 200});
    auto circle = CreateBufferPolygon(*point, 40, 10);
    // A point becomes an ellipse whose two stored points are opposite corners of its bounding
    // square.
    ASSERT_EQ(circle->EntityID(), idEllipse);
    EXPECT_EQ(circle->Points()[0], (TVyPoint{95, 195}));  // radius Distance / 2
    EXPECT_EQ(circle->Points()[1], (TVyPoint{105, 205}));

    TVyPolyLine line(2, true);
    line.Points().AddPoint({0, 0});
    line.Points().AddPoint({100, 0});
    line.PenTool()->SetColor(0x00FF00);
    // A rounded cap reaches exactly the distance past each end, so a 100-long line buffered by 10
    // spans -10..110 by -10..10. The source's pen colour is carried over.
    auto capsule = CreateBufferPolygon(line, 41, 10, true);  // odd: the back point is a vertex
    // The extent is refreshed before it is read.
    capsule->UpdateExtension();
    const TVyRect ext = capsule->Extent();
    EXPECT_NEAR(ext.X1, -10, 1e-9);
    EXPECT_NEAR(ext.X2, 110, 1e-9);
    EXPECT_NEAR(ext.Y1, -10, 1e-9);
    EXPECT_NEAR(ext.Y2, 10, 1e-9);
    EXPECT_EQ(capsule->PenTool()->GetColor(), TColor(0x00FF00));
    // Square ends, no extension, in mitre mode.
    auto box = CreateBufferPolygon(line, 40, 10, false);
    // 100 long by 2 × 10 wide gives 2000: flat ends add no area beyond the segment.
    EXPECT_NEAR(box->Area(), 2000, 1e-6);
}

TEST(Buffer, RepeatedPointsAndUnsuitableKinds)
{
    TVyPolyLine plain(2, true), repeated(2, true);
    for (TVyPoint p : {TVyPoint{0, 0}, TVyPoint{10, 0}, TVyPoint{10, 10}})
        plain.Points().AddPoint(p);
    for (TVyPoint p :
         {TVyPoint{0, 0}, TVyPoint{0, 0}, TVyPoint{10, 0}, TVyPoint{10, 10}, TVyPoint{10, 10}})
        repeated.Points().AddPoint(p);
    // Consecutive repeated points must change nothing: both buffers must match point for point,
    // not just in area.
    auto a = CreateBufferPolygon(plain, 20, 2, true);
    auto b = CreateBufferPolygon(repeated, 20, 2, true);
    ASSERT_EQ(a->Points().Count(), b->Points().Count());
    for (int32_t i = 0; i < a->Points().Count(); ++i) EXPECT_EQ(a->Points()[i], b->Points()[i]);

    KindOnly text(idTrueTypeText);
    text.Points().AddPoint({1, 1});
    // A text kind has neither line nor area, so it gives an empty buffer.
    EXPECT_EQ(CreateBufferPolygon(text, 20, 2)->Points().Count(), 0);
}

TEST(Offset, SidesOfLinesAndPolygons)
{
    TVyPolyLine seg(2, true);
    seg.Points().AddPoint({0, 0});
    seg.Points().AddPoint({10, 0});
    // true takes the right-hand side: for a segment running in +x, that is y = -2, and false gives
    // y = +2.
    auto right = CreateOffsetEntity(seg, true, 2);
    auto left = CreateOffsetEntity(seg, false, 2);
    EXPECT_EQ(right->EntityID(), idPolyline);
    EXPECT_EQ(right->Points()[0], (TVyPoint{0, -2}));
    EXPECT_EQ(right->Points()[1], (TVyPoint{10, -2}));
    EXPECT_EQ(left->Points()[1], (TVyPoint{10, 2}));

    TVyPolyLine bend(2, true);
    for (TVyPoint p : {TVyPoint{0, 0}, TVyPoint{10, 0}, TVyPoint{10, 10}})
        bend.Points().AddPoint(p);
    // The left offset of a left turn lies inside it. The lines y = 1 and x = 9 meet at (9, 1), and
    // the end point moves from (10, 10) to (9, 10).
    auto inner = CreateOffsetEntity(bend, false, 1);
    ASSERT_EQ(inner->Points().Count(), 3);
    EXPECT_NEAR(inner->Points()[1].X, 9, 1e-12);
    EXPECT_NEAR(inner->Points()[1].Y, 1, 1e-12);
    EXPECT_EQ(inner->Points()[2], (TVyPoint{9, 10}));

    // A closed square offset outwards is the larger square.
    TVyPolygon sq(2, true);
    for (TVyPoint p :
         {TVyPoint{0, 0}, TVyPoint{10, 0}, TVyPoint{10, 10}, TVyPoint{0, 10}, TVyPoint{0, 0}})
        sq.Points().AddPoint(p);
    // The counter-clockwise square grows by 1 on each side to 12, giving an area of 144. Its five
    // points keep the repeated closing point.
    auto outer = CreateOffsetEntity(sq, true, 1);
    EXPECT_EQ(outer->EntityID(), idPolygon);
    ASSERT_EQ(outer->Points().Count(), 5);
    EXPECT_NEAR(outer->Area(), 144, 1e-9);

    // Unsuitable kinds are copied unchanged (here a rectangle's two points
    // do, the arc's kind is copied with its points).
    TVyPolyLine one(2, true);
    one.Points().AddPoint({3, 4});
    // A single point cannot be offset, so it comes back unchanged.
    auto copy = CreateOffsetEntity(one, true, 5);
    ASSERT_EQ(copy->Points().Count(), 1);
    EXPECT_EQ(copy->Points()[0], (TVyPoint{3, 4}));
}

TEST(Buffer, SingleSelectedEntity)
{
    TVyTestGIS gis;
    gis.SetActive(true);
    TVyTestView view(&gis);
    TVyBaseLayer *layer = gis.CreateLayer("/m/L");
    TVyPolyLine line(2, true);
    line.Points().AddPoint({0, 0});
    line.Points().AddPoint({5, 5});
    // The same line is added twice, giving the layer two records, so record 2 can be selected on
    // its own.
    layer->AddEntity(&line);
    layer->AddEntity(&line);
    TVyBaseLayer *found = nullptr;
    int32_t recno = -1;
    view.ViewSelection().Add(layer, 2);
    auto e = GetSingleSelectedEntity(view, found, recno);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(found, layer);
    EXPECT_EQ(recno, 2);
    // Finding the entity also moves the layer's current record to 2.
    EXPECT_EQ(layer->GetRecno(), 2);
    // With records 1 and 2 both selected, there is no single entity. The function returns null and
    // leaves found and recno as the test reset them.
    view.ViewSelection().Add(layer, 1);
    found = nullptr;
    recno = -1;
    EXPECT_EQ(GetSingleSelectedEntity(view, found, recno), nullptr);
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(recno, -1);
}

// A few buffers drawn under their source lines: rounded joints around a
// bent line, mitres around an L, a polygon with a hole buffered along its
// rings, and a point's circle.
TEST(Buffer, DrawnBuffersMatchGolden)
{
    EnsureGuiTestApp();
    QImage image(320, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter canvas(&image);
    TVyGrapher g(false);
    g.SetResolutionsFromDevice(image);
    // The window spans 0..320 and 0..200 like the viewport, so the shapes fit the image.
    g.SetViewport(0, 0, 320, 200);
    g.SetWindow(0, 320, 0, 200);

    std::vector<std::unique_ptr<TVyEntity>> sources;
    auto bent = std::make_unique<TVyPolyLine>(2, true);
    for (TVyPoint p : {TVyPoint{20, 30}, TVyPoint{60, 150}, TVyPoint{100, 60}, TVyPoint{90, 30}})
        bent->Points().AddPoint(p);
    auto ell = std::make_unique<TVyPolyLine>(2, true);
    for (TVyPoint p : {TVyPoint{140, 170}, TVyPoint{140, 110}, TVyPoint{200, 130}})
        ell->Points().AddPoint(p);
    auto holed = std::make_unique<TVyPolygon>(2, true);
    for (TVyPoint p : {TVyPoint{220, 20}, TVyPoint{300, 20}, TVyPoint{300, 90}, TVyPoint{220, 90}})
        holed->Points().AddPoint(p);
    holed->Points().Parts().Add(0);
    holed->Points().Parts().Add(4);
    for (TVyPoint p : {TVyPoint{245, 40}, TVyPoint{275, 40}, TVyPoint{275, 70}, TVyPoint{245, 70}})
        holed->Points().AddPoint(p);
    auto point = std::make_unique<KindOnly>(idPoint);
    point->Points().AddPoint({170, 50});

    std::vector<std::unique_ptr<TVyClosedEntity>> buffers;
    // All buffers are drawn before any source, so the sources' lines stay visible on top for the
    // probes.
    buffers.push_back(CreateBufferPolygon(*bent, 21, 12, true));
    buffers.push_back(CreateBufferPolygon(*ell, 21, 10, false));
    buffers.push_back(CreateBufferPolygon(*holed, 21, 6, true));
    buffers.push_back(CreateBufferPolygon(*point, 21, 50, true));
    const TColor fills[] = {0xF0C080, 0x80C0F0, 0x90E090, 0xC0A0E0};
    for (size_t i = 0; i < buffers.size(); ++i) {
        buffers[i]->BrushTool()->SetPattern(1);  // solid
        buffers[i]->BrushTool()->SetForeColor(fills[i]);
        buffers[i]->PenTool()->SetColor(0x404040);
        // Brushes and pens are set just before drawing, and each buffer takes the next fill colour
        // in order.
        buffers[i]->Draw(g, canvas, g.Window(), dmNormal, nullptr);
    }
    for (TVyEntity *e : {static_cast<TVyEntity *>(bent.get()), static_cast<TVyEntity *>(ell.get()),
                         static_cast<TVyEntity *>(holed.get())}) {
        // The probes expect this pen colour to read back as qRgb(192, 0, 0) in the image.
        e->PenTool()->SetColor(0x0000C0);
        // Line entities may have no brush, hence the check. A hollow brush keeps the polygon from
        // covering its own buffer.
        if (e->BrushTool()) e->BrushTool()->SetPattern(0);  // hollow
        e->Draw(g, canvas, g.Window(), dmNormal, nullptr);
    }
    // Painting must be finished before the image is compared with the golden file.
    canvas.end();
    // Probes on the thin red source lines drawn over the buffers.
    TGoldenCheck check;
    const QRgb red = qRgb(192, 0, 0);
    check.Probes = {
        {"bent line, lower left", {43, 100}, red},      {"bent line, right leg", {89, 115}, red},
        {"open line, upright", {140, 63}, red},         {"open line, arm", {182, 76}, red},
        {"holed polygon, outer ring", {238, 110}, red}, {"holed polygon, hole", {278, 110}, red}};
    ExpectMatchesGolden(image, QStringLiteral("buffers.png"), check);
}
