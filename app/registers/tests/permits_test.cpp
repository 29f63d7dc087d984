// The permit windows on a fresh copy of the sample map, through their menu
// entries and real mouse and keys: the attribute searches equal answers
// computed here from the raw rows of the permit tables; the flag filter
// keeps what the display column shows; values are bound, the table comes
// from a fixed list; the map search's areas equal GEOS's; a permit area
// drawn on the map is stored with its attribute row, and a deletion is
// undone.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QDockWidget>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <functional>

#include <sqlite3.h>

#include "app/registers/analyses/CadastralOverlay.h"
#include "app/registers/analyses/StructureTally.h"
#include "app/registers/permits/PermitEdit.h"
#include "app/registers/permits/PermitSearchAttr.h"
#include "app/registers/permits/PermitSearchMap.h"
#include "app/registers/permits/PermitSearchSql.h"
#include "app/registers/tests/GeosPeer.h"
#include "app/registers/tests/MapInput.h"
#include "app/shell/database/DM.h"
#include "app/shell/kit/DataGrid.h"
#include "app/shell/kit/QueryTableModel.h"
#include "app/shell/kit/SpreadsheetExport.h"
#include "app/shell/kit/WorkContext.h"
#include "app/shell/main/FrmMain.h"
#include "app/shell/maplinks/MapLinks.h"
#include "app/shell/panels/FrmLayerControl.h"
#include "app/shell/state/AppState.h"
#include "app/shell/tests/support/ShellTestEnvironment.h"
#include "app/shell/tests/support/WorkWindowFixture.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayerInfo.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/layers/VySelection.h"
#include "framework/model/tables/VyBaseTable.h"
#include "framework/storage/map/VyGIS.h"
#include "framework/view/views/VyDrawBox.h"

namespace {

// AddGlobalTestEnvironment takes ownership of the environment and runs its setup before the first
// test. Holding the result in a namespace-scope const makes the registration happen during static
// initialization, before main runs the tests.
const auto *const environment =
    ::testing::AddGlobalTestEnvironment(new TShellTestEnvironment("registers_permits_test"));

// gtest prints std::string operands in full on a mismatch, so every text comparison below goes
// through this conversion and a failure shows both texts.
std::string S(const QString &t)
{
    return t.toStdString();
}

using TRow = QHash<QString, QString>;

// Looks a widget up by object name. A missing one records a non-fatal failure that names it and
// returns null, so callers that use the result at once rely on the widget being there.
template <class T> T *Child(QWidget *w, const char *name)
{
    T *c = w->findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// Shared by every window test in this file. The helpers read raw table rows, type dates into the
// search windows and build the expected serial lists that the window's grids must match, in the
// same order.
class Permits : public TWorkWindowFixture {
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
    // Reads every column of every row as text, with SQL nulls as empty strings. The expected
    // results are then computed here in C++, apart from whatever SQL the window builds. Callers
    // pass only literals or PermitTableAt results as the table name.
    std::vector<TRow> Rows(const QString &table)
    {
        std::vector<TRow> rows;
        TVyQuery q(&Data->dBase);
        q.SetSQL(QStringLiteral("SELECT * FROM ") + table);
        q.Open();
        for (q.First(); !q.Eof(); q.Next()) {
            TRow r;
            for (const QString &f : q.FieldNames())
                r.insert(f, q.FieldByName(f).isNull() ? QString() : q.AsString(f));
            rows.push_back(r);
        }
        return rows;
    }
    // Accepts only zero-padded ISO text. "2004-9-30" gives an invalid QDate, which is why the
    // unpadded-date test uses its own parser.
    static QDate Date(const QString &t)
    {
        return QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
    }
    // Chooses the river the permits belong to.
    static void ChooseMainRiver(TfrmCA1_1 *w)
    {
        // The sample's permit rows carry R_STREAM "300100000" (the inserted rows further down use
        // it too), so choosing this river must yield that code or no permit can match.
        auto *combo = w->findChild<QComboBox *>(QStringLiteral("ComboBox1"));
        combo->setCurrentIndex(combo->findText(QStringLiteral("금강")));
        EXPECT_EQ(S(w->RiverCode()), "300100000");
    }
    static void ShowPage(QTabWidget *pages, int page)
    {
        // Clicks the tab itself rather than calling setCurrentIndex, so the page change takes the
        // same path as a user's click. The ASSERT only returns from this helper.
        QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {},
                          pages->tabBar()->tabRect(page).center());
        ASSERT_EQ(pages->currentIndex(), page);
    }
    // The permit search window opened from its menu row and shown, with the
    // river the permits belong to chosen.
    void OpenPermitSearch(TfrmCA1_1 *&w)
    {
        // dynamic_cast yields null if the registered name opens a window of another type, and the
        // next assertion stops the helper there.
        w = dynamic_cast<TfrmCA1_1 *>(OpenRegistered(QStringLiteral("frmCA1_1")));
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        ChooseMainRiver(w);
    }
    // That window listing every permit of the river on its item page.
    void ListRiverPermits(TfrmCA1_1 *&w)
    {
        // Wrapping is needed because a fatal assertion inside OpenPermitSearch only leaves that
        // helper. This stops ListRiverPermits as well.
        ASSERT_NO_FATAL_FAILURE(OpenPermitSearch(w));
        // With no item filter, the search on page 2 lists every permit of the chosen river, and
        // the locate tests need at least one row to double-click.
        ShowPage(w->Pages(), 2);
        QTest::mouseClick(Child<QToolButton>(w, "btnSearch"), Qt::LeftButton);
        ASSERT_GT(w->PageModel(2)->RowCount(), 0);
    }
    // Types a period search's dates and chooses the permit or works period.
    static void EnterPeriod(TfrmCA1_1 *w, const QDate &from, const QDate &to, bool works)
    {
        // "works" chooses the START_DATE/END_DATE period and otherwise PER_START/PER_END, matching
        // the columns the expectations read. The month and day combos are zero-based, so
        // 2010-09-30 becomes month index 8 and day index 29, while the year is typed as text.
        QTest::mouseClick(Child<QRadioButton>(w, works ? "rbtnCon" : "rbtnPer"), Qt::LeftButton);
        ReplaceText(Child<QLineEdit>(w, "edtYearSP"), QString::number(from.year()));
        Child<QComboBox>(w, "cbxMonthSP")->setCurrentIndex(from.month() - 1);
        Child<QComboBox>(w, "cbxDaySP")->setCurrentIndex(from.day() - 1);
        ReplaceText(Child<QLineEdit>(w, "edtYearEP"), QString::number(to.year()));
        Child<QComboBox>(w, "cbxMonthEP")->setCurrentIndex(to.month() - 1);
        Child<QComboBox>(w, "cbxDayEP")->setCurrentIndex(to.day() - 1);
    }
    // The serials the page's grid lists, in order.
    static QStringList Serials(TQueryTableModel *m)
    {
        // The grid shows S_CODE under this display column, so these texts compare directly with
        // the S_CODE values from Expected.
        QStringList s;
        for (int r = 0; r < m->RowCount(); ++r) s << m->Text(r, QStringLiteral("일련번호"));
        return s;
    }
    // The serials of the kept rows, ordered by serial as a number.
    static QStringList Expected(const std::vector<TRow> &rows,
                                const std::function<bool(const TRow &)> &keep)
    {
        // Keeps rows in table order before sorting, so the stable sort leaves rows with equal
        // serials in the order the table returned them.
        std::vector<TRow> kept;
        for (const TRow &r : rows)
            if (keep(r)) kept.push_back(r);
        // Sorts by the serial as a number, so "3", "12", "100" come out in that order rather than
        // as text ("100" before "12"). A serial that is not a number converts to 0 and sorts
        // first.
        std::stable_sort(kept.begin(), kept.end(), [](const TRow &a, const TRow &b) {
            return a.value(QStringLiteral("S_CODE")).toInt() <
                   b.value(QStringLiteral("S_CODE")).toInt();
        });
        QStringList s;
        for (const TRow &r : kept) s << r.value(QStringLiteral("S_CODE"));
        return s;
    }
    // The corners are map coordinates. DrawPolygonOnMap turns them into clicks on the main view,
    // so the view must already show them.
    void DrawPolygon(const std::vector<TVyPoint> &corners)
    {
        DrawPolygonOnMap(*Main->VyDrawBox1, corners);
    }
    // Converts entities to GEOS geometries and measures them, giving the reference areas the
    // window's own computations are checked against.
    TGeosPeer geos;
};

TEST_F(Permits, PeriodAndExpirySearchesEqualTheRawRows)
{
    TfrmCA1_1 *w = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenPermitSearch(w));
    const QString river = w->RiverCode();
    ASSERT_FALSE(river.isEmpty());
    QComboBox *table = Child<QComboBox>(w, "cbxTable");
    QToolButton *search = Child<QToolButton>(w, "btnSearch");

