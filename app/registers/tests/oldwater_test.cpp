// The old water-use register "수리대장조서 조회" on a fresh copy of the sample
// map, opened through its menu entry's window table and driven with real
// mouse and keys: both pages list the master rows and follow them with the
// detail record written out here from the sample database, the locate
// finds the facility or dam on the map (or says what is missing), the four
// forms print to PDF (the selected record, every record of its river, or
// an empty sheet), and "구조물도보기" hands the row's keys to the structure
// drawing viewer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "app/registers/drawingviewers/FrmBK5_3.h"
#include "app/registers/oldregisters/FrmBK2_2.h"
#include "app/shell/common/CommonFunctions.h"
#include "app/shell/kit/DataGrid.h"
#include "app/shell/kit/HandOver.h"
#include "app/shell/kit/PageView.h"
#include "app/shell/kit/QueryTableModel.h"
#include "app/shell/kit/WindowRegistry.h"
#include "app/shell/kit/WorkContext.h"
#include "app/shell/maplinks/MapLinks.h"
#include "app/registers/tests/support/PreviewCapture.h"
#include "app/shell/tests/support/ShellTestEnvironment.h"
#include "app/shell/tests/support/WorkWindowFixture.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VySelection.h"
#include "framework/ui/reports/VyReportDocument.h"
#include "framework/ui/reports/VyReportOutput.h"
#include "framework/ui/reports/VyReportPreview.h"
#include "framework/view/views/VyDrawBox.h"

namespace {

const auto *const environment =
    ::testing::AddGlobalTestEnvironment(new TShellTestEnvironment("registers_oldwater_test"));

std::string S(const QString &t)
{
    return t.toStdString();
}

// Strips every whitespace character, including the gaps inside a phrase, so "수  리  대  장" is
// searched as one run of letters; Has and the absence check for "갑천 취수장" only match if the printed
// text carries no blanks either.
QString NoBlanks(QString t)
{
    return t.remove(QRegularExpression(QStringLiteral("\\s")));
}

// River codes fed to ChooseRiver: under kGeum page 가 lists three rows and page 나 two, while under
// kGap page 가 lists one row without detail and page 나 none.
const QString kGeum = QStringLiteral("300100000");
const QString kGap = QStringLiteral("300120000");

// The structure drawing viewer as another window takes it: the keys.
QStringList gDrawingKeys;
int gDrawingOpened = 0;
// Implements TKeyedWindow so the register's hand-over reaches it like the real viewer; it draws
// nothing, only keeps the key list and reports success.
class TDrawingStandIn : public QWidget, public TKeyedWindow {
public:
    bool OpenWithKeys(const QStringList &Keys) override
    {
        gDrawingKeys = Keys;
        return true;
    }
};

class OldWaterUse : public TWorkWindowFixture {
protected:
    // Each test gets a fresh frmBK2_2 built through the window registry; the dynamic_cast yields
    // null if the entry builds another type, which the assertion then stops.
    void SetUp() override
    {
        TWorkWindowFixture::SetUp();
        WorkContext().Links->BlinkRate = 1;
        w = dynamic_cast<TfrmBK2_2 *>(OpenRegistered(QStringLiteral("frmBK2_2")));
        ASSERT_NE(w, nullptr);
        // Clicks aim at tabRect and visualRect centres, which only hold once the window is mapped
        // and laid out.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // FindForm gives null when the form is not open; the viewer goes first so it is gone
        // before the register that opened it.
        if (QWidget *viewer = FindForm(QStringLiteral("frmBK5_3"))) viewer->close();
        // The form is looked up again because a test may already have closed it with its close
        // button; then nothing is closed here.
        if ((w = dynamic_cast<TfrmBK2_2 *>(FindForm(QStringLiteral("frmBK2_2"))))) w->close();
        FreeClosedWindows();
        TWorkWindowFixture::TearDown();
    }

