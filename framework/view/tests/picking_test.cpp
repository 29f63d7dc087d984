// The view's pick: every entity kind is found at its edge within the
// aperture and not beyond it; the layers searched, the kinds left out,
// stacked hits and the map's clip area.
#include <gtest/gtest.h>

#include <QTest>

#include <cmath>
#include <functional>
#include <memory>

#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/entities/VyArc.h"
#include "framework/model/entities/VyEllipse.h"
#include "framework/model/entities/VyFittedVectorText.h"
#include "framework/model/entities/VyGroupEntity.h"
#include "framework/model/entities/VyJustifVectorText.h"
#include "framework/model/entities/VyMTrueTypeText.h"
#include "framework/model/entities/VyNetwork.h"
#include "framework/model/entities/VyPlace.h"
#include "framework/model/entities/VyPointEntities.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/model/entities/VyRectangle.h"
#include "framework/model/entities/VySpline.h"
#include "framework/model/entities/VyTrueTypeText.h"
#include "framework/model/layers/VyBaseLayerInfo.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/storage/layers/VyLayer.h"
#include "framework/view/tests/support/VyMapArea.h"
#include "framework/view/tests/support/VyViewTestMap.h"
#include "framework/view/views/VyDrawBox.h"

namespace {

using TMaker = std::function<std::unique_ptr<TVyEntity>(double x, double y)>;

// Builds a polyline through the given points in order and sets its pen style to 1. The stand-alone
// polyline and both group members are made here, so they share that pen.
std::unique_ptr<TVyPolyLine> Line(std::initializer_list<TVyPoint> pts)
{
    auto l = std::make_unique<TVyPolyLine>(2, true);
    for (const TVyPoint &p : pts) l->Points().AddPoint(p);
    l->PenTool()->Style = 1;
    return l;
}

// One row of the kind table. The name labels failure messages and the layer, kind is the entity ID
// the made entity must report, and make places the entity in the cell that starts at (x, y).
struct KindCase {
    const char *name;
    TVyEntityID kind;
    TMaker make;
};

// One entity of every kind, each in a 100 x 100 cell of its own starting
// at (x, y) and about 60 units across.
const std::vector<KindCase> &Kinds()
{
    // The table is static, so it is built once and shared by both tests. The factories still run
    // anew in each test, so each test gets its own entities.
    static const std::vector<KindCase> cases = {
        {"point", idPoint,
         [](double x, double y) {
             return std::make_unique<TVyPointEntity>(TVyPoint{x + 30, y + 30}, 0x0000FF);
         }},
        {"place", idPlace,
         [](double x, double y) {
             return std::make_unique<TVyPlace>(TVyPoint{x + 30, y + 30});
         }},
        {"polyline", idPolyline,
         [](double x, double y) {
             // Three vertices make two segments. ProbeBeside uses only the first one, from (x, y)
             // to (x + 60, y + 40).
             return Line({{x, y}, {x + 60, y + 40}, {x + 20, y + 60}});
         }},
        {"polygon", idPolygon,
         [](double x, double y) {
             auto g = std::make_unique<TVyPolygon>(5, true);
             // The first vertex is repeated at the end, so five points give the rectangle's four
             // edges.
             g->Points().AddPoints({{x, y}, {x + 60, y}, {x + 60, y + 50}, {x, y + 50}, {x, y}});
             return g;
         }},
        {"rectangle", idRectangle,
         [](double x, double y) {
             return std::make_unique<TVyRectangle>(TVyPoint{x, y}, TVyPoint{x + 60, y + 40});
         }},
        {"arc", idArc,
         [](double x, double y) {
             // All three points lie 30 units from (x + 30, y + 30): the left end, the top and the
             // right end of a half circle.
             return std::make_unique<TVyArc>(TVyPoint{x, y + 30}, TVyPoint{x + 30, y + 60},
                                             TVyPoint{x + 60, y + 30});
         }},
        {"ellipse", idEllipse,
         [](double x, double y) {
             return std::make_unique<TVyEllipse>(TVyPoint{x, y}, TVyPoint{x + 60, y + 40});
         }},
        {"spline", idSpline,
         [](double x, double y) {
             auto s = std::make_unique<TVySpline>(4, true);
             s->Points().AddPoints({{x, y}, {x + 20, y + 50}, {x + 40, y + 10}, {x + 60, y + 60}});
             return s;
         }},
        {"truetype text", idTrueTypeText,
         [](double x, double y) {
             return std::make_unique<TVyTrueTypeText>(TVyPoint{x, y + 20}, QStringLiteral("Ab"), 20,
                                                      0);
         }},
        {"multi-line truetype text", idMTrueTypeText,
         [](double x, double y) {
             return std::make_unique<TVyMTrueTypeText>(TVyPoint{x, y + 50}, QStringLiteral("Ab"),
                                                       60, 40, 15, 0);
         }},
        {"justified vector text", idJustifVectText,
         [](double x, double y) {
             return std::make_unique<TVyJustifVectorText>(TVyRect{x, y, x + 60, y + 40},
                                                          QStringLiteral("AB"), 15);
         }},
        {"fitted vector text", idFittedVectText,
         [](double x, double y) {
             return std::make_unique<TVyFittedVectorText>(TVyPoint{x, y + 10}, QStringLiteral("AB"),
                                                          20, 60, 0);
         }},
        {"group", idGroup,
         [](double x, double y) {
             auto g = std::make_unique<TVyGroupEntity>();
             // The first member is the one ProbeBeside probes, because a group is picked by its
             // members.
             g->Add(Line({{x, y}, {x + 60, y + 40}}));
             g->Add(Line({{x, y + 60}, {x + 50, y + 60}}));
             return g;
         }},
        {"node", idNode,
         [](double x, double y) {
             return std::make_unique<TVyNode>(TVyPoint{x + 30, y + 30});
         }},
        {"node link", idNodeLink,
         [](double x, double y) {
             auto l = std::make_unique<TVyNodeLink>(2, true);
             l->Points().AddPoints({{x, y}, {x + 60, y + 50}});
             return l;
         }},
    };
    return cases;
}

// AppGuard is PickScene's first member, and members are built in declaration order. So the widget
// test application exists before the map and the view widget are constructed.
struct AppGuard {
    AppGuard() { EnsureWidgetTestApp(); }
};

// A 500 x 400 pixel map view over a native test map. Layers and entities must be added before
// Show, which recomputes the map's extent and binds the view to it.
struct PickScene {
    AppGuard app;
    TVyNativeTestGIS gis;
    TVyDrawBox view;
    PickScene()
    {
        EnsureWidgetTestApp();
        view.SetColor(0xFFFFFF);
        ResizeMapArea(view, 500, 400);
        view.SliceMilliseconds = 0;
    }
    void Show(const TVyRect &window)
    {
        // The extension is recomputed first, so the entities added since the map was made are
        // inside it when the view attaches.
        gis.UpdateExtension();
        view.SetGIS(&gis);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        view.SetViewTo(window);
        view.WaitForPaint();
    }
    // The world width of one screen pixel. The absolute value makes it independent of the sign of
    // the grapher's axis, so offsets given in pixels can be scaled by it.
    double Pixel() { return std::abs(view.Grapher().ScreenDistToWorldX(1)); }
};

// A point aside the entity's drawn outline by offset pixels, away from
// the middle of its extent (outside a closed shape).
TVyPoint ProbeBeside(TVyEntity &entity, double offset)
{
    // A group is picked by its members.
    TVyEntity &e =
        entity.EntityID() == idGroup ? *static_cast<TVyGroupEntity &>(entity).Items(0) : entity;
    // The probe follows DrawPoints, the outline as the entity draws it. It falls back to Points
    // only when that list is empty.
    const TVyVector &pts = e.DrawPoints();
    const TVyRect ext = e.Extent();
    // The centre of the extent is used to orient the normal away from the shape. For a closed
    // shape this puts the probe outside it.
    const TVyPoint mid{(ext.X1 + ext.X2) / 2, (ext.Y1 + ext.Y2) / 2};
    // Only the first segment of non-zero length is used. A repeated point gives no direction, so
    // its normal cannot be formed.
    for (int i = 0; i + 1 < pts.Count(); ++i) {
        const TVyPoint a = pts.GetPoint(i), b = pts.GetPoint(i + 1);
        const double len = std::hypot(b.X - a.X, b.Y - a.Y);
        if (len < 1e-6) continue;
        const TVyPoint m{(a.X + b.X) / 2, (a.Y + b.Y) / 2};
        // Unit normal (-dy, dx) / len. Example: segment (0, 0)-(60, 40), len 72.11, n = (-0.555,
        // 0.832), midpoint (30, 20). For the polyline's extent centre (30, 30) the dot product is
        // 0.832 * -10 < 0, so n flips to (0.555, -0.832). An offset of 2 then gives (31.11,
        // 18.34).
        TVyPoint n{-(b.Y - a.Y) / len, (b.X - a.X) / len};
        if (n.X * (m.X - mid.X) + n.Y * (m.Y - mid.Y) < 0) n = {-n.X, -n.Y};
        return {m.X + n.X * offset, m.Y + n.Y * offset};
    }
    // With no segment at all, as for a point, a place or a node, the probe sits offset to the
    // right of the first point.
    const TVyPoint p = pts.Count() > 0 ? pts.GetPoint(0) : e.Points().GetPoint(0);
    return {p.X + offset, p.Y};
}

}  // namespace