    struct Period {
        const char *from, *to;
        bool works;
    };
    // Neighbouring pairs differ by one day at a bound (2010-04-01 and 2010-04-02, for example), so
    // a search that treated from or to as exclusive would list a different set.
    const Period periods[] = {
        {"2009-01-01", "2013-01-01", false}, {"2010-01-01", "2012-12-31", false},
        {"2010-01-02", "2040-12-31", false}, {"2010-04-01", "2010-09-30", true},
        {"2010-04-02", "2010-09-30", true},  {"2000-01-01", "2031-01-01", false}};
    // Index 0 and 1 of cbxTable name APPROVAL and S_APPROVAL (see PermitTableAt below), and the
    // raw rows are read from the same table the window searches.
    for (int t = 0; t < 2; ++t) {
        table->setCurrentIndex(t);
        const std::vector<TRow> rows = Rows(PermitTableAt(t));
        for (const Period &p : periods) {
            SCOPED_TRACE(std::string(p.from) + ".." + p.to + (p.works ? " works" : " permit") +
                         " table " + std::to_string(t));
            const QDate from = Date(QString::fromLatin1(p.from)),
                        to = Date(QString::fromLatin1(p.to));
            EnterPeriod(w, from, to, p.works);
            // Dialogs records every message box. Clearing it first means any box raised by this
            // search fails the next check.
            Dialogs.Shown.clear();
            QTest::mouseClick(search, Qt::LeftButton);
            EXPECT_TRUE(Dialogs.Shown.empty());
            const QString s = p.works ? QStringLiteral("START_DATE") : QStringLiteral("PER_START");
            const QString e = p.works ? QStringLiteral("END_DATE") : QStringLiteral("PER_END");
            // A row is expected only on the chosen river, with both dates present, starting on or
            // after from and ending on or before to. A permit from 2009-06-01 to 2011-06-01 is
            // kept for 2009-01-01..2013-01-01 but not for 2010-01-01..2012-12-31.
            const QStringList want = Expected(rows, [&](const TRow &r) {
                return r.value(QStringLiteral("R_STREAM")) == river && !r.value(s).isEmpty() &&
                       !r.value(e).isEmpty() && Date(r.value(s)) >= from && Date(r.value(e)) <= to;
            });
            // Joined lists are compared, so the order by numeric serial is checked as well as the
            // membership.
            EXPECT_EQ(S(Serials(w->PageModel(0)).join(u',')), S(want.join(u',')));
        }
    }

    // A three-digit year stops the period search; the expiry review takes it.
    table->setCurrentIndex(0);
    // Only the start year changes. The other fields still hold the last period, so the single
    // dialog can come only from the year's length.
    ReplaceText(Child<QLineEdit>(w, "edtYearSP"), QStringLiteral("201"));
    Dialogs.Shown.clear();
    QTest::mouseClick(search, Qt::LeftButton);
    ASSERT_EQ(Dialogs.Shown.size(), 1u);
    EXPECT_EQ(S(Dialogs.Shown[0].Text), "년도는 4자리로 입력하세요!");

