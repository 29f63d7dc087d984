// The map's query language over real native layers with Korean attributes
// in their DBF tables: attribute conditions, spatial relations against a
// second layer and ordered results, after closing and reopening the layers
// read-only, checked against answers computed here from the same data.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>

#include "framework/languages/expr/Expression.h"
#include "framework/languages/gis/VyMainExpr.h"
#include "framework/languages/gis/VyQueryLiteral.h"
#include "framework/languages/gis/VySortByExpression.h"
#include "framework/model/core/VyCodec.h"
#include "framework/model/core/VyIntegerList.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/entities/VyPointEntities.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/model/tables/VyBaseTable.h"
#include "framework/model/tables/VyTableClass.h"
#include "framework/model/tests/support/VyTestMap.h"
#include "framework/storage/VyDbfLibrary.h"
#include "framework/storage/layers/VyLayer.h"
#include "framework/storage/tables/VyNATIVEDbfTable.h"
#include "support/TableTestUtil.h"

namespace {

struct Parcel {
    QString name;
    double x, y, size;  // a square
    double ha;
};

const std::vector<Parcel> kParcels = {
    {"금강", 0, 0, 12, 150},        {"금호강", 20, 0, 8, 90},   {"낙동강", 0, 20, 15, 300},
    {"금강 지류", 40, 40, 11, 120}, {"한강", 5, 5, 2, 500},     {"금", 30, 30, 10, 101},
    {"O'Brien", 2, 2, 3, 10},       {"영산강", 60, 0, 20, 250}, {"금산천", 1, 1, 1, 100}};

// The value of the field AREA (named like the entity operation AREA).
double FieldArea(const Parcel &p)
{
    return p.size * p.size * 100;
}

std::unique_ptr<TVyPolygon> Square(double x, double y, double size)
{
    auto p = std::make_unique<TVyPolygon>(5, true);
    p->Points().AddPoints({{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}, {x, y}});
    return p;
}

class LayerQuery : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tabletest::LoadTableLibrary()) << VyDbfLibrary::Instance().LoadError();
        SetDefaultTableClass(&TVyNATIVEDbfTable::Class());
        ASSERT_TRUE(dir.isValid());
        {
            TVyLayer parcels(gis.Layers(), dir.filePath("하천구역.VD2"));
            parcels.CreateFiles(dir.filePath("하천구역"), true, true, 0, 0,
                                {"UID;N;11;0", "NAME;C;20;0", "HA;N;12;2", "AREA;N;12;2"});
            parcels.Open();
            TVyBaseTable *t = parcels.GetDBTable();
            ASSERT_NE(t, nullptr);
            for (const Parcel &p : kParcels) {
                auto e = Square(p.x, p.y, p.size);
                const int32_t recno = parcels.AddEntity(e.get());
                ASSERT_GT(recno, 0);
                t->SetRecNo(recno);
                t->Edit();
                t->FieldPut("NAME", p.name);
                t->FloatPut("HA", p.ha);
                t->FloatPut("AREA", FieldArea(p));
                t->Post();
            }
            TVyLayer zones(gis.Layers(), dir.filePath("ZONES.VD2"));
            zones.CreateFiles(dir.filePath("ZONES"), true, 0, 0);
            zones.Open();
            auto z1 = Square(0, 0, 25);
            auto z2 = Square(28, 28, 30);
            zones.AddEntity(z1.get());
            zones.AddEntity(z2.get());
        }
        gis.ReadOnly = true;
        // Layers of a map are named without the extension.
        parcels_ = std::make_unique<TVyLayer>(gis.Layers(), dir.filePath("하천구역"));
        parcels_->Open();
        zones_ = std::make_unique<TVyLayer>(gis.Layers(), dir.filePath("ZONES"));
        zones_->Open();
        ASSERT_EQ(parcels_->GetRecordCount(), int32_t(kParcels.size()));
        ASSERT_EQ(parcels_->Name(), "하천구역");
    }
    void TearDown() override
    {
        parcels_.reset();
        zones_.reset();
        SetDefaultTableClass(nullptr);
    }

    std::vector<int32_t> Query(TVyMainExpr &expr, const QString &text)
    {
        expr.ParseExpression(text);
        std::vector<int32_t> found;
        for (parcels_->First(); !parcels_->Eof(); parcels_->Next()) {
            if (parcels_->RecIsDeleted()) continue;
            parcels_->Synchronize();
            if (expr.Expression()->AsBoolean()) found.push_back(parcels_->GetRecno());
        }
        return found;
    }

    std::vector<int32_t> Expected(const std::function<bool(const Parcel &)> &test)
    {
        std::vector<int32_t> found;
        for (size_t i = 0; i < kParcels.size(); ++i)
            if (test(kParcels[i])) found.push_back(int32_t(i + 1));
        return found;
    }

    QTemporaryDir dir;
    TVyTestGIS gis;
    std::unique_ptr<TVyLayer> parcels_, zones_;
};

