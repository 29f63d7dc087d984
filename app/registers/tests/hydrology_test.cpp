// The hydrology views on a fresh copy of the sample map, opened through
// their menu entries' window table: the grid and the current row's values
// against expectations written by hand from the sample database (a value
// stored as 0 shows empty, a sub-number '0' shows empty in the grid), the
// report forms printed to PDF and read back with pdftotext, and the
// station search on the map.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QLineEdit>
#include <QProcess>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <sqlite3.h>

#include <algorithm>
#include <vector>

#include "app/registers/hydrology/HydrologyView.h"
#include "app/registers/tests/support/SevenAndFifty.h"
#include "app/shell/database/DM.h"
#include "app/shell/kit/DataGrid.h"
#include "app/shell/kit/QueryTableModel.h"
#include "app/shell/kit/WindowRegistry.h"
#include "app/shell/state/AppState.h"
#include "app/shell/kit/WorkContext.h"
#include "app/shell/main/FrmMain.h"
#include "app/shell/maplinks/MapLinks.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/layers/VySelection.h"
#include "framework/model/tables/VyBaseTable.h"
#include "framework/storage/map/VyGIS.h"
#include "framework/view/views/VyDrawBox.h"
#include "app/shell/tests/support/ShellTestEnvironment.h"
#include "app/shell/tests/support/WorkWindowFixture.h"
#include "framework/ui/reports/VyReportDocument.h"
#include "framework/ui/reports/VyReportOutput.h"