    QTabWidget *pages = w->Pages();
    // Page 1 has its own year field (edtYearC), so the three-digit start year left behind does not
    // stop the expiry search.
    ShowPage(pages, 1);
    const std::vector<TRow> rows = Rows(QStringLiteral("APPROVAL"));
    struct Expiry {
        const char *ref;
        int item;
        bool works;
    };
    // item indexes cbxMonthCP, the horizon choice. ExpiryHorizonDays turns it into days: index 2
    // is 91 and index 0 is 30, as pinned further down.
    const Expiry expiries[] = {{"2012-10-01", 2, false}, {"2012-12-31", 0, false},
                               {"2012-01-01", 4, false}, {"2030-01-01", 4, false},
                               {"2010-09-01", 0, true},  {"2010-10-01", 0, true}};
    for (const Expiry &x : expiries) {
        SCOPED_TRACE(std::string(x.ref) + " item " + std::to_string(x.item));
        const QDate ref = Date(QString::fromLatin1(x.ref));
        QTest::mouseClick(Child<QRadioButton>(w, x.works ? "rbtnConE" : "rbtnPerE"),
                          Qt::LeftButton);
        ReplaceText(Child<QLineEdit>(w, "edtYearC"), QString::number(ref.year()));
        Child<QComboBox>(w, "cbxMonthC")->setCurrentIndex(ref.month() - 1);
        Child<QComboBox>(w, "cbxDayC")->setCurrentIndex(ref.day() - 1);
        Child<QComboBox>(w, "cbxMonthCP")->setCurrentIndex(x.item);
        Dialogs.Shown.clear();
        QTest::mouseClick(search, Qt::LeftButton);
        EXPECT_TRUE(Dialogs.Shown.empty());
        const QString c = x.works ? QStringLiteral("END_DATE") : QStringLiteral("PER_END");
        // The window ends inclusively at ref plus the horizon. For 2012-10-01 with item 2 (91
        // days), 31 days reach Nov 1, 61 reach Dec 1 and 91 reach 2012-12-31.
        const QDate last = ref.addDays(ExpiryHorizonDays(x.item));
        const QStringList want = Expected(rows, [&](const TRow &r) {
            return r.value(QStringLiteral("R_STREAM")) == river && !r.value(c).isEmpty() &&
                   Date(r.value(c)) >= ref && Date(r.value(c)) <= last;
        });
        EXPECT_EQ(S(Serials(w->PageModel(1)).join(u',')), S(want.join(u',')));
    }
    // 2004 is a leap year, so January's 31, February's 29 and March's 31 days sum to exactly 91
    // and land on 2004-04-01.
    EXPECT_EQ(ExpiryHorizonDays(2), 91);
    EXPECT_EQ(Date(QStringLiteral("2004-01-01")).addDays(91), Date(QStringLiteral("2004-04-01")));
    SaveScreenshot(*w,
                   QStringLiteral("permits-frmCA1_1-") + QGuiApplication::platformName() + ".png");
}

TEST_F(Permits, FlagFilterFollowsWhatTheWindowShows)
{
    TfrmCA1_1 *w = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenPermitSearch(w));
    // Flags as the sample holds them ("O"/"X"), plus the values "0" and "1".
    TVyQuery set(&Data->dBase);
    // The values are bound through :E, :O and :S rather than pasted into the statement. Serials 1,
    // 2 and 4 get the values "0" and "1" next to the sample's own flag texts.
    set.SetSQL(
        QStringLiteral("UPDATE APPROVAL SET ENDLESS_OX = :E, OFFICE_OX = :O WHERE S_CODE = :S"));
    // Each entry is {S_CODE, ENDLESS_OX, OFFICE_OX}.
    const char *flags[][3] = {{"1", "0", "1"}, {"2", "1", "0"}, {"4", "0", "0"}};
    for (const auto &f : flags) {
        set.SetParam(QStringLiteral("S"), QString::fromLatin1(f[0]));
        set.SetParam(QStringLiteral("E"), QString::fromLatin1(f[1]));
        set.SetParam(QStringLiteral("O"), QString::fromLatin1(f[2]));
        set.ExecSQL();
    }
    ShowPage(w->Pages(), 2);
    QComboBox *item = Child<QComboBox>(w, "cbxSearch");
    QComboBox *condition = Child<QComboBox>(w, "cbxCondition");
    const std::vector<TRow> rows = Rows(QStringLiteral("APPROVAL"));
    int shownBoth = 0;
    // cbxSearch index 0 filters on ENDLESS_OX and index 1 on OFFICE_OX. Each has its display
    // column, checked below.
    for (int flag = 0; flag < 2; ++flag) {
        item->setCurrentIndex(flag);
        const QString column = flag == 0 ? QStringLiteral("영구점용") : QStringLiteral("비관리청");
        const QString field =
            flag == 0 ? QStringLiteral("ENDLESS_OX") : QStringLiteral("OFFICE_OX");
        QStringList every;
        // Condition 0 lists everything. Conditions 1 and 2 must list only rows whose display text
        // equals the chosen condition's text.
        for (int c = 0; c < 3; ++c) {
            condition->setCurrentIndex(c);
            SCOPED_TRACE(S(item->currentText() + u' ' + condition->currentText()));
            QTest::mouseClick(Child<QToolButton>(w, "btnSearch"), Qt::LeftButton);
            TQueryTableModel *m = w->PageModel(2);
            ASSERT_TRUE(m->Active());
            QStringList got;
            for (int r = 0; r < m->RowCount(); ++r) {
                const QString shown = m->Text(r, column);
                const QString stored = m->Text(r, field);
                // The display column's rule.
                if (flag == 0) {
                    // Only the stored text "0" shows as 비영구. Any other value, including "1", the
                    // sample's letters or an empty field, shows as 영구; the office flag follows the
                    // same rule with 관리/비관리.
                    EXPECT_EQ(S(shown), stored == QStringLiteral("0") ? "비영구" : "영구");
                } else {
                    EXPECT_EQ(S(shown), stored == QStringLiteral("0") ? "관리" : "비관리");
                }
                // The filter keeps what the window shows for the choice.
                if (c > 0) {
                    EXPECT_EQ(S(shown), S(condition->currentText()));
                }
                got << m->Text(r, QStringLiteral("일련번호"));
            }
            got.sort();
            // The unfiltered condition must list exactly the APPROVAL rows on the window's river,
            // counted from the raw rows.
            if (c == 0) {
                every = got;
                EXPECT_EQ(got.size(),
                          int(std::count_if(rows.begin(), rows.end(), [&](const TRow &r) {
                              return r.value(QStringLiteral("R_STREAM")) == w->RiverCode();
                          })));
            } else if (!got.isEmpty()) {
                ++shownBoth;
            }
        }
    }
    // Two flags times two filtering conditions: each of the four filtered searches must list at
    // least one permit.
    EXPECT_EQ(shownBoth, 4);
}

