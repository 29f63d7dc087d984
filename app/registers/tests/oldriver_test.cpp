// The old river-status register "하천현황대장조서 조회" on a fresh copy of
// the sample map, opened through its menu entry's window table and driven
// with real mouse and keys: its station texts through the real database
// functions, every section's rows against the sample rows written out here
// (station texts exactly as they print), the river combo with "전체", the
// locate of each section that has one (found and selected, or the message
// that says what is missing), and the eleven official forms printed to PDF
// and read back with pdftotext for "선택부문" and "전체".
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QProcess>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "app/registers/oldregisters/FrmBK2_1.h"
#include "app/registers/oldregisters/OldStationText.h"
#include "app/shell/kit/DataGrid.h"
#include "app/shell/kit/PageView.h"
#include "app/shell/kit/QueryTableModel.h"
#include "app/shell/kit/WorkContext.h"
#include "app/shell/maplinks/MapLinks.h"
#include "app/registers/tests/support/PreviewCapture.h"
#include "app/shell/tests/support/ShellTestEnvironment.h"
#include "app/shell/tests/support/WorkWindowFixture.h"
#include "framework/model/layers/VySelection.h"
#include "framework/storage/database/VyDatabase.h"
#include "framework/ui/reports/VyReportDocument.h"
#include "framework/ui/reports/VyReportOutput.h"
#include "framework/ui/reports/VyReportPreview.h"
#include "framework/view/views/VyDrawBox.h"

namespace {

// gtest takes ownership of this environment and runs it around all tests in this binary. The
// pointer only forces the registration at static initialisation.
const auto *const environment =
    ::testing::AddGlobalTestEnvironment(new TShellTestEnvironment("registers_oldriver_test"));

// Converts to UTF-8 std::string so that gtest messages show the Korean texts readably.
std::string S(const QString &t)
{
    return t.toStdString();
}

// A value of the test's own as SQLite text.
QString Literal(const QVariant &v)
{
    // A null QVariant becomes the SQL keyword NULL, so a column can be stored as truly NULL and
    // not as an empty string.
    if (v.isNull()) return QStringLiteral("NULL");
    // Strings are wrapped in single quotes without doubling any quote inside them, so string
    // values passed here must contain no single quote.
    if (v.typeId() == QMetaType::QString) return u'\'' + v.toString() + u'\'';
    // Numbers are written through toString. For example, 12.5 becomes 12.5, and the SQL column
    // type decides how it is stored.
    return v.toString();
}

// One station row (P, N1, N2) evaluated by the expression.
class StationText : public ::testing::Test {
protected:
    // Each test gets a new database file in its own temporary folder. Table T holds the one row
    // that Eval rewrites; K is never filled.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db.Open(dir.filePath(QStringLiteral("s.db")), true);
        db.ExecScript(QStringLiteral("CREATE TABLE T (P TEXT, N1 REAL, N2 REAL, K INTEGER)"));
    }

    // Replaces T's single row with the given values, then selects the expression as X. For
    // example, OldStationSql("T.P","T.N1","T.N2") over 대교, 12, 40 gives "대교(NO.12+40)".
    QString Eval(const QString &expr, const QVariant &p, const QVariant &n1, const QVariant &n2)
    {
        db.ExecScript(
            QStringLiteral("DELETE FROM T; INSERT INTO T (P, N1, N2) VALUES (%1, %2, %3);")
                .arg(Literal(p), Literal(n1), Literal(n2)));
        TVyQuery q(&db);
        q.SetSQL(QStringLiteral("SELECT %1 AS X FROM T").arg(expr));
        q.Open();
        return q.FieldByName(QStringLiteral("X")).toString();
    }

    QTemporaryDir dir;
    TVyDatabase db;
};

