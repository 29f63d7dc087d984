// The query language over a map of in-memory layers: every case's records
// against a brute-force answer computed here from the same attributes and
// entities. Attribute cases cover LIKE with Korean text, IN, BETWEEN,
// blank values (the language has no NULL: blank texts and dates read ''
// and 0), dates and the boolean operators; spatial cases cover every
// relation phrase against a second layer, shapes, record lists, nested
// queries and their combination with attributes.
#include "framework/languages/gis/VyMainExpr.h"
#include "framework/languages/gis/VySortByExpression.h"
#include "framework/model/core/VyIntegerList.h"
#include "framework/languages/tests/support/VyQueryTestLayer.h"
#include "framework/model/core/VyCodec.h"
#include "framework/model/entities/VyClosedEntity.h"
#include "framework/model/spatial/VyBuffer.h"
#include "framework/model/tests/support/VyTestMap.h"

#include <gtest/gtest.h>

#include <QDate>

#include <functional>

namespace {

// One row as Add writes it, in the column order NAME, HA, BUILT, KIND, CODE, OWNED; rows keeps one
// per record number so the brute force reads the same values the query reads.
struct Parcel {
    QString name;
    double area;
    QString built;  // yyyymmdd or blank
    QString kind;
    int code;
    bool owned;
};

// Day number of yyyymmdd (0 when blank), as the table answers it.
int Day(const QString &text)
{
    // Keeps the "BUILT = 0" case and the brute-force check in step: a blank date answers 0 here
    // too.
    if (text.isEmpty()) return 0;
    const QDate d = QDate::fromString(text, "yyyyMMdd");
    // Counts days from 30 December 1899, so Day("18991231") is 1 and Day("19000101") is 2.
    return int(QDate(1899, 12, 30).daysTo(d));
}

class QueryCases : public ::testing::Test {
protected:
    // Builds PARCELS with 31 records in a fixed order: 25 grid boxes, two lines, two points, one
    // box and one deleted box. It then builds ZONES with 3 records, so record numbers are the same
    // in every case below.
    void SetUp() override
    {
        parcels = new TVyQueryTestLayer(gis.Layers(), "PARCELS",
                                        {{"NAME", 'C', 20},
                                         {"HA", 'N', 10, 2},
                                         {"BUILT", 'D', 8},
                                         {"KIND", 'C', 2},
                                         {"CODE", 'N', 3},
                                         {"OWNED", 'L', 1}});
        // Names repeat every 12 cells. A blank name, a one-letter name, one with an apostrophe and
        // a second 금강 give the LIKE, = '' and quote cases something to find.
        const QString names[] = {"금강", "금호강", "낙동강", "한강",    "Han",  "영산강",
                                 "",     "금",     "섬진강", "O'Brien", "금강", "만경강"};
        // "A1" differs from "A" only by a trailing letter, so KIND = 'A' and the sort on KIND must
        // tell them apart.
        const char *kinds[] = {"A", "B", "A1", "C"};
        // A grid of 5 x 5 boxes of different sizes, some touching the zones'
        // edges exactly, plus a few lines and points.
        for (int i = 0; i < 25; ++i) {
            // Cell i sits at column i % 5 and row i / 5, 10 units apart; i = 7 gives the corner
            // (20, 10).
            const double x = (i % 5) * 10.0, y = (i / 5) * 10.0;
            // Sizes run from 2 to 10, so some boxes reach or cross into the next cell: i = 1 gives
            // 2 + 7 = 9, i = 2 gives 2 + 5 = 7, i = 5 gives 10.
            const double size = 2.0 + (i * 7) % 9;
            // Dates are blank when i % 4 == 3; otherwise year, month and day come from i, e.g. i =
            // 0 gives "20050101" and i = 20 gives "20120921", the only grid date in 2012. Area is
            // (i * 37) % 200, code i % 5, and every third cell is owned.
            Parcel p{names[i % 12],
                     double((i * 37) % 200),
                     i % 4 == 3 ? QString()
                                : QStringLiteral("20%1%2%3")
                                      .arg(5 + i % 13, 2, 10, QLatin1Char('0'))
                                      .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                                      .arg(1 + i % 28, 2, 10, QLatin1Char('0')),
                     kinds[i % 4],
                     i % 5,
                     i % 3 == 0};
            // Each Add appends one layer record and one row, so cell i becomes record i + 1.
            Add(*MakeBox(x, y, x + size, y + size), p);
        }
        // Records 26 and 27: a line across the middle row of cells and one along the bottom edge
        // of zone 1.
        Add(*MakeLine({{-5, 12}, {55, 12}}), {"선", 1, "", "B", 2, false});
        Add(*MakeLine({{0, 0}, {25, 0}}), {"edge", 2, "", "B", 1, false});
        // Records 28 and 29: a point inside zone 1 and one on its corner (25, 25).
        Add(*MakePoint(12, 12), {"점", 3, "20100101", "C", 3, true});
        Add(*MakePoint(25, 25), {"corner", 4, "", "C", 4, false});
        // Record 30 repeats zone 1's box exactly, which the IDENTICAL check relies on.
        Add(*MakeBox(0, 0, 25, 25), {"copy", 625, "", "A", 0, false});
        // A deleted record never answers.
        Add(*MakeBox(1, 1, 2, 2), {"금강", 500, "20120101", "A", 1, true});
        // GetRecordCount is 31 here, so the box just added is deleted. Its row stays in rows, and
        // Expected drops it through Live. Its name and 2012 date would match several attribute
        // cases if a query read it.
        parcels->DeleteEntity(parcels->GetRecordCount());

        // Zone 1 is the box 0..25, zone 2 the closed triangle (30,0), (50,0), (50,20), and zone 3
        // the box 10..45 by 30..45. Zones 1 and 3 have KIND X for the SCOPE case.
        zones = new TVyQueryTestLayer(gis.Layers(), "ZONES", {{"KIND", 'C', 1}});
        zones->AddRecord(*MakeBox(0, 0, 25, 25), {"X"});
        zones->AddRecord(*MakePolygon({{30, 0}, {50, 0}, {50, 20}, {30, 0}}), {"Y"});
        zones->AddRecord(*MakeBox(10, 30, 45, 45), {"X"});
    }