TEST_F(Permits, LocateFindsThePermitArea)
{
    TfrmCA1_1 *w = nullptr;
    ASSERT_NO_FATAL_FAILURE(ListRiverPermits(w));
    auto *grid = Child<TDataGrid>(w, "dgrdSearch");
    Dialogs.Shown.clear();
    // Double-clicking the first result row locates its permit area on the map without a message,
    // selecting exactly one entity.
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {},
                       grid->visualRect(grid->model()->index(0, 0)).center());
    EXPECT_TRUE(Dialogs.Shown.empty());
    TVySelection &sel = Main->VyDrawBox1->Selection();
    ASSERT_EQ(sel.Count(), 1);
    // Upper-casing makes the check independent of the case the layer name is stored in.
    EXPECT_EQ(S(sel.Items(0)->Layer->Name().toUpper()), "STV021");
    // The selected record's S_CODE on the layer must equal the serial the double-clicked row
    // shows.
    EXPECT_EQ(S(LayerText(*sel.Items(0)->Layer, sel.Items(0)->Recnos[0], QStringLiteral("S_CODE"))),
              S(w->PageModel(2)->Text(0, QStringLiteral("일련번호"))));
}

// A permit area layer whose table cannot be read is told as a failure, not
// as "no permit area found".
TEST_F(Permits, LocateTellsATableThatCannotBeRead)
{
    TfrmCA1_1 *w = nullptr;
    ASSERT_NO_FATAL_FAILURE(ListRiverPermits(w));
    // The layer's table loses its records under the open map.
    QString dbf;
    // Searches the map's folder and its subfolders for the layer's table, ignoring case. If
    // several files match, the last one found is used.
    for (QDirIterator it(QFileInfo(MapPath).absolutePath(), QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString f = it.next();
        if (QFileInfo(f).fileName().compare(QLatin1String("STV021.dbf"), Qt::CaseInsensitive) == 0)
            dbf = f;
    }
    ASSERT_FALSE(dbf.isEmpty());
    {
        QFile f(dbf);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Cutting the open table to 40 bytes leaves far less than a dBASE header with field
        // descriptors, so reading its records must fail under the loaded map.
        ASSERT_TRUE(f.resize(40));
    }
    Dialogs.Shown.clear();
    // The map search must report the read failure in an "Error" box, not the text for an empty
    // result, and the window must stay shown and not minimized.
    QTest::mouseClick(Child<QToolButton>(w, "btnObjSearch"), Qt::LeftButton);
    ASSERT_EQ(Dialogs.Shown.size(), 1u);
    EXPECT_EQ(S(Dialogs.Shown[0].Caption), "Error");
    EXPECT_NE(S(Dialogs.Shown[0].Text), "검색된 인허가 지역이 없습니다.");
    EXPECT_TRUE(w->isVisible() && !w->isMinimized());
}

TEST(PermitSql, TableFromAFixedListValuesBound)
{
    EXPECT_EQ(S(PermitTableAt(0)), "APPROVAL");
    EXPECT_EQ(S(PermitTableAt(1)), "S_APPROVAL");
    // Any index outside the list maps to APPROVAL, so the table name in the SQL always comes from
    // the fixed list.
    EXPECT_EQ(S(PermitTableAt(7)), "APPROVAL");
    EXPECT_EQ(S(PermitTableAt(-1)), "APPROVAL");
    const QString hostile = QStringLiteral("1' OR '1'='1");
    // The quoted river text must reach the statement only through the :VR_STREAM parameter, never
    // as literal SQL text.
    const TPermitSql q = PeriodSearchSql(1, false, hostile, QDate(2000, 1, 1), QDate(2030, 1, 1));
    EXPECT_FALSE(q.Sql.contains(hostile));
    EXPECT_TRUE(q.Sql.contains(QStringLiteral(":VR_STREAM")));
    // This call passes a sort choice outside the list, and the assertion below shows the fallback:
    // permit date order, sorted as a date value.
    const TPermitSql item = ItemSearchSql(0, 0, 1, 9, hostile);
    EXPECT_FALSE(item.Sql.contains(hostile));
    // An unknown sort falls back to the permit date (sorted as a date).
    EXPECT_TRUE(item.Sql.contains(QStringLiteral("ORDER BY (VAL(NZ(PER_DATE, ''))")))
        << S(item.Sql);
    QString error;
    // February 30 gives an invalid date and an error text naming the assembled date. A three-digit
    // year such as 999 is accepted here; the four-digit rule is enforced by the window, as checked
    // above.
    EXPECT_FALSE(
        EnteredDate(QStringLiteral("2005"), QStringLiteral("2"), QStringLiteral("30"), error)
            .isValid());
    EXPECT_EQ(S(error), "'2005-02-30' is not a valid date");
    EXPECT_EQ(EnteredDate(QStringLiteral("999"), QStringLiteral("1"), QStringLiteral("1"), error),
              QDate(999, 1, 1));
    // DaysOfMonth takes no year, so February counts 28 days.
    EXPECT_EQ(DaysOfMonth(2), 28);
    EXPECT_EQ(DaysOfMonth(11), 30);
    EXPECT_EQ(DaysOfMonth(12), 31);
}

TEST_F(Permits, MapSearchAreasEqualGeos)
{
    auto *w = dynamic_cast<TfrmCA1_2 *>(OpenRegistered(QStringLiteral("frmCA1_2")));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    TVyBaseLayer *permits = Layer(QStringLiteral("STV021"));
    TVyBaseLayer *district = Layer(QStringLiteral("STV017"));
    std::vector<GEOSGeometry *> permitShapes, districtShapes;
    double permitArea = 0, districtArea = 0;
    // F_CODE is trimmed before comparing with H08, so padded field text still counts. Each match
    // adds its GEOS area to the permit total.
    for (int32_t n = 1; n <= permits->GetRecordCount(); ++n)
        if (LayerText(*permits, n, QStringLiteral("F_CODE")).trimmed() == QStringLiteral("H08")) {
            permitShapes.push_back(geos.Of(*permits->LoadEntityWithRecno(n)));
            permitArea += geos.Area(permitShapes.back());
        }
    // Every district record is measured, and the district total is the share's denominator.
    for (int32_t n = 1; n <= district->GetRecordCount(); ++n) {
        districtShapes.push_back(geos.Of(*district->LoadEntityWithRecno(n)));
        districtArea += geos.Area(districtShapes.back());
    }
    ASSERT_FALSE(permitShapes.empty());

    QTest::mouseClick(Child<QToolButton>(w, "btnRun"), Qt::LeftButton);
    // A relative tolerance of 1e-6 allows for the window and GEOS summing floating-point areas in
    // a different order.
    EXPECT_NEAR(w->PermitArea(), permitArea, 1e-6 * permitArea);
    EXPECT_NEAR(w->DistrictArea(), districtArea, 1e-6 * districtArea);
    // The label shows the permit area rounded half to even, with no decimals.
    EXPECT_EQ(S(Child<QLabel>(w, "lblH08")->text()),
              S(QString::number(RoundHalfEven(permitArea), 'f', 0)));
    EXPECT_EQ(S(Child<QLabel>(w, "lblPer")->text()), S(PermitShareText(permitArea, districtArea)));

    // A drawn area around the first permit areas.
    QTest::mouseClick(Child<QRadioButton>(w, "rbtnArea"), Qt::LeftButton);
    // Choosing the drawn-area mode clears the share to a bare "%", the same text PermitShareText
    // gives when the district area is zero.
    EXPECT_EQ(S(Child<QLabel>(w, "lblPer")->text()), "%");
    // EmptyRect marks "nothing yet". The first extent is taken as it is, and each later one widens
    // the box to the union of all extents.
    TVyRect box = EmptyRect;
    for (int32_t n = 1; n <= permits->GetRecordCount() && n <= 3; ++n) {
        auto e = permits->LoadEntityWithRecno(n);
        e->UpdateExtension();
        const TVyRect r = e->Extent();
        box = box == EmptyRect ? r
                               : TVyRect{std::min(box.X1, r.X1), std::min(box.Y1, r.Y1),
                                         std::max(box.X2, r.X2), std::max(box.Y2, r.Y2)};
    }
    // The 100-unit margin keeps every diamond corner, at most 30 units outside the box, on screen,
    // so each click lands inside the view.
    Main->VyDrawBox1->SetViewTo({box.X1 - 100, box.Y1 - 100, box.X2 + 100, box.Y2 + 100});
    const double mx = (box.X1 + box.X2) / 2, my = (box.Y1 + box.Y2) / 2;
    QTest::mouseClick(Child<QToolButton>(w, "btnLine"), Qt::LeftButton);
    EXPECT_EQ(AppState().MapMode, mmPermitAreaPick);
    // A diamond through points pushed outward from the box's side midpoints cuts off the box
    // corners, so some permit areas lie only partly inside.
    DrawPolygon({{box.X1 - 20, my}, {mx, box.Y2 + 30}, {box.X2 + 15, my}, {mx, box.Y1 - 10}});
    TVyBaseLayer *seltemp = Layer(QString::fromLatin1(SSelTemp));
    ASSERT_NE(seltemp, nullptr);
    ASSERT_EQ(seltemp->GetRecordCount(), 1);
    // The expectation uses the polygon stored in SELTEMP rather than the requested corners,
    // because clicks snap to pixels.
    GEOSGeometry *area = geos.Of(*seltemp->LoadEntityWithRecno(1));
    double permitInside = 0, districtInside = 0;
    for (GEOSGeometry *g : permitShapes) permitInside += geos.IntersectionArea(g, area);
    for (GEOSGeometry *g : districtShapes) districtInside += geos.IntersectionArea(g, area);
    QTest::mouseClick(Child<QToolButton>(w, "btnRun"), Qt::LeftButton);
    EXPECT_GT(permitInside, 0);
    EXPECT_NEAR(w->PermitArea(), permitInside, 1e-6 * permitInside);
    // max(..., 1.0) keeps the tolerance above zero if the drawn area covers no district at all.
    EXPECT_NEAR(w->DistrictArea(), districtInside, 1e-6 * std::max(districtInside, 1.0));
    EXPECT_EQ(S(Child<QLabel>(w, "lblPer")->text()),
              S(PermitShareText(permitInside, districtInside)));
    // After a run, the temporary drawn area is cleared from SELTEMP.
    EXPECT_EQ(seltemp->GetRecordCount(), 0);
    SaveScreenshot(*w,
                   QStringLiteral("permits-frmCA1_2-") + QGuiApplication::platformName() + ".png");
}

TEST(PermitShare, NoDivisionByZero)
{
    EXPECT_EQ(S(PermitShareText(0, 0)), "%");
    EXPECT_EQ(S(PermitShareText(120, 0)), "%");
    EXPECT_EQ(S(PermitShareText(0, 500)), "0%");
    // 25 of 1000 is 2.5%, which rounds half to even to 2. 35 of 1000 is 3.5%, which rounds to 4.
    EXPECT_EQ(S(PermitShareText(25, 1000)), "2%");  // 2.5 to even
    EXPECT_EQ(S(PermitShareText(35, 1000)), "4%");
}

TEST_F(Permits, DrawnPermitAreaIsStoredWithItsRowAndDeletionUndoes)
{
    auto *w = dynamic_cast<TfrmCA3 *>(OpenRegistered(QStringLiteral("frmCA3")));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    TVyBaseLayer *permits = Layer(QStringLiteral("STV021"));
    // Both the shape count and the attribute table's row count are recorded, because a drawn area
    // must add one of each.
    const int32_t before = permits->GetRecordCount();
    const int32_t rowsBefore = permits->GetDBTable()->RecordCount();
    TVyDrawBox *view = Main->VyDrawBox1;
    auto first = permits->LoadEntityWithRecno(1);
    first->UpdateExtension();
    const TVyRect r = first->Extent();
    view->SetViewTo({r.X1 - 300, r.Y1 - 300, r.X2 + 300, r.Y2 + 300});

    // "입력" enters permit input mode and makes STV021 the current layer, so the drawn polygon goes
    // to that layer.
    QTest::mouseClick(Child<QToolButton>(w, "SpeedButton1"), Qt::LeftButton);
    EXPECT_EQ(AppState().MapMode, mmPermitInputPick);
    EXPECT_EQ(S(WorkContext().Map->CurrentLayerName().toUpper()), "STV021");
    // The rectangle starts 120 units beyond the upper-right corner of the first permit's extent,
    // within the 300-unit margin of the view.
    const double x = r.X2 + 120, y = r.Y2 + 120;
    DrawPolygon({{x, y}, {x + 80, y}, {x + 80, y + 60}, {x, y + 60}});
    ASSERT_EQ(permits->GetRecordCount(), before + 1);
    EXPECT_EQ(permits->GetDBTable()->RecordCount(), rowsBefore + 1);
    auto added = permits->LoadEntityWithRecno(before + 1);
    ASSERT_NE(added, nullptr);
    // The clicks land on whole pixels and may snap: about the box drawn.
    EXPECT_GT(added->Area(), 0.5 * 80.0 * 60.0);
    EXPECT_LT(added->Area(), 2.0 * 80.0 * 60.0);

    // "선택", then delete the new area: asked first; Cancel keeps it, OK deletes.
    QTest::mouseClick(Child<QToolButton>(w, "SpeedButton2"), Qt::LeftButton);
    // Selects the new record directly rather than clicking it on the map, so only the deletion
    // path is under test.
    view->Selection().Add(permits, before + 1);
    Dialogs.Shown.clear();
    // Answers feeds the recorded dialogs in turn, so the confirmation box returns Cancel here.
    Dialogs.Answers = {IDCANCEL};
    QTest::mouseClick(Child<QToolButton>(w, "SpeedButton3"), Qt::LeftButton);
    ASSERT_EQ(Dialogs.Shown.size(), 1u);
    EXPECT_EQ(S(Dialogs.Shown[0].Text), "정말 삭제하시겠습니까?");
    EXPECT_EQ(S(Dialogs.Shown[0].Caption), "확인");
    // Counts the record as removed if its entity no longer loads or its table row is flagged
    // deleted. Either way of deleting passes.
    const auto gone = [&] {
        TVyBaseTable *t = permits->GetDBTable();
        t->SetRecNo(before + 1);
        return !permits->LoadEntityWithRecno(before + 1) || t->Deleted();
    };
    EXPECT_FALSE(gone());
    Dialogs.Answers = {IDOK};
    QTest::mouseClick(Child<QToolButton>(w, "SpeedButton3"), Qt::LeftButton);
    EXPECT_TRUE(gone());
    // Undo must restore the same shape, so its area matches the drawn one exactly, not just within
    // a tolerance.
    ASSERT_TRUE(view->UndoPool().CanUndo());
    view->UndoPool().Undo();
    EXPECT_FALSE(gone());
    auto back = permits->LoadEntityWithRecno(before + 1);
    ASSERT_NE(back, nullptr);
    EXPECT_DOUBLE_EQ(back->Area(), added->Area());

    // Nothing selected: no question.
    view->Selection().Clear();
    // With nothing selected, deleting must not even ask.
    Dialogs.Shown.clear();
    QTest::mouseClick(Child<QToolButton>(w, "SpeedButton3"), Qt::LeftButton);
    EXPECT_TRUE(Dialogs.Shown.empty());
    SaveScreenshot(*w,
                   QStringLiteral("permits-frmCA3-") + QGuiApplication::platformName() + ".png");

    // 종료: the layer that was current is locked and unselectable again.
    QTest::mouseClick(Child<QToolButton>(w, "SpeedButton4"), Qt::LeftButton);
    // Closing only schedules the window's removal. Freeing closed windows first runs its close
    // handling, which must leave STV021 unselectable.
    FreeClosedWindows();
    EXPECT_FALSE(permits->LayerInfo()->GetSelectable());
}

// The permit dates as offices type them: month and day not always padded.
// The searches compare them as dates (a text comparison puts "2004-9-30"
// after "2004-12-31"), and the item search sorts by date.
TEST_F(Permits, UnpaddedDatesCompareAsDates)
{
    // Columns: S_CODE, PER_DATE, PER_START, PER_END, START_DATE, END_DATE. Serial 904's PER_END
    // "no date" keeps it out of every permit-period result while its works dates still count.
    const char *rows[][6] = {
        {"901", "2003-12-1", "2004-1-5", "2004-9-30", "2004-2-1", "2004-8-9"},
        {"902", "2004-9-1", "2004-10-1", "2005-2-3", "2004-10-2", "2004-12-31"},
        {"903", "2003-7-7", "2003-12-31", "2004-2-1", "2004-1-1", "2004-10-10"},
        {"904", "2004-3-3", "2004-3-3", "no date", "2004-3-3", "2004-3-3"}};
    for (const auto &r : rows) {
        const QString sql =
            QStringLiteral("INSERT INTO APPROVAL (R_STREAM, S_CODE, R_NAME, PER_DATE, PER_START, "
                           "PER_END, START_DATE, END_DATE) VALUES ('300100000', '%1', '금강', "
                           "'%2', '%3', '%4', '%5', '%6')")
                .arg(r[0], r[1], r[2], r[3], r[4], r[5]);
        // These literals are fixed test values, so the statement is built by text and run on the
        // raw SQLite handle, bypassing the window's query layer.
        ASSERT_EQ(
            sqlite3_exec(Data->dBase.Handle(), sql.toUtf8().constData(), nullptr, nullptr, nullptr),
            SQLITE_OK);
    }
    // A date text of year, month and day, padded or not; invalid otherwise.
    const auto dateOf = [](const QString &t) {
        // Anything not split into three parts is invalid, as "no date" is, and "2004-9-30" becomes
        // QDate(2004, 9, 30).
        const QStringList p = t.split(u'-');
        return p.size() == 3 ? QDate(p[0].toInt(), p[1].toInt(), p[2].toInt()) : QDate();
    };
    TfrmCA1_1 *w = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenPermitSearch(w));
    const std::vector<TRow> all = Rows(QStringLiteral("APPROVAL"));
    const auto river = [&](const TRow &r) {
        return r.value(QStringLiteral("R_STREAM")) == w->RiverCode();
    };
    QToolButton *search = Child<QToolButton>(w, "btnSearch");

    struct Period {
        const char *From, *To;
        bool Works;
        const char *Ours;  // the inserted rows it must list
    };
    // In the first period, 901 ends 2004-9-30, inside 2004-12-31 as a date. Compared as text,
    // "2004-9-30" sorts after "2004-12-31" and 901 would be lost. 902 ends in 2005 and 903 starts
    // in 2003.
    const Period periods[] = {{"2004-01-01", "2004-12-31", false, "901"},
                              {"2003-12-31", "2005-02-03", false, "901,902,903"},
                              {"2004-01-01", "2004-12-31", true, "901,902,903,904"},
                              {"2004-02-02", "2004-12-30", true, "904"}};
    for (const Period &p : periods) {
        SCOPED_TRACE(std::string(p.From) + ".." + p.To);
        const QDate from = Date(QString::fromLatin1(p.From)), to = Date(QString::fromLatin1(p.To));
        EnterPeriod(w, from, to, p.Works);
        Dialogs.Shown.clear();
        QTest::mouseClick(search, Qt::LeftButton);
        EXPECT_TRUE(Dialogs.Shown.empty());
        const QString sc = p.Works ? QStringLiteral("START_DATE") : QStringLiteral("PER_START");
        const QString ec = p.Works ? QStringLiteral("END_DATE") : QStringLiteral("PER_END");
        const QStringList want = Expected(all, [&](const TRow &r) {
            const QDate s = dateOf(r.value(sc)), e = dateOf(r.value(ec));
            return river(r) && s.isValid() && e.isValid() && s >= from && e <= to;
        });
        const QStringList got = Serials(w->PageModel(0));
        EXPECT_EQ(S(got.join(u',')), S(want.join(u',')));
        QStringList ours;
        // Keeps the three-character serials starting with 9, as the inserted rows are, so each
        // period's expected inserted rows are checked by name as well as through the whole list.
        for (const QString &g : got)
            if (g.startsWith(u'9') && g.size() == 3) ours << g;
        EXPECT_EQ(S(ours.join(u',')), p.Ours);
    }

    // Expiry: 2004-09-01 and one month (30 days) reaches 2004-10-01.
    ShowPage(w->Pages(), 1);
    QTest::mouseClick(Child<QRadioButton>(w, "rbtnPerE"), Qt::LeftButton);
    ReplaceText(Child<QLineEdit>(w, "edtYearC"), QStringLiteral("2004"));
    // Month index 8 and day index 0 give 2004-09-01, and horizon item 0 is 30 days, reaching
    // 2004-10-01. 901's PER_END of 2004-9-30 lies inside.
    Child<QComboBox>(w, "cbxMonthC")->setCurrentIndex(8);
    Child<QComboBox>(w, "cbxDayC")->setCurrentIndex(0);
    Child<QComboBox>(w, "cbxMonthCP")->setCurrentIndex(0);
    QTest::mouseClick(search, Qt::LeftButton);
    const QDate ref(2004, 9, 1), last = ref.addDays(30);
    const QStringList want = Expected(all, [&](const TRow &r) {
        const QDate e = dateOf(r.value(QStringLiteral("PER_END")));
        return river(r) && e.isValid() && e >= ref && e <= last;
    });
    EXPECT_TRUE(want.contains(QStringLiteral("901")));
    EXPECT_EQ(S(Serials(w->PageModel(1)).join(u',')), S(want.join(u',')));

    // The item search sorted by the permit end: by date, then by serial.
    ShowPage(w->Pages(), 2);
    // Index 4 of cbxSort sorts by the permit end. Equal dates fall back to the serial, matching
    // the key below.
    Child<QComboBox>(w, "cbxSort")->setCurrentIndex(4);
    QTest::mouseClick(search, Qt::LeftButton);
    std::vector<TRow> kept;
    for (const TRow &r : all)
        if (river(r)) kept.push_back(r);
    // Turns year-month-day into one number: "2004-9-30" gives 20040930 and "2004-12-31" gives
    // 20041231, so they order as dates. Text not in three parts uses toInt, so "no date" gives 0
    // and sorts first.
    const auto key = [&](const TRow &r) {
        const QString t = r.value(QStringLiteral("PER_END"));
        const QStringList p = t.split(u'-');
        return std::make_pair(
            p.size() == 3 ? p[0].toInt() * 10000 + p[1].toInt() * 100 + p[2].toInt() : t.toInt(),
            r.value(QStringLiteral("S_CODE")).toInt());
    };
    std::stable_sort(kept.begin(), kept.end(),
                     [&](const TRow &a, const TRow &b) { return key(a) < key(b); });
    QStringList order;
    for (const TRow &r : kept) order << r.value(QStringLiteral("S_CODE"));
    EXPECT_EQ(S(Serials(w->PageModel(2)).join(u',')), S(order.join(u',')));
}