    // Combo index 0 is "전체" for an empty code, and river i of RiverCodes sits at index i + 1; e.g.
    // a code at RiverCodes position 0 gives Home then one Down, index 1. An unknown code gives
    // indexOf -1, so index 0. Keys are used so the combo reacts as to a user.
    void ChooseRiver(const QString &code)
    {
        QComboBox *combo = w->RiverCombo();
        const int index = code.isEmpty() ? 0 : int(w->RiverCodes().indexOf(code)) + 1;
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Home);
        for (int i = 0; i < index; ++i) QTest::keyClick(combo, Qt::Key_Down);
        ASSERT_EQ(combo->currentIndex(), index);
    }
    void ClickTab(int index)
    {
        QTabBar *bar = w->Pages()->tabBar();
        // Clicks the centre of the tab's rectangle, then checks the form's own page index followed
        // the tab bar.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        ASSERT_EQ(w->CurrentPage(), index);
    }
    static QString Column(const TQueryTableModel *m, const char *field)
    {
        QStringList out;
        // Joins the field's text of every model row with commas: rows with S_CODE 1, 4 and 7 give
        // "1,4,7", and an empty model gives "".
        for (int r = 0; r < m->RowCount(); ++r) out << m->Text(r, QString::fromUtf8(field));
        return out.join(u',');
    }
    void ClickRow(int row, bool twice = false)
    {
        TDataGrid *grid = w->Page(w->CurrentPage())->Grid();
        int column = 0;
        while (grid->isColumnHidden(column)) ++column;
        const QPoint at = grid->visualRect(grid->model()->index(row, column)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        // With twice set the row is clicked and then double-clicked; either way the page's model
        // must end on that row.
        if (twice) QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        ASSERT_EQ(w->Page(w->CurrentPage())->Model()->CurrentRow(), row);
    }
    // The shown text of a data-aware edit of the current page.
    QString Edit(const char *field) const
    {
        auto *e = w->Page(w->CurrentPage())->findChild<QLineEdit *>(QString::fromUtf8(field));
        // EXPECT rather than ASSERT, so a missing edit is reported and the case goes on with an
        // empty string.
        EXPECT_NE(e, nullptr) << field;
        return e ? e->text() : QString();
    }
    // Prints with the first or second print button and the scope chosen in
    // the buttons' menu; the preview is read back as PDF text and closed
    // with its button.
    TPrintedForm Print(bool second, bool all, const QString &shot)
    {
        QAction *choice = all ? w->AllAction() : w->SelectedAction();
        // trigger() toggles a checkable action, so it is only fired when the wanted scope is not
        // already checked; PrintAll must then report the same scope.
        if (!choice->isChecked()) choice->trigger();
        EXPECT_EQ(w->PrintAll(), all);
        QToolButton *button = second ? w->SecondPrintButton() : w->PrintButton();
        const TPrintedForm seen = PressAndReadPreview(button, Work.path(), shot);
        // After the preview was read and closed the form must no longer be in its printing state.
        EXPECT_FALSE(w->Printing());
        return seen;
    }
    static void Has(const TPrintedForm &p, std::initializer_list<const char *> texts)
    {
        // Each missing text fails on its own and dumps the whole extracted text to show what was
        // printed instead.
        for (const char *t : texts)
            EXPECT_TRUE(p.Text.contains(NoBlanks(QString::fromUtf8(t)))) << t << "\n" << S(p.Text);
    }
    // Count of the view's selection; the locate test reads it as the number of layers holding a
    // selection, with NumSelectedInLayer giving the objects in one layer.
    int SelectedCount() const { return WorkContext().View->Selection().Count(); }

    TfrmBK2_2 *w = nullptr;
};

TEST_F(OldWaterUse, WindowAndButtons)
{
    EXPECT_EQ(S(w->windowTitle()), "수리대장조서 조회");
    ASSERT_EQ(w->PageCount(), 2);
    EXPECT_EQ(S(w->Pages()->tabText(0)), "수리대장조서 가");
    EXPECT_EQ(S(w->Pages()->tabText(1)), "수리대장조서 나");
    EXPECT_EQ(w->CurrentPage(), 0);
    EXPECT_EQ(S(w->RiverCombo()->itemText(0)), "전체");
    EXPECT_EQ(w->RiverCombo()->currentIndex(), 0);
    // Tool tips are compared exactly, so the leading space of three of them is part of what is
    // checked.
    const std::pair<const char *, const char *> buttons[] = {{"SBtn_Position", " 위치확인"},
                                                             {"SBtn_Print1", " 대장출력 1"},
                                                             {"SBtn_Print2", " 대장출력 2"},
                                                             {"SBtn_ViewCAD", "구조물도보기"}};
    for (const auto &[name, hint] : buttons) {
        auto *b = w->findChild<QToolButton *>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        EXPECT_EQ(S(b->toolTip()), hint);
    }
    EXPECT_NE(w->findChild<QToolButton *>(QStringLiteral("SBtn_Exit")), nullptr);
    // Both print buttons carry the one scope menu.
    EXPECT_EQ(w->SecondPrintButton()->menu(), w->PrintButton()->menu());
    // The selected-record scope is the default, so a plain print covers one record.
    EXPECT_TRUE(w->SelectedAction()->isChecked());
    EXPECT_FALSE(w->AllAction()->isChecked());
}

TEST_F(OldWaterUse, PagesListMastersAndFollowThemWithTheirDetail)
{
    TPageView *ga = w->Page(0);
    // "전체": the rows of every river by serial (two rivers share serial 1).
    QStringList all = Column(ga->Model(), "S_CODE").split(u',');
    // Four rows: the three of kGeum and the one of kGap, ordered by serial with the shared 1
    // twice.
    EXPECT_EQ(S(all.join(u',')), "1,1,4,7");
    ChooseRiver(kGeum);
    EXPECT_EQ(S(Column(ga->Model(), "S_CODE")), "1,4,7");
    EXPECT_EQ(S(Column(ga->Model(), "OFFICE")), "대전지방국토관리청,공주시,부여군");
    EXPECT_EQ(S(Column(ga->Model(), "F_CODE")), "W01,S05,S08");
    EXPECT_EQ(S(Column(ga->Model(), "하천명")), "금강,금강,금강");
    // The grid shows the serial and the office; the keys are hidden.
    TDataGrid *grid = ga->Grid();
    // Counts the grid columns left visible by the page's column setup.
    int shown = 0;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (!grid->isColumnHidden(c)) ++shown;
    EXPECT_EQ(shown, 2);

    struct Case {
        int Row;
        const char *Name, *Works, *Change, *Extended;
    };
    // Row 1 comes first and row 0 second, so the empty change and extension dates prove the edits
    // are cleared rather than keeping the previous record's values.
    const Case cases[] = {{1, "누리보 취수구", "취수문", "2015-03-15", "2025-03-14"},
                          {0, "가람취수장", "취수탑", "", ""},
                          {2, "우성 배수장", "배수문", "", ""}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Row);
        ClickRow(c.Row);
        EXPECT_EQ(S(Edit("NAME")), c.Name);
        // The detail model holds the one detail record of the current master, so the joined column
        // is just its NAME1.
        EXPECT_EQ(S(Column(ga->DetailModel(0), "NAME1")), c.Works);
        EXPECT_EQ(S(Edit("NAME1")), c.Works);
        EXPECT_EQ(S(Edit("CH_DATE")), c.Change);
        EXPECT_EQ(S(Edit("AD_PER2_E")), c.Extended);
    }
    SaveScreenshot(*w, QStringLiteral("register-frmBK2_2-0-") + QGuiApplication::platformName() +
                           ".png");

