// The register and search window bases, driven by real mouse and keys on a
// fresh copy of the sample map's database: a demo register of two pages
// declared as data, and a demo levee search.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "app/shell/common/GridWheelHook.h"
#include "app/shell/database/DM.h"
#include "app/shell/kit/DataEdits.h"
#include "app/shell/kit/DataGrid.h"
#include "app/shell/kit/FilterBox.h"
#include "app/shell/kit/PageView.h"
#include "app/shell/kit/QueryTableModel.h"
#include "app/shell/kit/RegisterWindow.h"
#include "app/shell/kit/SearchWindow.h"
#include "app/shell/kit/WorkContext.h"
#include "app/shell/tests/support/ShellTestEnvironment.h"
#include "app/shell/tests/support/TypeText.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/storage/layers/VyLayer.h"
#include "framework/view/tests/support/VyEditTestScene.h"
#include "framework/view/views/VyDrawBox.h"

namespace {

// Registers the shell test environment for this binary; gtest owns it and sets it up before any
// test runs.
const auto *const environment =
    ::testing::AddGlobalTestEnvironment(new TShellTestEnvironment("shell_kit_windows_test"));

// The sample database path; each test copies this file, so nothing here changes it.
const QString kSampleDb = kSample + QStringLiteral("/금강.mdb");

// Converts a QString to std::string for gtest comparisons and failure messages.
std::string S(const QString &s)
{
    return s.toStdString();
}

// A register of two pages, as a register window declares it.
TRegisterDecl DemoRegister()
{
    TPageDecl levees;
    levees.Name = QStringLiteral("tabshtReman");
    levees.Caption = QStringLiteral("하천개수현황");
    levees.GridName = QStringLiteral("dgrdBank");
    levees.Sql = QStringLiteral(
        "SELECT R_STREAM, F_CODE, S_CODE, NAME, LR_CODE, BANK_DIST, MONGLI_A, MAINTAIN FROM BANK "
        "WHERE R_STREAM LIKE :VR_STREAM AND F_CODE LIKE :VF_CODE AND S_CODE LIKE :VS_CODE "
        "AND NAME LIKE :VNAME ESCAPE '\\' AND LR_CODE LIKE :VLR_CODE ORDER BY NAME");
    // The river and the preset keys fill these parameters; a value that is not set, such as the
    // river "전체", becomes "%", as the later print test shows.
    levees.Params = {{QStringLiteral("VR_STREAM"), TParamSource::River},
                     {QStringLiteral("VF_CODE"), TParamSource::FirstKey},
                     {QStringLiteral("VS_CODE"), TParamSource::SecondKey}};
    levees.LookUps = {
        {QStringLiteral("좌우안Code"), QStringLiteral("LR_CODE"), QStringLiteral("qryLR_CODE")}};
    levees.Columns = {HiddenColumn(QStringLiteral("S_CODE")),
                      {QStringLiteral("NAME"), QStringLiteral("제방명"), 90},
                      HiddenColumn(QStringLiteral("R_STREAM")),
                      HiddenColumn(QStringLiteral("F_CODE")),
                      HiddenColumn(QStringLiteral("S_CODE")),
                      {QStringLiteral("좌우안Code"), QStringLiteral("좌우안"), 50}};
    // Each edit gives a caption, the field, an optional format, a flag and a unit text. MAINTAIN
    // sets the flag and is shown as a QPlainTextEdit, while the rest are QLineEdit objects named
    // after their fields.
    levees.Edits = {{QStringLiteral("제방명"), QStringLiteral("NAME")},
                    {QStringLiteral("좌 / 우 안 별"), QStringLiteral("좌우안Code")},
                    {QStringLiteral("연      장"), QStringLiteral("BANK_DIST"),
                     NumberFormat(2, true), false, QStringLiteral("(m)")},
                    {QStringLiteral("몽  리  면 적"), QStringLiteral("MONGLI_A"), NumberFormat(1),
                     false, QStringLiteral("(ha)")},
                    {QStringLiteral("주요 유지보수 사항"), QStringLiteral("MAINTAIN"), {}, true}};
    // The list filter's choices come from the database after a "전체" entry standing for "%". The
    // radio filter's buttons are named rbtn0, rbtn1 and rbtn2 in the order of its choices, so
    // rbtn1 sets VLR_CODE to D01.
    levees.Filters = {
        {QStringLiteral("CBox_Bank"),
         QStringLiteral("제방명"),
         TFilterKind::List,
         {QStringLiteral("VNAME")},
         TLikeMatch::Literal,
         {{QStringLiteral("전체"), {QStringLiteral("%")}}},
         QStringLiteral("SELECT TRIM(NAME) FROM BANK GROUP BY NAME")},
        {QStringLiteral("rbtn"),
         QStringLiteral("좌/우안별"),
         TFilterKind::Radio,
         {QStringLiteral("VLR_CODE")},
         TLikeMatch::Pattern,
         {{QStringLiteral("전  체"), {QStringLiteral("%")}},
          {QStringLiteral("좌"), {QStringLiteral("D01")}},
          {QStringLiteral("우"), {QStringLiteral("D02")}}}},
    };
    TDetailDecl revets;
    revets.Name = QStringLiteral("qryS_Bank_Revet");
    revets.Caption = QStringLiteral("호안");
    // As in the grid test, the detail's parameters are named after fields of the page's query and
    // follow its current row.
    revets.Sql =
        QStringLiteral("SELECT REVET_NAME, TYPE_CODE, REVET_DIST, REVET_AREA FROM S_BANK_REVET "
                       "WHERE R_STREAM = :R_STREAM AND BANK_CODE = :S_CODE");
    revets.LookUps = {{QStringLiteral("호안형식Code"), QStringLiteral("TYPE_CODE"),
                       QStringLiteral("qryRevet_Code")}};
    revets.Columns = {
        {QStringLiteral("호안형식Code"), QStringLiteral("형식"), 100},
        {QStringLiteral("REVET_DIST"), QStringLiteral("연장"), 70, NumberFormat(2, true)},
        {QStringLiteral("REVET_AREA"), QStringLiteral("면적"), 70, AreaFormat()}};
    levees.Details = {revets};
    // Locating names the map layer, the method and the message shown when nothing is found.
    levees.Locate = TLocateDecl(QStringLiteral("STV012"), TLocateMethod::FlashEntityByKeys,
                                QStringLiteral("해당 제방이 없습니다!"));
    // Each report entry maps a report parameter to a field of the current row. All three levee
    // entries end in false, so the levee page prints the selected row even when "all" is chosen.
    levees.Report =
        TReportDecl{QStringLiteral("TfrmQR_Bank"),
                    {{QStringLiteral("VR_STREAM"), QStringLiteral("R_STREAM"), {}, false},
                     {QStringLiteral("VF_CODE"), QStringLiteral("F_CODE"), {}, false},
                     {QStringLiteral("VS_CODE"), QStringLiteral("S_CODE"), {}, false}}};

    TPageDecl survey;
    survey.Name = QStringLiteral("tabshtSurvey");
    survey.Caption = QStringLiteral("측량기준점현황");
    survey.GridName = QStringLiteral("dgrdSurvey");
    // IIF turns zero coordinates into NULL, so a point with no coordinates shows empty X and Y
    // edits rather than "0.000".
    survey.Sql = QStringLiteral(
        "SELECT R_STREAM, F_CODE, S_CODE, SD_NO, EL, IIF(X = 0, NULL, X) AS X1, "
        "IIF(Y = 0, NULL, Y) AS Y1, LR_CODE, LAY_YEAR, REMARK FROM SURVEY "
        "WHERE R_STREAM LIKE :VR_STREAM AND S_CODE LIKE :VS_CODE AND SD_NO LIKE :VSD_NO "
        "AND LR_CODE LIKE :VLR_CODE ORDER BY INT(S_CODE)");
    // VSD_NO takes the first preset key, so on this page that key is a point number, not an
    // F_CODE.
    survey.Params = {{QStringLiteral("VR_STREAM"), TParamSource::River},
                     {QStringLiteral("VS_CODE"), TParamSource::SecondKey},
                     {QStringLiteral("VSD_NO"), TParamSource::FirstKey}};
    survey.LookUps = {
        {QStringLiteral("좌우안Code"), QStringLiteral("LR_CODE"), QStringLiteral("qryLR_CODE")}};
    survey.Columns = {{QStringLiteral("S_CODE"), QStringLiteral("ID"), 35},
                      {QStringLiteral("SD_NO"), QStringLiteral("측량기준점번호"), 100},
                      HiddenColumn(QStringLiteral("R_STREAM")),
                      HiddenColumn(QStringLiteral("F_CODE")),
                      HiddenColumn(QStringLiteral("S_CODE"))};
    survey.Edits = {{QStringLiteral("측량 기준점 번호"), QStringLiteral("SD_NO")},
                    {QStringLiteral("매설연월일"), QStringLiteral("LAY_YEAR"), DateFormat()},
                    {QStringLiteral("표     고"), QStringLiteral("EL"), NumberFormat(3), false,
                     QStringLiteral("(EL.m)")},
                    {QStringLiteral("좌/ 우안"), QStringLiteral("좌우안Code")},
                    {QStringLiteral("X  좌 표"), QStringLiteral("X1"), NumberFormat(3, true)},
                    {QStringLiteral("Y  좌 표"), QStringLiteral("Y1"), NumberFormat(3, true)}};
    survey.Filters = {{QStringLiteral("rbtnP"),
                       QStringLiteral("좌/우안별"),
                       TFilterKind::Radio,
                       {QStringLiteral("VLR_CODE")},
                       TLikeMatch::Pattern,
                       {{QStringLiteral("전  체"), {QStringLiteral("%")}},
                        {QStringLiteral("좌"), {QStringLiteral("D01")}},
                        {QStringLiteral("우"), {QStringLiteral("D02")}}}}};
    survey.Locate = TLocateDecl(QStringLiteral("STV031"), TLocateMethod::SelectByThreeKeys,
                                QStringLiteral("해당 하천표석이 없습니다!"));
    // VF_CODE and VS_CODE have no false here; printing "all" on the survey page sends "%" for
    // them, while VR_STREAM keeps the river.
    survey.Report =
        TReportDecl{QStringLiteral("TfrmQR_Survey"),
                    {{QStringLiteral("VR_STREAM"), QStringLiteral("R_STREAM"), {}, false},
                     {QStringLiteral("VF_CODE"), QStringLiteral("F_CODE")},
                     {QStringLiteral("VS_CODE"), QStringLiteral("S_CODE")}}};

    TRegisterDecl r;
    r.Name = QStringLiteral("frmDemoRegister");
    r.Caption = QStringLiteral("하천현황대장조서");
    r.Banner = QStringLiteral("하천 현황 대장 조서(신대장)");
    r.Pages = {levees, survey};
    return r;
}

// A single-page search: one name box in Prefix mode, a grid with look-ups, and locating on double
// click.
TSearchDecl DemoSearch()
{
    TSearchDecl s;
    s.Name = QStringLiteral("frmDemoSearch");
    s.Caption = QStringLiteral("제방 정보 검색");
    s.Header = QStringLiteral("제방에 대한 정보를 보여줍니다..");
    s.Page.Name = QStringLiteral("search");
    s.Page.GridName = QStringLiteral("dgrdBank");
    s.Page.Sql = QStringLiteral(
        "SELECT R_STREAM, F_CODE, S_CODE, NAME, LR_CODE, BANK_DIST FROM BANK "
        "WHERE R_STREAM LIKE :VR_STREAM AND NAME LIKE :VNAME ESCAPE '\\' ORDER BY NAME");
    s.Page.Params = {{QStringLiteral("VR_STREAM"), TParamSource::River}};
    s.Page.LookUps = {
        {QStringLiteral("좌우안Code"), QStringLiteral("LR_CODE"), QStringLiteral("qryLR_CODE")},
        {QStringLiteral("하천명"), QStringLiteral("R_STREAM"), QStringLiteral("qryHa_Basic"),
         QStringLiteral("R_STREAM"), QStringLiteral("HANAME")}};
    s.Page.Columns = {
        {QStringLiteral("NAME"), QStringLiteral("제방명"), 90},
        {QStringLiteral("좌우안Code"), QStringLiteral("좌우안"), 50},
        {QStringLiteral("BANK_DIST"), QStringLiteral("제방연장"), 80, NumberFormat(2, true)},
        {QStringLiteral("하천명"), QStringLiteral("하천명"), 70},
        HiddenColumn(QStringLiteral("R_STREAM")),
        HiddenColumn(QStringLiteral("F_CODE")),
        HiddenColumn(QStringLiteral("S_CODE"))};
    s.Page.Filters = {{QStringLiteral("edtName"),
                       QStringLiteral("제방명"),
                       TFilterKind::Text,
                       {QStringLiteral("VNAME")},
                       TLikeMatch::Prefix}};
    s.Page.Locate = TLocateDecl(QStringLiteral("STV012"), TLocateMethod::FlashEntityByKeys,
                                QStringLiteral("해당 제방이 없습니다!"));
    return s;
}

// Saves the window as it shows once the pending layout work is done.
bool SaveScreenshot(QWidget *w, const QString &name)
{
    QCoreApplication::processEvents();
    // USTRAVI_BINARY_DIR is a build-time macro that places the images under the build directory.
    // The platform name in the file name keeps runs on different platforms from overwriting each
    // other.
    const QString dir = QStringLiteral(USTRAVI_BINARY_DIR "/kit-screenshots");
    QDir().mkpath(dir);
    return w->grab().save(dir + u'/' + name + QStringLiteral("-") +
                          QGuiApplication::platformName() + QStringLiteral(".png"));
}

QStringList Column(const TQueryTableModel &m, const QString &field)
{
    QStringList out;
    // RowCount counts the whole result, so the list holds every row and not only the first batch.
    for (int r = 0; r < m.RowCount(); ++r) out << m.Text(r, field);
    return out;
}

void ClickRow(TDataGrid *grid, int row, bool twice = false)
{
    // A hidden column has no width, so clicking at its rectangle would miss the row. On the levee
    // page the first column is the hidden S_CODE, so the click lands on NAME.
    int column = 0;
    while (grid->isColumnHidden(column)) ++column;
    const QPoint at = grid->visualRect(grid->model()->index(row, column)).center();
    if (twice)
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    else
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
}

class KitWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFile::exists(kSampleDb)) << "run the sample_map target";
        copy = dir.filePath(QStringLiteral("금강.mdb"));
        ASSERT_TRUE(QFile::copy(kSampleDb, copy));
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        ASSERT_TRUE(dm.ConnectMap(copy));
        // Windows reach the database through the context, so it must point at dm before any window
        // is made.
        context.Data = &dm;
    }
    void TearDown() override
    {
        // The QPointer is null if the window was already freed, and deleting null does nothing.
        delete window.data();
        delete search.data();
    }
    TRegisterWindow *OpenRegister()
    {
        window = new TRegisterWindow(context, DemoRegister());
        // Each locate request is recorded. The result is the fixture's found flag, so a test
        // decides whether the map found the row.
        window->Locate = [this](const TLocateRequest &r) {
            located.push_back(r);
            return found;
        };
        // Flags are read inside the callback to see the window's state while printing, not before
        // or after.
        window->Print = [this](const TPrintRequest &r) {
            printed.push_back(r);
            onTopWhilePrinting = window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            printingFlag = window->Printing();
        };
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        return window;
    }
    template <class T> T *Child(QWidget *parent, const QString &name)
    {
        // A missing child fails the test but still returns null, so callers should expect to stop
        // there.
        T *w = parent->findChild<T *>(name);
        EXPECT_NE(w, nullptr) << S(name);
        return w;
    }

    QTemporaryDir dir;
    QString copy;
    TVyRecordingDialogs dialogs;
    TVyDialogsScope scope{dialogs};
    TDModule dm;
    TWorkContext context;
    QPointer<TRegisterWindow> window;
    QPointer<TSearchWindow> search;
    std::vector<TLocateRequest> located;
    std::vector<TPrintRequest> printed;
    bool found = false;
    // onTopWhilePrinting starts true, so a print callback that never runs fails the check that it
    // was cleared.
    bool onTopWhilePrinting = true;
    bool printingFlag = false;
};