namespace {

const auto *const environment =
    ::testing::AddGlobalTestEnvironment(new TShellTestEnvironment("registers_hydrology_test"));

// Converts to UTF-8 through toStdString, so gtest can compare against the Korean literals byte for
// byte and print readable text when a check fails.
std::string S(const QString &t)
{
    return t.toStdString();
}

// Removes every whitespace character, so column padding and line breaks from pdftotext -layout do
// not matter. For example, "하천 유역 정보" becomes "하천유역정보", and adjacent report cells run together
// into one string.
QString NoSpaces(QString t)
{
    t.remove(QRegularExpression(QStringLiteral("\\s")));
    return t;
}

// One registered view and what the test expects of it. Rows is the model's full row count, while
// FirstRows checks only the leading rows. Row is the row clicked before its edits are read.
struct TViewCase {
    const char *Name;
    const char *Caption;
    std::vector<const char *> FirstRows;  // grid rows, visible columns joined by "|"
    int Rows;
    int Row;                                                    // the row whose values are checked
    std::vector<std::pair<const char *, const char *>> Values;  // edit name -> shown text
    const char *FirstPage;                                      // the page shown first, or none
    std::vector<const char *> Printed;  // texts of the report (spaces ignored)
};

// The report header is expected to hold this list exactly once spaces are removed. A river name
// may repeat for different codes, as 미호천 does here.
const char *const Rivers = "하천번호:300100000,300120000,300130010,300130020,300150000";
const char *const RiverNames = "하천명:금강,갑천,미호천,미호천,논산천";

// For the frmVN3_ views, a grid row such as "0|" is a station whose second column is empty. The
// long digit strings in Printed are row 1's printed cells with the spaces stripped out. For
// example, 29.2, 30.2, 32.2, 9000, 430 and 460 follow each other, so these strings also fix the
// order of the report columns.
const TViewCase Views[] = {
    {"frmVN1",
     "유역정보",
     {"곰나루|1"},
     1,
     0,
     {{"BASIN_A1", "9912"},
      {"STREAM_L1", "397.8"},
      {"BASIN_MH1", ""},
      {"FLOOD_FR1", "100"},
      {"FLOOD_Q1", "9000"},
      {"R_STREAM", "300100000"},
      {"하천명", "금강"}},
     nullptr,
     {"하천유역정보", Rivers, RiverNames, "지점명", "유역면적", "계획홍수량", "곰나루", "9912",
      "397.8", "작성일자:"}},
    {"frmVN2",
     "수문정보",
     {"곰나루|1"},
     1,
     0,
     {{"FR5_S1", ""}, {"FR100_S1", "320.5"}, {"FR200_S1", ""}, {"FR100_Q1", "9000"}},
     "tshtJuk",
     {"하천수문정보", Rivers, "빈도별강우량(mm/일)", "빈도별홍수량(㎥/s)", "곰나루", "320.5",
      "9000"}},
    {"frmVN3_1",
     "측점별 하천제원",
     {"0|", "1|", "2|", "3|"},
     21,
     1,
     {{"L_DIST", "500"},
      {"BOTTOM_H1", "29.2"},
      {"M_H1", "30.2"},
      {"WIDTH1", "430"},
      {"C_WIDTH1", "460"},
      {"L_BANK_H", "41.3"},
      {"R_BANK_H", "40.8"},
      {"SAME_H1", "32.2"},
      {"C_EL1", "39.25"},
      {"C_FLOOD1", "9000"}},
     nullptr,
     {"측점별하천제원", Rivers, "최심하상고", "계획홍수위", "1050050029.230.232.29000430460",
      "41.340.839.25"}},
    {"frmVN3_2",
     "측점별 홍수위",
     {"0|", "1|", "2|", "3|"},
     21,
     1,
     {{"BON", "1"}, {"BU", "0"}},
     "tshtPre",
     {"측점별홍수위", Rivers, "빈도별개수전홍수위(m)", "빈도별개수후홍수위(m)", "10500500"}},
};

// Runs the same test body once per entry of Views, on the work-window fixture's fresh sample
// database.
class HydrologyViews : public TWorkWindowFixture, public ::testing::WithParamInterface<TViewCase> {
protected:
    void SetUp() override
    {
        TWorkWindowFixture::SetUp();
        // Raw SQLite handle of the opened sample. The update runs before any view opens, so the
        // view's first query already sees BASIN_MH as 0, and frmVN1 must then show BASIN_MH1
        // empty.
        sqlite3 *db = Data->dBase.Handle();
        // A basin width stored as 0 shows empty (the sample keeps it null).
        ASSERT_EQ(sqlite3_exec(db, "UPDATE BASIN SET BASIN_MH = 0", nullptr, nullptr, nullptr),
                  SQLITE_OK);
    }
};

TEST_P(HydrologyViews, ListValuesAndReportAsWrittenByHand)
{
    const TViewCase &c = GetParam();
    // OpenRegistered opens the window by its window-table name. The dynamic_cast yields null if
    // that window is not a THydrologyView, and the next ASSERT stops the test in that case.
    auto *w = dynamic_cast<THydrologyView *>(OpenRegistered(QString::fromUtf8(c.Name)));
    ASSERT_NE(w, nullptr);
    // Waiting until the window is exposed gives the grid real geometry, so the visualRect-based
    // clicks below land on cells.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    EXPECT_EQ(S(w->windowTitle()), c.Caption);
    TQueryTableModel *m = w->Model();
    ASSERT_EQ(m->RowCount(), c.Rows);
    // Each model column is joined with '|', so an empty trailing column still shows as a trailing
    // "|". The row number is streamed to say which row differed.
    for (size_t r = 0; r < c.FirstRows.size(); ++r) {
        QStringList got;
        for (int col = 0; col < m->columnCount(); ++col)
            got << m->data(m->index(int(r), col), Qt::DisplayRole).toString();
        EXPECT_EQ(S(got.join(u'|')), c.FirstRows[r]) << r;
    }
    // A null FirstPage means the view's first tab page is not checked.
    if (c.FirstPage) {
        EXPECT_EQ(S(w->Pages()->currentWidget()->objectName()), c.FirstPage);
    }

    TDataGrid *g = w->Grid();
    // The current row is chosen by a real mouse click on the cell centre rather than by setting
    // it. The following ASSERT proves the click reached the model's CurrentRow.
    const QModelIndex at = g->model()->index(c.Row, 0);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(at).center());
    ASSERT_EQ(m->CurrentRow(), c.Row);
    // Every edit is looked up by object name, and the field name is streamed with each failure.
    for (const auto &[field, shown] : c.Values) {
        auto *edit = w->findChild<QLineEdit *>(QString::fromUtf8(field));
        ASSERT_NE(edit, nullptr) << field;
        EXPECT_EQ(S(edit->text()), shown) << field;
        EXPECT_TRUE(edit->isReadOnly());
    }
    FreeClosedWindows();
    SaveScreenshot(*w, QStringLiteral("hydrology_%1.png").arg(QString::fromUtf8(c.Name)));

