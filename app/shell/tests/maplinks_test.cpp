// The map links on a fresh copy of the sample river map, through a real
// map view: the scratch layers created, emptied and packed; rows found by
// two and three keys, selected, zoomed to and blinked; parcels, layer
// indexes, points and stations; the layer panel kept in step. Screenshots
// go to <build>/shell-screenshots/.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <vector>

#include "app/shell/maplinks/MapLinks.h"
#include "app/shell/panels/FrmLayerControl.h"
#include "app/shell/tests/support/ShellTestEnvironment.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayerInfo.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/map/VyBaseMapInfo.h"
#include "framework/model/tables/VyBaseTable.h"
#include "framework/storage/map/VyGIS.h"
#include "framework/view/views/VyDrawBox.h"

namespace {

// Registers the shared shell test environment with gtest, which takes ownership of it and runs its
// set-up before any test in this binary. The pointer exists only so the registration runs during
// static initialisation.
const auto *const environment =
    ::testing::AddGlobalTestEnvironment(new TShellTestEnvironment("shell_maplinks_test"));

// True when inner lies wholly within outer, edges included. Both rectangles are assumed
// normalised, with X1 <= X2 and Y1 <= Y2. For example, outer {0,0,10,10} holds inner {0,2,10,8}
// because equal edges count as inside.
bool Contains(const TVyRect &outer, const TVyRect &inner)
{
    return outer.X1 <= inner.X1 && outer.Y1 <= inner.Y1 && outer.X2 >= inner.X2 &&
           outer.Y2 >= inner.Y2;
}

// Midpoint of the rectangle; {0,0,10,4} gives (5,2).
TVyPoint Centre(const TVyRect &r)
{
    return {(r.X1 + r.X2) / 2, (r.Y1 + r.Y2) / 2};
}

// Each test works on its own copy of the sample map inside a temporary directory, so tests that
// add, delete or pack records leave the sample and the other tests untouched.
class MapLinks : public ::testing::Test {
protected:
    // Every file of the sample folder is copied, not just the .VM2, because the map's layer and
    // table files sit beside it. A failed copy stops the test before the map is opened.
    void SetUp() override
    {
        ASSERT_TRUE(work.isValid());
        ASSERT_TRUE(QFileInfo(kSample + QStringLiteral("/금강.VM2")).isFile())
            << "the sample map is made by the target sample_map";
        mapDir = work.filePath(QStringLiteral("금강"));
        QDir().mkpath(mapDir);
        for (const QFileInfo &f : QDir(kSample).entryInfoList(QDir::Files))
            ASSERT_TRUE(QFile::copy(f.absoluteFilePath(), mapDir + u'/' + f.fileName()));
        // Tests start on a writable map; ReadOnlyMapHasNoScratchLayer closes it and reopens it
        // read-only.
        Open(false);
    }
    // TearDown releases everything, so the temporary directory can then be removed with no map
    // files held open.
    void TearDown() override { Close(); }
    // Builds the map, the view and the links in that order, because TMapLinks takes both the view
    // and the map. ReadOnly is set before the map is activated.
    void Open(bool readOnly)
    {
        gis = std::make_unique<TVyGIS>();
        gis->ReadOnly = readOnly;
        gis->SetFileName(mapDir + QStringLiteral("/금강.VM2"));
        gis->SetActive(true);
        view = std::make_unique<TVyDrawBox>();
        view->SetColor(0xFFFFFF);
        view->resize(640, 480);
        view->SetGIS(gis.get());
        view->show();
        // Waiting for the window to be exposed, then for the first paint after ZoomToExtension,
        // gives Window() a settled starting extent that later checks compare against.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        view->ZoomToExtension();
        view->WaitForPaint();
        links = std::make_unique<TMapLinks>(view.get(), gis.get());
        links->BlinkRate = 1;
        // Blinks are recorded as entity extents, so tests count and compare them instead of
        // watching the screen.
        links->OnBlink = [this](const TVyEntity &e) { blinked.push_back(e.Extent()); };
    }
    // Tears down in reverse order of Open. The links go first because they hold the view and map
    // pointers, then the map is detached from the view before the view is destroyed, and the map
    // is closed last.
    void Close()
    {
        links.reset();
        if (view) view->SetGIS(nullptr);
        view.reset();
        if (gis) gis->Close();
        gis.reset();
    }
    TVyBaseLayer *Layer(const char *name)
    {
        // Returns nullptr for a name the map does not have, which the scratch-layer test relies
        // on.
        return gis->Layers()->LayerByName(QString::fromLatin1(name));
    }
    // Moves the layer table's cursor to record n as a side effect. Values are trimmed so padded
    // fields compare equal to plain text.
    QString Field(TVyBaseLayer *layer, int32_t n, const char *field)
    {
        TVyBaseTable *t = layer->GetDBTable();
        t->SetRecNo(n);
        return t->FieldGet(QString::fromLatin1(field)).trimmed();
    }
    // Loads a fresh entity and recomputes its extension before reading it. Blink checks compare
    // against this box exactly.
    TVyRect Extent(TVyBaseLayer *layer, int32_t n)
    {
        std::unique_ptr<TVyEntity> e = layer->LoadEntityWithRecno(n);
        e->UpdateExtension();
        return e->Extent();
    }
    // The selected records of one layer, in order.
    std::vector<int32_t> Selected(TVyBaseLayer *layer)
    {
        // A layer with nothing selected has no selection item; IndexOfLayer then gives a negative
        // index and the result is empty.
        std::vector<int32_t> out;
        TVySelection &s = view->Selection();
        const int i = s.IndexOfLayer(layer);
        if (i < 0) return out;
        for (int k = 0; k < s.Items(i)->Recnos.Count(); ++k) out.push_back(s.Items(i)->Recnos[k]);
        return out;
    }
    TVyRect Window() const { return view->VisibleWindow(); }
    double Width(const TVyRect &r) const { return r.X2 - r.X1; }
    // The stream key of record 1 of STV029, passed as the river key in every search. The sample
    // records searched below must therefore share it.
    QString River() { return Field(Layer("STV029"), 1, "R_STREAM"); }
    // Waits for a paint so the grab shows the latest zoom and selection. Images go into the build
    // tree named by USTRAVI_BINARY_DIR.
    void Screenshot(const QString &name)
    {
        view->WaitForPaint();
        const QString dir = QStringLiteral(USTRAVI_BINARY_DIR "/shell-screenshots/");
        QDir().mkpath(dir);
        view->grab().save(dir + name);
    }