// Each kind gets its own layer and cell, five cells to a row: i % 5 picks the column and i / 5 the
// row. The table's 15 kinds fill three rows, which lie within the window (-20, -20, 480, 320)
// shown later. Example: kind 7, the spline, starts at (200, 100).
TEST(Picking, EveryKindIsFoundAtItsEdgeWithinTheAperture)
{
    PickScene s;
    const auto &kinds = Kinds();
    for (size_t i = 0; i < kinds.size(); ++i) {
        // Layer names take the kind's name with spaces replaced by underscores.
        TVyLayer *l = s.gis.AddLayer(QString::fromLatin1(kinds[i].name).replace(' ', '_'));
        auto e = kinds[i].make(100.0 * double(i % 5), 100.0 * double(i / 5));
        ASSERT_EQ(e->EntityID(), kinds[i].kind) << kinds[i].name;
        // AddEntity returns the new record number. Each layer holds just this one entity, so it
        // must be 1, which the picks below expect.
        ASSERT_EQ(l->AddEntity(e.get()), 1) << kinds[i].name;
    }
    s.Show({-20, -20, 480, 320});
    const double px = s.Pixel();
    const int aperture = 8;  // tolerance 4 px times the square root of 2
    for (size_t i = 0; i < kinds.size(); ++i) {
        const KindCase &c = kinds[i];
        // Layer i is the one added for kind i; the checks below depend on the layers keeping their
        // order of creation.
        TVyBaseLayer *own = s.gis.Layers()->Items(int(i));
        // The probe is computed from the record as the layer returns it, not from the factory's
        // object.
        std::unique_ptr<TVyEntity> stored = own->LoadEntityWithRecno(1);
        ASSERT_TRUE(stored) << c.name;
        // The aperture is a square of 8 pixels: an edge 3.5 pixels away
        // lies inside it.
        for (double off : {0.0, 2.0, 3.5}) {
            // Offsets are given in pixels and turned into world units with the pixel size.
            const TVyPoint p = ProbeBeside(*stored, off * px);
            TVyBaseLayer *layer = nullptr;
            int32_t recno = 0;
            int code = 0;
            EXPECT_TRUE(s.view.PickEntity(aperture, QString(), p.X, p.Y, layer, recno, code))
                << c.name << " at " << off << " px";
            EXPECT_EQ(layer, own) << c.name << " at " << off << " px";
            EXPECT_EQ(recno, 1) << c.name;
        }
        if (c.kind == idPlace || c.kind == idNode) continue;  // a place is its symbol box
        // Eight pixels out lies beyond the 8-pixel square aperture. A hit on another layer is
        // allowed, so only a hit on this kind's own layer fails.
        const TVyPoint far = ProbeBeside(*stored, 8 * px);
        TVyBaseLayer *layer = nullptr;
        int32_t recno = 0;
        int code = 0;
        const bool found = s.view.PickEntity(aperture, QString(), far.X, far.Y, layer, recno, code);
        EXPECT_FALSE(found && layer == own) << c.name << " found 8 px away";
    }
}