    // The report: every row, to PDF, read back.
    std::shared_ptr<const TVyReportDocument> printed;
    // The report is captured instead of being previewed, so no preview window opens. The ASSERT
    // after the click relies on ShowReport being called before mouseClick returns.
    w->ShowReport = [&printed](std::shared_ptr<const TVyReportDocument> doc) { printed = doc; };
    QTest::mouseClick(w->PrintButton(), Qt::LeftButton);
    ASSERT_NE(printed, nullptr);
    const QString pdf = Work.filePath(QStringLiteral("%1.pdf").arg(QString::fromUtf8(c.Name)));
    // The PDF goes into the fixture's work directory, named after the view.
    ASSERT_TRUE(VyWriteReportPdf(*printed, pdf));
    QProcess p;
    // "-" sends the text to standard output. If pdftotext cannot start or exceeds 30 seconds,
    // waitForFinished returns false and the ASSERT stops the test.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    const QString flat = NoSpaces(text);
    for (const char *want : c.Printed)
        EXPECT_TRUE(flat.contains(QString::fromUtf8(want))) << want << "\n" << S(text);
    EXPECT_TRUE(w->isWindow());
    // The view must still be a top-level, stay-on-top window after printing.
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);  // on top again after the preview
}

// Test names drop the first three characters ("frm"). For example, "frmVN3_1" gives "VN3_1", which
// is a valid gtest name.
INSTANTIATE_TEST_SUITE_P(EveryView, HydrologyViews, ::testing::ValuesIn(Views),
                         [](const ::testing::TestParamInfo<TViewCase> &i) {
                             return std::string(i.param.Name + 3);
                         });

// No SetUp override, so these tests start from the unmodified sample plus their own SQL changes.
class HydrologyEmpty : public TWorkWindowFixture {
protected:
    // The row of station main + shown (its sub-number as the grid shows
    // it); -1 when there is none.
    static int StationRow(TQueryTableModel &m, const char *main, const char *shown)
    {
        // A linear scan that returns the first match. It compares trimmed BON and BU_B text, so a
        // shown value of "" matches a sub-number the grid displays blank.
        for (int r = 0; r < m.RowCount(); ++r)
            if (m.Text(r, QStringLiteral("BON")).trimmed() == QLatin1String(main) &&
                m.Text(r, QStringLiteral("BU_B")).trimmed() == QLatin1String(shown))
                return r;
        return -1;
    }
    // Clicks the row, then "위치검색": one of found selected without a
    // word, or (no found) "해당 측점이 없습니다!" and no station selected.
    void LocateStationOfRow(THydrologyView &w, int row, TVyBaseLayer &stations,
                            const std::vector<int32_t> *found)
    {
        // scrollTo comes before the click because a row outside the viewport has no clickable
        // visualRect. An example is the last of 21 rows.
        TDataGrid *g = w.Grid();
        g->scrollTo(g->model()->index(row, 0));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                          g->visualRect(g->model()->index(row, 0)).center());
        ASSERT_EQ(w.Model()->CurrentRow(), row);
        // The selection and the message log are both cleared, so the checks below see only what
        // this one search did.
        TVySelection &selection = Main->VyDrawBox1->Selection();
        selection.Clear();
        Dialogs.Shown.clear();
        QTest::mouseClick(w.LocateButton(), Qt::LeftButton);
        if (!found) {
            // Exactly one message is expected, and no station may be left selected in the layer.
            ASSERT_EQ(Dialogs.Shown.size(), 1u);
            EXPECT_EQ(S(Dialogs.Shown.back().Text), "해당 측점이 없습니다!");
            EXPECT_EQ(selection.NumSelectedInLayer(&stations), 0);
            return;
        }
        // The streamed message is evaluated only when the expectation fails. At that point Shown
        // is non-empty, so back() is valid.
        EXPECT_TRUE(Dialogs.Shown.empty()) << S(Dialogs.Shown.back().Text);
        // The search must have selected one of the candidate records that the caller passed in
        // found.
        ExpectSelectedOneOf(selection, &stations, *found);
    }
};

