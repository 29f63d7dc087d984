// The map component base over in-memory layers: opening, layers, the
// current layer, the extent, events, saving, closing with live selections,
// progress, queries and the layer-bound polygon clip.
#include <gtest/gtest.h>

#include <memory>

#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyIntegerList.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/symbols/VySymbols.h"
#include "framework/model/tests/support/VyTestMap.h"

namespace {
// A two-point open polyline from (x1, y1) to (x2, y2), used for the fixture's road records.
std::unique_ptr<TVyEntity> Line(double x1, double y1, double x2, double y2)
{
    auto e = std::make_unique<TVyPolyLine>(2, true);
    e->Points().AddPoint2D(x1, y1);
    e->Points().AddPoint2D(x2, y2);
    return e;
}

// A closed square polygon of five points, the last repeating the first, spanning (x, y) to (x +
// size, y + size).
std::unique_ptr<TVyPolygon> Square(double x, double y, double size)
{
    auto e = std::make_unique<TVyPolygon>(5, true);
    for (TVyPoint p : {TVyPoint{x, y}, TVyPoint{x + size, y}, TVyPoint{x + size, y + size},
                       TVyPoint{x, y + size}, TVyPoint{x, y}})
        e->Points().AddPoint(p);
    return e;
}

struct MapFixture : ::testing::Test {
    // Opens the map and makes two empty layers, then adds three roads; road i runs from (10i, 0)
    // to (10i+5, 20), so the roads span x 0..25 and y 0..20.
    void SetUp() override
    {
        gis.SetActive(true);
        roads = gis.CreateLayer("/maps/ROADS.VL2");
        parcels = gis.CreateLayer("/maps/PARCELS.VL2");
        for (int i = 0; i < 3; ++i) {
            auto e = Line(10 * i, 0, 10 * i + 5, 20);
            roads->AddEntity(e.get());
        }
    }
    TVyTestGIS gis;
    // With no view attached, RecalcExtension leaves the extent unchanged (see
    // ExtentUntouchedWithoutView), so the fixture's extent tests rely on this view.
    TVyTestView view{&gis};
    TVyBaseLayer *roads = nullptr;
    TVyBaseLayer *parcels = nullptr;
};
}  // namespace

TEST(BaseGIS, DefaultsAndOpenMode)
{
    TVyTestGIS gis;
    EXPECT_FALSE(gis.Active());
    EXPECT_TRUE(gis.ShowGuidelines);
    EXPECT_TRUE(gis.AutoSetLastView);
    EXPECT_TRUE(gis.ShowHourglass);
    EXPECT_EQ(gis.TimerFrequency, 200);
    EXPECT_EQ(gis.PrintTimerFrequency, 800);
    EXPECT_TRUE(gis.LayersSubdir.endsWith('\\'));
    EXPECT_EQ(gis.LayerOpenMode(), 66);
    gis.ReadOnly = true;
    EXPECT_EQ(gis.LayerOpenMode(), 64);
    EXPECT_EQ(gis.CurrentLayer(), nullptr);  // no map open
}

TEST_F(MapFixture, CurrentLayerFallsBackToLayerZeroOnce)
{
    int changes = 0;
    QString changedTo;
    gis.OnCurrentLayerChange = [&](void *sender, const QString &name) {
        EXPECT_EQ(sender, &gis);
        ++changes;
        changedTo = name;
    };
    // A current-layer name that matches no layer makes CurrentLayer fall back to layer 0, storing
    // that layer's name and firing OnCurrentLayerChange once; the repeated call finds the name
    // valid and stays silent.
    gis.Info().CurrentLayer = "GONE";
    EXPECT_EQ(gis.CurrentLayer(), roads);
    EXPECT_EQ(gis.CurrentLayer(), roads);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(changedTo, "ROADS.VL2");
    EXPECT_EQ(gis.CurrentLayerName(), "ROADS.VL2");

    // The lookup ignores case, while Info() keeps the layer's own spelling.
    gis.SetCurrentLayerByName("parcels.vl2");
    EXPECT_EQ(gis.CurrentLayer(), parcels);
    EXPECT_EQ(gis.Info().CurrentLayer, "PARCELS.VL2");
    // A closed layer and an unknown name leave the current layer as it is.
    roads->SetActive(false);
    gis.SetCurrentLayerByName("ROADS.VL2");
    gis.SetCurrentLayerByName("NOPE");
    EXPECT_EQ(gis.CurrentLayer(), parcels);
    EXPECT_EQ(changes, 2);
}