    // Numbers are written as text and the logical as T or F, the letters the layer stores.
    void Add(TVyEntity &e, const Parcel &p)
    {
        parcels->AddRecord(e, {p.name, QString::number(p.area), p.built, p.kind,
                               QString::number(p.code), p.owned ? "T" : "F"});
        rows.push_back(p);
    }

    // A record counts as live when an entity loads for it; Expected depends on the deleted record
    // loading none.
    bool Live(int32_t recno) { return parcels->LoadEntityWithRecno(recno) != nullptr; }

    // Records of PARCELS where text holds, walking the layer as a filter does.
    std::vector<int32_t> Query(const QString &text)
    {
        // Parsed once; Expression() is then evaluated again on each record the loop moves to.
        TVyMainExpr expr(&gis, parcels);
        expr.ParseExpression(text);
        std::vector<int32_t> found;
        for (parcels->First(); !parcels->Eof(); parcels->Next()) {
            // Deleted records are skipped here and through Live in Expected, so both sides see the
            // same 30 records.
            if (parcels->RecIsDeleted()) continue;
            parcels->Synchronize();
            if (expr.Expression()->AsBoolean()) found.push_back(parcels->GetRecno());
        }
        return found;
    }

    // Brute-force answer: record numbers from 1 up to rows.size(), ascending, that are live and
    // pass test. It compares element by element with Query's walk from First.
    std::vector<int32_t> Expected(const std::function<bool(int32_t, const Parcel &)> &test)
    {
        std::vector<int32_t> found;
        for (int32_t r = 1; r <= int32_t(rows.size()); ++r)
            if (Live(r) && test(r, rows[size_t(r - 1)])) found.push_back(r);
        return found;
    }

    // Records of PARCELS standing in relation code to one of the zones.
    std::vector<int32_t> Related(int code, const std::vector<int32_t> &zoneRecords)
    {
        // A parcel qualifies when the relation holds against any one listed zone, as a query
        // against the whole ZONES layer answers.
        return Expected([&](int32_t r, const Parcel &) {
            std::unique_ptr<TVyEntity> a = parcels->LoadEntityWithRecno(r);
            for (int32_t z : zoneRecords)
                if (a->SpatialRelation(*zones->LoadEntityWithRecno(z), code)) return true;
            return false;
        });
    }