TEST_F(HydrologyEmpty, NothingToPrintSaysSo)
{
    // With BASIN empty, frmVN1 has no rows to print.
    ASSERT_EQ(sqlite3_exec(Data->dBase.Handle(), "DELETE FROM BASIN", nullptr, nullptr, nullptr),
              SQLITE_OK);
    auto *w = dynamic_cast<THydrologyView *>(OpenRegistered(QStringLiteral("frmVN1")));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    bool previewed = false;
    w->ShowReport = [&previewed](std::shared_ptr<const TVyReportDocument>) { previewed = true; };
    QTest::mouseClick(w->PrintButton(), Qt::LeftButton);
    EXPECT_FALSE(previewed);
    // This is an ASSERT rather than an EXPECT, so back() below is never called on an empty log.
    ASSERT_FALSE(Dialogs.Shown.empty());
    EXPECT_EQ(S(Dialogs.Shown.back().Text), "출력할 내용이 없습니다.!");
}

TEST_F(HydrologyEmpty, StationSearchFindsTheStationOrSaysItIsMissing)
{
    auto *w = dynamic_cast<THydrologyView *>(OpenRegistered(QStringLiteral("frmVN3_1")));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    ASSERT_NE(w->LocateButton(), nullptr);
    int blinks = 0;
    // OnBlink counts every blink callback, which lets the test see that the map link reacted to
    // the found station.
    WorkContext().Links->BlinkRate = 1;
    WorkContext().Links->OnBlink = [&blinks](const TVyEntity &) { ++blinks; };
    TDataGrid *g = w->Grid();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                      g->visualRect(g->model()->index(1, 0)).center());
    // A baseline count, so that a successful search can be shown to add no message.
    const size_t boxes = Dialogs.Shown.size();
    QTest::mouseClick(w->LocateButton(), Qt::LeftButton);
    EXPECT_EQ(Dialogs.Shown.size(), boxes) << S(Dialogs.Shown.back().Text);
    EXPECT_GT(blinks, 0);
    EXPECT_GT(Main->VyDrawBox1->Selection().Count(), 0);

    // A station the layer lacks.
    ASSERT_EQ(sqlite3_exec(Data->dBase.Handle(), "UPDATE HYD_PLAN SET BON = '9999' WHERE BON = '2'",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // The view already holds the old rows, so it must query again to show 9999. The reload should
    // still return 21 rows, with 9999 last in the query's order.
    w->OpenQuery();
    const int last = w->Model()->RowCount() - 1;
    // If the reload reported something, its last message is shown with the failure.
    ASSERT_EQ(last, 20) << (Dialogs.Shown.empty() ? std::string() : S(Dialogs.Shown.back().Text));
    ASSERT_EQ(S(w->Model()->Text(last, QStringLiteral("BON"))), "9999");
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                      g->visualRect(g->model()->index(last, 0)).center());
    QTest::mouseClick(w->LocateButton(), Qt::LeftButton);
    ASSERT_FALSE(Dialogs.Shown.empty());
    EXPECT_EQ(S(Dialogs.Shown.back().Text), "해당 측점이 없습니다!");
}