TEST_F(MapFixture, ExtentFromNonEmptyLayersOnly)
{
    // PARCELS has no record: its zero box stays out of the map's extent.
    gis.Info().Extension = {-1, -1, -1, -1};
    // The preset {-1, -1, -1, -1} is replaced, not merged: the result is built only from the open,
    // non-empty layers.
    gis.RecalcExtension();
    EXPECT_EQ(gis.Info().Extension, (TVyRect{0, 0, 25, 20}));

    auto sq = Square(100, 50, 10);
    parcels->AddEntity(sq.get());
    // The square spans 100..110 by 50..60, so its union with the roads' box becomes {0, 0, 110,
    // 60}.
    gis.RecalcExtension();
    EXPECT_EQ(gis.Info().Extension, (TVyRect{0, 0, 110, 60}));

    // Closed layers do not count.
    parcels->SetActive(false);
    gis.RecalcExtension();
    EXPECT_EQ(gis.Info().Extension, (TVyRect{0, 0, 25, 20}));
}

TEST(BaseGIS, ExtentUntouchedWithoutView)
{
    TVyTestGIS gis;
    gis.SetActive(true);
    TVyBaseLayer *layer = gis.CreateLayer("/m/A.VL2");
    auto e = Line(0, 0, 5, 5);
    layer->AddEntity(e.get());
    gis.Info().Extension = {1, 2, 3, 4};
    // No view is attached here, so neither recalculation touches the preset extent {1, 2, 3, 4}.
    gis.RecalcExtension();
    gis.UpdateExtensionFromTrees();
    EXPECT_EQ(gis.Info().Extension, (TVyRect{1, 2, 3, 4}));
}

TEST_F(MapFixture, EventsOfLayersReachTheMap)
{
    QStringList log;
    gis.OnModified = [&](void *s) {
        EXPECT_EQ(s, &gis);
        log << "Modified";
    };
    // The map is the sender even though the insert happens on a layer: layer events reach the
    // map's own handlers.
    gis.OnAfterInsertEntity = [&](void *s, TVyBaseLayer *l, int32_t r) {
        EXPECT_EQ(s, &gis);
        log << QString("Insert %1 %2").arg(l->Name()).arg(r);
    };
    gis.OnBeforeDeleteEntity = [&](void *, TVyBaseLayer *, int32_t r, bool &accept) {
        // Vetoes only the deletion of record 2, so the log shows just "Delete 3".
        accept = r != 2;
    };
    gis.OnAfterDeleteEntity = [&](void *, TVyBaseLayer *, int32_t r) {
        log << QString("Delete %1").arg(r);
    };
    auto e = Line(0, 0, 1, 1);
    EXPECT_EQ(parcels->AddEntity(e.get()), 1);
    roads->DeleteEntity(2);  // vetoed
    roads->DeleteEntity(3);
    // The expected log holds a single "Modified" after the deletes: neither the add nor the
    // deletes reached OnModified, and neither did the change back to false.
    gis.SetModified(true);
    gis.SetModified(false);
    EXPECT_EQ(log, (QStringList{"Insert PARCELS.VL2 1", "Delete 3", "Modified"}));
    EXPECT_FALSE(gis.Modified());
}

TEST_F(MapFixture, SaveAsWritesAndClearsModified)
{
    gis.SetModified(true);
    // SaveAs takes the new file name and clears Modified; Written lists each file the test map
    // writes, so the later Save adds the same name again.
    gis.SaveAs("/maps/copy.VM2");
    EXPECT_EQ(gis.FileName(), "/maps/copy.VM2");
    EXPECT_FALSE(gis.Modified());
    gis.Save();
    EXPECT_EQ(gis.Written, (QStringList{"/maps/copy.VM2", "/maps/copy.VM2"}));
    EXPECT_TRUE(gis.Active());
}