    ChooseRiver(kGap);
    EXPECT_EQ(S(Column(ga->Model(), "NAME")), "갑천 취수장");
    EXPECT_EQ(S(Column(ga->Model(), "하천명")), "갑천");
    // The only kGap row has no detail record, so the detail model empties when the river changes.
    EXPECT_EQ(ga->DetailModel(0)->RowCount(), 0);

    ClickTab(1);
    TPageView *na = w->Page(1);
    // Page 나 opens still filtered to kGap, which has no dam rows; choosing kGeum refills it.
    EXPECT_EQ(na->Model()->RowCount(), 0);
    ChooseRiver(kGeum);
    EXPECT_EQ(S(Column(na->Model(), "S_CODE")), "1,3");
    EXPECT_EQ(S(Column(na->Model(), "DAM_NAME")), "가람댐,가람 조정지댐");
    ClickRow(1);
    EXPECT_EQ(S(Edit("FORM")), "콘크리트 중력식");
    EXPECT_EQ(S(Column(na->DetailModel(0), "EQ1")), "여수로 5문");
    EXPECT_EQ(S(Column(na->DetailModel(0), "EQ7")), "경보국 4개소");
    EXPECT_EQ(S(Edit("EQ3")), "취수탑 1기");
    // Going back to row 0 after row 1 checks that the detail and edits follow again, with EQ3
    // emptied.
    ClickRow(0);
    EXPECT_EQ(S(Edit("FORM")), "중력식");
    EXPECT_EQ(S(Column(na->DetailModel(0), "EQ1")), "여수로 6문");
    EXPECT_EQ(S(Edit("EQ3")), "");
    // The second sub-page shows the detail record.
    QTabWidget *sub = na->SubPages();
    ASSERT_NE(sub, nullptr);
    ASSERT_EQ(sub->count(), 2);
    EXPECT_EQ(S(sub->tabText(0)), "나 - 1");
    EXPECT_EQ(S(sub->tabText(1)), "나 - 2");
    SaveScreenshot(*w, QStringLiteral("register-frmBK2_2-1-") + QGuiApplication::platformName() +
                           ".png");
    // Shows the second sub-page and clicks row 1 again so the last screenshot has that record on
    // it.
    QTest::mouseClick(sub->tabBar(), Qt::LeftButton, {}, sub->tabBar()->tabRect(1).center());
    ClickRow(1);
    SaveScreenshot(*w, QStringLiteral("register-frmBK2_2-1b-") + QGuiApplication::platformName() +
                           ".png");
}