TEST_F(KitWindows, RegisterShowsTheFirstPageAndTheClickedRowsFields)
{
    TRegisterWindow *w = OpenRegister();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("하천현황대장조서"));
    // The register window stays on top and is a tool window, and it becomes the owner of the grid
    // wheel hook while open.
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(GridWheelHookOwner(), w);
    auto *river = w->RiverCombo();
    EXPECT_EQ(river->itemText(0), QStringLiteral("전체"));
    EXPECT_EQ(river->currentIndex(), 0);
    // Six river choices, "전체" first and selected, so the first search covers every river.
    EXPECT_EQ(river->count(), 6);

    TPageView *page = w->Page(0);
    ASSERT_TRUE(page->Model()->Active());
    EXPECT_EQ(Column(*page->Model(), QStringLiteral("NAME")).join(u','),
              QStringLiteral("가척제,곰나루제,백마제,봉정제,석성제,수촌제,우성제,청마제"));
    // In name order row 5 is 수촌제. Clicking it fills the page's edits from that row and re-reads
    // its revetment.
    ClickRow(page->Grid(), 5);  // 수촌제: a lower-case "d02"
    EXPECT_EQ(Child<QLineEdit>(page, QStringLiteral("NAME"))->text(), QStringLiteral("수촌제"));
    EXPECT_EQ(Child<QLineEdit>(page, QStringLiteral("좌우안Code"))->text(), QStringLiteral("우안"));
    EXPECT_EQ(Child<QLineEdit>(page, QStringLiteral("BANK_DIST"))->text(),
              QStringLiteral("1,330.50"));
    // MONGLI_A uses NumberFormat(1), so 125 shows as "125.0".
    EXPECT_EQ(Child<QLineEdit>(page, QStringLiteral("MONGLI_A"))->text(), QStringLiteral("125.0"));
    EXPECT_TRUE(Child<QLineEdit>(page, QStringLiteral("NAME"))->isReadOnly());
    EXPECT_EQ(Child<QPlainTextEdit>(page, QStringLiteral("MAINTAIN"))->toPlainText(),
              QStringLiteral("정기점검"));
    // The revetments of the clicked levee.
    TQueryTableModel *revets = page->DetailModel(0);
    ASSERT_EQ(revets->RowCount(), 1);
    EXPECT_EQ(revets->Text(0, QStringLiteral("REVET_NAME")), QStringLiteral("수촌제 호안"));
    EXPECT_EQ(revets->Text(0, QStringLiteral("호안형식Code")), QStringLiteral("식생호안"));
    // AreaFormat rounds the area to a grouped whole number.
    EXPECT_EQ(revets->Text(0, QStringLiteral("REVET_AREA")), QStringLiteral("2,555"));
    // Keys move the row too.
    page->Grid()->setFocus();
    // Up from row 5 makes row 4, 석성제, current; the edits and the detail follow.
    QTest::keyClick(page->Grid(), Qt::Key_Up);
    EXPECT_EQ(Child<QLineEdit>(page, QStringLiteral("NAME"))->text(), QStringLiteral("석성제"));
    EXPECT_EQ(revets->Text(0, QStringLiteral("REVET_NAME")), QStringLiteral("석성제 호안"));
    ASSERT_TRUE(SaveScreenshot(w, QStringLiteral("register-levees")));
}

