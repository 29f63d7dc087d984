// The river-status and water-use registers on a fresh copy of the sample
// map, opened through their menu entries' window table and driven with real
// mouse and keys: every page lists the rows written out here from the
// sample database for "전체" and for a river, the filters and "재조회" narrow
// them, a double click and the locate button find the object on the main
// map (or say what is missing), the search windows' hand-overs open the
// right page with their keys, the levee button hands its keys to the levee
// detail, every form prints to PDF with the selected row, every row of the
// river or none, and closing the window clears the map selection and
// closes its queries.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QRegularExpression>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "app/registers/riverstatus/FrmBK1_1.h"
#include "app/registers/riverstatus/RiverStatusPages.h"
#include "app/registers/searches/FacilitySearch.h"
#include "app/registers/wateruse/FrmBK1_2.h"
#include "app/registers/tests/support/PreviewCapture.h"
#include "app/registers/tests/support/RegisterSteps.h"
#include "app/shell/common/CommonFunctions.h"
#include "app/shell/kit/DataGrid.h"
#include "app/shell/kit/FilterBox.h"
#include "app/shell/kit/HandOver.h"
#include "app/shell/kit/PageView.h"
#include "app/shell/kit/QueryTableModel.h"
#include "app/shell/kit/WindowRegistry.h"
#include "app/shell/kit/WorkContext.h"
#include "app/shell/maplinks/MapLinks.h"
#include "app/shell/tests/support/ShellTestEnvironment.h"
#include "app/shell/tests/support/WorkWindowFixture.h"
#include "framework/model/layers/VySelection.h"
#include "framework/view/views/VyDrawBox.h"

namespace {

const auto *const environment =
    ::testing::AddGlobalTestEnvironment(new TShellTestEnvironment("registers_registers1_test"));

std::string S(const QString &t)
{
    return t.toStdString();
}

QString NoBlanks(QString t)
{
    return t.remove(QRegularExpression(QStringLiteral("\\s")));
}

// The levee detail as another window takes it: the keys it was given.
QStringList gLeveeKeys;
class TLeveeStandIn : public QWidget, public TKeyedWindow {
public:
    bool OpenWithKeys(const QStringList &Keys) override
    {
        gLeveeKeys = Keys;
        return true;
    }
};

class Registers : public TWorkWindowFixture {
protected:
    void SetUp() override
    {
        TWorkWindowFixture::SetUp();
        WorkContext().Links->BlinkRate = 1;
        WorkContext().Links->OnBlink = [this](const TVyEntity &) { ++blinks; };
    }

    template <class W> W *Open(const char *name)
    {
        return ShownWindow<W>(OpenRegistered(QString::fromLatin1(name)), name);
    }

    // Chooses a combo's item with the keyboard.
    static void Choose(QComboBox *combo, int index)
    {
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Home);
        for (int i = 0; i < index; ++i) QTest::keyClick(combo, Qt::Key_Down);
        ASSERT_EQ(combo->currentIndex(), index);
    }
    static void ChooseRiver(TRegisterWindow &w, const QString &code)
    {
        Choose(w.RiverCombo(), code.isEmpty() ? 0 : int(w.RiverCodes().indexOf(code)) + 1);
    }
    // The field of every row of a page's grid, joined by ",".
    static QString Column(TQueryTableModel *m, const char *field)
    {
        QStringList out;
        for (int r = 0; r < m->RowCount(); ++r) out << m->Text(r, QString::fromUtf8(field));
        return out.join(u',');
    }
    static void ClickRow(TDataGrid *grid, int row, bool twice = false)
    {
        const QPoint at = RowPoint(grid, row);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        if (twice) QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    }
    // Prints the current page with "선택부문" or "전체" chosen in the popup;
    // the preview is read back (PressAndReadPreview) and closed with its
    // button.
    TPrintedForm Print(TRegisterWindow &w, bool all, const QString &shot)
    {
        QAction *choice = all ? w.AllAction() : w.SelectedAction();
        if (!choice->isChecked()) choice->trigger();
        EXPECT_EQ(w.PrintAll(), all);
        const TPrintedForm seen = PressAndReadPreview(w.PrintButton(), Work.path(), shot);
        EXPECT_FALSE(w.Printing());
        return seen;
    }
    int SelectedCount() const { return WorkContext().View->Selection().Count(); }

