// The structure analyses on a fresh copy of the sample map, through their
// menu entries and real mouse and keys: the structures counted within a
// radius of a clicked point and within a distance of a levee equal the
// answers of GEOS's distance on the same geometries; a structure near two
// records of one levee is counted once; the result list holds the
// STRUCTURE rows of the kind found, looked up with bound keys; the circle
// analysis and the river width check open at once each take only the
// clicks of their own pick, and a window whose pick another pick or a map
// command ends shows itself again; the windows waiting hidden for a pick
// close when another map opens or the program quits.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <sqlite3.h>

#include <functional>
#include <map>
#include <set>

#include "app/registers/analyses/FrmAL6.h"
#include "app/registers/analyses/FrmAL9.h"
#include "app/registers/analyses/StructureResult.h"
#include "app/registers/analyses/StructureTally.h"
#include "app/registers/tests/GeosPeer.h"
#include "app/registers/tests/MapInput.h"
#include "app/shell/common/CommonFunctions.h"
#include "app/shell/database/DM.h"
#include "app/shell/kit/PickService.h"
#include "app/shell/kit/QueryTableModel.h"
#include "app/shell/kit/StartupWiring.h"
#include "app/shell/kit/WindowRegistry.h"
#include "app/shell/kit/WorkContext.h"
#include "app/shell/kit/WorkWindowBase.h"
#include "app/shell/main/FrmMain.h"
#include "app/shell/maplinks/MapLinks.h"
#include "app/shell/state/AppState.h"
#include "app/shell/tests/support/ShellTestEnvironment.h"
#include "app/shell/tests/support/WorkWindowFixture.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/storage/database/VyDatabase.h"
#include "framework/storage/map/VyGIS.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/views/VyDrawBox.h"

namespace {

const auto *const environment =
    ::testing::AddGlobalTestEnvironment(new TShellTestEnvironment("registers_structures_test"));

std::string S(const QString &t)
{
    return t.toStdString();
}

struct TStructure {
    QString Layer;  // upper-cased, as the tally keeps it
    int32_t Recno = 0;
    QString Code;  // trimmed, upper-cased
    QString River, Serial;
    GEOSGeometry *Shape = nullptr;
};

class Structures : public TWorkWindowFixture {
protected:
    void SetUp() override
    {
        TWorkWindowFixture::SetUp();
        WorkContext().Links->BlinkRate = 1;
    }
    TVyBaseLayer *Layer(const QString &name)
    {
        return WorkContext().Map->Layers()->LayerByName(name);
    }

    std::vector<TStructure> AllStructures()
    {
        std::vector<TStructure> all;
        for (const QString &name : StructureLayers()) {
            TVyBaseLayer *layer = Layer(name);
            EXPECT_NE(layer, nullptr);
            if (!layer) continue;
            for (int32_t n = 1; n <= layer->GetRecordCount(); ++n) {
                auto e = layer->LoadEntityWithRecno(n);
                if (!e) continue;
                all.push_back({layer->Name().toUpper(), n,
                               LayerText(*layer, n, QStringLiteral("F_CODE")).trimmed().toUpper(),
                               LayerText(*layer, n, QStringLiteral("R_STREAM")),
                               LayerText(*layer, n, QStringLiteral("S_CODE")), geos.Of(*e)});
            }
        }
        return all;
    }

    // A left click on the main map at a world point; the analysis runs
    // once the view is done with the click.
    void ClickMap(double x, double y)
    {
        TVyDrawBox *view = Main->VyDrawBox1;
        view->SetViewTo({x - 3000, y - 3000, x + 3000, y + 3000});
        QTest::mouseClick(view, Qt::LeftButton, {}, ViewPixel(*view, {x, y}));
        QTest::qWait(20);
        QApplication::processEvents();
    }

