// The print scope of the river-status and water-use registers on a fresh
// copy of the sample map: on pages that offer "선택부문" and "전체", the
// scope is chosen in the print button's real popup menu with the mouse, the
// page's form is printed to PDF and read back with pdftotext. "선택부문"
// prints the selected row only; "전체" prints every row the window lists,
// which with the river combo on "전체" is every row of every river.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPrinterInfo>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <vector>

#include "app/registers/tests/support/PreviewCapture.h"
#include "app/registers/tests/support/RegisterSteps.h"
#include "app/shell/kit/DataGrid.h"
#include "app/shell/kit/PageView.h"
#include "app/shell/kit/QueryTableModel.h"
#include "app/shell/kit/RegisterWindow.h"
#include "app/shell/system/QtDialogs.h"
#include "app/shell/tests/support/ShellTestEnvironment.h"
#include "app/shell/tests/support/WorkWindowFixture.h"

namespace {

const auto *const environment =
    ::testing::AddGlobalTestEnvironment(new TShellTestEnvironment("registers_printscope_test"));

QString Q(const char *t)
{
    return QString::fromUtf8(t);
}

std::string S(const QString &t)
{
    return t.toStdString();
}

QString NoBlanks(QString t)
{
    return t.remove(QRegularExpression(QStringLiteral("\\s")));
}

class PrintScope : public TWorkWindowFixture {
protected:
    TRegisterWindow *Open(const char *name)
    {
        FreeClosedWindows();
        return ShownWindow<TRegisterWindow>(OpenRegistered(Q(name)), name);
    }

    // Clicks the first grid row whose fields hold the values.
    static void ClickRow(TRegisterWindow &w, int page,
                         const std::vector<std::pair<const char *, const char *>> &keys)
    {
        TQueryTableModel *m = w.Page(page)->Model();
        int row = -1;
        for (int r = 0; r < m->RowCount() && row < 0; ++r) {
            bool all = true;
            for (const auto &[field, value] : keys)
                all = all && m->StoredValue(r, Q(field)).toString().trimmed() == Q(value);
            if (all) row = r;
        }
        ASSERT_GE(row, 0) << "no row with the keys";
        TDataGrid *grid = w.Page(page)->Grid();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, RowPoint(grid, row));
        ASSERT_EQ(m->CurrentRow(), row);
    }

    // Opens the print button's popup with a click on its arrow and clicks
    // the item of the scope, unless that item is checked already (a click
    // on a checked item unchecks it).
    static void ChooseScope(TRegisterWindow &w, bool all)
    {
        QToolButton *button = w.PrintButton();
        const QString item = all ? Q("전체") : Q("선택부문");
        bool chosen = (all ? w.AllAction() : w.SelectedAction())->isChecked();
        if (chosen) {
            EXPECT_EQ(w.PrintAll(), all);
            return;
        }
        QTimer::singleShot(0, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu) return;  // no popup: the click below returns at once
            for (QAction *a : menu->actions()) {
                if (a->text() != item) continue;
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
                chosen = true;
            }
            if (menu->isVisible()) menu->close();
        });
        QTest::mouseClick(button, Qt::LeftButton, {},
                          QPoint(button->width() - 3, button->height() / 2));
        ASSERT_TRUE(chosen) << S(item);
        EXPECT_EQ(w.PrintAll(), all);
        EXPECT_EQ(w.AllAction()->isChecked(), all);
        EXPECT_EQ(w.SelectedAction()->isChecked(), !all);
    }
};

// A page, the row chosen in its grid (the river combo on "전체"), the texts
// the selected row prints and the texts only other rows print, and the
// number of pages of each scope.
struct TScopeCase {
    const char *Window;
    int Page;
    std::vector<std::pair<const char *, const char *>> Row;
    std::vector<const char *> Selected;
    std::vector<const char *> Others;
    int SelectedPages, AllPages;
};