TEST_F(KitWindows, RegisterFiltersRiverAndPresetKeys)
{
    TRegisterWindow *w = OpenRegister();
    TPageView *page = w->Page(0);
    // "좌" and "재조회".
    QTest::mouseClick(Child<QRadioButton>(page, QStringLiteral("rbtn1")), Qt::LeftButton);
    // Choosing a radio button alone does not search; the search runs with the 재조회 button. D01
    // leaves four of the eight levees.
    QTest::mouseClick(page->ResearchButton(), Qt::LeftButton);
    EXPECT_EQ(Column(*page->Model(), QStringLiteral("NAME")).join(u','),
              QStringLiteral("곰나루제,봉정제,우성제,청마제"));
    // A levee name from the list (filled from the database, "전체" first).
    QComboBox *names = page->Filter(QStringLiteral("CBox_Bank"))->Combo();
    EXPECT_EQ(names->itemText(0), QStringLiteral("전체"));
    // Nine items: "전체" and the eight distinct levee names.
    EXPECT_EQ(names->count(), 9);
    names->setFocus();
    QTest::keyClick(names, Qt::Key_Down);  // the first name
    EXPECT_EQ(names->currentText(), QStringLiteral("가척제"));
    // rbtn0 clears the side filter again, so only the name limits this search, giving one row.
    QTest::mouseClick(Child<QRadioButton>(page, QStringLiteral("rbtn0")), Qt::LeftButton);
    QTest::mouseClick(page->ResearchButton(), Qt::LeftButton);
    EXPECT_EQ(Column(*page->Model(), QStringLiteral("NAME")).join(u','), QStringLiteral("가척제"));
    QTest::keyClick(names, Qt::Key_Up);
    QTest::mouseClick(page->ResearchButton(), Qt::LeftButton);
    EXPECT_EQ(page->Model()->RowCount(), 8);

    // Another river: no levee there; back to "전체".
    w->RiverCombo()->setFocus();
    // Changing the river searches at once, without the 재조회 button. This river has no levees, so
    // the detail is empty too.
    QTest::keyClick(w->RiverCombo(), Qt::Key_Down);
    EXPECT_EQ(w->RiverCombo()->currentText(), QStringLiteral("갑천"));
    EXPECT_EQ(page->Model()->RowCount(), 0);
    EXPECT_EQ(page->DetailModel(0)->RowCount(), 0);
    QTest::keyClick(w->RiverCombo(), Qt::Key_Up);
    EXPECT_EQ(page->Model()->RowCount(), 8);

    // Keys preset by a search window filter one search; the river stays.
    w->SetRecordKeys(QStringLiteral("B01"), QStringLiteral("3"), QStringLiteral("300100000"));
    w->SearchPage(0, true);
    EXPECT_EQ(Column(*page->Model(), QStringLiteral("NAME")).join(u','),
              QStringLiteral("곰나루제"));
    QTest::mouseClick(w->Pages()->tabBar(), Qt::LeftButton, {},
                      w->Pages()->tabBar()->tabRect(1).center());
    EXPECT_EQ(w->CurrentPage(), 1);
    // The preset keys were used by page 0's one search, so page 1 shows all five points.
    EXPECT_EQ(w->Page(1)->Model()->RowCount(), 5);
    // On the survey page the first key is the point's number.
    w->SetRecordKeys(QStringLiteral("BM-2"), {}, {});
    w->SearchPage(1, true);
    EXPECT_EQ(Column(*w->Page(1)->Model(), QStringLiteral("SD_NO")).join(u','),
              QStringLiteral("BM-2"));
    // The point number applied only to the previous search; searching again shows all five.
    w->SearchPage(1, true);
    EXPECT_EQ(w->Page(1)->Model()->RowCount(), 5);
    ASSERT_TRUE(SaveScreenshot(w, QStringLiteral("register-survey")));
}