    // Declared first so it is destroyed after the map, view and links members.
    QTemporaryDir work;
    QString mapDir;
    std::unique_ptr<TVyGIS> gis;
    std::unique_ptr<TVyDrawBox> view;
    std::unique_ptr<TMapLinks> links;
    // Extents in blink order. Tests clear it before each stage whose blink count they check.
    std::vector<TVyRect> blinked;
};

// ---------------------------------------------------------------------------
// Scratch layers

TEST_F(MapLinks, SelTempIsCreatedLastEmptiedAndPacked)
{
    // The sample has no SELTEMP layer, and emptying must not create one or its file.
    ASSERT_EQ(Layer("SELTEMP"), nullptr);
    links->EmptySelTemp();  // nothing without the layer
    EXPECT_EQ(Layer("SELTEMP"), nullptr);
    EXPECT_FALSE(QFileInfo::exists(mapDir + QStringLiteral("/SELTEMP.VD2")));

    // Stale files of an earlier run are replaced.
    for (const char *stale : {"/seltemp.dbf", "/SELTEMP.VD2", "/SELTEMP.vx2"}) {
        QFile f(mapDir + QLatin1String(stale));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a layer");
    }
    ASSERT_TRUE(links->PrepareSelTemp());
    EXPECT_TRUE(links->LastMessage().isEmpty());
    TVyBaseLayer *sel = Layer("SELTEMP");
    ASSERT_NE(sel, nullptr);
    // Count()-1 is the final position in the layer list.
    EXPECT_EQ(sel->Index(), gis->Layers()->Count() - 1);
    TVyBaseTable *table = sel->GetDBTable();
    ASSERT_NE(table, nullptr);
    // Exactly two fields: IDMAP and a 254-character DATA field.
    EXPECT_EQ(table->FieldCount(), 2);
    EXPECT_GT(table->FieldNo(QStringLiteral("IDMAP")), 0);
    EXPECT_EQ(table->FieldLen(table->FieldNo(QStringLiteral("DATA"))), 254);
    // The case-sensitive listing shows that the lower-case junk table written above is gone, not
    // merely shadowed by an upper-case name.
    EXPECT_TRUE(QDir(mapDir)
                    .entryList({QStringLiteral("seltemp.dbf")}, QDir::Files | QDir::CaseSensitive)
                    .isEmpty());

    // Results drawn on it, the layer locked as the layer panel leaves it.
    TVyBaseLayer *parcels = Layer("STV023");
    // Three parcel shapes are copied in. AddEntity returns the new record number, and DATA is
    // written through Edit and Post on that row.
    for (int32_t n = 1; n <= 3; ++n) {
        std::unique_ptr<TVyEntity> e = parcels->LoadEntityWithRecno(n);
        const int32_t r = sel->AddEntity(e.get());
        ASSERT_GT(r, 0);
        table->SetRecNo(r);
        table->Edit();
        table->FieldPut(QStringLiteral("DATA"), QStringLiteral("결과 %1").arg(n));
        table->Post();
    }
    ASSERT_EQ(sel->GetRecordCount(), 3);
    // Locks the layer as the layer panel leaves it; preparation is expected to unlock it. The full
    // file size is kept to prove the pack shrinks the file.
    sel->LayerInfo()->SetLocked(true);
    const qint64 full = QFileInfo(mapDir + QStringLiteral("/SELTEMP.VD2")).size();

    // Another layer moved above it: preparing puts it last again and empties it.
    gis->Layers()->Exchange(sel->Index(), sel->Index() - 1);
    ASSERT_TRUE(links->PrepareSelTemp());
    EXPECT_EQ(Layer("SELTEMP"), sel);
    EXPECT_EQ(sel->Index(), gis->Layers()->Count() - 1);
    EXPECT_EQ(sel->GetRecordCount(), 0);
    // The table pointer fetched before the pack is not reused.
    table = sel->GetDBTable();  // the pack opened the layer again
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->RecordCount(), 0);
    EXPECT_FALSE(sel->LayerInfo()->GetLocked());
    // A smaller .VD2 shows the records were physically removed, not only marked deleted.
    EXPECT_LT(QFileInfo(mapDir + QStringLiteral("/SELTEMP.VD2")).size(), full);