TEST_F(PrintScope, AllPrintsEveryRowTheWindowListsAndSelectedOnlyTheRow)
{
    const TScopeCase cases[] = {
        // 하천개황: one overview row per river, five rivers, a sheet each.
        {"frmBK1_1",
         0,
         {{"R_STREAM", "300100000"}},
         {"[별지 제2호 서식]", "금강", "대전지방국토관리청"},
         {"갑천", "미호천", "논산천"},
         1,
         5},
        // 하천개수현황: the eight levees of 금강, a sheet each.
        {"frmBK1_1",
         2,
         {{"NAME", "우성제"}},
         {"[별지 제8호 서식]", "우성제", "곰나루교"},
         {"가척제", "곰나루제", "석성제"},
         1,
         8},
        // 하천구역현황 and 측량기준점현황: every row of the river's list.
        {"frmBK1_1",
         3,
         {{"NAME", "금강 하천구역(하류)"}},
         {"[별지 제5호 서식]", "1998-06-02"},
         {"1998-06-01"},
         1,
         1},
        {"frmBK1_1", 6, {{"SD_NO", "BM-3"}}, {"[별지 제3호 서식]", "BM-3"}, {"BM-1", "BM-5"}, 1, 1},
        // The water-use facilities, a sheet each.
        {"frmBK1_2",
         1,
         {{"S_CODE", "2"}},
         {"[별지 제9호 서식]", "공업용수"},
         {"생활용수", "농업용수"},
         1,
         3},
    };
    for (const TScopeCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Window << " page " << c.Page);
        TRegisterWindow *w = Open(c.Window);
        ASSERT_TRUE(w);
        ASSERT_EQ(w->RiverCombo()->currentIndex(), 0);
        ASSERT_EQ(S(w->RiverCombo()->currentText()), "전체");
        if (w->CurrentPage() != c.Page) ClickTab(*w, c.Page);
        ClickRow(*w, c.Page, c.Row);
        QToolButton *button = w->PrintButton();
        for (bool all : {true, false}) {
            ChooseScope(*w, all);
            const TPrintedForm p = PressAndReadPreview(
                button, Work.path(),
                QStringLiteral("scope-%1-%2-%3").arg(Q(c.Window)).arg(c.Page).arg(all ? 1 : 0));
            ASSERT_TRUE(p.Previewed);
            EXPECT_FALSE(w->Printing());
            EXPECT_EQ(p.Pages, all ? c.AllPages : c.SelectedPages) << "all " << all;
            for (const char *t : c.Selected)
                EXPECT_TRUE(p.Text.contains(NoBlanks(Q(t)))) << t << "\n" << S(p.Layout);
            for (const char *t : c.Others)
                EXPECT_EQ(p.Text.contains(NoBlanks(Q(t))), all) << t << " all " << all;
        }
        EXPECT_TRUE(Dialogs.Shown.empty())
            << S(Dialogs.Shown.empty() ? QString() : Dialogs.Shown.back().Text);
        w->close();
    }
    FreeClosedWindows();
}