// Real clicks through the view: each kind is hit 2 pixels off its edge.
TEST(Picking, ClicksBesideEveryKindPickIt)
{
    // The layout is the same as above. The pick now runs from a real click: the view calls
    // OnMouseDown2D with the world point under the mouse.
    PickScene s;
    const auto &kinds = Kinds();
    for (size_t i = 0; i < kinds.size(); ++i) {
        TVyLayer *l = s.gis.AddLayer(QString::fromLatin1(kinds[i].name).replace(' ', '_'));
        auto e = kinds[i].make(100.0 * double(i % 5), 100.0 * double(i / 5));
        l->AddEntity(e.get());
    }
    s.Show({-20, -20, 480, 320});
    const double px = s.Pixel();
    for (size_t i = 0; i < kinds.size(); ++i) {
        TVyBaseLayer *own = s.gis.Layers()->Items(int(i));
        std::unique_ptr<TVyEntity> stored = own->LoadEntityWithRecno(1);
        const TVyPoint p = ProbeBeside(*stored, 2 * px);
        // The probe is turned into a screen point for the click.
        const TPoint d = s.view.Grapher().WorldToScreen(p);
        TVyBaseLayer *got = nullptr;
        int32_t recno = 0;
        // The handler is replaced in each pass and writes into that pass's got and recno. If no
        // handler call happens, got stays nullptr and the check below fails.
        s.view.OnMouseDown2D = [&](void *, Qt::MouseButton, Qt::KeyboardModifiers, int, int,
                                   double wx, double wy) {
            int code = 0;
            // Uses the aperture from the global preferences, as an interactive pick would, rather
            // than the fixed 8.
            s.view.PickEntity(GlobalPreferences().Aperture, QString(), wx, wy, got, recno, code);
        };
        MapClick(s.view, Qt::LeftButton, QPoint(d.X, d.Y));
        EXPECT_EQ(got, own) << kinds[i].name;
        EXPECT_EQ(recno, 1) << kinds[i].name;
    }
}