    // Filled again: record 1 is row 1 of the table again.
    std::unique_ptr<TVyEntity> e = parcels->LoadEntityWithRecno(1);
    // After the pack, numbering restarts, so the first added record is 1 and its table row is not
    // flagged deleted.
    ASSERT_EQ(sel->AddEntity(e.get()), 1);
    table = sel->GetDBTable();
    EXPECT_EQ(table->RecordCount(), 1);
    table->SetRecNo(1);
    EXPECT_FALSE(table->Deleted());
    // Cleared with a repaint; SELTEMPLINE with its own field.
    links->ClearSelTemp();
    EXPECT_EQ(sel->GetRecordCount(), 0);
    // The extra field name becomes a column of the new layer, and the layer reports itself
    // modified.
    TVyBaseLayer *line =
        links->CreateTempLayer(QString::fromLatin1(SSelTempLine), QStringLiteral("COLOR"));
    ASSERT_NE(line, nullptr);
    EXPECT_GT(line->GetDBTable()->FieldNo(QStringLiteral("COLOR")), 0);
    EXPECT_TRUE(line->Modified());
    std::unique_ptr<TVyEntity> l = Layer("STV012")->LoadEntityWithRecno(1);
    // The same line is added twice; clearing must remove both rows from the layer and from its
    // table.
    line->AddEntity(l.get());
    line->AddEntity(l.get());
    links->ClearSelTempLine();
    EXPECT_EQ(line->GetRecordCount(), 0);
    EXPECT_EQ(line->GetDBTable()->RecordCount(), 0);
    // Created again while it is in the map: still one layer of that name.
    TVyBaseLayer *again =
        links->CreateTempLayer(QString::fromLatin1(SSelTempLine), QStringLiteral("COLOR"));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Name(), QStringLiteral("SELTEMPLINE"));
    EXPECT_EQ(gis->Layers()->IndexOfName(QStringLiteral("SELTEMPLINE_")), -1);
    // A name with a folder in it touches nothing.
    EXPECT_EQ(links->CreateTempLayer(QStringLiteral("../SELTEMP")), nullptr);
}

TEST_F(MapLinks, ReadOnlyMapHasNoScratchLayer)
{
    // Reopens the same copy read-only.
    Close();
    Open(true);
    // On a read-only map neither creation nor preparation succeeds, the reason is SSelTempMissing,
    // and no layer file is written.
    EXPECT_EQ(links->CreateTempLayer(QString::fromLatin1(SSelTemp)), nullptr);
    EXPECT_FALSE(links->PrepareSelTemp());
    EXPECT_EQ(links->LastMessage(), QString::fromUtf8(SSelTempMissing));
    EXPECT_FALSE(QFileInfo::exists(mapDir + QStringLiteral("/SELTEMP.VD2")));
}

// ---------------------------------------------------------------------------
// Layer flags and the layer panel