TEST_F(MapFixture, CloseWithLiveSelectionsLeavesNoFreedLayer)
{
    // Selections in two views and in the map itself, across both layers, plus a clip flag, a
    // guideline and a clip area, all of which Close must reset.
    view.ViewSelection().Add(roads, 1);
    view.ViewSelection().Add(parcels, 1);
    gis.Selection().Add(roads, 2);
    TVyTestView second(&gis);
    second.ViewSelection().Add(roads, 3);
    int beforeClose = 0;
    gis.OnBeforeClose = [&](void *) { ++beforeClose; };
    gis.Info().IsAreaClipped = true;
    gis.HGuidelines.Add(5);
    gis.ClipPolygonalArea().AddPoint2D(1, 1);

    // Close fires OnBeforeClose once, frees every layer and empties every selection that named
    // them, so the later Clear calls touch no freed layer.
    gis.Close();
    EXPECT_FALSE(gis.Active());
    EXPECT_EQ(beforeClose, 1);
    EXPECT_EQ(gis.Layers()->Count(), 0);
    EXPECT_FALSE(gis.Info().IsAreaClipped);
    EXPECT_EQ(gis.HGuidelines.Count(), 0);
    EXPECT_EQ(gis.ClipPolygonalArea().Count(), 0);
    EXPECT_EQ(view.TemporaryClears, 1);
    // No selection names a freed layer: clearing touches nothing freed
    // (run under AddressSanitizer to see the difference).
    EXPECT_EQ(view.ViewSelection().Count(), 0);
    EXPECT_EQ(second.ViewSelection().Count(), 0);
    EXPECT_EQ(gis.Selection().Count(), 0);
    view.ViewSelection().Clear();
    second.ViewSelection().Clear();
    // On an already inactive map, Close does nothing, so OnBeforeClose is not fired again.
    gis.Close();  // closed: nothing happens
    EXPECT_EQ(beforeClose, 1);
}

TEST_F(MapFixture, ClosingOneLayerDropsItsSelectedRecords)
{
    view.ViewSelection().Add(roads, 1);
    view.ViewSelection().Add(parcels, 1);
    // Closing roads drops only its selected record; the parcels record stays until its layer is
    // deleted.
    roads->SetActive(false);
    EXPECT_EQ(view.ViewSelection().NumSelectedInLayer(roads), 0);
    EXPECT_EQ(view.ViewSelection().NumSelected(), 1);
    delete parcels;
    EXPECT_EQ(view.ViewSelection().Count(), 0);
}

TEST_F(MapFixture, CreateNewResetsAndReports)
{
    QStringList log;
    gis.OnFileNameChange = [&](void *) { log << "FileName"; };
    gis.OnCurrentLayerChange = [&](void *, const QString &n) { log << "Current:" + n; };
    view.ViewSelection().Add(roads, 1);
    gis.Info().CoordSystem = 1;
    gis.Info().Extension = {1, 1, 9, 9};
    // CreateNew writes the new file at once, resets the map info, reports the file name and then
    // an empty current layer, and resets the attached view.
    gis.CreateNew("/maps/new.VM2");
    EXPECT_TRUE(gis.Active());
    EXPECT_EQ(gis.Layers()->Count(), 0);
    EXPECT_EQ(gis.Info().CoordSystem, 0);
    EXPECT_EQ(gis.Written, QStringList{"/maps/new.VM2"});
    EXPECT_EQ(gis.FileName(), "/maps/new.VM2");
    EXPECT_EQ(log, (QStringList{"FileName", "Current:"}));
    EXPECT_EQ(view.Zoomed, NullRect);
    EXPECT_GE(view.HistoryClears, 1);
    EXPECT_EQ(view.Repaints, 1);
}

TEST_F(MapFixture, DestroyDetachesViews)
{
    auto other = std::make_unique<TVyTestGIS>();
    TVyTestView v(other.get());
    // Destroying the map clears the GIS pointer of the view still attached to it, so v outlives
    // the map holding null.
    other.reset();
    EXPECT_EQ(v.GIS, nullptr);
}

TEST(BaseGIS, ProgressReportsSteps)
{
    TVyTestGIS gis;
    std::vector<std::pair<int, int>> log;
    gis.OnProgress = [&](void *, TVyProgressStage s, const QString &, int, int, int p) {
        log.push_back({int(s), p});
    };
    // Over the range 0..200, updates 5 and 13 produce no message while 12 and 30 do, as the
    // expected log records.
    gis.StartProgress("Work", 0, 200);
    for (int p : {5, 12, 13, 30}) gis.UpdateProgress(p);
    gis.EndProgress();
    // StartProgress first ends any earlier run, which gives the leading epsEnding at 0;
    // EndProgress reports the last position, 30.
    const std::vector<std::pair<int, int>> expected = {
        {epsEnding, 0}, {epsStarting, 0}, {epsMessage, 12}, {epsMessage, 30}, {epsEnding, 30}};
    EXPECT_EQ(log, expected);
    log.clear();
    // On the empty range 5..5, the update to 100 adds nothing after the ending and starting
    // events.
    gis.StartProgress("Flat", 5, 5);
    gis.UpdateProgress(100);
    EXPECT_EQ(log.size(), 2u);  // ending of the old one, starting
}