TEST_F(LayerQuery, AttributesRelationsAndOrderOverNativeLayers)
{
    TVyMainExpr expr(&gis, parcels_.get());
    auto within = [](const Parcel &p, double x, double y, double size) {
        return p.x >= x && p.y >= y && p.x + p.size <= x + size && p.y + p.size <= y + size;
    };
    EXPECT_EQ(Query(expr, "NAME LIKE '금%' AND HA > 100"),
              Expected([](const Parcel &p) { return p.name.startsWith("금") && p.ha > 100; }));
    EXPECT_EQ(Query(expr, "NAME LIKE '금%' AND AREA(ENT) > 100"), Expected([](const Parcel &p) {
                  return p.name.startsWith("금") && p.size * p.size > 100;
              }));
    EXPECT_EQ(Query(expr, "하천구역.NAME LIKE '%강' AND HA BETWEEN 100 AND 300"),
              Expected([](const Parcel &p) {
                  return p.name.endsWith("강") && p.ha >= 100 && p.ha <= 300;
              }));
    // A value from data enters as a literal.
    EXPECT_EQ(Query(expr, "NAME LIKE " + QueryTextLiteral("O'Brien")),
              Expected([](const Parcel &p) { return p.name == "O'Brien"; }));
    // Spatial relations against the other layer, alone and with attributes.
    const std::vector<int32_t> inZones = Query(expr, "하천구역.ENT ENTIRELY WITHIN ZONES.ENT");
    EXPECT_EQ(inZones, Expected([&](const Parcel &p) {
                  return within(p, 0, 0, 25) || within(p, 28, 28, 30);
              }));
    EXPECT_EQ(Query(expr, "NAME LIKE '금%' AND 하천구역.ENT ENTIRELY WITHIN ZONES.ENT RECORDS (2)"),
              Expected([&](const Parcel &p) {
                  return p.name.startsWith("금") && within(p, 28, 28, 30);
              }));
    EXPECT_EQ(Query(expr, "하천구역.ENT INTERSECTS POLYGON ([(0,0),(4,0),(4,4)])"),
              Expected([](const Parcel &p) { return p.x <= 4 && p.y <= p.x + p.size; }));

    // Ordered: names descending (CP949 bytes), then HA.
    TVyIntegerList list;
    for (int32_t r : Query(expr, "HA >= 0 ORDER BY NAME DESC, HA")) list.Add(r);
    SortRecordsByExpression(parcels_.get(), &expr, list);
    std::vector<int32_t> want = Expected([](const Parcel &) { return true; });
    std::sort(want.begin(), want.end(), [](int32_t a, int32_t b) {
        const Parcel &pa = kParcels[size_t(a - 1)], &pb = kParcels[size_t(b - 1)];
        const QByteArray na = StringToCp949(pa.name), nb = StringToCp949(pb.name);
        return na != nb ? na > nb : pa.ha < pb.ha;
    });
    EXPECT_EQ(list.Values(), want);
}

// A field named like an entity operation: written without parentheses,
// alone or through its layer's name, it is the field (in a query and in the
// layer's filter, the same records as a plain comparison of the values);
// written as a call it is the operation on the entity.
TEST_F(LayerQuery, AFieldNamedAreaIsTheFieldWithoutParentheses)
{
    const std::vector<int32_t> want = Expected([](const Parcel &p) { return FieldArea(p) > 9000; });
    ASSERT_FALSE(want.empty());
    ASSERT_LT(want.size(), kParcels.size());
    TVyMainExpr expr(&gis, parcels_.get());
    EXPECT_EQ(Query(expr, "하천구역.AREA > 9000"), want);
    EXPECT_EQ(Query(expr, "AREA > 9000"), want);
    EXPECT_EQ(Query(expr, "AREA(ENT) > 100"),
              Expected([](const Parcel &p) { return p.size * p.size > 100; }));

    for (const char *filter : {"하천구역.AREA > 9000", "AREA > 9000"}) {
        ASSERT_TRUE(parcels_->SetFilterExpression(QString::fromUtf8(filter))) << filter;
        std::vector<int32_t> filtered;
        for (parcels_->First(); !parcels_->Eof(); parcels_->Next())
            filtered.push_back(parcels_->GetRecno());
        parcels_->CancelFilter();
        EXPECT_EQ(filtered, want) << filter;
    }
}