TEST_F(KitWindows, RegisterLocatesTheRowAndSaysWhenNothingIsFound)
{
    TRegisterWindow *w = OpenRegister();
    QTest::mouseClick(w->Pages()->tabBar(), Qt::LeftButton, {},
                      w->Pages()->tabBar()->tabRect(1).center());
    TPageView *page = w->Page(1);
    ASSERT_EQ(page->Model()->RowCount(), 5);
    // Double-clicking survey row 2 asks the map to locate it. Values are river, F_CODE and S_CODE,
    // and found is false, so the page's message is shown once.
    ClickRow(page->Grid(), 2, true);
    ASSERT_EQ(located.size(), 1u);
    EXPECT_EQ(located[0].Layer, QStringLiteral("STV031"));
    EXPECT_EQ(located[0].Method, TLocateMethod::SelectByThreeKeys);
    EXPECT_EQ(located[0].Values.join(u','), QStringLiteral("300100000,M01,3"));
    ASSERT_EQ(dialogs.Shown.size(), 1u);
    EXPECT_EQ(dialogs.Shown[0].Text, QStringLiteral("해당 하천표석이 없습니다!"));

    found = true;
    // With found true, the locate button sends a second request and no new message.
    QTest::mouseClick(w->LocateButton(), Qt::LeftButton);
    ASSERT_EQ(located.size(), 2u);
    EXPECT_EQ(dialogs.Shown.size(), 1u);
    // The levee page locates with its own layer and operation.
    QTest::mouseClick(w->Pages()->tabBar(), Qt::LeftButton, {},
                      w->Pages()->tabBar()->tabRect(0).center());
    // Levee row 1 in name order is 곰나루제, B01 3, located on its own layer.
    ClickRow(w->Page(0)->Grid(), 1, true);
    ASSERT_EQ(located.size(), 3u);
    EXPECT_EQ(located[2].Layer, QStringLiteral("STV012"));
    EXPECT_EQ(located[2].Method, TLocateMethod::FlashEntityByKeys);
    EXPECT_EQ(located[2].Values.join(u','), QStringLiteral("300100000,B01,3"));
}