TEST_F(MapLinks, LayerFlagsKeepThePanelInStep)
{
    // The panel is built over the same view. RefreshLayers fills its rows before any row lookup.
    TfrmLayerControl panel(view.get(), TLayerNaming());
    panel.show();
    panel.RefreshLayers();
    std::vector<std::pair<QString, bool>> told;
    // The links only report visibility changes; this callback both records them and forwards them
    // to the panel.
    links->OnLayerVisibleChanged = [&](const QString &name, bool visible) {
        told.emplace_back(name, visible);
        panel.ShowLayerVisible(name, visible);
    };
    int row = -1;
    // Scans rows from 1, so a later row with the same name would win.
    for (int r = 1; r < panel.RowCount(); ++r)
        if (panel.RowLayerName(r) == QLatin1String("STV001")) row = r;
    ASSERT_GT(row, 0);
    ASSERT_FALSE(Layer("STV001")->LayerInfo()->GetVisible());
    // In this panel a hidden layer shows state 1 and a visible one state 0.
    EXPECT_EQ(panel.VisibleState(row), 1);

    // The lower-case name still finds STV001.
    links->SetLayerVisible(QStringLiteral("stv001"), true);
    EXPECT_TRUE(Layer("STV001")->LayerInfo()->GetVisible());
    EXPECT_EQ(panel.VisibleState(row), 0);
    // Already visible: neither the layer nor the panel is told again.
    links->SetLayerVisible(QStringLiteral("STV001"), true);
    EXPECT_EQ(told.size(), 1u);
    links->SetLayerVisible(QStringLiteral("STV001"), false);
    EXPECT_EQ(panel.VisibleState(row), 1);
    // An unknown layer changes nothing and raises no callback, so told keeps exactly two entries.
    links->SetLayerVisible(QStringLiteral("NOLAYER"), true);
    EXPECT_EQ(told, (std::vector<std::pair<QString, bool>>{{"STV001", true}, {"STV001", false}}));

    // Every layer is made unselectable, then STV012 alone is re-enabled; STV013 staying off shows
    // the change is per layer.
    links->SetAllLayersSelectable(false);
    for (int i = 0; i < gis->Layers()->Count(); ++i)
        EXPECT_FALSE(gis->Layers()->Items(i)->LayerInfo()->GetSelectable());
    links->SetLayerSelectable(QStringLiteral("STV012"), true);
    EXPECT_TRUE(Layer("STV012")->LayerInfo()->GetSelectable());
    EXPECT_FALSE(Layer("STV013")->LayerInfo()->GetSelectable());
}

// ---------------------------------------------------------------------------
// Find, select, zoom and blink

