// What the official forms of the river-status and water-use registers print
// of a record, on a fresh copy of the sample map: each bank's place of the
// dam sheet, the levee sheet's maintenance and its rows when the levee has
// neither revetment nor appurtenance, and what the survey page shows of a
// coordinate stored as 0. The forms are printed through the real window
// and read back as PDF text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>

#include <sqlite3.h>

#include "app/registers/riverstatus/FrmBK1_1.h"
#include "app/registers/wateruse/FrmBK1_2.h"
#include "app/registers/tests/support/PreviewCapture.h"
#include "app/registers/tests/support/RegisterSteps.h"
#include "app/shell/database/DM.h"
#include "app/shell/kit/DataGrid.h"
#include "app/shell/kit/PageView.h"
#include "app/shell/kit/QueryTableModel.h"
#include "app/shell/kit/RegisterWindow.h"
#include "app/shell/tests/support/ShellTestEnvironment.h"
#include "app/shell/tests/support/WorkWindowFixture.h"

namespace {

const auto *const environment =
    ::testing::AddGlobalTestEnvironment(new TShellTestEnvironment("registers_registerforms_test"));

std::string S(const QString &t)
{
    return t.toStdString();
}

// Letter-spaced captions come back from the PDF without their blanks: texts
// are compared without blanks.
QString NoBlanks(QString t)
{
    return t.remove(QRegularExpression(QStringLiteral("\\s")));
}

class RegisterForms : public TWorkWindowFixture {
protected:
    template <class W> W *Open(const char *name)
    {
        return ShownWindow<W>(OpenRegistered(QString::fromLatin1(name)), name);
    }
    static void ClickRow(TDataGrid *grid, int row)
    {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, RowPoint(grid, row));
    }
    static int RowOf(TQueryTableModel *m, const char *field, const QString &value)
    {
        for (int r = 0; r < m->RowCount(); ++r)
            if (m->Text(r, QString::fromUtf8(field)) == value) return r;
        return -1;
    }
    void Exec(const char *sql)
    {
        char *error = nullptr;
        EXPECT_EQ(sqlite3_exec(Data->dBase.Handle(), sql, nullptr, nullptr, &error), SQLITE_OK)
            << (error ? error : "");
        sqlite3_free(error);
    }
    // Prints the selected row of the current page ("선택부문"); the preview
    // is read back (PressAndReadPreview) and closed with its button.
    TPrintedForm Print(TRegisterWindow &w, const QString &shot)
    {
        if (!w.SelectedAction()->isChecked()) w.SelectedAction()->trigger();
        return PressAndReadPreview(w.PrintButton(), Work.path(), shot);
    }
};

// The dam sheet's place of each bank: the address and parcel number the
// register shows, and the station apart.
TEST_F(RegisterForms, DamSheetPrintsEachBanksPlaceWithItsStation)
{
    auto *w = Open<TfrmBK1_2>("frmBK1_2");
    ASSERT_TRUE(w);
    TPageView *dam = w->Page(0);
    ASSERT_EQ(dam->Model()->RowCount(), 1);
    ClickRow(dam->Grid(), 0);
    const TPrintedForm sheet = Print(*w, QStringLiteral("form-bk1_2-dam-banks"));
    ASSERT_TRUE(sheet.Previewed);
    EXPECT_EQ(sheet.Pages, 1);
    const QRegularExpression station(QStringLiteral("\\(NO\\.[^)]*\\)$"));
    struct Case {
        const char *Column, *Station;
    };
    for (const Case &c : {Case{"좌안", "(NO.2)"}, Case{"우안", "(NO.2+40)"}}) {
        SCOPED_TRACE(c.Column);
        const QString shown = dam->Model()->Text(0, QString::fromUtf8(c.Column));
        ASSERT_TRUE(shown.endsWith(QString::fromUtf8(c.Station))) << S(shown);
        const QString place = NoBlanks(QString(shown).remove(station));
        ASSERT_GT(place.size(), 4) << S(shown);  // area names and the parcel number
        EXPECT_TRUE(sheet.Text.contains(place)) << S(place) << "\n" << S(sheet.Text);
        EXPECT_TRUE(sheet.Text.contains(QString::fromUtf8(c.Station)));
    }
    w->close();
    FreeClosedWindows();
}

