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

// A field named like an entity operation: through its layer's name it is
// the field (in a query and in the layer's filter, the same records as a
// plain comparison of the values); alone it names the operation, which
// needs its entity.
TEST_F(LayerQuery, AFieldNamedAreaIsReachedThroughItsLayer)
{
    const std::vector<int32_t> want = Expected([](const Parcel &p) { return FieldArea(p) > 9000; });
    ASSERT_FALSE(want.empty());
    ASSERT_LT(want.size(), kParcels.size());
    TVyMainExpr expr(&gis, parcels_.get());
    EXPECT_EQ(Query(expr, "하천구역.AREA > 9000"), want);
    EXPECT_EQ(Query(expr, "AREA(ENT) > 100"),
              Expected([](const Parcel &p) { return p.size * p.size > 100; }));
    try {
        expr.ParseExpression("AREA > 9000");
        ADD_FAILURE();
    } catch (const EExpression &e) {
        EXPECT_EQ(QString(e.what()), "Parameter(s) invalid for function AREA");
    }

    ASSERT_TRUE(parcels_->SetFilterExpression("하천구역.AREA > 9000"));
    std::vector<int32_t> filtered;
    for (parcels_->First(); !parcels_->Eof(); parcels_->Next())
        filtered.push_back(parcels_->GetRecno());
    parcels_->CancelFilter();
    EXPECT_EQ(filtered, want);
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

}  // namespace