// The station found is the row's own, compared as numbers (main + sub /
// 1000): the row 7+0 (its sub-number shown blank) finds 7+0 whether the map
// keeps its sub-number as "0" or blank, and not 7+50 of the same main
// number; the row 7+50 finds 7+50. The sample's station 8 becomes 7+50 in
// the plan and on the map (after 7+0 in the layer).
TEST_F(HydrologyEmpty, StationSearchFindsTheRowsOwnStation)
{
    // TRIM is used because the stored BON may carry padding. After this update the plan holds 7+0
    // and 7+50 under the same main number.
    ASSERT_EQ(sqlite3_exec(Data->dBase.Handle(),
                           "UPDATE HYD_PLAN SET BON = '7', BU = '50' WHERE TRIM(BON) = '8'",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    TVyBaseLayer *stations = WorkContext().Map->Layers()->LayerByName(QStringLiteral("STV029"));
    ASSERT_NE(stations, nullptr);
    TSevenAndFifty stations7;
    // Make is wrapped in ASSERT_NO_FATAL_FAILURE, so a failed layer preparation ends the test
    // here.
    ASSERT_NO_FATAL_FAILURE(stations7.Make(*stations));
    const std::vector<int32_t> &zero = stations7.Zero, &fifty = stations7.Fifty;

    auto *w = dynamic_cast<THydrologyView *>(OpenRegistered(QStringLiteral("frmVN3_1")));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    WorkContext().Links->BlinkRate = 1;
    struct TCase {
        const char *Stored;  // 7+0's sub-number on the map
        const char *Shown;   // the row's sub-number as the grid shows it
        const std::vector<int32_t> *Found;
    };
    // All four combinations of map storage and shown sub-number. For example, {"0", "", &zero}
    // means the map stores 7+0's sub-number as "0", the grid row shows it blank, and the search
    // must select a record from Zero.
    const TCase cases[] = {
        {"0", "", &zero}, {"", "", &zero}, {"0", "50", &fifty}, {"", "50", &fifty}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "7+" << c.Shown << " stored '" << c.Stored << "'");
        // The map's storage is changed before each search, while the grid row is still located by
        // the text it shows.
        stations7.StoreZeroAs(c.Stored);
        const int row = StationRow(*w->Model(), "7", c.Shown);
        ASSERT_GE(row, 0);
        LocateStationOfRow(*w, row, *stations, c.Found);
    }
}

// The station layer keeps the stations of every river of the map: the view
// showing 갑천 finds 갑천's station, whose records follow 금강's 7+0 and
// 7+50 in the layer, and a station only 금강 has (9+0) is not found for
// 갑천.
TEST_F(HydrologyEmpty, StationSearchFindsTheStationOfTheRowsRiver)
{
    const QString river = QStringLiteral("300120000");
    // The temporary copy takes the plan's rows with main number 7 or 9. That is 7+0, the former 8
    // (now 7+50) and 9, rehomed under 갑천's code. This gives 갑천 the three rows that the RowCount
    // check below expects.
    for (const char *sql : {"UPDATE HYD_PLAN SET BON = '7', BU = '50' WHERE TRIM(BON) = '8'",
                            "CREATE TEMP TABLE SECOND AS SELECT * FROM HYD_PLAN "
                            "WHERE TRIM(BON) IN ('7', '9')",
                            "UPDATE SECOND SET d = NULL, R_STREAM = '300120000'",
                            "INSERT INTO HYD_PLAN SELECT * FROM SECOND"})
        ASSERT_EQ(sqlite3_exec(Data->dBase.Handle(), sql, nullptr, nullptr, nullptr), SQLITE_OK)
            << sql;
    TVyBaseLayer *stations = WorkContext().Map->Layers()->LayerByName(QStringLiteral("STV029"));
    ASSERT_NE(stations, nullptr);
    TSevenAndFifty stations7;
    ASSERT_NO_FATAL_FAILURE(stations7.Make(*stations));
    ASSERT_NO_FATAL_FAILURE(stations7.AddRiver(*stations, river));

    // Set before the view opens, so the view's query is limited to 갑천.
    AppState().CurrentRiverCode = river;
    auto *w = dynamic_cast<THydrologyView *>(OpenRegistered(QStringLiteral("frmVN3_1")));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    WorkContext().Links->BlinkRate = 1;
    TQueryTableModel *m = w->Model();
    ASSERT_EQ(m->RowCount(), 3);
    const struct {
        const char *Main, *Shown;
        const std::vector<int32_t> *Found;  // null: not found
    } cases[] = {
        {"7", "", &stations7.RiverZero}, {"7", "50", &stations7.RiverFifty}, {"9", "", nullptr}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Main << "+" << c.Shown);
        const int row = StationRow(*m, c.Main, c.Shown);
        ASSERT_GE(row, 0);
        // Confirms the matched row belongs to 갑천 and not to 금강's identical numbers.
        ASSERT_EQ(S(m->Text(row, QStringLiteral("R_STREAM"))), "300120000");
        LocateStationOfRow(*w, row, *stations, c.Found);
    }
}

}  // namespace