TEST_F(OldWaterUse, LocateFindsTheFacilityOrSaysWhatIsMissing)
{
    ChooseRiver(kGeum);
    // Page 가: a weir on STV014, a sluice on STV016, a kind on no layer.
    struct Case {
        int Page, Row;
        bool DoubleClick;
        const char *Missing;  // the message, or none when found
    };
    // Rows of page 가 are 가람취수장 (W01), 누리보 취수구 (S05) and 우성 배수장 (S08); page 나 rows 0 and 1 are the
    // two dams, only row 1 being on the map.
    const Case cases[] = {{0, 1, true, nullptr},
                          {0, 2, false, nullptr},
                          {0, 0, false, "해당 부속물이 없습니다!"},
                          {1, 1, true, nullptr},
                          {1, 0, true, "해당 댐이 없습니다!"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.Page) + "/" + std::to_string(c.Row));
        // Tabs are only clicked on a change of page, since ClickTab asserts the switch.
        if (w->CurrentPage() != c.Page) ClickTab(c.Page);
        // Each case starts from a normal window with an empty selection and no dialogs, because a
        // found case leaves its selection and the missing case checks the window was not
        // minimized.
        w->showNormal();
        WorkContext().View->Selection().Clear();
        Dialogs.Shown.clear();
        EXPECT_TRUE(w->LocateButton()->isEnabled());
        if (c.DoubleClick) {
            ClickRow(c.Row, true);
        } else {
            ClickRow(c.Row);
            QTest::mouseClick(w->LocateButton(), Qt::LeftButton);
        }
        if (c.Missing) {
            ASSERT_EQ(Dialogs.Shown.size(), 1u);
            EXPECT_EQ(S(Dialogs.Shown[0].Text), c.Missing);
            EXPECT_EQ(SelectedCount(), 0);
            EXPECT_FALSE(w->isMinimized());
        } else {
            EXPECT_TRUE(Dialogs.Shown.empty())
                << S(Dialogs.Shown.empty() ? QString() : Dialogs.Shown[0].Text);
            // One layer holds the selection: STV014 for the weir and the dam.
            ASSERT_EQ(SelectedCount(), 1);
            const TQueryTableModel *m = w->Page(c.Page)->Model();
            const TVySelectionLayer *s = WorkContext().View->Selection().Items(0);
            // The dam and the S05 weir sit on STV014, so page 나 or F_CODE S05 expects that layer;
            // row 2 with S08 expects STV016.
            EXPECT_EQ(S(s->Layer->Name().toUpper()),
                      c.Page == 1 ||
                              m->Text(c.Row, QStringLiteral("F_CODE")) == QStringLiteral("S05")
                          ? "STV014"
                          : "STV016");
            EXPECT_EQ(WorkContext().View->Selection().NumSelectedInLayer(s->Layer), 1);
        }
    }
    // Closing the register also clears the selection its locate made.
    QTest::mouseClick(w->CloseButton(), Qt::LeftButton);
    EXPECT_EQ(SelectedCount(), 0);
}