// "Excel" sends the shown page's result to a new workbook: nothing before a
// search; after one, the headers in row 1 and the grid's rows from row 2,
// read back with openpyxl.
TEST_F(Permits, ExcelSendsThePageResultToAWorkbook)
{
    QStringList opened;
    // Swaps the opener for a recorder, so each workbook path is captured and no spreadsheet
    // program starts.
    std::function<bool(const QString &)> keep = SpreadsheetOpener();
    SpreadsheetOpener() = [&](const QString &path) {
        opened << path;
        return true;
    };
    // The destructor puts the original opener back at scope end, including when an ASSERT or
    // GTEST_SKIP leaves the test early.
    struct TRestore {
        std::function<bool(const QString &)> &slot;
        std::function<bool(const QString &)> old;
        ~TRestore() { slot = old; }
    } restore{SpreadsheetOpener(), keep};

    TfrmCA1_1 *w = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenPermitSearch(w));
    QToolButton *excel = Child<QToolButton>(w, "btnExcel");
    ASSERT_NE(excel, nullptr);
    EXPECT_EQ(S(excel->text()), "Excel");
    Dialogs.Shown.clear();
    // Before any search the page has no result, so only the message appears and nothing is opened.
    QTest::mouseClick(excel, Qt::LeftButton);
    ASSERT_EQ(Dialogs.Shown.size(), 1u);
    EXPECT_EQ(S(Dialogs.Shown[0].Text), "Excel로 보낼 내용이 없습니다.!");
    EXPECT_TRUE(opened.isEmpty());

    QProcess probe;
    probe.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-c"), QStringLiteral("import openpyxl")});
    // Reading the workbook needs openpyxl. If it is missing, the test is skipped after the
    // empty-result check above has already run.
    if (!probe.waitForFinished(60000) || probe.exitCode() != 0)
        GTEST_SKIP() << "python3-openpyxl is not installed";
    // Prints the first sheet's title, its merged-range count and every cell value as one JSON
    // object, keeping non-ASCII text as it is.
    const char *dump = R"(
