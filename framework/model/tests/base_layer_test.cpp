/*
 * Tests the layer list and the base layer through a stub layer, an in-memory test layer and a test
 * host that records each event with its name, sender, layer name and record number. The list tests
 * cover splitting paths into file name and name, case-insensitive lookup, who gets listed, index
 * range errors, reordering and the reports made when layers are destroyed. The contract tests
 * cover opening and closing, record numbering and identifiers, silently refused changes, deleted
 * records, the record-number range, the extent of chosen records and how view selections drop
 * layers that are made unselectable or hidden.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include <memory>
#include <vector>

#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/core/VyErrors.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/layers/VySelection.h"
#include "framework/model/core/VyVector.h"
#include "support/VyTestLayer.h"

namespace {

// Runs f and answers the message of the EVyError it raises, or an empty string when it raises
// none; any other exception passes through.
QString ErrorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const EVyError &e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

class LayerListTest : public ::testing::Test {
protected:
    // Layers named after the letters of names, in that order.
    void Make(const QString &names)
    {
        // Each letter becomes a stub layer at "/maps/<letter>" that adds itself to layers; Clear
        // then destroys them, as ClearReportsEveryLayerOnce counts.
        for (QChar c : names) new TVyStubLayer(&layers, QString("/maps/") + c);
    }
    QString Order() const
    {
        QString s;
        for (int i = 0; i < layers.Count(); ++i) s += layers.Items(i)->Name();
        return s;
    }
    TVyTestHost host;
    TVyBaseLayers layers{&host};
};

TEST_F(LayerListTest, SetFileNameSplitsPathAndName)
{
    struct Case {
        const char *given;
        const char *fileName;
        const char *name;
    } cases[] = {
        {"/maps/roads.vl2", "/maps/roads", "roads.vl2"},
        {"C:\\Maps\\Roads.VL2", "C:\\Maps\\Roads", "Roads.VL2"},
        {"/maps.d/roads", "/maps.d/roads", "roads"},
        {"roads", "roads", "roads"},
        {"/maps/하천", "/maps/하천", "하천"},
    };
    // FileName drops the extension only when the last dot lies after the last separator
    // ("/maps.d/roads" stays whole); Name is the part after that separator, extension included;
    // both slash and backslash separate.
    for (const Case &c : cases) {
        TVyStubLayer layer(nullptr, QString());
        layer.SetFileName(QString::fromUtf8(c.given));
        EXPECT_EQ(layer.FileName(), QString::fromUtf8(c.fileName)) << c.given;
        EXPECT_EQ(layer.Name(), QString::fromUtf8(c.name)) << c.given;
    }
}

TEST_F(LayerListTest, CreationAppendsUnlessTheNameIsTaken)
{
    Make("AB");
    // A name already listed, compared without regard to case, or an empty name keeps the new layer
    // out of the list, though it still points at the list.
    TVyStubLayer twin(&layers, "/other/a");  // "a" against "A"
    TVyStubLayer unnamed(&layers, QString());
    EXPECT_EQ(Order(), "AB");
    EXPECT_EQ(layers.IndexOf(&twin), -1);
    EXPECT_EQ(layers.IndexOf(&unnamed), -1);
    EXPECT_EQ(twin.Layers(), &layers);
}

TEST_F(LayerListTest, LookUpByNameIgnoresCase)
{
    new TVyStubLayer(&layers, "/maps/ROADS");
    new TVyStubLayer(&layers, "/maps/하천구역");
    // Lookup ignores case for ASCII names and matches non-ASCII names as given; a miss answers -1
    // or null.
    EXPECT_EQ(layers.IndexOfName("roads"), 0);
    EXPECT_EQ(layers.IndexOfName("Roads"), 0);
    EXPECT_EQ(layers.IndexOfName("하천구역"), 1);
    EXPECT_EQ(layers.IndexOfName("rivers"), -1);
    EXPECT_EQ(layers.LayerByName("roads"), layers.Items(0));
    EXPECT_EQ(layers.LayerByName("rivers"), nullptr);
    EXPECT_EQ(layers.Items(1)->Index(), 1);
}

TEST_F(LayerListTest, ItemsOutsideTheListRaises)
{
    Make("AB");
    for (int bad : {-1, 2, 100})
        EXPECT_EQ(ErrorOf([&] { layers.Items(bad); }), "Layer index out of range") << bad;
    EXPECT_EQ(ErrorOf([&] { layers.Exchange(0, 2); }), "Layer index out of range");
}

TEST_F(LayerListTest, BringToTopAndMoveUp)
{
    struct Case {
        const char *names;
        int index;
        int bringResult;
        const char *afterBring;
        int moveResult;
        const char *afterMove;
    } cases[] = {
        {"ABC", 0, 2, "BCA", 1, "BAC"},   {"ABC", 1, 2, "ACB", 2, "ACB"},
        {"ABC", 2, 0, "ABC", -1, "ABC"},  // already last
        {"ABC", -1, 0, "ABC", -1, "ABC"}, {"ABC", 3, 0, "ABC", -1, "ABC"},
        {"A", 0, 0, "A", -1, "A"},
    };
    // The top is the end of the list. BringToTop answers the new index (2 for three layers), or 0
    // when nothing moves; MoveUp swaps a layer with the next one and answers its new index, or -1
    // for the last layer or an index out of range.
    for (const Case &c : cases) {
        layers.Clear();
        // A fresh list is made here, so MoveUp starts from the original order and not from
        // BringToTop's result.
        Make(c.names);
        EXPECT_EQ(layers.BringToTop(c.index), c.bringResult) << c.names << c.index;
        EXPECT_EQ(Order(), c.afterBring) << c.names << c.index;
        layers.Clear();
        Make(c.names);
        EXPECT_EQ(layers.MoveUp(c.index), c.moveResult) << c.names << c.index;
        EXPECT_EQ(Order(), c.afterMove) << c.names << c.index;
    }
}

TEST_F(LayerListTest, LayerBringToTopAndExchange)
{
    Make("ABC");
    layers.Items(0)->BringToTop();
    EXPECT_EQ(Order(), "BCA");
    layers.Exchange(0, 2);
    EXPECT_EQ(Order(), "ACB");
}

TEST_F(LayerListTest, PopulateListGivesNamesAndLayersInOrder)
{
    Make("CAB");
    QStringList names{"old"};
    std::vector<TVyBaseLayer *> objects;
    // PopulateList replaces the earlier content of names and fills objects in list order.
    layers.PopulateList(names, &objects);
    EXPECT_EQ(names, (QStringList{"C", "A", "B"}));
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[1], layers.Items(1));
}

TEST_F(LayerListTest, DestroyingALayerReportsItOnceBeforeItLeaves)
{
    Make("AB");
    TVyStubLayer::Destroyed = 0;
    // One AfterDeleteLayer event, sent by the list while the layer is still at index 0; only after
    // it does the layer leave and the rest move down.
    delete layers.Items(0);
    ASSERT_EQ(host.Events.size(), 1u);
    EXPECT_EQ(host.Events[0].Name, "AfterDeleteLayer");
    EXPECT_EQ(host.Events[0].Sender, &layers);  // the list, not the map
    EXPECT_EQ(host.Events[0].LayerName, "A");
    EXPECT_EQ(host.DeletedLayerIndexes, std::vector<int>{0});  // still listed then
    EXPECT_EQ(Order(), "B");
    EXPECT_EQ(TVyStubLayer::Destroyed, 1);
}

TEST_F(LayerListTest, ClearReportsEveryLayerOnce)
{
    Make("ABC");
    TVyStubLayer::Destroyed = 0;
    layers.Clear();
    EXPECT_EQ(layers.Count(), 0);
    EXPECT_EQ(TVyStubLayer::Destroyed, 3);
    EXPECT_EQ(host.CountOf("AfterDeleteLayer"), 3);
    QStringList names;
    for (const TVyTestEvent &e : host.Events) names.append(e.LayerName);
    // Clear reports the layers in list order.
    EXPECT_EQ(names, (QStringList{"A", "B", "C"}));
}

TEST_F(LayerListTest, AnUnlistedTwinEndsWithoutReportingTheListedLayer)
{
    Make("A");
    {
        // The twin was never listed, so its end neither reports anything nor removes the listed
        // layer of the same name.
        TVyStubLayer twin(&layers, "/other/A");
    }
    EXPECT_EQ(host.CountOf("AfterDeleteLayer"), 0);
    EXPECT_EQ(Order(), "A");
}

TEST(BaseLayerTest, BareLayerKeepsTheBaseDefaults)
{
    // Without a list or a host, the layer keeps the base defaults: Index is -1, and BringToTop and
    // DoOpen do nothing.
    TVyStubLayer layer(nullptr, "/maps/a");
    EXPECT_EQ(layer.GetRecordCount(), 0);
    EXPECT_EQ(layer.EntityWithRecno(1), nullptr);
    EXPECT_EQ(layer.RecEntity(), nullptr);
    EXPECT_EQ(layer.BringForward(1), 0);
    EXPECT_EQ(layer.SendBackward(1), 0);
    EXPECT_TRUE(layer.DeleteLayerFiles());
    EXPECT_FALSE(layer.AutoFlush);
    EXPECT_EQ(layer.CADExtension, NullRect);
    EXPECT_EQ(layer.Index(), -1);
    layer.BringToTop();  // no list: nothing
    layer.DoOpen();      // no map: no event, no failure
}

// ---------------------------------------------------------------------------
// The record contract, through the in-memory layer.

std::unique_ptr<TVyPolyLine> Line(double x1, double y1, double x2, double y2)
{
    // Returns a TVyPolyLine so that tests can read ID() after adding it; temporaries passed with
    // .get() live until the end of the full expression.
    auto e = std::make_unique<TVyPolyLine>(2, true);
    e->Points().AddPoint2D(x1, y1);
    e->Points().AddPoint2D(x2, y2);
    return e;
}

class LayerContractTest : public ::testing::Test {
protected:
    TVyTestHost host;
    TVyBaseLayers layers{&host};
    TVyTestLayer *layer = new TVyTestLayer(&layers, "/maps/roads");
};

TEST_F(LayerContractTest, OpenAndCloseRaiseTheLayerEvents)
{
    layer->Info().Visible = false;
    layer->SetActive(true);  // not visible: stays closed
    EXPECT_FALSE(layer->GetActive());
    layer->Open();  // turns Visible on and opens
    EXPECT_TRUE(layer->GetActive());
    layer->SetActive(false);
    // Only the open and the close raise events, because the refused SetActive(true) raised none;
    // the sender is the host.
    EXPECT_EQ(host.Names(), (QStringList{"BeforeOpenLayer", "BeforeCloseLayer"}));
    EXPECT_EQ(host.Events[0].Sender, static_cast<TVyLayerHost *>(&host));
    EXPECT_EQ(host.Events[1].LayerName, "roads");
}

TEST_F(LayerContractTest, DestroyingAnOpenLayerReportsThenCloses)
{
    layer->Open();
    host.Events.clear();
    delete layer;
    // The list's report comes first, then the layer closes.
    EXPECT_EQ(host.Names(), (QStringList{"AfterDeleteLayer", "BeforeCloseLayer"}));
    EXPECT_EQ(layers.Count(), 0);
}

TEST_F(LayerContractTest, AddEntityNumbersRecordsAndGivesIdentifiers)
{
    // IDCounter holds the last identifier given: starting from 41, the first entity gets 42, and
    // after two adds the counter is 43.
    layer->Info().IDCounter = 41;
    auto e = Line(0, 0, 1, 1);
    EXPECT_EQ(layer->AddEntity(e.get()), 1);  // opens the closed layer first
    EXPECT_TRUE(layer->GetActive());
    EXPECT_EQ(e->ID(), 42);
    EXPECT_EQ(layer->AddEntity(Line(2, 2, 3, 3).get()), 2);
    EXPECT_EQ(layer->Info().IDCounter, 43);
    EXPECT_EQ(host.Events.back().Name, "AfterInsertEntity");
    EXPECT_EQ(host.Events.back().Recno, 2);
}

TEST_F(LayerContractTest, RefusedChangesAreSilent)
{
    layer->AddEntity(Line(0, 0, 1, 1).get());
    struct Case {
        const char *what;
        std::function<void(TVyTestHost &, TVyTestLayer &)> set;
    } cases[] = {
        {"read-only map", [](TVyTestHost &h, TVyTestLayer &) { h.ReadOnly = true; }},
        {"locked layer", [](TVyTestHost &, TVyTestLayer &l) { l.Info().Locked = true; }},
        {"veto", [](TVyTestHost &h, TVyTestLayer &) { h.VetoInsert = h.VetoDelete = true; }},
    };
    // Each case starts writable, unlocked and unvetoed and then sets one refusal; the add answers
    // 0, record 1 stays loadable and no insert or delete event is raised.
    for (const Case &c : cases) {
        host.ReadOnly = host.VetoInsert = host.VetoDelete = false;
        layer->Info().Locked = false;
        c.set(host, *layer);
        host.Events.clear();
        EXPECT_EQ(layer->AddEntity(Line(5, 5, 6, 6).get()), 0) << c.what;
        layer->DeleteEntity(1);
        EXPECT_EQ(layer->GetRecordCount(), 1) << c.what;
        EXPECT_NE(layer->LoadEntityWithRecno(1), nullptr) << c.what;
        EXPECT_EQ(host.CountOf("AfterInsertEntity") + host.CountOf("AfterDeleteEntity"), 0)
            << c.what;
    }
    host.ReadOnly = host.VetoInsert = host.VetoDelete = false;
    layer->Info().Locked = false;
    auto invalid = std::make_unique<TVyPolyLine>(2, true);  // no points
    // An entity without points is refused with 0 even when nothing else blocks the add.
    EXPECT_EQ(layer->AddEntity(invalid.get()), 0);
}

TEST_F(LayerContractTest, DeletedRecordsKeepTheirNumbers)
{
    for (int i = 0; i < 3; ++i) layer->AddEntity(Line(i, i, i + 1, i + 1).get());
    // Deleting only marks the record: it keeps its number, the count stays 3, loading it answers
    // null and RecIsDeleted holds until UndeleteEntity.
    layer->DeleteEntity(2);
    layer->DeleteEntity(2);  // already deleted: no second report
    EXPECT_EQ(host.CountOf("AfterDeleteEntity"), 1);
    EXPECT_EQ(layer->GetRecordCount(), 3);
    EXPECT_EQ(layer->LoadEntityWithRecno(2), nullptr);
    layer->SetRecno(2);
    EXPECT_TRUE(layer->RecIsDeleted());
    layer->UndeleteEntity(2);
    EXPECT_NE(layer->LoadEntityWithRecno(2), nullptr);
}

TEST_F(LayerContractTest, SetRecnoOutsideTheRecordsRaises)
{
    layer->AddEntity(Line(0, 0, 1, 1).get());
    layer->AddEntity(Line(0, 0, 1, 1).get());
    // Valid record numbers are 1..GetRecordCount(), which here means 1 and 2.
    for (int bad : {0, -1, 3})
        EXPECT_EQ(ErrorOf([&] { layer->SetRecno(bad); }), "Recno out of range") << bad;
    EXPECT_EQ(ErrorOf([&] { layer->SetRecno(2); }), "");
}

TEST_F(LayerContractTest, ExtensionOfRecordsSkipsNumbersOutsideTheLayer)
{
    layer->AddEntity(Line(0, 0, 1, 1).get());
    layer->AddEntity(Line(5, -2, 6, 3).get());
    TVyRect r;
    // A null list and an empty list both give EmptyRect.
    layer->ExtensionOfRecords(nullptr, r);
    EXPECT_EQ(r, EmptyRect);
    TVyIntegerList list;
    layer->ExtensionOfRecords(&list, r);
    EXPECT_EQ(r, EmptyRect);
    for (int n : {1, 2, 0, 9, -4}) list.Add(n);
    // 0, 9 and -4 are skipped; records 1 and 2 span (0, 0)..(1, 1) and (5, -2)..(6, 3), so the box
    // is {0, -2, 6, 3}.
    layer->ExtensionOfRecords(&list, r);
    EXPECT_EQ(r, (TVyRect{0, -2, 6, 3}));
}

TEST_F(LayerContractTest, SelectableAndVisibleLeaveEveryViewSelection)
{
    TVyTestLayer *other = new TVyTestLayer(&layers, "/maps/rivers");
    TVySelection view1, view2, own;
    // Only the selections the host lists count as view selections; own stands for one outside that
    // list.
    host.Selections = {&view1, &view2};
    for (TVySelection *s : {&view1, &view2, &own}) {
        s->Add(layer, 1);
        s->Add(other, 1);
    }
    // Turning Selectable off removes the layer from every listed selection, raises
    // SelectableLayerChange from the layer info and marks both the map and the layer modified.
    layer->LayerInfo()->SetSelectable(false);
    EXPECT_EQ(view1.IndexOfLayer(layer), -1);
    EXPECT_EQ(view2.IndexOfLayer(layer), -1);
    EXPECT_TRUE(view1.IsSelected(other, 1));
    EXPECT_TRUE(own.IsSelected(layer, 1));  // the map's own selection is no view's
    EXPECT_EQ(host.Events.back().Name, "SelectableLayerChange");
    EXPECT_EQ(host.Events.back().Sender, layer->LayerInfo());
    EXPECT_TRUE(host.Modified);
    EXPECT_TRUE(layer->Modified());

    view1.Add(other, 2);
    // view1 now holds two records of other, and hiding other removes both, leaving view1 empty
    // because layer was removed earlier.
    other->LayerInfo()->SetVisible(false);
    EXPECT_EQ(view1.Count(), 0);
    EXPECT_EQ(host.Events.back().Name, "VisibleLayerChange");
    EXPECT_EQ(host.Events.back().LayerName, "rivers");
}

}  // namespace