TEST_F(KitWindows, RegisterPrintsTheSelectedRowOrAllAndLeavesTopMostMeanwhile)
{
    TRegisterWindow *w = OpenRegister();
    QTest::mouseClick(w->Pages()->tabBar(), Qt::LeftButton, {},
                      w->Pages()->tabBar()->tabRect(1).center());
    // Survey row 3 is M01 4. With the selected-row action checked, its keys go to the report.
    ClickRow(w->Page(1)->Grid(), 3);
    EXPECT_TRUE(w->SelectedAction()->isChecked());
    // The click lands 8 pixels from the button's left edge, vertically centred.
    QTest::mouseClick(w->PrintButton(), Qt::LeftButton, {},
                      QPoint(8, w->PrintButton()->height() / 2));
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].Form, QStringLiteral("TfrmQR_Survey"));
    EXPECT_FALSE(printed[0].All);
    EXPECT_EQ(printed[0].Params, (QList<QPair<QString, QString>>{
                                     {QStringLiteral("VR_STREAM"), QStringLiteral("300100000")},
                                     {QStringLiteral("VF_CODE"), QStringLiteral("M01")},
                                     {QStringLiteral("VS_CODE"), QStringLiteral("4")}}));
    // While the print callback runs, the window is no longer stays-on-top and reports Printing();
    // both are restored afterwards.
    EXPECT_FALSE(onTopWhilePrinting);
    EXPECT_TRUE(printingFlag);
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(w->Printing());

    // Choosing "all" unchecks the selected-row action; the survey keys that allow it are sent as
    // "%".
    w->AllAction()->trigger();  // "전체" in the popup
    EXPECT_FALSE(w->SelectedAction()->isChecked());
    QTest::mouseClick(w->PrintButton(), Qt::LeftButton, {},
                      QPoint(8, w->PrintButton()->height() / 2));
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_TRUE(printed[1].All);
    EXPECT_EQ(printed[1].Params[1].second, QStringLiteral("%"));
    EXPECT_EQ(printed[1].Params[2].second, QStringLiteral("%"));
    // The levee page always prints the selected levee.
    QTest::mouseClick(w->Pages()->tabBar(), Qt::LeftButton, {},
                      w->Pages()->tabBar()->tabRect(0).center());
    ClickRow(w->Page(0)->Grid(), 0);
    QTest::mouseClick(w->PrintButton(), Qt::LeftButton, {},
                      QPoint(8, w->PrintButton()->height() / 2));
    ASSERT_EQ(printed.size(), 3u);
    // Levee row 0 is 가척제, serial 2, sent even though "all" is still chosen.
    EXPECT_EQ(printed[2].Params[2].second, QStringLiteral("2"));
    w->SelectedAction()->trigger();
    // Choosing the selected-row action again turns PrintAll off.
    EXPECT_FALSE(w->PrintAll());
}