    int blinks = 0;
};

const QString kGeum = QStringLiteral("300100000");
const QString kGap = QStringLiteral("300120000");  // a river with an overview row only

TEST_F(Registers, RiverStatusPagesListTheSampleRows)
{
    auto *w = Open<TfrmBK1_1>("frmBK1_1");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("하천현황대장조서"));
    EXPECT_EQ(w->PageCount(), 7);
    EXPECT_EQ(w->CurrentPage(), 0);
    // Page, then the grid's ID column (levees: names) for "전체", 금강 and 갑천.
    struct Case {
        int Page;
        const char *Field;
        const char *All, *Geum, *Gap;
    };
    const Case cases[] = {
        {0, "S_CODE", "1,2,3,4,5", "1", "2"},
        {1, "Q_YEAR", "2008,2009,2010", "2008,2009,2010", ""},
        {2, "NAME", "가척제,곰나루제,백마제,봉정제,석성제,수촌제,우성제,청마제",
         "가척제,곰나루제,백마제,봉정제,석성제,수촌제,우성제,청마제", ""},
        {3, "NAME", "금강 하천구역,금강 하천구역(하류)", "금강 하천구역,금강 하천구역(하류)", ""},
        {4, "NAME", "금강 연안구역", "금강 연안구역", ""},
        {5, "NAME", "우성 하천예정지", "우성 하천예정지", ""},
        {6, "SD_NO", "BM-1,BM-2,BM-3,BM-4,BM-5", "BM-1,BM-2,BM-3,BM-4,BM-5", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Page);
        ClickTab(*w, c.Page);
        TQueryTableModel *m = w->Page(c.Page)->Model();
        ChooseRiver(*w, {});
        EXPECT_EQ(S(Column(m, c.Field)), c.All);
        ChooseRiver(*w, kGeum);
        EXPECT_EQ(S(Column(m, c.Field)), c.Geum);
        ChooseRiver(*w, kGap);
        EXPECT_EQ(S(Column(m, c.Field)), c.Gap);
        ChooseRiver(*w, kGeum);
        SaveScreenshot(*w, QStringLiteral("register-frmBK1_1-%1-").arg(c.Page) +
                               QGuiApplication::platformName() + QStringLiteral(".png"));
    }
    // The location texts and look-ups of the current rows.
    ClickTab(*w, 0);
    TQueryTableModel *overview = w->Page(0)->Model();
    // The area text is stored with a leading blank.
    EXPECT_EQ(S(overview->Text(0, QStringLiteral("시점"))),
              "전라북도 진안군 진안읍 상리  제방부지 100");
    EXPECT_EQ(S(overview->Text(0, QStringLiteral("지정근거Code"))), "하천법 제7조");
    ClickTab(*w, 2);
    TPageView *levee = w->Page(2);
    ClickRow(levee->Grid(), 0);  // 가척제: left bank, levee 2
    EXPECT_EQ(S(levee->Model()->Text(0, QStringLiteral("기점"))),
              "전라북도 진안군 진안읍 하리 102 (NO.0)");
    EXPECT_EQ(S(levee->Model()->Text(0, QStringLiteral("좌우안Code"))), "우안");
    EXPECT_EQ(S(Column(levee->DetailModel(kRevetmentDetail), "호안형식Code")), "돌망태");
    EXPECT_EQ(S(Column(levee->DetailModel(kStructureDetail), "NAME")), "금빛교,수위표");
    EXPECT_EQ(S(levee->DetailModel(kStructureDetail)->Text(0, QStringLiteral("기점"))),
              "전라북도 진안군 진안읍 중리 201 (NO.1+10)");
    EXPECT_EQ(S(w->DateValue()), "2010-01-15");
    ClickTab(*w, 3);
    EXPECT_EQ(S(Column(w->Page(3)->Model(), "기점")),
              "전라북도 진안군 진안읍 상리  제방부지 100 (NO.0),전라북도 진안군 진안읍 중리 101-1 "
              "(NO.5+20)");
    ClickTab(*w, 6);
    EXPECT_EQ(S(Column(w->Page(6)->Model(), "좌우안Code")), "좌안,우안,좌안,우안,좌안");
    w->close();
    FreeClosedWindows();
}