TEST_F(StationText, BuildsEachFormOfTheText)
{
    // The null QVariant is written as SQL NULL through Literal.
    const QVariant none;
    const QString p = QStringLiteral("T.P"), n1 = QStringLiteral("T.N1"),
                  n2 = QStringLiteral("T.N2");
    struct Case {
        QString Expr;
        QVariant P, N1, N2;
        QString Expected;
    };
    // Per these cases, a NULL N2 drops the "+…" part, and P is trimmed. All-NULL inputs still give
    // "(NO.)". The fourth argument goes after the place, and the fifth goes after the bracket.
    // AsConverted puts a blank after "NO." for 12 and 0 but not for -2. The "it's" case shows a
    // quote in a suffix still yields valid SQL.
    const Case cases[] = {
        {OldStationSql(p, n1, n2), QStringLiteral("대교"), 12, 40,
         QStringLiteral("대교(NO.12+40)")},
        {OldStationSql(p, n1, n2), QStringLiteral("대교"), 12, none, QStringLiteral("대교(NO.12)")},
        {OldStationSql(p, n1, n2), QStringLiteral("  대교 "), 12.5, 0,
         QStringLiteral("대교(NO.12.5+0)")},
        {OldStationSql(p, n1, n2), none, none, none, QStringLiteral("(NO.)")},
        {OldStationSql(p, n1, n2, QStringLiteral("번지선")), QStringLiteral("가람리 12"), 3, 20,
         QStringLiteral("가람리 12번지선(NO.3+20)")},
        {OldStationSql(p, n1, n2, {}, QStringLiteral("번지내")), QStringLiteral("가람리 7"), 3,
         none, QStringLiteral("가람리 7(NO.3)번지내")},
        {OldStationSql(p, n1, n2, {}, {}, TNumberText::AsConverted), QStringLiteral("대교"), 12, 40,
         QStringLiteral("대교(NO. 12+40)")},
        {OldStationSql(p, n1, n2, {}, {}, TNumberText::AsConverted), QStringLiteral("대교"), -2,
         none, QStringLiteral("대교(NO.-2)")},
        {OldStationSql(p, n1, n2, {}, {}, TNumberText::AsConverted), QStringLiteral("대교"), 0, 5,
         QStringLiteral("대교(NO. 0+5)")},
        {OldStationNumberSql(n1, n2), none, 7, 15, QStringLiteral("7+15")},
        {OldStationNumberSql(n1, n2), none, 7, none, QStringLiteral("7")},
        {OldStationSql(p, n1, n2, QStringLiteral("it's")), QStringLiteral("A"), 1, none,
         QStringLiteral("Ait's(NO.1)")},
    };
    // The expression is printed on failure so that the failing form of the text can be seen.
    for (const Case &c : cases)
        EXPECT_EQ(S(Eval(c.Expr, c.P, c.N1, c.N2)), S(c.Expected)) << S(c.Expr);
}

}  // namespace

namespace {

// The R_STREAM codes of the two sample rivers that the tests choose in the river combo.
const QString kGeum = QStringLiteral("300100000");
const QString kGap = QStringLiteral("300120000");

// The expected texts in this file are UTF-8 literals, and fromUtf8 keeps their Korean characters
// intact.
QString Q(const char *text)
{
    return QString::fromUtf8(text);
}

// Removes all whitespace, so texts match however pdftotext spaced or broke them. For example, "하 천
// 현 황" and "하천현황" both become "하천현황".
QString NoBlanks(QString t)
{
    return t.remove(QRegularExpression(QStringLiteral("\\s")));
}

// What a print showed: the preview's pages, its zoom and its text (as
// pdftotext lays it out, and without blanks).
using TPrinted = TPrintedForm;

// Page indices in tab order, from Ga = 0 to Da8 = 10. This is the order of the eleven tab texts
// checked in the first test.
enum Tab { Ga, Na1, Na2, Da1, Da2, Da3, Da4, Da5, Da6, Da7, Da8 };

class OldRiverRegister : public TWorkWindowFixture {
protected:
    void SetUp() override
    {
        TWorkWindowFixture::SetUp();
        if (HasFatalFailure()) return;
        // A blink rate of 1 and a counting OnBlink are set before the window opens. A locate that
        // ends in a blink then shows up as a rise in blinks.
        WorkContext().Links->BlinkRate = 1;
        WorkContext().Links->OnBlink = [this](const TVyEntity &) { ++blinks; };
        w = dynamic_cast<TfrmBK2_1 *>(OpenRegistered(QStringLiteral("frmBK2_1")));
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        // Lets events queued while the window was showing run before the test drives it.
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // w is null when a test has already closed the window itself, so TearDown does not close
        // it twice.
        if (w) w->close();
        FreeClosedWindows();
        TWorkWindowFixture::TearDown();
    }