// The levee sheet prints the levee's maintenance; a levee with neither
// revetment nor appurtenance prints one row, its revetment and
// appurtenance cells empty.
TEST_F(RegisterForms, LeveeSheetPrintsMaintenanceAndOneRowForABareLevee)
{
    Exec("DELETE FROM S_BANK_REVET WHERE BANK_CODE = '4'");
    Exec("DELETE FROM STRUCTURE WHERE BANK_CODE = '4'");
    auto *w = Open<TfrmBK1_1>("frmBK1_1");
    ASSERT_TRUE(w);
    ClickTab(*w, 2);
    struct Case {
        const char *Levee, *Length;
        int Rows;  // revetment and appurtenance pairs
        QStringList Shown, Absent;
    };
    const Case cases[] = {
        {"우성제", "1250", 2, {"콘크리트블록", "곰나루교", "선착장"}, {}},
        {"백마제", "1130.5", 1, {}, {"백마제호안", "누리보"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Levee);
        const int row = RowOf(w->Page(2)->Model(), "NAME", QString::fromUtf8(c.Levee));
        ASSERT_GE(row, 0);
        ClickRow(w->Page(2)->Grid(), row);
        const TPrintedForm p = Print(*w, QStringLiteral("form-bk1_1-levee-%1").arg(row));
        ASSERT_TRUE(p.Previewed);
        EXPECT_EQ(p.Pages, 1);
        for (const QString &t :
             c.Shown + QStringList{QStringLiteral("주요유지보수사항"), QStringLiteral("정기점검"),
                                   QString::fromUtf8(c.Levee)})
            EXPECT_TRUE(p.Text.contains(t)) << S(t) << "\n" << S(p.Text);
        for (const QString &t : c.Absent) EXPECT_FALSE(p.Text.contains(t)) << S(t);
        // The levee's length is on each of its rows.
        EXPECT_EQ(p.Text.count(QString::fromUtf8(c.Length)), c.Rows) << S(p.Text);
    }
    w->close();
    FreeClosedWindows();
}

// A survey point stored with X or Y at 0 shows that coordinate empty.
TEST_F(RegisterForms, SurveyCoordinateStoredAsZeroShowsEmpty)
{
    Exec("UPDATE SURVEY SET X = 0 WHERE SD_NO = 'BM-2'");
    Exec("UPDATE SURVEY SET Y = 0 WHERE SD_NO = 'BM-3'");
    Exec("UPDATE SURVEY SET X = 0, Y = 0 WHERE SD_NO = 'BM-4'");
    auto *w = Open<TfrmBK1_1>("frmBK1_1");
    ASSERT_TRUE(w);
    ClickTab(*w, 6);
    TQueryTableModel *m = w->Page(6)->Model();
    struct Case {
        const char *Point;
        bool X, Y;  // shown
    };
    const Case cases[] = {
        {"BM-1", true, true}, {"BM-2", false, true}, {"BM-3", true, false}, {"BM-4", false, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Point);
        const int row = RowOf(m, "SD_NO", QString::fromUtf8(c.Point));
        ASSERT_GE(row, 0);
        EXPECT_EQ(m->Text(row, QStringLiteral("X1")).isEmpty(), !c.X);
        EXPECT_EQ(m->Text(row, QStringLiteral("Y1")).isEmpty(), !c.Y);
        if (c.X) {
            EXPECT_NE(m->Text(row, QStringLiteral("X1")), QStringLiteral("0"));
        }
    }
    w->close();
    FreeClosedWindows();
}

}  // namespace