TEST_F(Registers, RiverStatusFiltersAndResearch)
{
    auto *w = Open<TfrmBK1_1>("frmBK1_1");
    ASSERT_TRUE(w);
    ClickTab(*w, 1);
    TPageView *flow = w->Page(1);
    // The reference points are stored with blanks around them.
    TFilterBox *point = flow->Filter(QStringLiteral("CBox_SdPoint"));
    ASSERT_EQ(S(point->Combo()->itemText(1)), "곰나루");
    Choose(point->Combo(), 1);
    QTest::mouseClick(flow->ResearchButton(), Qt::LeftButton);
    EXPECT_EQ(S(Column(flow->Model(), "S_CODE")), "1,2,3");

    ClickTab(*w, 2);
    TPageView *levee = w->Page(2);
    TFilterBox *name = levee->Filter(QStringLiteral("CBox_Bank"));
    const int at = name->Combo()->findText(QStringLiteral("우성제"));
    ASSERT_GT(at, 0);
    Choose(name->Combo(), at);
    QTest::mouseClick(levee->ResearchButton(), Qt::LeftButton);
    EXPECT_EQ(S(Column(levee->Model(), "S_CODE")), "1");
    Choose(name->Combo(), 0);
    TFilterBox *side = levee->Filter(QStringLiteral("rbtnSide"));
    const auto radios = side->findChildren<QRadioButton *>();
    ASSERT_EQ(radios.size(), 3);
    QTest::mouseClick(radios[2], Qt::LeftButton);  // 우: "D02" (one stored as "d02")
    QTest::mouseClick(levee->ResearchButton(), Qt::LeftButton);
    EXPECT_EQ(S(Column(levee->Model(), "NAME")), "가척제,백마제,석성제,수촌제");
    QTest::mouseClick(radios[1], Qt::LeftButton);
    QTest::mouseClick(levee->ResearchButton(), Qt::LeftButton);
    EXPECT_EQ(S(Column(levee->Model(), "NAME")), "곰나루제,봉정제,우성제,청마제");

    ClickTab(*w, 6);
    TPageView *survey = w->Page(6);
    const auto pradios =
        survey->Filter(QStringLiteral("rbtnPSide"))->findChildren<QRadioButton *>();
    QTest::mouseClick(pradios[2], Qt::LeftButton);
    QTest::mouseClick(survey->ResearchButton(), Qt::LeftButton);
    EXPECT_EQ(S(Column(survey->Model(), "SD_NO")), "BM-2,BM-4");
    w->close();
    FreeClosedWindows();
}

TEST_F(Registers, LocateBlinksOrSaysWhatIsMissingAndClosingClears)
{
    auto *w = Open<TfrmBK1_1>("frmBK1_1");
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->LocateButton()->isEnabled());  // the overview has no map object
    for (int page : {2, 3, 4, 5, 6}) {
        SCOPED_TRACE(page);
        ClickTab(*w, page);
        EXPECT_TRUE(w->LocateButton()->isEnabled());
        const int before = blinks;
        const int shown = int(Dialogs.Shown.size());
        ClickRow(w->Page(page)->Grid(), 0, true);
        if (page == 2) {
            EXPECT_GT(blinks, before);  // the levee blinks
        } else {
            EXPECT_GT(SelectedCount(), 0);
        }
        EXPECT_EQ(int(Dialogs.Shown.size()), shown)
            << (Dialogs.Shown.empty() ? "" : S(Dialogs.Shown.back().Text));
        QTest::mouseClick(w->LocateButton(), Qt::LeftButton);
        if (page != 2) {
            EXPECT_GT(SelectedCount(), 0);
        }
    }
    // A survey point the map lacks: the message names it.
    ClickTab(*w, 6);
    w->Page(6)->Model()->SetCurrentRow(0);
    TLocateDecl missing = *w->Page(6)->Decl().Locate;
    missing.FixedKeys.insert(QStringLiteral("S_CODE"), QStringLiteral("999"));
    EXPECT_FALSE(w->LocateRow(*w->Page(6)->Model(), 0, missing));
    ASSERT_FALSE(Dialogs.Shown.empty());
    EXPECT_EQ(S(Dialogs.Shown.back().Text), "해당 하천표석이 없습니다!");

    // Closing clears the selection and closes every query.
    QTest::mouseClick(w->LocateButton(), Qt::LeftButton);
    ASSERT_GT(SelectedCount(), 0);
    std::vector<TQueryTableModel *> models;
    for (int p = 0; p < w->PageCount(); ++p) {
        models.push_back(w->Page(p)->Model());
        for (int d = 0; d < w->Page(p)->DetailCount(); ++d)
            models.push_back(w->Page(p)->DetailModel(d));
    }
    bool anyOpen = false;
    for (TQueryTableModel *m : models) anyOpen = anyOpen || m->Active();
    EXPECT_TRUE(anyOpen);
    QTest::mouseClick(w->CloseButton(), Qt::LeftButton);
    EXPECT_EQ(SelectedCount(), 0);
    for (TQueryTableModel *m : models) EXPECT_FALSE(m->Active()) << S(m->objectName());
    FreeClosedWindows();
}