TEST_F(OldWaterUse, FormsPrintTheRecordOrEveryRecordOfItsRiver)
{
    ChooseRiver(kGeum);
    ClickRow(1);
    // Row 1 is 누리보 취수구; the selected scope prints only that record, which is why 가람취수장 must be
    // absent.
    TPrintedForm p = Print(false, false, QStringLiteral("form-bk2_2-suga1"));
    ASSERT_TRUE(p.Previewed) << S(Dialogs.Shown.empty() ? QString() : Dialogs.Shown.back().Text);
    EXPECT_EQ(p.Pages, 1);
    // River system and map name in the labels; the river's display name.
    Has(p, {"<별지 제6호 서식(1)>", "수  리  대  장  조  서(가-1)", "1. 수계명", "금강수계",
            "누리보 취수구", "농업용수", "누리 농업협동조합", "공주시", "수-2", "8+0", "8+20",
            "1200㎥/일", "국가",
            "도면 : 1/25,000 지형도에 취수장 및 취수량과 취수대상구역을 기입한다.", "작성년월일",
            "2011-03-02"});
    EXPECT_FALSE(p.Text.contains(QStringLiteral("가람취수장")));

    p = Print(true, false, QStringLiteral("form-bk2_2-suga2"));
    ASSERT_TRUE(p.Previewed);
    EXPECT_EQ(p.Pages, 1);
    Has(p, {"<별지 제6호 서식(2)>", "수  리  대  장  조  서(가-2)", "취수문", "강재 수문 2련",
            "2005-11-30", "도수로", "누리건설", "2005-03-15", "2015-03-14", "허가기간 연장",
            "갈수기 취수 제한"});
    // The second forms carry no river labels.
    EXPECT_FALSE(p.Text.contains(QStringLiteral("금강수계")));

    // "전체": every record of the row's river, one sheet each; no other river.
    p = Print(false, true, QStringLiteral("form-bk2_2-suga1-all"));
    ASSERT_TRUE(p.Previewed);
    // All three kGeum records print, one sheet each, and kGap's record is left out.
    EXPECT_EQ(p.Pages, 3);
    Has(p, {"가람취수장", "누리보 취수구", "우성 배수장"});
    EXPECT_FALSE(p.Text.contains(NoBlanks(QStringLiteral("갑천 취수장"))));
    p = Print(true, true, QStringLiteral("form-bk2_2-suga2-all"));
    ASSERT_TRUE(p.Previewed);
    EXPECT_EQ(p.Pages, 3);
    Has(p, {"취수탑", "취수문", "배수문"});

    // A record without a detail record prints one empty sheet of form (2).
    ChooseRiver(kGap);
    // kGap's single record has no detail, yet form (2) still previews one blank sheet with its
    // headings.
    p = Print(true, false, QStringLiteral("form-bk2_2-suga2-empty"));
    ASSERT_TRUE(p.Previewed);
    EXPECT_EQ(p.Pages, 1);
    Has(p, {"<별지 제6호 서식(2)>", "1.주요한공작물"});

    ClickTab(1);
    ChooseRiver(kGeum);
    // Row 1 of page 나 under kGeum is 가람 조정지댐; blank-free it does not contain "가람댐", so the absence
    // check still holds.
    ClickRow(1);
    p = Print(false, false, QStringLiteral("form-bk2_2-suna1"));
    ASSERT_TRUE(p.Previewed);
    EXPECT_EQ(p.Pages, 1);
    Has(p, {"<별지 제6호 서식(3).", "수  리  대  장  조  서(나-1)", "금강수계", "가람 조정지댐",
            "용수공급", "가람수자원", "콘크리트 중력식", "15+0", "15+20", "48.5", "12.25", "310",
            "42.75", "0.2", "0.8", "하류", "2010-06-30", "수문 5문"});
    EXPECT_FALSE(p.Text.contains(QStringLiteral("가람댐")));
    p = Print(true, false, QStringLiteral("form-bk2_2-suna2"));
    ASSERT_TRUE(p.Previewed);
    EXPECT_EQ(p.Pages, 1);
    Has(p, {"<별지 제6호 서식(4).", "수  리  대  장  조  서(나-2)", "여수로 5문", "방류관 2조",
            "경보국 4개소", "1990-01-01", "2030-12-31", "1989-11-20", "1994-12-31", "가람건설",
            "여수로 증설", "비상방류 설비 포함"});
    p = Print(true, true, QStringLiteral("form-bk2_2-suna2-all"));
    ASSERT_TRUE(p.Previewed);
    // Both kGeum dams print, one sheet each, with their own spillway counts.
    EXPECT_EQ(p.Pages, 2);
    Has(p, {"여수로 6문", "여수로 5문"});
    // Printing, preview and closing the preview leave the register open.
    EXPECT_TRUE(w->isVisible());
}