    // Chooses by keyboard, like a user. Home goes to item 0, then Down is pressed index times; the
    // assert catches a combo with too few items.
    static void Choose(QComboBox *combo, int index)
    {
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Home);
        for (int i = 0; i < index; ++i) QTest::keyClick(combo, Qt::Key_Down);
        ASSERT_EQ(combo->currentIndex(), index);
    }
    void ChooseRiver(const QString &code)
    {
        // An empty code picks item 0, "전체". Any other code goes to its place in RiverCodes plus 1
        // for that leading item. An unknown code gives indexOf -1, which would also land on "전체".
        Choose(w->RiverCombo(), code.isEmpty() ? 0 : int(w->RiverCodes().indexOf(code)) + 1);
    }
    void ClickTab(int index)
    {
        QTabBar *bar = w->Pages()->tabBar();
        // Clicks the centre of the tab's rectangle. The assert confirms that the window's current
        // page followed the tab bar.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        ASSERT_EQ(w->CurrentPage(), index);
    }
    TQueryTableModel *Model(int tab) const { return w->Page(tab)->Model(); }
    // A field of every row of a page (or of one of its details), joined by "|".
    static QString Column(TQueryTableModel *m, const char *field)
    {
        // For example, S_CODE over rows "1" and "2" gives "1|2". An empty text keeps its slot, as
        // in "블록 호안|".
        QStringList out;
        for (int r = 0; r < m->RowCount(); ++r) out << m->Text(r, Q(field));
        return out.join(u'|');
    }
    void ClickRow(int tab, int row, bool twice = false)
    {
        TDataGrid *grid = w->Page(tab)->Grid();
        // Skips the hidden key columns, so that the click lands on a cell that is actually drawn.
        int column = 0;
        while (grid->isColumnHidden(column)) ++column;
        const QPoint at = grid->visualRect(grid->model()->index(row, column)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        // The single click must make the row current before any double click. The locate tests
        // rely on that row being the one acted on.
        ASSERT_EQ(Model(tab)->CurrentRow(), row);
        if (twice) QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    }
    int SelectedCount() const { return WorkContext().View->Selection().Count(); }
    QString LastMessage() const
    {
        // Returns the text of the newest dialog, or an empty string when none was shown.
        return Dialogs.Shown.empty() ? QString() : Dialogs.Shown.back().Text;
    }

    // Prints the current page with "선택부문" or "전체" chosen in the print
    // button's popup; the preview is written as PDF, read back and closed.
    TPrinted Print(bool all, const QString &shot)
    {
        // Triggering a checkable action that is already checked could toggle it, so the action is
        // only triggered when it is unchecked.
        QAction *choice = all ? w->AllAction() : w->SelectedAction();
        if (!choice->isChecked()) choice->trigger();
        EXPECT_EQ(w->PrintAll(), all);
        // Exactly one of the two scope actions must be checked.
        EXPECT_NE(w->AllAction()->isChecked(), w->SelectedAction()->isChecked());
        // Presses the print button and returns what the preview showed. The preview's output goes
        // under the fixture's Work folder.
        const TPrintedForm seen = PressAndReadPreview(w->PrintButton(), Work.path(), shot, 60);
        // The window must have left its printing state once the preview has closed.
        EXPECT_FALSE(w->Printing());
        return seen;
    }

    TfrmBK2_1 *w = nullptr;
    int blinks = 0;
};

TEST_F(OldRiverRegister, OpensOnTheFirstSectionWithEveryRiver)
{
    EXPECT_EQ(S(w->windowTitle()), "하천현황대장조서 조회");
    EXPECT_EQ(w->PageCount(), 11);
    QStringList tabs;
    for (int i = 0; i < w->PageCount(); ++i) tabs << w->Pages()->tabText(i);
    EXPECT_EQ(S(tabs.join(u',')),
              "하천대장조서 가,하천대장조서 나-1,하천대장조서 나-2,하천대장조서 다-1,"
              "하천대장조서 다-2,하천대장조서 다-3,하천대장조서 다-4,하천대장조서 다-5,"
              "하천대장조서 다-6,하천대장조서 다-7,하천대장조서 다-8");
    EXPECT_EQ(S(w->RiverCombo()->itemText(0)), "전체");
    // "전체" is chosen and section 가 shows every river's rows.
    EXPECT_EQ(w->RiverCombo()->currentIndex(), 0);
    EXPECT_EQ(w->CurrentPage(), int(Ga));
    // With "전체" chosen, section 가 holds three rows, and 갑천's code is among them.
    EXPECT_EQ(Model(Ga)->RowCount(), 3);
    EXPECT_TRUE(Column(Model(Ga), "R_STREAM").contains(kGap));
    // Section 가 has no map object, as the locate test also shows, so locate starts disabled.
    EXPECT_FALSE(w->LocateButton()->isEnabled());
    EXPECT_EQ(S(w->LocateButton()->toolTip()), " 위치확인");
    EXPECT_EQ(S(w->PrintButton()->toolTip()), " 대장출력");
    EXPECT_EQ(S(w->CloseButton()->objectName()), "SBtn_Exit");
    // "선택부문" is the scope checked when the window opens.
    EXPECT_TRUE(w->SelectedAction()->isChecked());
    EXPECT_FALSE(w->AllAction()->isChecked());
    SaveScreenshot(*w, QStringLiteral("oldriver-ga-") + QGuiApplication::platformName() +
                           QStringLiteral(".png"));
}

TEST_F(OldRiverRegister, EverySectionListsItsRowsWithTheirStationTexts)
{
    ChooseRiver(kGeum);
    struct Case {
        Tab Page;
        const char *Field;
        const char *Expected;
    };
    // A bare "(NO.)" is the station text of a row whose place and numbers are all NULL, as in the
    // 없는제 row of 나-2.
    const Case cases[] = {
        {Ga, "S_CODE", "1|2"},
        {Ga, "B_FLOW1", "갑천|미호천"},
        {Na1, "L_NAME2", "금강 본류"},
        {Na2, "BANK_NAME", "가척제|없는제|우성제"},  // by name
        {Na2, "개수구간기점", "가척(NO.3+0)|(NO.)|곰나루(NO.12+40)"},
        {Na2, "개수구간종점", "우성(NO.7+15)|(NO.)|백제교(NO.18)"},
        {Na2, "홍수량지점", "(NO.)|(NO.)|공주(NO.15+0)"},
        {Na2, "홍수위위치", "(NO.)|(NO.)|금강교(NO.16+20)"},
        {Na2, "호안기점", "가척(NO.3+5)|(NO.)|곰나루(NO.12)"},
        // The revetment's end keeps the blank the number conversion writes.
        {Na2, "호안종점", "우성(NO.-1)|(NO.)|백제교(NO. 18+20)"},
        {Da1, "S_CODE", "1|9"},
        {Da1, "시점", "가람리 12번지선(NO.3+20)|누리리 1번지선(NO.1)"},
        {Da1, "종점", "가람리 40번지선(NO.9)|누리리 2번지선(NO.2+5)"},
        {Da2, "연안구역시점", "연안 시점(NO.4+0)"},
        {Da2, "연안구역종점", "연안 종점(NO.9)"},
        {Da2, "인접구역시점", "인접 시점(NO.4+50)"},
        {Da2, "인접구역종점", "인접 종점(NO.9+50)"},
        {Da3, "예정지시점", "우성리(NO.12+0)"},
        {Da3, "예정지종점", "우성리(NO.17)"},
        {Da4, "금지시점1", "가람리 7(NO.3)번지내"},
        {Da4, "금지종점1", "가람리 9(NO.4+10)번지내"},
        {Da4, "금지시점2", "누리리 3(NO.6+0)번지내"},
        {Da4, "금지종점2", "누리리 5(NO.7)번지내"},
        {Da5, "S_CODE", "1|5|7|99"},
        {Da5, "NAME", "곰나루교|새솔보|우성배수문|가상선착장"},
        {Da6, "SD_NO2", "1|8"},
        {Da7, "S_CODE", "2|8|99"},
        {Da7, "기점", "가척(NO.3+0)|석성(NO.19)|(NO.)"},
        {Da7, "종점", "우성(NO.7)|석성(NO.20+0)|(NO.)"},
        {Da8, "기점", "곰나루(NO.8+0)"},
        {Da8, "종점", "곰나루(NO.9+40)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Field);
        // The page is clicked before its model is read, so each section's rows come from the grid
        // the user would see.
        ClickTab(c.Page);
        EXPECT_EQ(S(Column(Model(c.Page), c.Field)), c.Expected) << "tab " << int(c.Page);
    }
    // The grids carry the keys as hidden columns 3, 4, 5 (나-1: R_STREAM 3,
    // S_CODE 4; 나-2: 2, 3, 4).
    for (int tab = 0; tab < w->PageCount(); ++tab) {
        TDataGrid *grid = w->Page(tab)->Grid();
        // Key columns start at 2 on 나-2 and at 3 elsewhere. 나-1 has two keys and the others have
        // three. For example, 나-2 has 2 + 3 = 5 columns, with 2 to 4 hidden.
        const int first = tab == Na2 ? 2 : 3;
        const int keys = tab == Na1 ? 2 : 3;
        EXPECT_EQ(grid->model()->columnCount(), first + keys) << tab;
        for (int c = first; c < first + keys; ++c) EXPECT_TRUE(grid->isColumnHidden(c)) << tab;
    }

    // The detail rows follow the master row.
    ClickTab(Na1);
    // The detail models follow the current master row. 나-1's first row has five detail years.
    EXPECT_EQ(S(Column(w->Page(Na1)->DetailModel(0), "YEAR")), "2007|2008|2009|2010|2011");
    ClickTab(Da7);
    ClickRow(Da7, 0);
    // Row 0 has two detail rows in its first detail model and row 1 has one. Row 2 has none, so
    // the detail model empties rather than keeping the old rows.
    EXPECT_EQ(S(Column(w->Page(Da7)->DetailModel(0), "DISC2")), "블록 호안|");
    EXPECT_EQ(S(Column(w->Page(Da7)->DetailModel(1), "DISC4")), "|산책로");
    ClickRow(Da7, 1);
    EXPECT_EQ(S(Column(w->Page(Da7)->DetailModel(0), "DISC1")), "석성 축제");
    ClickRow(Da7, 2);
    EXPECT_EQ(w->Page(Da7)->DetailModel(0)->RowCount(), 0);
    ClickTab(Da8);
    EXPECT_EQ(S(Column(w->Page(Da8)->DetailModel(0), "DISC2")), "수제 3기");

    // "전체": every river's rows; another river: its own.
    ClickTab(Da1);
    // With "전체", 다-1 holds the two 금강 rows plus 갑천's row.
    ChooseRiver({});
    EXPECT_EQ(Model(Da1)->RowCount(), 3);
    EXPECT_TRUE(Column(Model(Da1), "시점").contains(Q("갑천리번지선(NO.0+0)")));
    // Switching river keeps the current tab and shows no message.
    ChooseRiver(kGap);
    EXPECT_EQ(S(Column(Model(Da1), "종점")), "갑천리번지선(NO.4)");
    EXPECT_TRUE(Dialogs.Shown.empty()) << S(LastMessage());
    ChooseRiver(kGeum);
    for (Tab t : {Na2, Da7}) {
        ClickTab(t);
        SaveScreenshot(*w, QStringLiteral("oldriver-tab%1-").arg(int(t)) +
                               QGuiApplication::platformName() + QStringLiteral(".png"));
    }
}

TEST_F(OldRiverRegister, LocateFindsTheRowsObjectOrSaysWhatIsMissing)
{
    ChooseRiver(kGeum);
    // Sections without a map object: the button is disabled, a double click does nothing.
    for (Tab t : {Ga, Na1, Da4}) {
        ClickTab(t);
        EXPECT_FALSE(w->LocateButton()->isEnabled()) << int(t);
        const size_t shown = Dialogs.Shown.size();
        ClickRow(t, 0, true);
        EXPECT_EQ(Dialogs.Shown.size(), shown);
        EXPECT_FALSE(w->isMinimized());
        EXPECT_EQ(SelectedCount(), 0);
    }
    struct Case {
        Tab Page;
        int Row;
        bool Blink;           // a levee blinks; the others are selected
        const char *Missing;  // the message when the row has no object
    };
    // Blink marks levee sections, where a found object blinks instead of being selected. Missing
    // is the exact message expected when the row's object is not on the map.
    const Case cases[] = {
        {Na2, 2, true, nullptr},  // 우성제 B01/1
        {Na2, 1, true, "해당 제방이 없습니다!"},
        {Da1, 0, false, nullptr},
        {Da1, 1, false, "해당 구역이 없습니다!"},
        {Da2, 0, false, nullptr},
        {Da3, 0, false, nullptr},  // on STV018
        {Da5, 0, false, nullptr},  // S01 on STV014
        {Da5, 1, false, nullptr},  // s05: upper-cased, STV014
        {Da5, 2, false, nullptr},  // S08 on STV016
        {Da5, 3, false, "해당 부속물이 없습니다!"},
        {Da6, 0, false, nullptr},
        {Da6, 1, false, "해당 하천표석이 없습니다!"},
        {Da7, 0, true, nullptr},  // 가척제 B01/2
        {Da7, 1, true, nullptr},  // 석성제 B02/8
        {Da7, 2, true, "해당 제방이 없습니다!"},
        {Da8, 0, true, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "tab " << int(c.Page) << " row " << c.Row);
        ClickTab(c.Page);
        EXPECT_TRUE(w->LocateButton()->isEnabled());
        // Each row is tried twice: first by double-click, then by a single click plus the locate
        // button. Both paths must behave the same.
        for (bool button : {false, true}) {
            // The selection, blink count and dialog count are reset or noted per attempt, so each
            // attempt is judged on its own.
            WorkContext().View->ClearSelection();
            const int before = blinks;
            const size_t shown = Dialogs.Shown.size();
            ClickRow(c.Page, c.Row, !button);
            if (button) QTest::mouseClick(w->LocateButton(), Qt::LeftButton);
            if (c.Missing) {
                ASSERT_EQ(Dialogs.Shown.size(), shown + 1);
                EXPECT_EQ(S(LastMessage()), c.Missing);
                EXPECT_FALSE(w->isMinimized());
            } else {
                EXPECT_EQ(Dialogs.Shown.size(), shown) << S(LastMessage());
                if (c.Blink)
                    EXPECT_GT(blinks, before);
                else
                    EXPECT_GT(SelectedCount(), 0);
                // Found: the window stepped aside.
                EXPECT_TRUE(w->isMinimized());
                // A found object minimizes the window, so it is restored before the next attempt.
                w->showNormal();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
            }
        }
    }
    // Closing clears the selection and closes every query.
    ClickTab(Da1);
    ClickRow(Da1, 0, true);
    w->showNormal();
    ASSERT_GT(SelectedCount(), 0);
    QTest::mouseClick(w->CloseButton(), Qt::LeftButton);
    EXPECT_EQ(SelectedCount(), 0);
    w = nullptr;
}

TEST_F(OldRiverRegister, EveryFormPrintsItsRowsForTheChosenScope)
{
    ChooseRiver(kGeum);
    // Both texts must appear in either scope. SelectedOnly texts appear only for "선택부문" and
    // AllOnly texts only for "전체". Never texts, from other rows, appear in neither. For example,
    // 나-2 prints 1 page for its selected row and 3 pages for all rows.
    struct Case {
        Tab Page;
        int Row;  // the selected row
        double Zoom;
        std::vector<const char *> Both, SelectedOnly, AllOnly;
        int SelectedPages, AllPages;
        std::vector<const char *> Never = {};  // other rows' texts
    };
    const Case cases[] = {
        {Ga,
         0,
         0.6,
         {"<별지 제5호 서식(1)>", "하 천 현 황 대 장 조 서 (가)", "금강수계", "1.하천번호",
          "2. 하 천 명", "5. 제4지류", "4. 대통령령", "6. 비 고", "금강", "갑천", "1964-04-01",
          "대통령령", "제1774호", "건설부", "국가하천"},
         {"2010/01/15"},
         {"미호천", "제305호", "2010/01/16"},
         1,
         1},
        {Na1,
         0,
         0.8,
         {"<별지 제5호 서식(2)>", "하 천 현 황 대 장 조 서 (나-1)", "금강수계", "1.연도", "9.총량",
          "10.연도", "17.총량", "진안군", "군산시", "397.8", "공주시", "부여군", "12.5", "곰나루",
          "제1774호", "유량 관측", "2010-01-15"},
         {},
         {},
         1,
         1},
        {Na2,
         2,
         0.8,
         {"<별지 제5호 서식(3)>", "하 천 현 황 대 장 조 서 (나-2)", "5. 개수구간",
          "9. 호안 및 수제공", "곰나루(NO.12+40)", "백제교(NO.18)", "공주(NO.15+0)",
          "금강교(NO.16+20)", "곰나루(NO.12)", "공주지구", "개-1"},
         {"2010-01-15"},
         {"가척(NO.3+0)", "우성(NO.-1)", "2010-01-17"},
         1,
         3},
        {Da1,
         0,
         0.8,
         {"<별지 제5호 서식(4)>", "하천현황대장조서(다-1)", "3. 구 역 의 개 요",
          "가람리 12번지선(NO.3+20)", "가람리 40번지선(NO.9)", "금강 좌안 하천구역", "고시 제300호",
          "도-1", "하류 포함", "구-1"},
         {"2010-01-15"},
         {"누리리 1번지선(NO.1)", "고시 제309호", "2010-01-19"},
         1,
         1},
        {Da2,
         0,
         0.8,
         {"<별지 제5호 서식(5)>", "하 천 현 황 대 장 조 서 (다-2)", "5. 하 천 연 안 구 역",
          "6. 하 천 인 접 구 역", "연안 시점(NO.4+0)", "인접 종점(NO.9+50)", "연-1", "인-1",
          "우안 인접", "첨부 : 하천현황대장조서(다-1)과 동일"},
         {},
         {},
         1,
         1},
        {Da3,
         0,
         0.8,
         {"<별지 제5호 서식(6)>", "하 천 현 황 대 장 조 서 (다-3)", "우성리(NO.12+0)",
          "우성리(NO.17)", "예-1", "고시 제303호"},
         {},
         {},
         1,
         1},
        {Da4,
         0,
         0.8,
         {"<별지 제5호 서식(7)>", "하 천 현 황 대 장 조 서 (다-4)", "시점1:", "종점2:",
          "가람리 7(NO.3)번지내", "누리리 5(NO.7)번지내", "취수장 상류 금지구역", "금-1"},
         {},
         {},
         1,
         1},
        {Da5,
         0,
         0.8,
         {"<별지 제5호 서식(8)>", "하 천 현 황 대 장 조 서 (다-5)", "1. 명칭 또는 종류",
          "4. 구조 또는 능력", "곰나루교", "PSC 거더교", "NO.0+50", "부-1"},
         {},
         {"새솔보", "우성배수문", "가상선착장"},
         1,
         1},
        {Da6,
         0,
         0.8,
         {"<별지 제5호 서식(9)>", "하 천 현 황 대 장 조 서 ( 다-6)", "(기준점대장)", "35.125",
          "212,345.68", "충청남도", "김측량"},
         {},
         {"1,234.500", "345,678.90"},
         1,
         1},
        {Da7,
         0,
         0.8,
         {"<별지 제5호 서식(10)>", "하 천 현 황 대 장 조 서 (다-7)", "(기성제대장)", "개수내역",
          "취,배수문", "가척(NO.3+0)", "가척제", "블록 호안", "4+20", "5+40", "용지 매수",
          "3,500,000,000", "120,000,000", "배수문 1개소", "산책로"},
         {},
         {},
         1,
         1,
         {"석성 축제", "석성(NO.19)"}},
        {Da8,
         0,
         0.8,
         {"<별지 제5호 서식(11)>", "하 천 현 황 대 장 조 서 (다-8)", "저수호안", "곰나루(NO.8+0)",
          "9+40", "8+50", "수제 3기", "900,000,000"},
         {},
         {},
         1,
         1,
         {"가척제", "석성제"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "tab " << int(c.Page));
        ClickTab(c.Page);
        ClickRow(c.Page, c.Row);
        // Each form is printed first for the selected row and then for every row, with the
        // preview's zoom and page count checked each time.
        for (bool all : {false, true}) {
            const TPrinted p =
                Print(all, QStringLiteral("oldriver-form%1-%2").arg(int(c.Page) + 1).arg(all));
            ASSERT_TRUE(p.Previewed);
            EXPECT_DOUBLE_EQ(p.Zoom, c.Zoom);
            EXPECT_EQ(p.Pages, all ? c.AllPages : c.SelectedPages);
            for (const char *t : c.Both)
                EXPECT_TRUE(p.Text.contains(NoBlanks(Q(t)))) << t << "\n" << S(p.Layout);
            for (const char *t : c.AllOnly) EXPECT_EQ(p.Text.contains(NoBlanks(Q(t))), all) << t;
            for (const char *t : c.SelectedOnly)
                EXPECT_EQ(p.Text.contains(NoBlanks(Q(t))), !all) << t;
            for (const char *t : c.Never) EXPECT_FALSE(p.Text.contains(NoBlanks(Q(t)))) << t;
        }
    }
    // No print along the way may raise a dialog.
    EXPECT_TRUE(Dialogs.Shown.empty()) << S(LastMessage());
}

TEST_F(OldRiverRegister, DischargeYearsPrintTwoToALine)
{
    ChooseRiver(kGeum);
    ClickTab(Na1);
    const TPrinted p = Print(false, QStringLiteral("oldriver-discharge"));
    ASSERT_TRUE(p.Previewed);
    // Five years: three lines, the odd year on the left, the even on the
    // right, the last line with zeros on the right.
    QStringList lines;
    for (const QString &l : p.Layout.split(u'\n')) {
        const QStringList words = l.simplified().split(u' ');
        // Static, so the expression is compiled once rather than on every line.
        static const QRegularExpression number(QStringLiteral("^[0-9.]+$"));
        if (words.size() == 18 && words.filter(number).size() == 18) lines << words.join(u' ');
    }
    ASSERT_EQ(lines.size(), 3) << S(p.Layout);
    EXPECT_EQ(S(lines[0]),
              "2007 5000 300 150 80 20 10 200 6300 2008 5001 300 150 80 20 10 200 6300");
    EXPECT_EQ(S(lines[1]),
              "2009 5002 300 150 80 20 10 200 6300 2010 5003 303 150 80 20 10 200 6303");
    EXPECT_EQ(S(lines[2]), "2011 5004 304 150 80 20 10 200 6304 0 0 0 0 0 0 0 0 0");
}

TEST_F(OldRiverRegister, TheRevetmentEndPrintsWithTheConversionsBlank)
{
    ChooseRiver(kGeum);
    ClickTab(Na2);
    ClickRow(Na2, 2);
    const TPrinted p = Print(false, QStringLiteral("oldriver-revetment"));
    ASSERT_TRUE(p.Previewed);
    // The blank itself is what is tested, so the check uses Layout, which keeps the blanks. Text
    // has them removed.
    EXPECT_TRUE(p.Layout.contains(Q("백제교(NO. 18+20)"))) << S(p.Layout);
    EXPECT_TRUE(p.Layout.contains(Q("곰나루(NO.12)"))) << S(p.Layout);
}

}  // namespace

namespace {

TEST_F(OldRiverRegister, ASectionWithoutRowsPrintsItsFormOnceEmpty)
{
    // 갑천 has no 다-8 rows, so the printed form must be empty.
    ChooseRiver(kGap);
    ClickTab(Da8);
    ASSERT_EQ(Model(Da8)->RowCount(), 0);
    const TPrinted p = Print(false, QStringLiteral("oldriver-empty"));
    ASSERT_TRUE(p.Previewed);
    // An empty section still prints its form once, on one page, with no 금강 row text and no date.
    EXPECT_EQ(p.Pages, 1);
    EXPECT_TRUE(p.Text.contains(NoBlanks(Q("<별지 제5호 서식(11)>"))));
    EXPECT_FALSE(p.Text.contains(Q("곰나루")));
    EXPECT_FALSE(p.Text.contains(Q("2010-01-15")));
    EXPECT_TRUE(Dialogs.Shown.empty()) << S(LastMessage());
}

}  // namespace