// "전체" over every river prints the overview on a sheet per river: each
// sheet is headed by its own river's number and holds that river's row and
// its own start and end, never another river's.
TEST_F(PrintScope, OverviewOfEveryRiverPrintsASheetPerRiverUnderItsOwnHeading)
{
    TRegisterWindow *w = Open("frmBK1_1");
    ASSERT_TRUE(w);
    ASSERT_EQ(S(w->RiverCombo()->currentText()), "전체");
    ChooseScope(*w, true);
    const TPrintedForm p =
        PressAndReadPreview(w->PrintButton(), Work.path(), QStringLiteral("scope-overview-rivers"));
    ASSERT_TRUE(p.Previewed);
    const QStringList sheets = p.Layout.split(u'\f', Qt::SkipEmptyParts);
    // The river, its name, and a start place only its row has.
    struct TSheet {
        const char *Code, *Name, *Start;
    };
    const TSheet want[] = {{"300100000", "금강", "제방부지 100"},
                           {"300120000", "갑천", nullptr},
                           {"300130010", "미호천", nullptr},
                           {"300130020", "미호천", "제방부지 103"},
                           {"300150000", "논산천", nullptr}};
    ASSERT_EQ(p.Pages, 5);
    ASSERT_EQ(sheets.size(), 5) << S(p.Layout);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(want[i].Code);
        const QString text = NoBlanks(sheets[i]);
        EXPECT_TRUE(text.contains(NoBlanks(Q("[별지 제2호 서식]"))));
        EXPECT_TRUE(text.contains(Q("하천번호") + Q(want[i].Code))) << S(sheets[i]);
        EXPECT_TRUE(text.contains(Q(want[i].Name)));
        for (int j = 0; j < 5; ++j) {
            if (j == i) continue;
            EXPECT_FALSE(text.contains(Q(want[j].Code))) << want[j].Code;
            if (want[j].Start) {
                EXPECT_FALSE(text.contains(NoBlanks(Q(want[j].Start)))) << want[j].Start;
            }
        }
        if (want[i].Start) {
            EXPECT_TRUE(text.contains(NoBlanks(Q(want[i].Start)))) << S(sheets[i]);
        }
    }
    EXPECT_TRUE(Dialogs.Shown.empty())
        << S(Dialogs.Shown.empty() ? QString() : Dialogs.Shown.back().Text);
    w->close();
    FreeClosedWindows();
}

// Without a printer, the preview's "인쇄" asks in the program's words and
// offers a PDF file named after the form, in the folder of the last PDF
// file named.
TEST_F(PrintScope, WithoutAPrinterThePrintOffersAPdfNamedAfterTheForm)
{
    if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "a printer is installed";
    TRegisterWindow *w = Open("frmBK1_1");
    ASSERT_TRUE(w);
    if (w->CurrentPage() != 0) ClickTab(*w, 0);
    ChooseScope(*w, false);
    const QString folder = Work.filePath(QStringLiteral("인쇄"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString chosen = folder + QStringLiteral("/고른 이름.pdf");
    Dialogs.Shown.clear();
    Dialogs.Answers = {IDYES, IDYES};
    Dialogs.FileNames = {chosen};  // the second file dialog is cancelled
    const size_t asked = Dialogs.Folders.size();
    bool previewed = false;
    QTimer::singleShot(0, [&] {
        auto *preview = dynamic_cast<TVyReportPreview *>(QApplication::activeModalWidget());
        if (!preview) return;
        previewed = true;
        auto *print = preview->findChild<QToolButton *>(QStringLiteral("btnPrint"));
        QTest::mouseClick(print, Qt::LeftButton);
        QTest::mouseClick(print, Qt::LeftButton);
        QTest::mouseClick(preview->findChild<QToolButton *>(QStringLiteral("btnClose")),
                          Qt::LeftButton);
    });
    QToolButton *button = w->PrintButton();
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
    ASSERT_TRUE(previewed);
    ASSERT_EQ(Dialogs.Shown.size(), 2u);
    for (const auto &box : Dialogs.Shown) {
        EXPECT_EQ(S(box.Text), "설치된 프린터가 없습니다. PDF 파일로 저장하시겠습니까?");
        EXPECT_EQ(S(box.Caption), "인쇄");
    }
    ASSERT_EQ(Dialogs.Folders.size(), asked + 2);
    EXPECT_EQ(S(Dialogs.FileCaptions[asked]), "PDF로 저장");
    EXPECT_EQ(S(QtFileFilter(Dialogs.Filters[asked])), "PDF (*.pdf)");
    EXPECT_EQ(S(QFileInfo(Dialogs.Folders[asked]).fileName()), "하천개황.pdf");
    EXPECT_EQ(S(Dialogs.Folders[asked + 1]), S(folder + QStringLiteral("/하천개황.pdf")));
    QFile pdf(chosen);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));
    w->close();
    FreeClosedWindows();
}

}  // namespace