namespace {

TEST_F(HydrologyEmpty, BasicInformationOfTheRiverOrSaysThereIsNone)
{
    const TWindowEntry *entry = FindWindowEntry(QStringLiteral("frmVN_INDEX"));
    ASSERT_NE(entry, nullptr);
    // The entry is registered as modal. Calling its Factory directly avoids a modal event loop,
    // and the unique_ptr owns the widget until reset.
    EXPECT_TRUE(entry->Modal);
    AppState().CurrentRiverCode = QStringLiteral("300120000");
    std::unique_ptr<QWidget> w(entry->Factory(WorkContext()));
    ASSERT_NE(w, nullptr);
    // The basic information for 갑천: its name and the start shown as "0+0".
    const std::pair<const char *, const char *> shown[] = {{"NAME", "갑천"}, {"SNO", "0+0"}};
    for (const auto &[field, text] : shown) {
        auto *edit = w->findChild<QLineEdit *>(QString::fromUtf8(field));
        ASSERT_NE(edit, nullptr) << field;
        EXPECT_EQ(S(edit->text()), text) << field;
    }
    w.reset();

    // A river code without basic information. Here the factory must return null and add a message
    // instead of building a window.
    AppState().CurrentRiverCode = QStringLiteral("999999999");
    const size_t boxes = Dialogs.Shown.size();
    EXPECT_EQ(entry->Factory(WorkContext()), nullptr);
    ASSERT_GT(Dialogs.Shown.size(), boxes);
    EXPECT_EQ(S(Dialogs.Shown.back().Text), "해당 하천에 기본정보가 없습니다.!");
}

}  // namespace

namespace {

// The hydrology menu's entry "하천기본정보" opens the basic information of
// the current river ("%" once a map is open: the first river) modally; with
// no basic information it says so and shows no window.
TEST_F(HydrologyEmpty, TheHydrologyMenuOpensTheBasicInformation)
{
    QAction *entry = Main->ActionNamed(QStringLiteral("mnu_frmVN_INDEX"));
    ASSERT_NE(entry, nullptr);
    // The action's parent is expected to be the menu that holds it.
    auto *menu = qobject_cast<QMenu *>(entry->parent());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(S(menu->title()), "수리/수문/환경");
    EXPECT_EQ(S(entry->text()), "하천기본정보");
    // Emitting aboutToShow runs the menu's visibility and enable updates without actually showing
    // the menu.
    emit menu->aboutToShow();
    EXPECT_TRUE(entry->isVisible());
    EXPECT_TRUE(entry->isEnabled());
    ASSERT_EQ(S(AppState().CurrentRiverCode), "%");
    const size_t boxes = Dialogs.Shown.size();

    struct {
        bool Ran = false;
        QString Title, Name, Start;
    } seen;
    // trigger() enters the dialog's modal loop and blocks. This zero-delay timer runs inside that
    // loop: it reads the fields, saves a screenshot, then clicks btnClose so trigger() can return.
    // If no modal dialog is active, Ran stays false.
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!d) return;
        seen.Ran = true;
        seen.Title = d->windowTitle();
        if (auto *e = d->findChild<QLineEdit *>(QStringLiteral("NAME"))) seen.Name = e->text();
        if (auto *e = d->findChild<QLineEdit *>(QStringLiteral("SNO"))) seen.Start = e->text();
        SaveScreenshot(*d, QStringLiteral("hydrology-basic-information.png"));
        QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("btnClose")), Qt::LeftButton);
    });
    entry->trigger();
    ASSERT_TRUE(seen.Ran);
    EXPECT_EQ(S(seen.Title), "하천기본정보");
    EXPECT_EQ(S(seen.Name), "금강");
    EXPECT_EQ(S(seen.Start), "0+0");
    // No modal widget may remain once the dialog has closed.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(Dialogs.Shown.size(), boxes);

    // With HA_BASIC empty, the entry must not open a dialog. The timer closes any modal that does
    // appear, so a wrong dialog fails the test instead of hanging it.
    ASSERT_EQ(sqlite3_exec(Data->dBase.Handle(), "DELETE FROM HA_BASIC", nullptr, nullptr, nullptr),
              SQLITE_OK);
    bool shown = false;
    QTimer::singleShot(0, [&] {
        if (auto *d = QApplication::activeModalWidget()) {
            shown = true;
            d->close();
        }
    });
    entry->trigger();
    EXPECT_FALSE(shown);
    // Exactly one message is added: the one saying there is no basic information.
    ASSERT_EQ(Dialogs.Shown.size(), boxes + 1);
    EXPECT_EQ(S(Dialogs.Shown.back().Text), "해당 하천에 기본정보가 없습니다.!");
}

}  // namespace