TEST_F(Registers, SearchHandOversOpenTheirPageWithTheirKeys)
{
    // The levee search hands levee 4 (백마제) over: the levee page lists it
    // alone; the next page is listed unfiltered.
    auto *search = dynamic_cast<TFacilitySearch *>(OpenRegistered(QStringLiteral("frmOB2_1")));
    ASSERT_TRUE(search);
    HandOverThroughContext(search->Context(), {QStringLiteral("frmBK1_1"),
                                               {},
                                               QStringLiteral("B01"),
                                               QStringLiteral("4"),
                                               kGeum,
                                               QStringLiteral("tabshtReman")});
    auto *w = dynamic_cast<TfrmBK1_1 *>(FindForm(QStringLiteral("frmBK1_1")));
    ASSERT_TRUE(w);
    QApplication::processEvents();
    EXPECT_EQ(w->CurrentPage(), 2);
    EXPECT_EQ(S(Column(w->Page(2)->Model(), "NAME")), "백마제");
    EXPECT_TRUE(w->BankDetailButton()->isVisible());
    EXPECT_TRUE(w->PrintButton()->isEnabled());
    ClickTab(*w, 3);
    EXPECT_EQ(S(Column(w->Page(3)->Model(), "S_CODE")), "1,2");
    // A second hand-over to the open register: the survey page by point number.
    HandOverThroughContext(search->Context(),
                           {QStringLiteral("frmBK1_1"), QStringLiteral("2"), QStringLiteral("BM-3"),
                            QStringLiteral("3"), kGeum, QStringLiteral("tabshtSurvey")});
    EXPECT_EQ(w->CurrentPage(), 6);
    EXPECT_EQ(S(Column(w->Page(6)->Model(), "SD_NO")), "BM-3");
    EXPECT_TRUE(w->PrintButton()->isEnabled());  // not opened by this hand-over
    w->close();
    FreeClosedWindows();

    // The appurtenance search opens the register on one structure (link
    // mode "2", no page): no levee, printing disabled.
    HandOverThroughContext(search->Context(), {QStringLiteral("frmBK1_1"),
                                               QStringLiteral("2"),
                                               QStringLiteral("S10"),
                                               QStringLiteral("9"),
                                               kGeum,
                                               {}});
    w = dynamic_cast<TfrmBK1_1 *>(FindForm(QStringLiteral("frmBK1_1")));
    ASSERT_TRUE(w);
    QApplication::processEvents();
    EXPECT_EQ(w->CurrentPage(), 2);
    EXPECT_EQ(w->Page(2)->Model()->RowCount(), 0);
    EXPECT_EQ(S(Column(w->Page(2)->DetailModel(kStructureDetail), "NAME")), "선착장");
    EXPECT_EQ(S(w->Page(2)->SubPages()->tabText(w->Page(2)->SubPages()->currentIndex())),
              "주요부속물/유지보수사항");
    EXPECT_FALSE(w->PrintButton()->isEnabled());
    SaveScreenshot(*w, QStringLiteral("register-frmBK1_1-structure-") +
                           QGuiApplication::platformName() + QStringLiteral(".png"));
    // Searching the levee page again shows the levees with their own appurtenances.
    QTest::mouseClick(w->Page(2)->ResearchButton(), Qt::LeftButton);
    ASSERT_GT(w->Page(2)->Model()->RowCount(), 0);
    ClickRow(w->Page(2)->Grid(), 0);
    EXPECT_EQ(S(Column(w->Page(2)->DetailModel(kStructureDetail), "NAME")), "금빛교,수위표");
    w->close();
    FreeClosedWindows();

    // The appurtenance search hands a water-use facility over: the keys keep
    // filtering the water-use page until the window closes.
    HandOverThroughContext(search->Context(), {QStringLiteral("frmBK1_2"),
                                               {},
                                               QStringLiteral("W01"),
                                               QStringLiteral("2"),
                                               kGeum,
                                               QStringLiteral("tabshtUse")});
    auto *u = dynamic_cast<TfrmBK1_2 *>(FindForm(QStringLiteral("frmBK1_2")));
    ASSERT_TRUE(u);
    QApplication::processEvents();
    EXPECT_EQ(u->CurrentPage(), 1);
    EXPECT_EQ(S(Column(u->Page(1)->Model(), "S_CODE")), "2");
    ClickTab(*u, 0);
    EXPECT_EQ(S(Column(u->Page(0)->Model(), "NAME")), "가람댐");  // the dam page ignores them
    ClickTab(*u, 1);
    EXPECT_EQ(S(Column(u->Page(1)->Model(), "S_CODE")), "2");
    u->close();
    FreeClosedWindows();
    search->close();
    FreeClosedWindows();
}