import sys, json, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
print(json.dumps({"sheet": ws.title, "merged": len(ws.merged_cells.ranges),
                  "rows": [[c.value for c in row] for row in ws.iter_rows()]}, ensure_ascii=False))
)";
    // Runs the dump script on the workbook path and parses its standard output. Output that is not
    // valid JSON yields an empty object, and the checks below then fail.
    const auto read = [&](const QString &path) {
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-c"), QString::fromUtf8(dump), path});
        EXPECT_TRUE(p.waitForFinished(120000));
        return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    };
    // The eleven columns both pages share. The item page adds its two display columns after them.
    const QStringList heads = {"일련번호",   "하천명", "신청번호",   "허가일",
                               "허가번호",   "공사명", "피허가자명", "허가시작일",
                               "허가만료일", "착공일", "준공일"};

    // The item page: every permit of the river, with the two display columns.
    ShowPage(w->Pages(), 2);
    QTest::mouseClick(Child<QToolButton>(w, "btnSearch"), Qt::LeftButton);
    TQueryTableModel *m = w->PageModel(2);
    ASSERT_GT(m->RowCount(), 1);
    QTest::mouseClick(excel, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1);
    QJsonObject d = read(opened.last());
    EXPECT_EQ(S(d.value(QStringLiteral("sheet")).toString()), "항목별조회");
    EXPECT_EQ(d.value(QStringLiteral("merged")).toInt(), 0);
    QJsonArray rows = d.value(QStringLiteral("rows")).toArray();
    // Row 1 holds the headers, so the sheet has one row more than the grid.
    ASSERT_EQ(rows.size(), m->RowCount() + 1);
    QStringList header;
    for (const QJsonValue &v : rows.at(0).toArray()) header << v.toString();
    EXPECT_EQ(S(header.join(u',')), S((heads + QStringList{"영구점용", "비관리청"}).join(u',')));
    for (int r = 0; r < m->RowCount(); ++r) {
        const QJsonArray row = rows.at(r + 1).toArray();
        for (int c = 0; c < header.size(); ++c) {
            SCOPED_TRACE(std::to_string(r) + " " + S(header[c]));
            const QJsonValue v = row.at(c);
            // An empty cell reads back as JSON null and is compared as empty text. Other values
            // are compared through their text form against the grid's text.
            EXPECT_EQ(S(v.isNull() ? QString() : v.toVariant().toString()),
                      S(m->Text(r, header[c])));
        }
    }

    // The period page: its own sheet and eleven columns.
    ShowPage(w->Pages(), 0);
    EnterPeriod(w, QDate(2000, 1, 1), QDate(2040, 12, 31), false);
    QTest::mouseClick(Child<QToolButton>(w, "btnSearch"), Qt::LeftButton);
    m = w->PageModel(0);
    ASSERT_GT(m->RowCount(), 0);
    QTest::mouseClick(excel, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 2);
    d = read(opened.last());
    EXPECT_EQ(S(d.value(QStringLiteral("sheet")).toString()), "기간별검색");
    rows = d.value(QStringLiteral("rows")).toArray();
    ASSERT_EQ(rows.size(), m->RowCount() + 1);
    // The period page writes only the eleven shared columns, on its own sheet.
    EXPECT_EQ(rows.at(0).toArray().size(), heads.size());
    EXPECT_EQ(S(rows.at(1).toArray().at(0).toVariant().toString()),
              S(m->Text(0, QStringLiteral("일련번호"))));
}