    // Holds the layer list that both test layers are created on.
    TVyTestGIS gis;
    TVyQueryTestLayer *parcels = nullptr;
    TVyQueryTestLayer *zones = nullptr;
    // rows[r - 1] holds the values written to record r.
    std::vector<Parcel> rows;
};

TEST_F(QueryCases, AttributeCasesMatchBruteForce)
{
    // Day values of the two TO_DATE bounds, worked out the same way as each row's date.
    const int d2010 = Day("20100101"), d2015 = Day("20150101");
    // Each case pairs a query text with a predicate over the row and record number. '금_' can match
    // only 금강, because 금 is one letter and 금호강 three. 'O''%' and "O'%" write the same apostrophe
    // two ways.
    const struct {
        const char *text;
        std::function<bool(int32_t, const Parcel &)> test;
    } cases[] = {
        {"NAME LIKE '금%' AND HA > 100",
         [](int32_t, const Parcel &p) { return p.name.startsWith("금") && p.area > 100; }},
        {"NAME LIKE '%강'", [](int32_t, const Parcel &p) { return p.name.endsWith("강"); }},
        {"NAME LIKE '금_'", [](int32_t, const Parcel &p) { return p.name == "금강"; }},
        {"NAME NOT LIKE '%강%'", [](int32_t, const Parcel &p) { return !p.name.contains("강"); }},
        {"NAME LIKE 'O''%'", [](int32_t, const Parcel &p) { return p.name == "O'Brien"; }},
        {"NAME LIKE \"O'%\"", [](int32_t, const Parcel &p) { return p.name == "O'Brien"; }},
        {"NAME IN ('한강', 'Han', '낙동강')",
         [](int32_t, const Parcel &p) {
             return p.name == "한강" || p.name == "Han" || p.name == "낙동강";
         }},
        {"CODE NOT IN (1, 3)", [](int32_t, const Parcel &p) { return p.code != 1 && p.code != 3; }},
        {"HA BETWEEN 50 AND 150",
         [](int32_t, const Parcel &p) { return p.area >= 50 && p.area <= 150; }},
        {"HA NOT BETWEEN 50 AND 150",
         [](int32_t, const Parcel &p) { return p.area < 50 || p.area > 150; }},
        {"NAME = ''", [](int32_t, const Parcel &p) { return p.name.isEmpty(); }},
        {"BUILT = 0", [](int32_t, const Parcel &p) { return p.built.isEmpty(); }},
        {"BUILT >= TO_DATE('1/1/2010') AND BUILT < TO_DATE('2015-01-01')",
         [&](int32_t, const Parcel &p) { return Day(p.built) >= d2010 && Day(p.built) < d2015; }},
        {"BUILT <> 0 AND YEAR(BUILT) = 2012",
         [](int32_t, const Parcel &p) { return p.built.startsWith("2012"); }},
        {"NOT OWNED OR CODE > 2", [](int32_t, const Parcel &p) { return !p.owned || p.code > 2; }},
        {"(KIND = 'A') XOR (AREA(ENT) > 50)",
         [&](int32_t r, const Parcel &p) {
             // The loaded entity's own Area is the reference, so the case holds whatever area the
             // lines and points report.
             return (p.kind == "A") != (parcels->LoadEntityWithRecno(r)->Area() > 50);
         }},
        {"RECNO MOD 3 = 0", [](int32_t r, const Parcel &) { return r % 3 == 0; }},
        {"UPPER(KIND) >= 'B' AND LENGTH(NAME) = 3",
         [](int32_t, const Parcel &p) { return p.kind >= "B" && p.name.size() == 3; }},
        {"TYPE(ENT) = '(PolyLine)'", [&](int32_t r, const Parcel &) {
             // The reference is the loaded entity's ID, so the case follows whatever kind each
             // Make helper produced.
             return parcels->LoadEntityWithRecno(r)->EntityID() == idPolyline;
         }}};
    for (const auto &c : cases) {
        // Case texts hold Korean as UTF-8 bytes, so they are decoded as UTF-8 before parsing; the
        // raw text tags each failure.
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(Query(text), Expected(c.test)) << c.text;
    }
}

TEST_F(QueryCases, EveryRelationPhraseAgainstAnotherLayer)
{
    // The relation code is this list's index: the loop hands the same number to SpatialRelation,
    // e.g. 0 WITHIN, 4 INTERSECTS, 10 LINE CROSS.
    const char *phrases[] = {"WITHIN",
                             "ENTIRELY WITHIN",
                             "CONTAINS",
                             "CONTAINS ENTIRE",
                             "INTERSECTS",
                             "ENTIRELY WITHIN NOT EDGE TOUCHED",
                             "CONTAINS ENTIRE NOT EDGE TOUCHED",
                             "EXTENT OVERLAPS",
                             "SHARE COMMON POINT",
                             "SHARE COMMON LINE",
                             "LINE CROSS",
                             "COMMON POINT OR LINE CROSS",
                             "EDGE TOUCHED",
                             "EDGE TOUCHED OR INTERSECTS",
                             "POINT IN POLYGON",
                             "CENTROID IN POLYGON",
                             "IDENTICAL"};
    int nonEmpty = 0;
    // Each phrase is checked three ways. It runs against every zone, and with ALL RECORDS, which
    // must not change the answer. It also runs with a record list in which 99 names no zone and
    // must be ignored.
    for (int code = 0; code < 17; ++code) {
        const QString all = QStringLiteral("PARCELS.ENT %1 ZONES.ENT").arg(phrases[code]);
        const std::vector<int32_t> expected = Related(code, {1, 2, 3});
        EXPECT_EQ(Query(all), expected) << phrases[code];
        EXPECT_EQ(Query(all + " ALL RECORDS"), expected) << phrases[code];
        EXPECT_EQ(Query(all + " RECORDS (2, 3, 99)"), Related(code, {2, 3})) << phrases[code];
        // Counts phrases with a non-empty answer, so passing only because nothing matches on
        // either side is noticed.
        nonEmpty += !expected.empty();
    }
    // The data exercise nearly every phrase.
    EXPECT_GE(nonEmpty, 15);
    // Plain boxes give answers that need no relation code to check.
    EXPECT_EQ(Query("PARCELS.ENT IDENTICAL ZONES.ENT"), std::vector<int32_t>({30}));
    const std::vector<int32_t> within = Query("PARCELS.ENT ENTIRELY WITHIN ZONES.ENT RECORDS (1)");
    // Record 1 is the box 0..2, lying on zone 1's left and bottom edges, and it must still count
    // as entirely within.
    EXPECT_NE(std::find(within.begin(), within.end(), 1), within.end());
    EXPECT_EQ(std::find(within.begin(), within.end(), 3), within.end());  // x 20..28
}

TEST_F(QueryCases, ShapesNestedQueriesAndAttributesCombine)
{
    // The polygon literal is closed by the query.
    auto triangle = MakePolygon({{0, 0}, {30, 0}, {30, 30}, {0, 0}});
    // Code 4 is INTERSECTS; the reference triangle is closed by hand with a fourth point (0, 0).
    EXPECT_EQ(Query("PARCELS.ENT INTERSECTS POLYGON ([(0,0),(30,0),(30,30)])"),
              Expected([&](int32_t r, const Parcel &) {
                  return parcels->LoadEntityWithRecno(r)->SpatialRelation(*triangle, 4);
              }));
    auto line = MakeLine({{0, 0}, {50, 50}});
    // Reference buffer of the same line and width 3 as the query text.
    auto buffer = CreateBufferPolygon(*line, 50, 3);
    const std::vector<int32_t> buffered =
        Query("PARCELS.ENT WITHIN BUFFER ([(0,0),(50,50)]) WIDTH 3");
    EXPECT_EQ(buffered, Expected([&](int32_t r, const Parcel &) {
                  return parcels->LoadEntityWithRecno(r)->SpatialRelation(*buffer, 0);
              }));
    // A non-empty answer keeps the comparison above from passing on two empty lists.
    EXPECT_FALSE(buffered.empty());
    EXPECT_EQ(Query("PARCELS.ENT LINE CROSS POLYLINE ([(-1,5),(60,5)])"),
              Expected([&](int32_t r, const Parcel &) {
                  // Code 10 is LINE CROSS; the line y = 5 runs across the bottom row of cells.
                  auto l = MakeLine({{-1, 5}, {60, 5}});
                  return parcels->LoadEntityWithRecno(r)->SpatialRelation(*l, 10);
              }));
    // Nested: parcels within the zones of kind X.
    EXPECT_EQ(Query("PARCELS.ENT WITHIN ZONES.ENT SCOPE (ZONES.KIND = 'X')"), Related(0, {1, 3}));
    // Here the zones come from a nested spatial query: the triangle (31,1), (49,1), (49,19) lies
    // inside zone 2, so only zone 2 remains to test against.
    EXPECT_EQ(Query("PARCELS.ENT WITHIN ZONES.ENT INTERSECTS POLYGON ([(31,1),(49,1),(49,19)])"),
              Related(0, {2}));
    // Attributes and a spatial query in one text.
    const std::vector<int32_t> inZones = Related(0, {1, 2, 3});
    // The attribute and spatial parts join with AND; the reference intersects the 금 prefix test
    // with the within-any-zone list.
    EXPECT_EQ(Query("NAME LIKE '금%' AND PARCELS.ENT WITHIN ZONES.ENT"),
              Expected([&](int32_t r, const Parcel &p) {
                  return p.name.startsWith("금") &&
                         std::find(inZones.begin(), inZones.end(), r) != inZones.end();
              }));
    // SCOPE with only an attribute condition selects parcels by HA alone.
    EXPECT_EQ(Query("PARCELS.ENT SCOPE (HA > 150)"),
              Expected([](int32_t, const Parcel &p) { return p.area > 150; }));
    // No match: false on every record.
    EXPECT_TRUE(Query("PARCELS.ENT WITHIN POLYGON ([(900,900),(901,900),(901,901)])").empty());
    // The spatial queries filter on boxes first.
    parcels->FilterCalls = 0;
    Query("PARCELS.ENT WITHIN ZONES.ENT");
    // Three calls are expected, as many as ZONES has records.
    EXPECT_EQ(parcels->FilterCalls, 3);
}

TEST_F(QueryCases, QueryArgumentErrors)
{
    // One expression object parses every case in turn.
    TVyMainExpr expr(&gis, parcels);
    const struct {
        const char *text;
        const char *message;
    } cases[] = {
        {"PARCELS.ENT SCOPE (HA)", "Parameter(s) invalid for function QUERY_SCOPE"},
        {"PARCELS.ENT WITHIN NOLAYER.ENT",
         "Wrong layer name NOLAYER, or layer is not visible or editable"},
    };
    for (const auto &c : cases) {
        try {
            expr.ParseExpression(QString::fromUtf8(c.text));
            // Reached only when parsing does not throw.
            ADD_FAILURE() << c.text;
        } catch (const EExpression &e) {
            // The message is compared in full, including the layer name taken from the text.
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // The same layer on both sides: every parcel is within itself.
    const std::vector<int32_t> self = Query("PARCELS.ENT IDENTICAL PARCELS.ENT");
    EXPECT_EQ(self, Expected([](int32_t, const Parcel &) { return true; }));
}

TEST_F(QueryCases, OrderBySeveralKeysMatchesBruteForce)
{
    // Key tuples of a record for the brute-force order: texts as CP949
    // bytes, numbers as numbers.
    using Key = std::tuple<QByteArray, double, QByteArray>;
    // The three keys of a record come from its row, with texts held as bytes, so QByteArray's byte
    // order decides rather than QString order.
    auto keyOf = [&](int32_t r) {
        const Parcel &p = rows[size_t(r - 1)];
        return Key{StringToCp949(p.kind), p.area, StringToCp949(p.name)};
    };
    TVyMainExpr expr(&gis, parcels);
    // HA >= 0 holds for every row, so the list to sort is every live record.
    expr.ParseExpression("HA >= 0 ORDER BY KIND, HA DESC, NAME");
    TVyIntegerList list;
    for (int32_t r : Query("HA >= 0")) list.Add(r);
    // Sorts list in place by the ORDER BY items of expr.
    SortRecordsByExpression(parcels, &expr, list);
    std::vector<int32_t> expected = Query("HA >= 0");
    // stable_sort keeps record order among rows whose three keys are equal, the order Query
    // returned them in.
    std::stable_sort(expected.begin(), expected.end(), [&](int32_t a, int32_t b) {
        const Key ka = keyOf(a), kb = keyOf(b);
        if (std::get<0>(ka) != std::get<0>(kb)) return std::get<0>(ka) < std::get<0>(kb);
        // HA descends, so the larger area comes first.
        if (std::get<1>(ka) != std::get<1>(kb)) return std::get<1>(ka) > std::get<1>(kb);
        return std::get<2>(ka) < std::get<2>(kb);
    });
    EXPECT_EQ(list.Values(), expected);

    // Dates descending (blank last), then the record number; booleans and
    // measurements; a key that only decides within equal earlier keys.
    const struct {
        const char *order;
        std::function<bool(int32_t, int32_t)> less;
    } cases[] = {{"BUILT DESC, RECNO",
                  [&](int32_t a, int32_t b) {
                      const int da = Day(rows[size_t(a - 1)].built),
                                db = Day(rows[size_t(b - 1)].built);
                      // Blank dates read 0 and so sort after every dated record; equal dates fall
                      // back to ascending record number.
                      return da != db ? da > db : a < b;
                  }},
                 {"OWNED DESCENDING, AREA(ENT), RECNO DESC",
                  [&](int32_t a, int32_t b) {
                      // True comes before false under DESCENDING, then the entity's area ascends,
                      // then the record number descends.
                      const bool oa = rows[size_t(a - 1)].owned, ob = rows[size_t(b - 1)].owned;
                      const double aa = parcels->LoadEntityWithRecno(a)->Area();
                      const double ab = parcels->LoadEntityWithRecno(b)->Area();
                      return oa != ob ? oa : aa != ab ? aa < ab : a > b;
                  }},
                 {"KIND + NAME, RECNO", [&](int32_t a, int32_t b) {
                      // KIND + NAME joins the two texts into one key before comparing, e.g. "A1"
                      // followed by the name.
                      const QByteArray ka =
                          StringToCp949(rows[size_t(a - 1)].kind + rows[size_t(a - 1)].name);
                      const QByteArray kb =
                          StringToCp949(rows[size_t(b - 1)].kind + rows[size_t(b - 1)].name);
                      return ka != kb ? ka < kb : a < b;
                  }}};
    for (const auto &c : cases) {
        // The same expression object is parsed again for each ORDER BY text.
        expr.ParseExpression(QStringLiteral("RECNO > 0 ORDER BY ") + c.order);
        TVyIntegerList sorted;
        std::vector<int32_t> want = Query("RECNO > 0");
        for (int32_t r : want) sorted.Add(r);
        SortRecordsByExpression(parcels, &expr, sorted);
        // Plain sort is enough because each comparator ends on the record number, so no two
        // records compare equal.
        std::sort(want.begin(), want.end(), c.less);
        EXPECT_EQ(sorted.Values(), want) << c.order;
    }
}

TEST_F(QueryCases, OrderByKeysNeverMergeAcrossEarlierKeys)
{
    // "A" + "15" and "A1" + "5" read alike when joined; the key "A" must
    // still come first whatever the later keys say.
    auto *layer = new TVyQueryTestLayer(gis.Layers(), "JOINED",
                                        {{"K", 'C', 4}, {"V", 'C', 4}, {"N", 'N', 4}});
    layer->AddRecord(*MakeBox(0, 0, 1, 1), {"A1", "5", "1"});
    layer->AddRecord(*MakeBox(0, 0, 1, 1), {"A", "15", "2"});
    TVyMainExpr expr(&gis, layer);
    // Record 2 must lead because its K "A" sorts before "A1". A sort on the joined text "A15"
    // would tie and leave N to put record 1 first.
    expr.ParseExpression("N > 0 ORDER BY K, V, N");
    TVyIntegerList list;
    list.Add(1);
    list.Add(2);
    SortRecordsByExpression(layer, &expr, list);
    EXPECT_EQ(list.Values(), std::vector<int32_t>({2, 1}));
    // Without ORDER BY items the list stays as it is.
    expr.ParseExpression("N > 0");
    // The list is already 2, 1 from the sort above; with no ORDER BY items it must come back
    // unchanged.
    SortRecordsByExpression(layer, &expr, list);
    EXPECT_EQ(list.Values(), std::vector<int32_t>({2, 1}));
}

}  // namespace