    TGeosPeer geos;
};

template <class T> T *Child(QWidget *w, const char *name)
{
    T *c = w->findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

TEST_F(Structures, CircleCountsEqualGeosDistances)
{
    auto *w = dynamic_cast<TfrmAL6 *>(OpenRegistered(QStringLiteral("frmAL6")));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    const std::vector<TStructure> all = AllStructures();
    ASSERT_GT(all.size(), 8u);

    // Centres: the middle of the first bridge and of the lower-case weir,
    // and a point off the river.
    // A code as stored picks the structure (the lower-case "s05" is a weir).
    auto centreOf = [&](const QString &code) {
        for (const TStructure &s : all)
            if (LayerText(*Layer(s.Layer), s.Recno, QStringLiteral("F_CODE")).trimmed() == code) {
                auto e = Layer(s.Layer)->LoadEntityWithRecno(s.Recno);
                e->UpdateExtension();
                const TVyRect r = e->Extent();
                return TVyPoint{(r.X1 + r.X2) / 2, (r.Y1 + r.Y2) / 2};
            }
        ADD_FAILURE() << S(code);
        return TVyPoint{0, 0};
    };
    struct Case {
        QString centreCode;
        int radius;
    };
    const Case cases[] = {{QStringLiteral("S01"), 50},   {QStringLiteral("S01"), 400},
                          {QStringLiteral("S01"), 1500}, {QStringLiteral("s05"), 120},
                          {QStringLiteral("S10"), 300},  {QStringLiteral("S13"), 2500}};
    bool sawLowerCase = false;
    for (const Case &c : cases) {
        SCOPED_TRACE(S(c.centreCode) + " r=" + std::to_string(c.radius));
        ReplaceText(Child<QLineEdit>(w, "edtDist"), QString::number(c.radius));
        QTest::mouseClick(Child<QToolButton>(w, "btnSelect"), Qt::LeftButton);
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(AppState().MapMode, mmCirclePick);
        const TVyPoint p = centreOf(c.centreCode);
        ClickMap(p.X, p.Y);
        ASSERT_TRUE(w->isVisible());
        EXPECT_EQ(AppState().MapMode, mmIdle);

        // The point the analysis used: the centre of the circle it drew.
        TVyBaseLayer *seltemp = Layer(QString::fromLatin1(SSelTemp));
        ASSERT_NE(seltemp, nullptr);
        ASSERT_EQ(seltemp->GetRecordCount(), 1);
        auto circle = seltemp->LoadEntityWithRecno(1);
        circle->UpdateExtension();
        const TVyRect box = circle->Extent();
        const double cx = (box.X1 + box.X2) / 2, cy = (box.Y1 + box.Y2) / 2;
        GEOSGeometry *centre = geos.Point(cx, cy);

        // GEOS's answer; structures within a hundredth of the radius of
        // the circle's edge are left out (the circle is drawn as a polygon).
        std::set<std::pair<QString, int32_t>> want, unsure;
        std::map<QString, int> perCode;
        for (const TStructure &s : all) {
            const double d = geos.Distance(centre, s.Shape);
            if (std::fabs(d - c.radius) < 0.01 * c.radius) {
                unsure.insert({s.Layer, s.Recno});
                continue;
            }
            if (d <= c.radius) {
                want.insert({s.Layer, s.Recno});
                ++perCode[s.Code];
                if (s.Code == QStringLiteral("S05") &&
                    LayerText(*Layer(s.Layer), s.Recno, QStringLiteral("F_CODE")) ==
                        QStringLiteral("s05"))
                    sawLowerCase = true;
            }
        }
        std::set<std::pair<QString, int32_t>> got;
        for (const auto &k : w->Tally().Counted())
            if (!unsure.count(k)) got.insert(k);
        EXPECT_EQ(got, want);
        if (unsure.empty()) {
            // Each panel shows its code's count; codes without a panel count nowhere.
            const auto &kinds = StructureKinds();
            for (size_t i = 0; i < kinds.size(); ++i) {
                const QString count =
                    Child<QLabel>(w, QStringLiteral("pan1%1").arg(i + 1).toLatin1())->text();
                EXPECT_EQ(S(count), std::to_string(perCode[kinds[i].Code])) << S(kinds[i].Code);
                EXPECT_EQ(
                    S(Child<QLabel>(w, QStringLiteral("pan2%1").arg(i + 1).toLatin1())->text()),
                    S(kinds[i].Code));
            }
            QStringList offered;
            for (const TStructureKind &k : kinds)
                if (perCode[k.Code] > 0) offered << k.Name;
            QComboBox *result = Child<QComboBox>(w, "cbxResult");
            QStringList items;
            for (int i = 0; i < result->count(); ++i) items << result->itemText(i);
            EXPECT_EQ(S(items.join(u',')), S(offered.join(u',')));
        }
    }
    EXPECT_TRUE(sawLowerCase);
    SaveScreenshot(*w,
                   QStringLiteral("analysis-frmAL6-") + QGuiApplication::platformName() + ".png");
    SaveScreenshot(*Main, QStringLiteral("analysis-frmAL6-map-") + QGuiApplication::platformName() +
                              ".png");
}

TEST_F(Structures, BufferCountsEveryStructureOnceAlongEveryLevee)
{
    auto *w = dynamic_cast<TfrmAL9 *>(OpenRegistered(QStringLiteral("frmAL9")));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    const std::vector<TStructure> all = AllStructures();
    TVyBaseLayer *levees = Layer(QStringLiteral("STV012"));
    ASSERT_NE(levees, nullptr);

    TVyQuery banks(&Data->dBase);
    banks.SetSQL(QStringLiteral("SELECT NAME, R_STREAM, S_CODE, F_CODE FROM BANK"));
    banks.Open();
    QComboBox *names = Child<QComboBox>(w, "cbxBank");
    ASSERT_EQ(names->count(), banks.RecordCount());
    int twice = 0;  // structures near two records of one levee
    for (int d : {40, 250, 900}) {
        for (banks.First(); !banks.Eof(); banks.Next()) {
            const QString name = banks.AsString(QStringLiteral("NAME"));
            SCOPED_TRACE(S(name) + " d=" + std::to_string(d));
            names->setCurrentIndex(names->findText(name));
            ReplaceText(Child<QLineEdit>(w, "edtDist"), QString::number(d));
            QTest::mouseClick(Child<QToolButton>(w, "btnBuffer"), Qt::LeftButton);

            std::vector<GEOSGeometry *> pieces;
            for (int32_t n = 1; n <= levees->GetRecordCount(); ++n)
                if (LayerText(*levees, n, QStringLiteral("R_STREAM")).trimmed().toUpper() ==
                        banks.AsString(QStringLiteral("R_STREAM")).trimmed().toUpper() &&
                    LayerText(*levees, n, QStringLiteral("S_CODE")).trimmed().toUpper() ==
                        banks.AsString(QStringLiteral("S_CODE")).trimmed().toUpper() &&
                    LayerText(*levees, n, QStringLiteral("F_CODE")).trimmed().toUpper() ==
                        banks.AsString(QStringLiteral("F_CODE")).trimmed().toUpper())
                    pieces.push_back(geos.Of(*levees->LoadEntityWithRecno(n)));
            ASSERT_FALSE(pieces.empty());
            // Buffers are drawn with four points on each rounded end: a
            // tenth of the distance either side of it is left out.
            std::set<std::pair<QString, int32_t>> want, unsure;
            std::map<QString, int> perCode;
            for (const TStructure &s : all) {
                double nearest = 1e300;
                int near = 0;
                for (GEOSGeometry *p : pieces) {
                    const double dist = geos.Distance(p, s.Shape);
                    nearest = std::min(nearest, dist);
                    if (dist < 0.9 * d) ++near;
                }
                if (nearest > 0.9 * d && nearest < 1.1 * d) {
                    unsure.insert({s.Layer, s.Recno});
                    continue;
                }
                if (nearest <= d) {
                    want.insert({s.Layer, s.Recno});
                    ++perCode[s.Code];
                    if (near >= 2) ++twice;
                }
            }
            std::set<std::pair<QString, int32_t>> got;
            for (const auto &k : w->Tally().Counted())
                if (!unsure.count(k)) got.insert(k);
            EXPECT_EQ(got, want);
            if (unsure.empty()) {
                for (const TStructureKind &k : StructureKinds()) {
                    EXPECT_EQ(w->Tally().Count(k.Code), perCode[k.Code]) << S(k.Code);
                }
            }
            // Two buffers per levee record on SELTEMP.
            EXPECT_EQ(Layer(QString::fromLatin1(SSelTemp))->GetRecordCount(),
                      2 * int(pieces.size()));
        }
    }
    EXPECT_GT(twice, 0) << "the sample has a structure near both records of one levee";
    SaveScreenshot(*w,
                   QStringLiteral("analysis-frmAL9-") + QGuiApplication::platformName() + ".png");
}

TEST_F(Structures, ResultListHoldsTheRowsOfTheKindFound)
{
    auto *w = dynamic_cast<TfrmAL6 *>(OpenRegistered(QStringLiteral("frmAL6")));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    // A radius that takes in the whole sample reach.
    ReplaceText(Child<QLineEdit>(w, "edtDist"), QStringLiteral("60000"));
    QTest::mouseClick(Child<QToolButton>(w, "btnSelect"), Qt::LeftButton);
    auto *bridges = Layer(QStringLiteral("STV014"));
    auto first = bridges->LoadEntityWithRecno(1);
    first->UpdateExtension();
    ClickMap((first->Extent().X1 + first->Extent().X2) / 2,
             (first->Extent().Y1 + first->Extent().Y2) / 2);
    QComboBox *result = Child<QComboBox>(w, "cbxResult");
    ASSERT_GT(result->count(), 1);

    // Nothing chosen: the message.
    result->setCurrentIndex(-1);
    Dialogs.Shown.clear();
    QTest::mouseClick(Child<QToolButton>(w, "btnResult"), Qt::LeftButton);
    ASSERT_EQ(Dialogs.Shown.size(), 1u);
    EXPECT_EQ(S(Dialogs.Shown[0].Text), "결과항목을 선택하세요!");

    for (int i = 0; i < result->count(); ++i) {
        const QString kind = result->itemText(i);
        SCOPED_TRACE(S(kind));
        result->setCurrentIndex(i);
        QTest::mouseClick(Child<QToolButton>(w, "btnResult"), Qt::LeftButton);
        TfrmAL9_Result *list = StructureResultWindow();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(S(list->windowTitle()), "부속물 위치현황 결과 조회");
        // Brute force: the STRUCTURE rows of the kind's code whose keys
        // belong to a counted structure.
        QString code;
        for (const TStructureKind &k : StructureKinds())
            if (k.Name == kind) code = k.Code;
        std::set<std::pair<QString, QString>> keys;
        for (const auto &[layer, recno] : w->Tally().Counted())
            if (LayerText(*Layer(layer), recno, QStringLiteral("F_CODE")).trimmed().toUpper() ==
                code)
                keys.insert({LayerText(*Layer(layer), recno, QStringLiteral("R_STREAM")),
                             LayerText(*Layer(layer), recno, QStringLiteral("S_CODE"))});
        TVyQuery rows(&Data->dBase);
        rows.SetSQL(QStringLiteral("SELECT R_STREAM, S_CODE, F_CODE, NAME FROM STRUCTURE"));
        rows.Open();
        QStringList want;
        for (rows.First(); !rows.Eof(); rows.Next())
            if (rows.AsString(QStringLiteral("F_CODE")).trimmed().toUpper() == code &&
                keys.count({rows.AsString(QStringLiteral("R_STREAM")),
                            rows.AsString(QStringLiteral("S_CODE"))}))
                want << rows.AsString(QStringLiteral("NAME"));
        QStringList got;
        for (int r = 0; r < list->Model()->RowCount(); ++r)
            got << list->Model()->Text(r, QStringLiteral("NAME"));
        want.sort();
        got.sort();
        EXPECT_FALSE(want.isEmpty());
        EXPECT_EQ(S(got.join(u',')), S(want.join(u',')));
    }
    TfrmAL9_Result *list = StructureResultWindow();
    ASSERT_NE(list, nullptr);
    SaveScreenshot(*list, QStringLiteral("analysis-frmAL9_Result-") +
                              QGuiApplication::platformName() + ".png");
}

TEST(StructureRows, KeysAreBoundNotPasted)
{
    QTemporaryDir dir;
    TVyDatabase db;
    db.Open(dir.filePath(QStringLiteral("keys.db")), true);
    ASSERT_EQ(
        sqlite3_exec(db.Handle(),
                     "CREATE TABLE STRUCTURE (R_STREAM TEXT, S_CODE TEXT, F_CODE TEXT, NAME TEXT)",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    const char *rows[][4] = {{"1001", "1", "S01", "a"},
                             {"1001", "2", "s01", "b"},
                             {"100", "11", "S01", "c"},
                             {"1001", "3", "S02", "d"},
                             {"x' OR '1'='1", "9", "S01", "e"}};
    for (const auto &r : rows) {
        sqlite3_stmt *st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db.Handle(), "INSERT INTO STRUCTURE VALUES (?, ?, ?, ?)", -1,
                                     &st, nullptr),
                  SQLITE_OK);
        for (int c = 0; c < 4; ++c) sqlite3_bind_text(st, c + 1, r[c], -1, SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
        sqlite3_finalize(st);
    }
    struct Case {
        std::vector<TStructureKey> keys;
        const char *want;
    };
    const Case cases[] = {
        {{}, ""},
        {{{"1001", "1"}, {"1001", "2"}}, "a,b"},
        // "100" + "11" and "1001" + "1" join to the same text; the pair does not.
        {{{"1001", "1"}}, "a"},
        {{{"x' OR '1'='1", "9"}}, "e"},
        {{{"' OR 1=1 --", "1"}}, ""},
    };
    for (const Case &c : cases) {
        TVyQuery q(&db);
        SetStructureRowsQuery(q, QStringLiteral("S01"), c.keys);
        q.Open();
        QStringList got;
        for (q.First(); !q.Eof(); q.Next()) got << q.AsString(QStringLiteral("NAME"));
        EXPECT_EQ(S(got.join(u',')), c.want);
    }
}

// The circle analysis and the river width check open at once: a pick
// started ends the other window's, a click on the map reaches only the
// window whose pick is active, and a window that closes gives the map mode
// back.
TEST_F(Structures, TwoAnalysisWindowsTakeOnlyTheClicksOfTheActivePick)
{
    TVyDrawBox *view = Main->VyDrawBox1;
    QWidget *width = OpenRegistered(QStringLiteral("frmAL5"));
    ASSERT_NE(width, nullptr);
    auto *base = dynamic_cast<TWorkWindowBase *>(width);
    ASSERT_NE(base, nullptr);
    base->RiverCombo()->setCurrentIndex(
        int(base->RiverCodes().indexOf(QStringLiteral("300100000"))));
    ReplaceText(Child<QLineEdit>(width, "edtStaNO"), QStringLiteral("10"));
    QTest::mouseClick(Child<QToolButton>(width, "spbStaMove"), Qt::LeftButton);
    auto *circle = dynamic_cast<TfrmAL6 *>(OpenRegistered(QStringLiteral("frmAL6")));
    ASSERT_NE(circle, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(circle));
    ASSERT_TRUE(Dialogs.Shown.empty());
    QLabel *measured = Child<QLabel>(width, "lblRealWidth");
    QLabel *centreX = Child<QLabel>(circle, "txtX");
    TVyBaseLayer *bridges = Layer(QStringLiteral("STV014"));
    auto bridge = bridges->LoadEntityWithRecno(1);
    bridge->UpdateExtension();
    const TVyPoint centre{(bridge->Extent().X1 + bridge->Extent().X2) / 2,
                          (bridge->Extent().Y1 + bridge->Extent().Y2) / 2};
    auto drawFrame = [&] {
        view->SetViewTo({centre.X - 3000, centre.Y - 3000, centre.X + 3000, centre.Y + 3000});
        for (const QPoint d : {QPoint(-60, -20), QPoint(60, 20)}) {
            const QPoint at = ViewPixel(*view, centre) + d;
            QTest::mouseMove(view, at);
            QTest::mouseClick(view, Qt::LeftButton, {}, at);
        }
        QTest::qWait(20);
        QApplication::processEvents();
    };

    // The circle's pick, then the width's: the circle analysis, hidden
    // while it waited, is told and shows itself again; the frame's clicks
    // reach the width check only.
    QTest::mouseClick(Child<QToolButton>(circle, "btnSelect"), Qt::LeftButton);
    EXPECT_EQ(AppState().MapMode, mmCirclePick);
    EXPECT_FALSE(circle->isVisible());
    QTest::mouseClick(Child<QToolButton>(width, "spbHWidth"), Qt::LeftButton);
    EXPECT_FALSE(width->isVisible());
    EXPECT_TRUE(circle->isVisible());
    EXPECT_EQ(AppState().MapMode, mmIdle);
    drawFrame();
    EXPECT_TRUE(width->isVisible());
    EXPECT_NE(measured->text(), QStringLiteral("m"));
    EXPECT_TRUE(centreX->text().isEmpty());
    EXPECT_EQ(AppState().MapMode, mmIdle);

    // The width's pick, then the circle's: the width check shows itself
    // again, its frame command is gone and the click reaches the circle
    // analysis only.
    measured->setText(QStringLiteral("m"));
    QTest::mouseClick(Child<QToolButton>(width, "spbHWidth"), Qt::LeftButton);
    ASSERT_TRUE(WorkContext().Pick->Pending());
    EXPECT_FALSE(width->isVisible());
    QTest::mouseClick(Child<QToolButton>(circle, "btnSelect"), Qt::LeftButton);
    EXPECT_EQ(AppState().MapMode, mmCirclePick);
    EXPECT_TRUE(width->isVisible());
    ClickMap(centre.X, centre.Y);
    EXPECT_TRUE(circle->isVisible());
    EXPECT_FALSE(centreX->text().isEmpty());
    EXPECT_EQ(AppState().MapMode, mmIdle);
    EXPECT_EQ(measured->text(), QStringLiteral("m"));
    EXPECT_EQ(Main->VyCmdLine1->StackCount(), 0);
    EXPECT_GE(circle->Tally().Count(QStringLiteral("S01")), 1) << "the bridge at the centre";

    // A window closed while its pick is active gives the map mode back and
    // its pick takes no more clicks.
    QTest::mouseClick(Child<QToolButton>(circle, "btnSelect"), Qt::LeftButton);
    EXPECT_EQ(AppState().MapMode, mmCirclePick);
    circle->close();
    EXPECT_EQ(AppState().MapMode, mmIdle);
    EXPECT_EQ(Main->VyCmdLine1->StackCount(), 0);
    FreeClosedWindows();
    TVyBaseLayer *seltemp = Layer(QString::fromLatin1(SSelTemp));
    ASSERT_NE(seltemp, nullptr);
    ASSERT_EQ(seltemp->GetRecordCount(), 0);
    ClickMap(centre.X, centre.Y);
    EXPECT_EQ(seltemp->GetRecordCount(), 0);
    QTest::mouseClick(Child<QToolButton>(width, "spbHWidth"), Qt::LeftButton);
    EXPECT_TRUE(WorkContext().Pick->Pending());
    width->close();
    EXPECT_FALSE(WorkContext().Pick->Pending());
    EXPECT_EQ(Main->VyCmdLine1->StackCount(), 0);
    EXPECT_EQ(AppState().MapMode, mmIdle);
    FreeClosedWindows();
}

// A map command of the main window ends the pick of a window waiting
// hidden for it: the window is told and shows itself again.
TEST_F(Structures, AMapCommandShowsTheWindowWaitingForItsPickAgain)
{
    QWidget *circle = OpenRegistered(QStringLiteral("frmAL6"));
    ASSERT_NE(circle, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(circle));
    QTest::mouseClick(Child<QToolButton>(circle, "btnSelect"), Qt::LeftButton);
    ASSERT_FALSE(circle->isVisible());
    ASSERT_EQ(AppState().MapMode, mmCirclePick);
    QAction *pan = Main->ActionNamed(QStringLiteral("actPan"));
    ASSERT_NE(pan, nullptr);
    QWidget *button = Main->MapToolBar()->widgetForAction(pan);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(AppState().MapMode, mmPan);
    EXPECT_EQ(WorkContext().Pick->Active(), nullptr);
    EXPECT_TRUE(circle->isVisible());
}

// The windows that wait hidden for a pick on the map (the river width
// check's frame, the circle analysis's centre, the buffer analysis's
// levee) and the spatial editor, hidden by its user with a kind chosen:
// opening another map closes each of them and ends its pick, so clicks on
// the new map run none of their searches; quitting closes them too.
class WaitingWindows : public Structures {
protected:
    struct TWait {
        const char *Window;
        std::function<void(QWidget &)> Start;
    };
    static const std::vector<TWait> &Waits()
    {
        static const std::vector<TWait> waits = {
            {"frmAL5",
             [](QWidget &w) {
                 auto &base = dynamic_cast<TWorkWindowBase &>(w);
                 base.RiverCombo()->setCurrentIndex(
                     int(base.RiverCodes().indexOf(QStringLiteral("300100000"))));
                 ReplaceText(Child<QLineEdit>(&w, "edtStaNO"), QStringLiteral("10"));
                 QTest::mouseClick(Child<QToolButton>(&w, "spbStaMove"), Qt::LeftButton);
                 QTest::mouseClick(Child<QToolButton>(&w, "spbHWidth"), Qt::LeftButton);
             }},
            {"frmAL6",
             [](QWidget &w) {
                 QTest::mouseClick(Child<QToolButton>(&w, "btnSelect"), Qt::LeftButton);
             }},
            {"frmAL9",
             [](QWidget &w) {
                 QTest::mouseClick(Child<QToolButton>(&w, "SpeedButton1"), Qt::LeftButton);
             }},
            {"frmET1",
             [](QWidget &w) {
                 auto *tree = Child<QTreeWidget>(&w, "tViewLayer");
                 QTreeWidgetItem *levees = tree->topLevelItem(0);
                 QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                                   tree->visualItemRect(levees).center());
                 w.close();
             }},
        };
        return waits;
    }
    // Opens the window and starts its wait: hidden, its pick active.
    QPointer<QWidget> Wait(const TWait &Wait)
    {
        QWidget *w = OpenRegistered(QString::fromLatin1(Wait.Window));
        EXPECT_NE(w, nullptr);
        if (!w) return nullptr;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        Wait.Start(*w);
        EXPECT_FALSE(w->isVisible());
        EXPECT_NE(WorkContext().Pick->Active(), nullptr);
        return w;
    }
    // Opens a map through the main window's open command.
    void OpenThroughTheMenu(const QString &Path)
    {
        Dialogs.FileNames.push_back(Path);
        QAction *open = Main->ActionNamed(QStringLiteral("actOpen"));
        ASSERT_NE(open, nullptr);
        QTest::mouseClick(Main->FileToolBar()->widgetForAction(open), Qt::LeftButton);
        Main->VyDrawBox1->WaitForPaint();
    }
    // A copy of the sample map in another folder.
    QString OtherMap()
    {
        const QString folder = Work.filePath(QStringLiteral("둘째"));
        EXPECT_TRUE(QDir().mkpath(folder));
        for (const QFileInfo &f : QFileInfo(MapPath).absoluteDir().entryInfoList(QDir::Files))
            EXPECT_TRUE(QFile::copy(f.absoluteFilePath(), folder + u'/' + f.fileName()));
        return folder + QStringLiteral("/금강.VM2");
    }
};

TEST_F(WaitingWindows, CloseWhenAnotherMapOpensAndTheirPicksRunNoMore)
{
    const QString maps[] = {OtherMap(), MapPath};
    TVyBaseLayer *bridges = Layer(QStringLiteral("STV014"));
    ASSERT_NE(bridges, nullptr);
    auto bridge = bridges->LoadEntityWithRecno(1);
    ASSERT_NE(bridge, nullptr);
    bridge->UpdateExtension();
    const TVyPoint centre{(bridge->Extent().X1 + bridge->Extent().X2) / 2,
                          (bridge->Extent().Y1 + bridge->Extent().Y2) / 2};
    int next = 0;
    for (const TWait &wait : Waits()) {
        SCOPED_TRACE(wait.Window);
        QPointer<QWidget> w = Wait(wait);
        ASSERT_TRUE(w);
        const QString map = maps[next++ % 2];
        OpenThroughTheMenu(map);
        ASSERT_EQ(AppState().MapFileName, map);
        FreeClosedWindows();
        EXPECT_TRUE(w.isNull());
        EXPECT_EQ(FindForm(QString::fromLatin1(wait.Window)), nullptr);
        EXPECT_EQ(WorkContext().Pick->Active(), nullptr);
        EXPECT_EQ(AppState().MapMode, mmIdle);
        EXPECT_EQ(Main->VyCmdLine1->StackCount(), 0);

        // Clicks on the new map: a frame's two corners, then a click at a
        // bridge; none runs a search of the old windows.
        TVyDrawBox *view = Main->VyDrawBox1;
        view->SetViewTo({centre.X - 3000, centre.Y - 3000, centre.X + 3000, centre.Y + 3000});
        for (const QPoint d : {QPoint(-60, -20), QPoint(60, 20)}) {
            const QPoint at = ViewPixel(*view, centre) + d;
            QTest::mouseMove(view, at);
            QTest::mouseClick(view, Qt::LeftButton, {}, at);
        }
        ClickMap(centre.X, centre.Y);
        FreeClosedWindows();
        TVyBaseLayer *seltemp = Layer(QString::fromLatin1(SSelTemp));
        EXPECT_TRUE(!seltemp || seltemp->GetRecordCount() == 0);
        TVyBaseLayer *lines = Layer(QString::fromLatin1(SSelTempLine));
        EXPECT_TRUE(!lines || lines->GetRecordCount() == 0);
        for (QWidget *top : QApplication::topLevelWidgets())
            EXPECT_FALSE(top != Main.get() && top->isVisible() &&
                         FindWindowEntry(top->objectName()))
                << top->objectName().toStdString();
        EXPECT_TRUE(Dialogs.Shown.empty()) << Dialogs.Shown.front().Text.toStdString();
        Dialogs.Shown.clear();
    }
}

TEST_F(WaitingWindows, CloseWhenTheProgramQuits)
{
    for (const TWait &wait : Waits()) {
        SCOPED_TRACE(wait.Window);
        if (!Main) {
            ASSERT_NO_FATAL_FAILURE(StartProgram());
        }
        QPointer<QWidget> w = Wait(wait);
        ASSERT_TRUE(w);
        Main->ConfirmClose = [] { return true; };
        EXPECT_TRUE(Main->close());
        FreeClosedWindows();
        EXPECT_TRUE(w.isNull());
        EXPECT_EQ(WorkContext().Pick->Active(), nullptr);
        EXPECT_EQ(AppState().MapMode, mmIdle);
        EXPECT_FALSE(Data->dBase.Connected());
        Wiring.reset();
        Main.reset();
    }
}

}  // namespace