TEST_F(MapLinks, TwoKeysFindSelectZoomAndBlink)
{
    // Flashing by two keys selects record 3, centres the view on it, and blinks its exact extent
    // once.
    TVyBaseLayer *parcels = Layer("STV023");
    const QString code = Field(parcels, 3, "S_CODE");
    const TVyRect box = Extent(parcels, 3);
    ASSERT_TRUE(links->FlashEntityByTwoKeys(QStringLiteral("STV023"), QStringLiteral("S_CODE"),
                                            QStringLiteral("R_STREAM"), code, River()));
    EXPECT_EQ(Selected(parcels), std::vector<int32_t>{3});
    // The window must hold the box grown by 300 on each side. The centre tolerance scales with
    // width: a 2000-wide window allows 0.002001.
    EXPECT_TRUE(Contains(Window(), {box.X1 - 300, box.Y1 - 300, box.X2 + 300, box.Y2 + 300}));
    EXPECT_NEAR(Centre(Window()).X, Centre(box).X, 1e-6 * Width(Window()) + 1e-6);
    EXPECT_NEAR(Centre(Window()).Y, Centre(box).Y, 1e-6 * Width(Window()) + 1e-6);
    ASSERT_EQ(blinked.size(), 1u);
    EXPECT_EQ(blinked[0], box);
    Screenshot(QStringLiteral("maplinks-two-keys.png"));

    // Padded or partial values are other values; the selection is cleared.
    blinked.clear();
    const TVyRect before = Window();
    // A trailing space makes a different value: the call fails, clears the selection, and leaves
    // the window and blinks untouched.
    EXPECT_FALSE(links->FlashEntityByTwoKeys(QStringLiteral("STV023"), QStringLiteral("S_CODE"),
                                             QStringLiteral("R_STREAM"), code + u' ', River()));
    EXPECT_EQ(view->Selection().Count(), 0);
    EXPECT_EQ(Window(), before);
    EXPECT_TRUE(blinked.empty());
    // A missing field or layer: false, no message.
    EXPECT_FALSE(links->FlashEntityByTwoKeys(QStringLiteral("STV023"), QStringLiteral("NOFIELD"),
                                             QStringLiteral("R_STREAM"), code, River()));
    EXPECT_FALSE(links->FlashEntityByTwoKeys(QStringLiteral("NOLAYER"), QStringLiteral("S_CODE"),
                                             QStringLiteral("R_STREAM"), code, River()));
    EXPECT_TRUE(links->LastMessage().isEmpty());

    // By two keys on the levee layer: both pieces of levee 1, the view stays.
    TVyBaseLayer *levees = Layer("STV012");
    // On STV012 every record with the keys is selected (here records 1 and 2) without zooming or
    // blinking.
    ASSERT_TRUE(links->SelectByTwoKeys(QStringLiteral("STV012"), QStringLiteral("S_CODE"),
                                       QStringLiteral("R_STREAM"), QStringLiteral("1"), River()));
    EXPECT_EQ(Selected(levees), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(Window(), before);
    EXPECT_TRUE(blinked.empty());
    // Elsewhere the first record, zoomed to and blinked.
    TVyBaseLayer *revets = Layer("STV013");
    const QString revet = Field(revets, 2, "S_CODE");
    // On STV013 the matching record is selected, the view holds it with at least 10 to spare, it
    // blinks once, and the layer ends up visible.
    ASSERT_TRUE(links->SelectByTwoKeys(QStringLiteral("STV013"), QStringLiteral("S_CODE"),
                                       QStringLiteral("R_STREAM"), revet, River()));
    EXPECT_EQ(Selected(revets), std::vector<int32_t>{2});
    const TVyRect r2 = Extent(revets, 2);
    EXPECT_TRUE(Contains(Window(), {r2.X1 - 10, r2.Y1 - 10, r2.X2 + 10, r2.Y2 + 10}));
    ASSERT_EQ(blinked.size(), 1u);
    EXPECT_EQ(blinked[0], r2);
    EXPECT_TRUE(revets->LayerInfo()->GetVisible());
}

TEST_F(MapLinks, ThreeKeysFindSelectZoomAndBlink)
{
    // Structures: S05 and s05 both stand on STV014; the keys compare
    // trimmed and in upper case, and the first is taken.
    TVyBaseLayer *structures = Layer("STV014");
    // Finds the first record whose F_CODE is exactly S05; the loop stops as soon as s05 is
    // nonzero.
    int32_t s05 = 0;
    for (int32_t n = 1; n <= structures->GetRecordCount() && !s05; ++n)
        if (Field(structures, n, "F_CODE") == QLatin1String("S05")) s05 = n;
    ASSERT_GT(s05, 0);
    const QString serial = Field(structures, s05, "S_CODE");
    // The layer is made unselectable first; selecting by keys is expected to turn selectability
    // back on.
    Layer("STV014")->LayerInfo()->SetSelectable(false);
    // The lower-case s05 still matches the S05 record.
    ASSERT_TRUE(links->SelectByThreeKeys(QStringLiteral("STV014"), QStringLiteral("R_STREAM"),
                                         QStringLiteral("F_CODE"), QStringLiteral("S_CODE"),
                                         River(), QStringLiteral("s05"), serial));
    EXPECT_EQ(Selected(structures), std::vector<int32_t>{s05});
    EXPECT_TRUE(structures->LayerInfo()->GetSelectable());
    const TVyRect box = Extent(structures, s05);
    ASSERT_EQ(blinked.size(), 1u);
    // A buffer of width 3 around it, the view on that grown by 10.
    EXPECT_NEAR(blinked[0].X1, box.X1 - 3, 0.5);
    EXPECT_NEAR(blinked[0].Y2, box.Y2 + 3, 0.5);
    EXPECT_TRUE(Contains(Window(), {box.X1 - 12.5, box.Y1 - 12.5, box.X2 + 12.5, box.Y2 + 12.5}));
    Screenshot(QStringLiteral("maplinks-three-keys.png"));

    // On the levee layer every record with the keys, the view stays.
    blinked.clear();
    const TVyRect before = Window();
    TVyBaseLayer *levees = Layer("STV012");
    const QString kind = Field(levees, 1, "F_CODE");
    // Lower-casing kind still matches on STV012, where every matching record is selected with no
    // zoom and no blink.
    ASSERT_TRUE(links->SelectByThreeKeys(QStringLiteral("STV012"), QStringLiteral("R_STREAM"),
                                         QStringLiteral("F_CODE"), QStringLiteral("S_CODE"),
                                         River(), kind.toLower(), QStringLiteral("1")));
    EXPECT_EQ(Selected(levees), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(Window(), before);
    EXPECT_TRUE(blinked.empty());

    // Exact keys, a thin buffer, the selection cleared after zooming.
    const TVyRect levee3 = Extent(levees, 3);
    // FlashEntityByKeys blinks the record grown by about 0.5, centres the view on that blink, and
    // clears the selection after zooming.
    ASSERT_TRUE(links->FlashEntityByKeys(
        QStringLiteral("STV012"), QStringLiteral("R_STREAM"), QStringLiteral("F_CODE"),
        QStringLiteral("S_CODE"), River(), Field(levees, 3, "F_CODE"), Field(levees, 3, "S_CODE")));
    EXPECT_EQ(view->Selection().Count(), 0);
    ASSERT_EQ(blinked.size(), 1u);
    EXPECT_NEAR(blinked[0].X1, levee3.X1 - 0.5, 0.25);
    EXPECT_TRUE(Contains(Window(), levee3));
    EXPECT_NEAR(Centre(Window()).X, Centre(blinked[0]).X, 1e-6 * Width(Window()) + 1e-6);
    // The same keys with F_CODE lower-cased fail, because this call compares keys exactly.
    EXPECT_FALSE(links->FlashEntityByKeys(QStringLiteral("STV012"), QStringLiteral("R_STREAM"),
                                          QStringLiteral("F_CODE"), QStringLiteral("S_CODE"),
                                          River(), Field(levees, 3, "F_CODE").toLower(),
                                          Field(levees, 3, "S_CODE")));

    // Without zoom: every record with the keys, exact.
    blinked.clear();
    const TVyRect still = Window();
    // The no-zoom variant selects every exact match and leaves the window and blinks alone.
    ASSERT_TRUE(links->SelectByThreeKeysNoZoom(QStringLiteral("STV012"), QStringLiteral("R_STREAM"),
                                               QStringLiteral("F_CODE"), QStringLiteral("S_CODE"),
                                               River(), kind, QStringLiteral("1")));
    EXPECT_EQ(Selected(levees), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(Window(), still);
    EXPECT_TRUE(blinked.empty());
}

TEST_F(MapLinks, ExpressionTakesTheValueOnlyAsALiteral)
{
    TVyBaseLayer *towns = Layer("STV009");
    const int32_t count = towns->GetRecordCount();
    ASSERT_GT(count, 3);
    const QString code = Field(towns, 3, "D_CODE");
    // The fourth argument is the name used in the failure message. On success record 3 is
    // selected, held with 10 to spare, and blinked once.
    ASSERT_TRUE(links->FlashEntityByExpression(QStringLiteral("STV009"), QStringLiteral("D_CODE"),
                                               code, QStringLiteral("읍면동")));
    EXPECT_EQ(Selected(towns), std::vector<int32_t>{3});
    const TVyRect box = Extent(towns, 3);
    EXPECT_TRUE(Contains(Window(), {box.X1 - 10, box.Y1 - 10, box.X2 + 10, box.Y2 + 10}));
    ASSERT_EQ(blinked.size(), 1u);
    // The filter is gone: the layer walks all its records again.
    int walked = 0;
    // Walking every record with First, Eof and Next shows the layer carries no leftover filter
    // from the search.
    for (towns->First(); !towns->Eof(); towns->Next()) ++walked;
    EXPECT_EQ(walked, count);

    // Values that would end a quoted text and add conditions of their own
    // match nothing.
    for (const char *hostile :
         {"\") OR (\"a\" = \"a", "x') OR ('a' = 'a", "\" OR TRUE OR \"", "1' OR D_CODE <> '"}) {
        blinked.clear();
        EXPECT_FALSE(links->FlashEntityByExpression(QStringLiteral("STV009"),
                                                    QStringLiteral("D_CODE"),
                                                    QString::fromUtf8(hostile), QString()))
            << hostile;
        EXPECT_EQ(view->Selection().Count(), 0) << hostile;
        EXPECT_TRUE(blinked.empty()) << hostile;
    }
    walked = 0;
    for (towns->First(); !towns->Eof(); towns->Next()) ++walked;
    EXPECT_EQ(walked, count);

    // A value the query language cannot hold: refused with the reason.
    EXPECT_FALSE(links->FlashEntityByExpression(QStringLiteral("STV009"), QStringLiteral("D_CODE"),
                                                QString(QChar(0)), QString()));
    EXPECT_FALSE(links->LastMessage().isEmpty());
    walked = 0;
    for (towns->First(); !towns->Eof(); towns->Next()) ++walked;
    EXPECT_EQ(walked, count);

    // A missing layer yields a message built from the display name passed in, while a missing
    // field fails silently.
    EXPECT_FALSE(links->FlashEntityByExpression(QStringLiteral("STV099"), QStringLiteral("D_CODE"),
                                                code, QStringLiteral("읍면동")));
    EXPECT_EQ(links->LastMessage(), QStringLiteral("읍면동 이(가) 없거나 켜져있지 않습니다.!!"));
    EXPECT_FALSE(links->FlashEntityByExpression(QStringLiteral("STV009"), QStringLiteral("NOFIELD"),
                                                code, QStringLiteral("읍면동")));
    EXPECT_TRUE(links->LastMessage().isEmpty());
}

TEST_F(MapLinks, LotsAndLayerIndexes)
{
    TVyBaseLayer *parcels = Layer("STV023");
    const int32_t n = 4;
    // LocateLot takes the river, district, main and sub number and mountain code of parcel 4. It
    // selects that parcel, holds it with 50 to spare, and blinks its exact extent.
    ASSERT_TRUE(links->LocateLot(QStringLiteral("STV023"), Field(parcels, n, "R_STREAM"),
                                 Field(parcels, n, "D_CODE"), Field(parcels, n, "BON_BUN"),
                                 Field(parcels, n, "BU_BUN"), Field(parcels, n, "SAN_CODE")));
    EXPECT_EQ(Selected(parcels), std::vector<int32_t>{n});
    const TVyRect box = Extent(parcels, n);
    EXPECT_TRUE(Contains(Window(), {box.X1 - 50, box.Y1 - 50, box.X2 + 50, box.Y2 + 50}));
    ASSERT_EQ(blinked.size(), 1u);
    EXPECT_EQ(blinked[0], box);

    // Stations by layer index: two halves per station.
    TVyBaseLayer *stations = Layer("STV029");
    const int index = stations->Index();
    int32_t first = 0, last = 0;
    for (int32_t r = 1; r <= stations->GetRecordCount(); ++r)
        if (Field(stations, r, "ST_BON") == QLatin1String("5")) (first ? last : first) = r;
    ASSERT_GT(last, first);
    double x = 0, y = 0;
    // Searching by layer index returns a point inside the first half of station 5 and selects that
    // half.
    ASSERT_TRUE(links->FindEntityInLayerIndex(index, QStringLiteral("ST_BON"),
                                              QStringLiteral("R_STREAM"), QStringLiteral("5"),
                                              River(), x, y));
    const TVyRect half = Extent(stations, first);
    EXPECT_GE(x, half.X1);
    EXPECT_LE(x, half.X2);
    EXPECT_GE(y, half.Y1);
    EXPECT_LE(y, half.Y2);
    EXPECT_EQ(Selected(stations), std::vector<int32_t>{first});
    // Count() is one past the last index, so the call fails.
    EXPECT_FALSE(links->FindEntityInLayerIndex(gis->Layers()->Count(), QStringLiteral("ST_BON"),
                                               QStringLiteral("R_STREAM"), QStringLiteral("5"),
                                               River(), x, y));

    // Trimmed keys; without a second value the last record with the first.
    blinked.clear();
    // The layer is hidden first and comes back visible. With no second key, " 5 " is trimmed and
    // the last record with that value is chosen.
    stations->LayerInfo()->SetVisible(false);
    ASSERT_TRUE(links->FlashEntityInLayerIndex(index, QStringLiteral("ST_BON"), QString(),
                                               QStringLiteral(" 5 "), QString()));
    EXPECT_EQ(Selected(stations), std::vector<int32_t>{last});
    EXPECT_TRUE(stations->LayerInfo()->GetVisible());
    ASSERT_EQ(blinked.size(), 1u);
    EXPECT_TRUE(Contains(Window(), blinked[0]));
    // With the river key given (and trimmed), the first half is chosen instead.
    ASSERT_TRUE(links->FlashEntityInLayerIndex(index, QStringLiteral("ST_BON"),
                                               QStringLiteral("R_STREAM"), QStringLiteral("5"),
                                               u' ' + River()));
    EXPECT_EQ(Selected(stations), std::vector<int32_t>{first});
}

// ---------------------------------------------------------------------------
// Points and stations

TEST_F(MapLinks, PointsInsideTheMapOnly)
{
    TVyRect e;
    // GetExtension fills e with the whole map's extent.
    gis->MapInfo()->GetExtension(e);
    // A point exactly on the edge counts as inside. The window holds 1000 around it, and its width
    // stays under 2000 × 1.6 = 3200.
    ASSERT_TRUE(links->ZoomToPoint(1000, e.X2, e.Y1));  // on the border
    const TVyRect w = Window();
    EXPECT_TRUE(Contains(w, {e.X2 - 1000, e.Y1 - 1000, e.X2 + 1000, e.Y1 + 1000}));
    EXPECT_LT(Width(w), 2000 * 1.6);
    EXPECT_TRUE(links->LastMessage().isEmpty());
    // A point 0.01 past the edge is refused with SPointOutsideMap, and the window is not moved.
    EXPECT_FALSE(links->ZoomToPoint(1000, e.X2 + 0.01, e.Y1));
    EXPECT_EQ(links->LastMessage(), QString::fromUtf8(SPointOutsideMap));
    EXPECT_EQ(Window(), w);
    EXPECT_FALSE(links->ZoomToPoint(1000, e.X1, e.Y2 + 0.01));
}

TEST_F(MapLinks, StationsZoomed)
{
    TVyBaseLayer *stations = Layer("STV029");
    const QString river = River();
    // Zooms over stations a to b and returns the window, printing the reason if the call fails.
    auto stretch = [&](int a, int b) {
        EXPECT_TRUE(
            links->ZoomToStations(QStringLiteral("STV029"), QStringLiteral("ST_BON"), river, a, b))
            << a << " " << b << " " << links->LastMessage().toStdString();
        return Window();
    };
    const TVyRect forward = stretch(5, 10);
    Screenshot(QStringLiteral("maplinks-stations.png"));
    // Swapping the ends gives the same window.
    const TVyRect backward = stretch(10, 5);
    EXPECT_NEAR(forward.X1, backward.X1, 1e-6);
    EXPECT_NEAR(forward.Y2, backward.Y2, 1e-6);
    // Four selected records are the two halves of each of the two end stations.
    EXPECT_EQ(view->Selection().NumSelectedInLayer(stations), 4);
    // The window holds both stations' halves.
    for (int32_t r = 1; r <= stations->GetRecordCount(); ++r) {
        const QString st = Field(stations, r, "ST_BON");
        if (st == QLatin1String("5") || st == QLatin1String("10")) {
            std::unique_ptr<TVyEntity> e = stations->LoadEntityWithRecno(r);
            const TVyPoint c = e->Centroid();
            EXPECT_TRUE(Contains(forward, {c.X, c.Y, c.X, c.Y})) << r;
        }
    }

    // One station alone: the middle of its two halves, sized by them.
    TVyPoint p1, p2;
    // FindStationPoint gives one point per half of station 7.
    ASSERT_TRUE(links->FindStationPoint(QStringLiteral("STV029"), QStringLiteral("ST_BON"), river,
                                        QStringLiteral("7"), p1, p2));
    // With b = -1 a single station is shown, centred between its halves. half is 1.8 times the
    // larger coordinate gap: points (0,0) and (10,4) give 18, so the window is centred on (5,2)
    // and at least 36 wide, with its shorter side just 36.
    const TVyRect alone = stretch(7, -1);
    const double half = 1.8 * std::max(std::fabs(p1.X - p2.X), std::fabs(p1.Y - p2.Y));
    EXPECT_NEAR((alone.X1 + alone.X2) / 2, (p1.X + p2.X) / 2, 1e-6);
    EXPECT_NEAR((alone.Y1 + alone.Y2) / 2, (p1.Y + p2.Y) / 2, 1e-6);
    EXPECT_GE(Width(alone), 2 * half - 1e-6);
    EXPECT_LT(std::min(Width(alone), alone.Y2 - alone.Y1), 2 * half + 1e-6);

    // A station that is not there, and one with a single object left.
    stations->LayerInfo()->SetVisible(false);
    EXPECT_FALSE(
        links->ZoomToStations(QStringLiteral("STV029"), QStringLiteral("ST_BON"), river, 5, 99));
    EXPECT_EQ(links->LastMessage(),
              QStringLiteral("99번 측점이 존재하지 않아 지도에서 해당위치를 찾을수 없습니다."));
    EXPECT_TRUE(stations->LayerInfo()->GetVisible());
    // Deletes one half of station 8, so finding its point fails and the zoom's message starts with
    // the station number.
    for (int32_t r = 1; r <= stations->GetRecordCount(); ++r)
        if (Field(stations, r, "ST_BON") == QLatin1String("8")) {
            stations->DeleteEntity(r);
            break;
        }
    EXPECT_FALSE(links->FindStationPoint(QStringLiteral("STV029"), QStringLiteral("ST_BON"), river,
                                         QStringLiteral("8"), p1, p2));
    EXPECT_FALSE(
        links->ZoomToStations(QStringLiteral("STV029"), QStringLiteral("ST_BON"), river, 8, -1));
    EXPECT_TRUE(links->LastMessage().startsWith(u"8번"));
    // A missing field or layer also fails.
    EXPECT_FALSE(
        links->ZoomToStations(QStringLiteral("STV029"), QStringLiteral("NOFIELD"), river, 5, 10));
    EXPECT_FALSE(
        links->ZoomToStations(QStringLiteral("NOLAYER"), QStringLiteral("ST_BON"), river, 5, 10));
}

// ExtendRange records whether any value was seen in Set, so a first value of 0 initialises both
// ends. {10, 0} starts at 10,10 and then lowers Min to 0, while a default range has Set false.
TEST(ValueRange, ZeroIsAValue)
{
    struct {
        std::vector<double> Values;
        double Min, Max;
    } cases[] = {
        {{3}, 3, 3},      {{0, 10}, 0, 10},  // a first value of 0 is kept
        {{10, 0}, 0, 10}, {{-5, 0, 2}, -5, 2}, {{7, 7}, 7, 7},
    };
    for (const auto &c : cases) {
        TValueRange r;
        for (double v : c.Values) ExtendRange(r, v);
        EXPECT_TRUE(r.Set);
        EXPECT_EQ(r.Min, c.Min);
        EXPECT_EQ(r.Max, c.Max);
    }
    EXPECT_FALSE(TValueRange().Set);
}

}  // namespace