TEST_F(MapFixture, QueryResultsFillListOnlyForOneLayer)
{
    // The test layer's filter accepts nothing, so queries report nothing;
    // a missing layer name is an error.
    TVyIntegerList list;
    // Pre-filled so that the count of 0 afterwards shows the list was emptied; an unknown layer
    // name raises EVyError.
    list.Add(99);
    gis.OnQueryResults = [](void *, void *, const QString &, int32_t) {};
    EXPECT_THROW(gis.QueryResults(nullptr, "NOPE", "", 0, nullptr, &list, true), EVyError);
    gis.QueryResults(nullptr, "ROADS.VL2", "", 0, nullptr, &list, true);
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(MapFixture, PolygonClipChecksAndAssemblesParts)
{
    auto a = Square(0, 0, 10);
    auto b = Square(5, -5, 10);
    auto line = Line(0, 0, 10, 10);
    try {
        // An open polyline as subject raises EVyError with the message checked below.
        gis.PolygonClip(*line, *b, pcInt);
        FAIL();
    } catch (const EVyError &e) {
        EXPECT_STREQ(e.what(), "Entity is not closed. Cannot clip");
    }
    auto twoParts = Square(0, 0, 1);
    // Two squares in one point list, with parts starting at 0 and 5: a multi-part subject raises
    // EVyError.
    twoParts->Points().AddPoints(Square(5, 5, 1)->Points().ToArray());
    twoParts->Points().Parts().Add(0);
    twoParts->Points().Parts().Add(5);
    EXPECT_THROW(gis.PolygonClip(*twoParts, *b, pcInt), EVyError);

    a->PenTool()->SetColor(0x0000FF);
    // a spans 0..10 in x and y and b spans 5..15 by -5..5, so they overlap in 5..10 by 0..5, area
    // 25; the result takes a's pen colour and has no part list.
    auto inter = gis.PolygonIntersect(*a, *b);
    EXPECT_NEAR(inter->Area(), 25, 1e-9);
    EXPECT_EQ(inter->PenTool()->GetColor(), TColor(0x0000FF));
    EXPECT_EQ(inter->Points().Parts().Count(), 0);

    // A square with a band cut through it: two parts, starts 0 and n.
    auto band = std::make_unique<TVyPolygon>(5, true);
    // Four points with no closing repeat; the band x 4..6, y -1..11 crosses a completely.
    for (TVyPoint p : {TVyPoint{4, -1}, TVyPoint{6, -1}, TVyPoint{6, 11}, TVyPoint{4, 11}})
        band->Points().AddPoint(p);
    // a minus the band leaves x 0..4 and 6..10, each 4 by 10, for a total area of 80; each part
    // has five points, so the parts start at 0 and 5.
    auto diff = gis.PolygonClip(*a, *band, pcDiff);
    ASSERT_EQ(diff->Points().Parts().Count(), 2);
    EXPECT_EQ(diff->Points().Parts().Items(0), 0);
    EXPECT_EQ(diff->Points().Parts().Items(1), 5);
    EXPECT_NEAR(diff->Area(), 80, 1e-9);
    // Split: the part of the clip inside the subject.
    auto split = gis.PolygonClip(*a, *band, pcSplit);
    EXPECT_NEAR(split->Area(), 20, 1e-9);
    // Nothing in common: a polygon without points; operands unchanged.
    auto far = Square(50, 50, 1);
    // Disjoint operands give a polygon without points, and neither input's point list changes.
    EXPECT_EQ(gis.PolygonIntersect(*a, *far)->Points().Count(), 0);
    EXPECT_EQ(a->Points().Count(), 5);
    EXPECT_EQ(band->Points().Count(), 4);
}

// The map's symbols file becomes the global symbol library's file and is
// loaded when it exists; a missing file only sets the name.
TEST(BaseGIS, LoadSymbolsFileLoadsTheGlobalLibrary)
{
    CreateGlobalSymbols();
    TVyTestGIS gis;
    const QString shipped = QStringLiteral(USTRAVI_SOURCE_DIR "/resources/symbols/symbols.vs2");
    gis.LoadSymbolsFile(shipped);
    ASSERT_NE(GlobalSymbols(), nullptr);
    EXPECT_EQ(GlobalSymbols()->FileName, shipped);
    EXPECT_GT(GlobalSymbols()->Count(), 1);
    const int loaded = GlobalSymbols()->Count();
    // A missing file renames the global library but keeps the symbols already loaded.
    gis.LoadSymbolsFile(QStringLiteral("/nonexistent/symbols.vs2"));
    EXPECT_EQ(GlobalSymbols()->FileName, QStringLiteral("/nonexistent/symbols.vs2"));
    EXPECT_EQ(GlobalSymbols()->Count(), loaded);
    // Frees the global library so that other tests start without it.
    FreeGlobalSymbols();
}