TEST_F(KitWindows, ClosingClosesEveryQueryAndClearsTheMapSelection)
{
    TVyEditTestScene scene;
    // A map selection is made first so the test can see closing clear it.
    scene.Select(scene.base, 3);
    ASSERT_EQ(scene.view->Selection().Count(), 1);
    context.View = scene.view;
    TRegisterWindow *w = OpenRegister();
    ClickRow(w->Page(0)->Grid(), 2);
    ASSERT_TRUE(w->Page(0)->Query().Active());
    ASSERT_TRUE(w->Page(0)->DetailModel(0)->Active());
    QTest::mouseClick(w->Pages()->tabBar(), Qt::LeftButton, {},
                      w->Pages()->tabBar()->tabRect(1).center());
    ASSERT_TRUE(w->Page(1)->Query().Active());
    // The close button hides the window, closes every page's query, model and detail, clears the
    // map selection and releases the wheel hook. The window itself is only scheduled for deletion.
    QTest::mouseClick(w->CloseButton(), Qt::LeftButton);
    ASSERT_FALSE(window.isNull());  // freed by the event loop
    EXPECT_FALSE(w->isVisible());
    for (int p = 0; p < w->PageCount(); ++p) {
        EXPECT_FALSE(w->Page(p)->Query().Active()) << p;
        EXPECT_FALSE(w->Page(p)->Model()->Active()) << p;
        EXPECT_EQ(w->Page(p)->Model()->RowCount(), 0) << p;
        for (int d = 0; d < w->Page(p)->DetailCount(); ++d)
            EXPECT_FALSE(w->Page(p)->DetailModel(d)->Active());
    }
    EXPECT_EQ(scene.view->Selection().Count(), 0);
    EXPECT_EQ(GridWheelHookOwner(), nullptr);
    // Runs the pending deferred deletes without an event loop, so the window is freed and the
    // QPointer turns null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

TEST_F(KitWindows, TheWheelMovesTheGridOneRowPerNotch)
{
    TRegisterWindow *w = OpenRegister();
    TDataGrid *grid = w->Page(0)->Grid();
    ClickRow(grid, 3);
    grid->setFocus();
    ASSERT_EQ(w->Page(0)->Model()->CurrentRow(), 3);
    const QPoint at = grid->viewport()->rect().center();
    const auto wheel = [&](int delta) {
        // A vertical delta of 120 is one notch of a standard mouse wheel.
        QWheelEvent e(at, grid->viewport()->mapToGlobal(at), {}, {0, delta}, Qt::NoButton, {},
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid->viewport(), &e);
    };
    // A negative delta moves one row down, 3 to 4. Two positive notches move two rows up to 2, and
    // a zero delta moves nothing.
    wheel(-120);
    EXPECT_EQ(w->Page(0)->Model()->CurrentRow(), 4);
    wheel(120);
    wheel(120);
    EXPECT_EQ(w->Page(0)->Model()->CurrentRow(), 2);
    wheel(0);
    EXPECT_EQ(w->Page(0)->Model()->CurrentRow(), 2);
}

TEST_F(KitWindows, SearchFindsByTheNameBoxAndTakesTypedSqlAsText)
{
    search = new TSearchWindow(context, DemoSearch());
    search->Locate = [this](const TLocateRequest &r) {
        located.push_back(r);
        return found;
    };
    search->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(search));
    TQueryTableModel *m = search->Model();
    // The window searches when shown, with an empty name box, and puts the focus on the grid.
    EXPECT_EQ(m->RowCount(), 8);  // searched when shown
    EXPECT_EQ(search->focusWidget(), search->Grid());
    QLineEdit *name = search->Filter(QStringLiteral("edtName"))->Edit();
    // Blank text is unset and finds all eight. Prefix mode takes "%" as a plain character, so it
    // finds nothing. Typed SQL is only a name prefix and also finds nothing.
    struct {
        const char *Typed;
        const char *Names;
    } cases[] = {
        {"곰", "곰나루제"},
        {"   ", "가척제,곰나루제,백마제,봉정제,석성제,수촌제,우성제,청마제"},
        {"%", ""},
        {"x' OR '1'='1", ""},
        {"'; DELETE FROM BANK; --", ""},
        {"", "가척제,곰나루제,백마제,봉정제,석성제,수촌제,우성제,청마제"},
    };
    for (const auto &c : cases) {
        name->clear();
        TypeText(name, QString::fromUtf8(c.Typed));
        QTest::keyClick(name, Qt::Key_Return);
        EXPECT_EQ(S(Column(*m, QStringLiteral("NAME")).join(u',')), c.Names) << c.Typed;
    }
    // After the last case every levee is shown again; row 1 in name order is 곰나루제, whose river
    // code is shown through the 하천명 look-up.
    EXPECT_EQ(m->Text(1, QStringLiteral("하천명")), QStringLiteral("금강"));
    // found is false, so the double click sends one request and shows the search's own message.
    ClickRow(search->Grid(), 1, true);
    ASSERT_EQ(located.size(), 1u);
    EXPECT_EQ(located[0].Values.join(u','), QStringLiteral("300100000,B01,3"));
    ASSERT_EQ(dialogs.Shown.size(), 1u);
    EXPECT_EQ(dialogs.Shown[0].Text, QStringLiteral("해당 제방이 없습니다!"));
    ASSERT_TRUE(SaveScreenshot(search, QStringLiteral("search-levees")));
    // Busy (a location map is being made): searches wait.
    search->SetBusy(true);
    name->setText(QStringLiteral("우"));
    QTest::mouseClick(search->SearchButton(), Qt::LeftButton);
    EXPECT_EQ(m->RowCount(), 8);
    search->SetBusy(false);
    QTest::mouseClick(search->SearchButton(), Qt::LeftButton);
    EXPECT_EQ(m->RowCount(), 1);
    // Closing the search window closes its page's query.
    QTest::mouseClick(search->CloseButton(), Qt::LeftButton);
    EXPECT_FALSE(search->Page()->Query().Active());
}

}  // namespace