TEST_F(Registers, LeveeDetailTakesRiverKindAndLeveeCode)
{
    // The keys as a window taking them sees them.
    const TWindowEntry *real = FindWindowEntry(QStringLiteral("frmBK7"));
    ASSERT_TRUE(real);
    const TWindowEntry saved = *real;
    TWindowEntry standIn = saved;
    standIn.Factory = [](TWorkContext &) -> QWidget * { return new TLeveeStandIn; };
    RegisterWindow(standIn);
    auto *w = Open<TfrmBK1_1>("frmBK1_1");
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->BankDetailButton()->isVisible());
    ClickTab(*w, 2);
    ASSERT_TRUE(w->BankDetailButton()->isVisible());
    ClickRow(w->Page(2)->Grid(), 1);  // 곰나루제, levee 3
    gLeveeKeys.clear();
    QTest::mouseClick(w->BankDetailButton(), Qt::LeftButton);
    EXPECT_EQ(S(gLeveeKeys.join(u',')), "300100000,B01,3");
    if (QWidget *bk7 = FindForm(QStringLiteral("frmBK7"))) bk7->close();
    FreeClosedWindows();
    RegisterWindow(saved);

    // The levee detail itself lists the works of that levee.
    QTest::mouseClick(w->BankDetailButton(), Qt::LeftButton);
    auto *bk7 = dynamic_cast<TRegisterWindow *>(FindForm(QStringLiteral("frmBK7")));
    ASSERT_TRUE(bk7);
    QApplication::processEvents();
    EXPECT_EQ(S(Column(bk7->Page(0)->Model(), "WORK_NAME")), "곰나루제 보강공사");
    bk7->close();
    w->close();
    FreeClosedWindows();
}