TEST_F(OldWaterUse, StructureDrawingGetsTheRowsKeys)
{
    // A stand-in viewer records the keys.
    const TWindowEntry *entry = FindWindowEntry(QStringLiteral("frmBK5_3"));
    ASSERT_NE(entry, nullptr);
    // The real factory is kept so it can be put back for the last part of the test.
    const TWindowFactory viewer = entry->Factory;
    RegisterWindow(QStringLiteral("frmBK5_3"), [](TWorkContext &) -> QWidget * {
        auto *s = new TDrawingStandIn;
        s->setObjectName(QStringLiteral("frmBK5_3"));
        s->setAttribute(Qt::WA_DeleteOnClose);
        ++gDrawingOpened;
        return s;
    });
    gDrawingOpened = 0;
    gDrawingKeys.clear();
    ChooseRiver(kGeum);
    ClickRow(1);
    QTest::mouseClick(w->DrawingButton(), Qt::LeftButton);
    EXPECT_EQ(gDrawingOpened, 1);
    // The keys are the river name, F_CODE and S_CODE of row 1, joined with '|' here.
    EXPECT_EQ(S(gDrawingKeys.join(u'|')), "금강|S05|4");
    if (QWidget *s = FindForm(QStringLiteral("frmBK5_3"))) s->close();
    FreeClosedWindows();

    // An empty list opens nothing and says so.
    ClickTab(1);
    ChooseRiver(kGap);
    Dialogs.Shown.clear();
    QTest::mouseClick(w->DrawingButton(), Qt::LeftButton);
    EXPECT_EQ(gDrawingOpened, 1);
    ASSERT_EQ(Dialogs.Shown.size(), 1u);
    EXPECT_EQ(S(Dialogs.Shown[0].Text), "연결 데이터가 없습니다.!");

    // The real viewer takes the dam's keys: its kind list on S03.
    RegisterWindow(QStringLiteral("frmBK5_3"), viewer);
    ChooseRiver(kGeum);
    ClickRow(1);
    QTest::mouseClick(w->DrawingButton(), Qt::LeftButton);
    auto *bk5 = dynamic_cast<TfrmBK5_3 *>(FindForm(QStringLiteral("frmBK5_3")));
    ASSERT_NE(bk5, nullptr);
    EXPECT_EQ(bk5->KindList()->currentIndex(), 3);
    // The viewer's river combo is set from the river name in the handed keys.
    EXPECT_EQ(S(bk5->RiverCombo()->currentText()), "금강");
}

}  // namespace