// Three polygons on three layers over one spot, and the pick's options.
TEST(Picking, LayersOptionsAndStackedHits)
{
    // Three equal squares on A, B and C, each record 1 of its layer. B also holds a line as record
    // 2, and C holds a justified vector text as record 2.
    PickScene s;
    TVyLayer *a = s.gis.AddLayer("A");
    TVyLayer *b = s.gis.AddLayer("B");
    TVyLayer *c = s.gis.AddLayer("C");
    for (TVyLayer *l : {a, b, c}) AddPolygon(*l, {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, 0xFF);
    AddPolyline(*b, {{200, 0}, {300, 100}}, 0xFF0000);
    auto text = std::make_unique<TVyJustifVectorText>(TVyRect{200, 200, 280, 240},
                                                      QStringLiteral("AB"), 15);
    c->AddEntity(text.get());
    s.Show({-10, -10, 310, 250});

    struct Case {
        const char *what;
        std::function<void()> setUp;
        QString layerName;
        TVyPoint at;
        TVyBaseLayer *layer;
        int32_t recno;
        std::function<void()> tearDown;
    };
    TVyPreferences &prefs = GlobalPreferences();
    // The expected results fix the pick rules. The last-added layer is searched first. A layer
    // name matches regardless of case, so "a" finds A. An unmatched name searches every layer.
    // Hidden, unselectable and deleted entries are passed over. A kind listed in NoPickFilter is
    // never returned. A nullptr layer means the pick must fail.
    const Case cases[] = {
        {"top layer first", {}, {}, {50, 50}, c, 1, {}},
        {"named layer", {}, "a", {50, 50}, a, 1, {}},
        {"unknown name searches all", {}, "NOPE", {50, 50}, c, 1, {}},
        {"invisible layer skipped",
         [&] { c->LayerInfo()->SetVisible(false); },
         {},
         {50, 50},
         b,
         1,
         [&] { c->LayerInfo()->SetVisible(true); }},
        {"unselectable layer skipped",
         [&] { c->LayerInfo()->SetSelectable(false); },
         {},
         {50, 50},
         b,
         1,
         [&] { c->LayerInfo()->SetSelectable(true); }},
        {"deleted record skipped",
         [&] { c->DeleteEntity(1); },
         {},
         {50, 50},
         b,
         1,
         [&] { c->UndeleteEntity(1); }},
        {"kind left out",
         [&] { s.view.NoPickFilter.Include(idPolygon); },
         {},
         {50, 50},
         nullptr,
         0,
         [&] { s.view.NoPickFilter = {}; }},
        {"line on its segment", {}, {}, {250, 50}, b, 2, {}},
        {"beside the line", {}, {}, {250, 80}, nullptr, 0, {}},
        {"vector text shown", {}, {}, {240, 220}, c, 2, {}},
        {"vector text hidden",
         [&] { prefs.ShowTexts = false; },
         {},
         {240, 220},
         nullptr,
         0,
         [&] { prefs.ShowTexts = true; }},
        // The map shows only A 1: the layers it does not list are not drawn
        // and offer nothing.
        {"display filter",
         [&] { s.gis.Selection().Add(a, 1); },
         {},
         {50, 50},
         a,
         1,
         [&] { s.gis.Selection().Clear(); }},
        {"outside the clip area",
         [&] {
             // The clip area covers only x from 150 to 310, so the squares at (50, 50) lie outside
             // it while the line and the text stay inside.
             s.gis.Info().IsAreaClipped = true;
             s.gis.Info().AreaClipped = {150, -10, 310, 250};
         },
         {},
         {50, 50},
         nullptr,
         0,
         [&] { s.gis.Info().IsAreaClipped = false; }},
    };
    // Each case sets up its change, picks, then undoes the change. A failed EXPECT does not
    // return, so tearDown always runs and no case leaks into the next.
    for (const Case &k : cases) {
        if (k.setUp) k.setUp();
        TVyBaseLayer *layer = nullptr;
        int32_t recno = 0;
        int code = 0;
        const bool found = s.view.PickEntity(8, k.layerName, k.at.X, k.at.Y, layer, recno, code);
        // The pick's result must be true exactly when a layer is expected.
        EXPECT_EQ(found, k.layer != nullptr) << k.what;
        if (k.layer) {
            EXPECT_EQ(layer, k.layer) << k.what;
            EXPECT_EQ(recno, k.recno) << k.what;
        }
        if (k.tearDown) k.tearDown();
    }

    // With a list every hit is collected, top layer first; the answer is
    // the first hit.
    TVyHitList hits;
    TVyBaseLayer *layer = nullptr;
    int32_t recno = 0;
    int code = 0;
    // Passing a hit list as the last argument makes the pick gather every hit at the point, not
    // just the first.
    ASSERT_TRUE(s.view.PickEntity(8, QString(), 50, 50, layer, recno, code, &hits));
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].Layer, c);
    EXPECT_EQ(hits[1].Layer, b);
    EXPECT_EQ(hits[2].Layer, a);
    EXPECT_EQ(hits[1].LayerName, QStringLiteral("B"));
    EXPECT_EQ(layer, c);
    // The expected values read as the index of the hit after the matching one, with the layer name
    // matched regardless of case. After B 1 at index 1 comes 2. After A 1, the last hit, the
    // search wraps to 0. A 7 is not in the list, giving -1.
    EXPECT_EQ(NextHitAfter(hits, "b", 1), 2);
    EXPECT_EQ(NextHitAfter(hits, "A", 1), 0);
    EXPECT_EQ(NextHitAfter(hits, "A", 7), -1);
}