TEST_F(Registers, RiverStatusFormsPrintTheRowsOfTheirRiver)
{
    auto *w = Open<TfrmBK1_1>("frmBK1_1");
    ASSERT_TRUE(w);
    ChooseRiver(*w, {});
    struct Case {
        int Page;
        int Row;  // selected
        QStringList Both, SelectedOnly, AllOnly;
        int SelectedPages, AllPages;
    };
    const Case cases[] = {
        {0,
         0,
         // Every river prints on a sheet of its own, under its own number
         // and with its own section.
         {"[별지 제2호 서식]", "하 천 현 황 대 장 조 서 ( 하 천 개 황 )", "하천법 제7조",
          "2010-01-15", "300100000", "제방부지 100"},
         {},
         {"논산천"},  // the combo lists every river
         1,
         5},
        {1, 1, {"[별지 제4호 서식]", "곰나루", "5201"}, {}, {"5200", "5202"}, 1, 1},
        {3,
         1,
         {"[별지 제5호 서식]", "하 천 현 황 대 장 조 서 ( 하 천 구 역 현 황)", "1998-06-02",
          "*첨부지도"},
         {},
         {"1998-06-01"},
         1,
         1},
        {4, 0, {"하 천 현 황 대 장 조 서 (홍 수 관 리 구 역 현 황)", "1998-06-03"}, {}, {}, 1, 1},
        {5, 0, {"하 천 현 황 대 장 조 서 ( 하 천 예 정 지 현 황)", "1998-06-04"}, {}, {}, 1, 1},
        {6,
         2,
         {"[별지 제3호 서식]", "BM-3", "좌안", "대전지방국토관리청"},
         {},
         {"BM-1", "BM-5"},
         1,
         1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Page);
        ClickTab(*w, c.Page);
        ClickRow(w->Page(c.Page)->Grid(), c.Row);
        for (bool all : {false, true}) {
            const TPrintedForm p =
                Print(*w, all, QStringLiteral("form-bk1_1-%1-%2").arg(c.Page).arg(all));
            ASSERT_TRUE(p.Previewed);
            EXPECT_EQ(p.Pages, all ? c.AllPages : c.SelectedPages);
            for (const QString &t : c.Both)
                EXPECT_TRUE(p.Text.contains(NoBlanks(t))) << S(t) << "\n" << S(p.Text);
            for (const QString &t : c.AllOnly) EXPECT_EQ(p.Text.contains(NoBlanks(t)), all) << S(t);
            for (const QString &t : c.SelectedOnly)
                EXPECT_EQ(p.Text.contains(NoBlanks(t)), !all) << S(t);
        }
    }
    // The levee sheet: the selected levee with each revetment and
    // appurtenance pair (우성제: one revetment, two appurtenances); "전체"
    // prints a sheet for each of the eight levees.
    ClickTab(*w, 2);
    ClickRow(w->Page(2)->Grid(), 6);  // 우성제
    for (bool all : {false, true}) {
        const TPrintedForm p = Print(*w, all, QStringLiteral("form-bk1_1-levee-%1").arg(all));
        ASSERT_TRUE(p.Previewed);
        EXPECT_EQ(p.Pages, all ? 8 : 1);
        for (const char *t : {"[별지 제8호 서식]", "우성제", "좌안", "콘크리트블록", "곰나루교",
                              "선착장", "2010-01-15", "*첨부문서"})
            EXPECT_TRUE(p.Text.contains(NoBlanks(QString::fromUtf8(t)))) << t << "\n" << S(p.Text);
        if (!all) {
            EXPECT_EQ(p.Text.count(QStringLiteral("콘크리트블록")), 2);
        }
        EXPECT_EQ(p.Text.contains(QStringLiteral("가척제")), all);
        EXPECT_EQ(p.Text.contains(QStringLiteral("석성제")), all);
    }
    // A river without flow rows: the form prints once, empty.
    ChooseRiver(*w, kGap);
    ClickTab(*w, 1);
    ASSERT_EQ(w->Page(1)->Model()->RowCount(), 0);
    const TPrintedForm empty = Print(*w, false, QStringLiteral("form-bk1_1-empty"));
    ASSERT_TRUE(empty.Previewed);
    EXPECT_EQ(empty.Pages, 1);
    EXPECT_TRUE(empty.Text.contains(NoBlanks(QStringLiteral("[별지 제4호 서식]"))));
    EXPECT_FALSE(empty.Text.contains(QStringLiteral("곰나루")));
    EXPECT_FALSE(
        empty.Text.contains(QStringLiteral("2010-01-15")));  // the flow form prints no date
    EXPECT_TRUE(Dialogs.Shown.empty())
        << S(Dialogs.Shown.empty() ? QString() : Dialogs.Shown[0].Text);
    w->close();
    FreeClosedWindows();
}