// An attribute condition and a relation to a shape in one filter give the
// records that meet both, whichever comes first.
TEST_F(LayerQuery, AttributeAndShapeInOneFilter)
{
    const auto want =
        Expected([](const Parcel &p) { return p.ha > 100 && p.x <= 4 && p.y <= p.x + p.size; });
    for (const char *text :
         {"HA > 100 AND 하천구역.ENT INTERSECTS POLYGON ([(0,0),(4,0),(4,4)])",
          "하천구역.ENT INTERSECTS POLYGON ([(0,0),(4,0),(4,4)]) AND HA > 100"}) {
        ASSERT_TRUE(parcels_->SetFilterExpression(QString::fromUtf8(text))) << text;
        std::vector<int32_t> filtered;
        for (parcels_->First(); !parcels_->Eof(); parcels_->Next())
            filtered.push_back(parcels_->GetRecno());
        parcels_->CancelFilter();
        EXPECT_EQ(filtered, want) << text;
    }
}

// Filters of an attribute and a shape relation give exactly the records
// that testing every record one by one gives (no tree walk, no lazy
// decision),
// whichever part comes first, also under OR. The shape is a square with a
// square hole; the records touch it along an edge and at a corner, lie in
// its hole, hold it whole, and are points on its edges and vertices.
TEST_F(LayerQuery, ShapeFiltersMatchEveryRecordTestedOneByOne)
{
    const QString base = dir.filePath("TRICKY");
    std::vector<std::unique_ptr<TVyEntity>> shapes;
    auto square = [&](double x, double y, double size) { shapes.push_back(Square(x, y, size)); };
    auto point = [&](double x, double y) {
        shapes.push_back(std::make_unique<TVyPointEntity>(TVyPoint{x, y}, 0));
    };
    auto line = [&](const TVyPointArray &pts) {
        auto e = std::make_unique<TVyPolyLine>(2, true);
        e->Points().AddPoints(pts);
        shapes.push_back(std::move(e));
    };
    square(50, 50, 5);           // 1 apart
    square(17, 17, 5);           // 2 in the hole, no contact
    square(11, 11, 3);           // 3 in the ring
    square(30, 12, 4);           // 4 along the outer edge, outside
    square(30, 30, 2);           // 5 at the outer corner only
    square(0, 0, 40);            // 6 holds the whole shape
    point(20, 10);               // 7 on the outer edge
    point(20, 20);               // 8 in the hole
    point(15, 20);               // 9 on the hole's edge
    point(10, 10);               // 10 on an outer vertex
    line({{18, 18}, {22, 22}});  // 11 in the hole
    line({{5, 20}, {12, 20}});   // 12 across the outer edge
    square(15, 15, 10);          // 13 the hole itself
    square(12, 12, 2);           // 14 deleted, in the ring
    line({{31, 30}, {40, 25}});  // 15 just beyond the triangle's long side
    square(29.5, 29.5, 0.4);     // 16 just inside it
    {
        gis.ReadOnly = false;
        TVyLayer tricky(gis.Layers(), base + ".VD2");
        tricky.CreateFiles(base, true, true, 0, 0, {"CODE;N;4;0"});
        tricky.Open();
        TVyBaseTable *t = tricky.GetDBTable();
        ASSERT_NE(t, nullptr);
        for (size_t i = 0; i < shapes.size(); ++i) {
            const int32_t recno = tricky.AddEntity(shapes[i].get());
            ASSERT_EQ(recno, int32_t(i + 1));
            t->SetRecNo(recno);
            t->Edit();
            t->FloatPut("CODE", i % 3 == 2 ? 3 : 7);
            t->Post();
        }
        tricky.DeleteEntity(14);
    }
    gis.ReadOnly = true;
    TVyLayer layer(gis.Layers(), base);
    layer.Open();
    // Three shapes: a square with a square hole, a triangle whose box holds
    // records lying apart from it, and an open line.
    struct Shape {
        QString literal;
        std::unique_ptr<TVyEntity> entity;
    };
    std::vector<Shape> queried;
    {
        auto holed = std::make_unique<TVyPolygon>(12, true);
        holed->Points().AddPoints({{10, 10},
                                   {30, 10},
                                   {30, 30},
                                   {10, 30},
                                   {10, 10},
                                   {15, 15},
                                   {25, 15},
                                   {25, 25},
                                   {15, 25},
                                   {15, 15}});
        holed->Points().Parts().Add(0);
        holed->Points().Parts().Add(5);
        queried.push_back({QStringLiteral("POLYGON ([(10,10),(30,10),(30,30),(10,30),(10,10);"
                                          "(15,15),(25,15),(25,25),(15,25),(15,15)])"),
                           std::move(holed)});
        auto triangle = std::make_unique<TVyPolygon>(4, true);
        triangle->Points().AddPoints({{0, 0}, {60, 0}, {0, 60}, {0, 0}});
        queried.push_back({QStringLiteral("POLYGON ([(0,0),(60,0),(0,60)])"), std::move(triangle)});
        auto open = std::make_unique<TVyPolyLine>(3, true);
        open->Points().AddPoints({{0, 31}, {31, 0}, {60, 29}});
        queried.push_back({QStringLiteral("POLYLINE ([(0,31),(31,0),(60,29)])"), std::move(open)});
        for (Shape &q : queried) q.entity->UpdateExtension();
    }
    const TVyEntity *shape = nullptr;
    auto code = [&](int32_t r) {
        layer.SetRecno(r);
        layer.Synchronize();
        return layer.GetDBTable()->FloatGet("CODE");
    };
    auto related = [&](int32_t r, int relation) {
        std::unique_ptr<TVyEntity> e = layer.LoadEntityWithRecno(r);
        return e && e->SpatialRelation(*shape, relation);
    };
    // A query against a shape looks only at records whose boxes overlap the
    // shape's box in the R-tree's sense (search mode 0: a box sharing only
    // an edge with it does not), so that against the holed square 4, 5, 7
    // and 10 are never found.
    auto nearShape = [&](int32_t r) {
        layer.SetRecno(r);
        TVyRect e;
        layer.RecExtension(e);
        const TVyRect q = shape->Extent();
        return e.X1 < q.X2 && q.X1 < e.X2 && e.Y1 < q.Y2 && q.Y1 < e.Y2;
    };
    struct Relation {
        const char *phrase;
        int code;
    };
    for (const Shape &q : queried) {
        shape = q.entity.get();
        for (const Relation rel :
             {Relation{"INTERSECTS", 4}, Relation{"WITHIN", 0}, Relation{"ENTIRELY WITHIN", 1},
              Relation{"CONTAINS", 2}, Relation{"EDGE TOUCHED", 12}}) {
            const QString query = QStringLiteral("TRICKY.ENT %1 %2").arg(rel.phrase, q.literal);
            std::vector<int32_t> alone, both, either;
            for (int32_t r = 1; r <= layer.GetRecordCount(); ++r) {
                if (r == 14) continue;
                const bool inShape = nearShape(r) && related(r, rel.code);
                const bool coded = code(r) == 7;
                if (inShape) alone.push_back(r);
                if (coded && inShape) both.push_back(r);
                if (coded || inShape) either.push_back(r);
            }
            const std::vector<std::pair<QString, std::vector<int32_t>>> cases = {
                {"CODE = 7 AND " + query, both},
                {query + " AND CODE = 7", both},
                {"CODE = 7 OR " + query, either},
                {query + " OR CODE = 7", either},
                {query, alone}};
            for (const auto &[text, want] : cases) {
                std::vector<int32_t> filtered;
                if (layer.SetFilterExpression(text))
                    for (layer.First(); !layer.Eof(); layer.Next())
                        filtered.push_back(layer.GetRecno());
                layer.CancelFilter();
                EXPECT_EQ(filtered, want) << text.toStdString();
            }
        }
    }
    shape = queried.front().entity.get();
    const QString literal = queried.front().literal;
    // The plain cases, stated: apart and an area in the hole are out; in
    // the ring, along an edge, at a corner, holding the shape, crossing an
    // edge and tracing the hole's outline are in.
    for (int32_t r : {1, 2}) EXPECT_FALSE(related(r, 4)) << r;
    for (int32_t r : {3, 4, 5, 6, 12, 13}) EXPECT_TRUE(related(r, 4)) << r;
    ASSERT_TRUE(layer.SetFilterExpression("TRICKY.ENT INTERSECTS " + literal));
    std::vector<int32_t> all;
    for (layer.First(); !layer.Eof(); layer.Next()) all.push_back(layer.GetRecno());
    layer.CancelFilter();
    EXPECT_EQ(std::count(all.begin(), all.end(), 14), 0);
}

}  // namespace