// "입력" and "선택" make STV021 the only selectable layer, and closing
// makes it unselectable again: the layer panel shows each state at once.
TEST_F(Permits, PermitEditingRebuildsTheLayerPanel)
{
    auto *panel = dynamic_cast<TfrmLayerControl *>(Main->LayerControlDock()->widget());
    ASSERT_NE(panel, nullptr);
    panel->RefreshLayers();
    // Searches from row 1 on, ignoring case, and returns -1 if no row names STV021.
    const auto row = [&] {
        for (int r = 1; r < panel->RowCount(); ++r)
            if (panel->RowLayerName(r).compare(QStringLiteral("STV021"), Qt::CaseInsensitive) == 0)
                return r;
        return -1;
    };
    ASSERT_GT(row(), 0);
    TVyBaseLayer *permits = Layer(QStringLiteral("STV021"));
    permits->LayerInfo()->SetSelectable(false);
    panel->RefreshLayers();
    // State 1 means the panel shows the layer as unselectable.
    EXPECT_EQ(panel->SelectableState(row()), 1);

    auto *w = dynamic_cast<TfrmCA3 *>(OpenRegistered(QStringLiteral("frmCA3")));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    // "선택" must make STV021 selectable and leave it unlocked, although the rebuild locks the other
    // layers.
    QTest::mouseClick(Child<QToolButton>(w, "SpeedButton2"), Qt::LeftButton);
    ASSERT_TRUE(permits->LayerInfo()->GetSelectable());
    // The rebuild locks every layer; the permit layer stays open to drawing.
    EXPECT_FALSE(permits->LayerInfo()->GetLocked());
    // Counts the rows shown as selectable (state 0). STV021 must be the only one.
    int selectable = 0;
    for (int r = 1; r < panel->RowCount(); ++r)
        if (panel->SelectableState(r) == 0) ++selectable;
    EXPECT_EQ(panel->SelectableState(row()), 0);
    EXPECT_EQ(selectable, 1);

    // Closing the editing window must flip the panel row back to unselectable, without an explicit
    // RefreshLayers call here.
    QTest::mouseClick(Child<QToolButton>(w, "SpeedButton4"), Qt::LeftButton);
    FreeClosedWindows();
    EXPECT_EQ(panel->SelectableState(row()), 1);
}

}  // namespace