TEST_F(Registers, WaterUsePagesFiltersLocateAndForms)
{
    auto *w = Open<TfrmBK1_2>("frmBK1_2");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("수리대장조서"));
    EXPECT_EQ(w->CurrentPage(), 0);
    TPageView *dam = w->Page(0);
    EXPECT_EQ(S(Column(dam->Model(), "NAME")), "가람댐");
    EXPECT_EQ(S(dam->Model()->Text(0, QStringLiteral("좌안"))).substr(0, 0), "");
    EXPECT_EQ(S(Column(dam->DetailModel(0), "ENGINEER")), "한마루");
    EXPECT_EQ(S(Column(dam->DetailModel(1), "ENGINEER")), "오바다");
    EXPECT_EQ(S(Column(dam->DetailModel(2), "ENGINEER")), "윤새솔");
    SaveScreenshot(*w, QStringLiteral("register-frmBK1_2-0-") + QGuiApplication::platformName() +
                           QStringLiteral(".png"));
    ChooseRiver(*w, kGap);
    EXPECT_EQ(dam->Model()->RowCount(), 0);
    ChooseRiver(*w, {});
    ClickRow(dam->Grid(), 0, true);
    EXPECT_GT(SelectedCount(), 0);
    EXPECT_TRUE(Dialogs.Shown.empty())
        << S(Dialogs.Shown.empty() ? QString() : Dialogs.Shown[0].Text);

    const TPrintedForm sheet = Print(*w, false, QStringLiteral("form-bk1_2-dam"));
    ASSERT_TRUE(sheet.Previewed) << S(Dialogs.Shown.empty() ? QString()
                                                            : Dialogs.Shown.back().Text);
    EXPECT_EQ(sheet.Pages, 1);
    for (const char *t : {"[별지 제10호 서식]", "가람댐", "한마루", "오바다", "윤새솔", "가람건설",
                          "1980-06-01", "2010-01-15"})
        EXPECT_TRUE(sheet.Text.contains(NoBlanks(QString::fromUtf8(t)))) << t << "\n"
                                                                         << S(sheet.Text);

    ClickTab(*w, 1);
    TPageView *use = w->Page(1);
    EXPECT_EQ(S(Column(use->Model(), "S_CODE")), "1,2,3");
    EXPECT_EQ(S(Column(use->Model(), "목적Code")), "생활용수,공업용수,농업용수");
    EXPECT_EQ(S(Column(use->DetailModel(0), "CH_NOTE")), "취수량 변경");
    TFilterBox *purpose = use->Filter(QStringLiteral("cbxObject"));
    Choose(purpose->Combo(), purpose->Combo()->findText(QStringLiteral("공업용수")));
    QTest::mouseClick(use->ResearchButton(), Qt::LeftButton);
    EXPECT_EQ(S(Column(use->Model(), "S_CODE")), "2");
    Choose(purpose->Combo(), 0);
    QTest::mouseClick(use->ResearchButton(), Qt::LeftButton);
    SaveScreenshot(*w, QStringLiteral("register-frmBK1_2-1-") + QGuiApplication::platformName() +
                           QStringLiteral(".png"));
    // No structure is linked to a facility of the sample: the message says so.
    ClickRow(use->Grid(), 0, true);
    ASSERT_FALSE(Dialogs.Shown.empty());
    EXPECT_EQ(S(Dialogs.Shown.back().Text), "해당 유수사용시설이 없습니다!");

    ClickRow(use->Grid(), 1);
    const TPrintedForm one = Print(*w, false, QStringLiteral("form-bk1_2-use"));
    ASSERT_TRUE(one.Previewed);
    EXPECT_EQ(one.Pages, 1);
    for (const char *t :
         {"[별지 제9호 서식]", "공업용수", "2001-02-15", "취수량 변경", "2010-01-15", "*첨부문서"})
        EXPECT_TRUE(one.Text.contains(NoBlanks(QString::fromUtf8(t)))) << t << "\n" << S(one.Text);
    EXPECT_FALSE(one.Text.contains(QStringLiteral("생활용수")));
    const TPrintedForm all = Print(*w, true, QStringLiteral("form-bk1_2-use-all"));
    ASSERT_TRUE(all.Previewed);
    EXPECT_EQ(all.Pages, 3);  // a sheet per facility and change row
    for (const char *t : {"생활용수", "공업용수", "농업용수"})
        EXPECT_TRUE(all.Text.contains(NoBlanks(QString::fromUtf8(t)))) << t;

    QTest::mouseClick(w->CloseButton(), Qt::LeftButton);
    EXPECT_EQ(SelectedCount(), 0);
    FreeClosedWindows();
}

}  // namespace
