// The facility searches on a fresh copy of the sample map, through their
// menu entries' window table and real mouse and keys: for every river and
// criterion the grid equals an answer computed here from the raw rows of
// the map database; a double click finds and blinks the object on the main
// map; "대장조서" hands the row's keys to the register; typed SQL is a value.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QProcess>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "app/registers/searches/FacilitySearch.h"
#include "app/registers/searches/SearchResult.h"
#include "app/shell/common/CommonFunctions.h"
#include "app/shell/kit/HandOver.h"
#include "app/shell/kit/PageView.h"
#include "app/shell/kit/WindowRegistry.h"
#include "app/shell/kit/WorkWindowBase.h"
#include "app/shell/database/DM.h"
#include "app/shell/kit/DataGrid.h"
#include "app/shell/kit/FilterBox.h"
#include "app/shell/kit/QueryTableModel.h"
#include "app/shell/kit/WorkContext.h"
#include "app/shell/main/FrmMain.h"
#include "app/shell/maplinks/MapLinks.h"
#include "app/shell/tests/support/ShellTestEnvironment.h"
#include "app/shell/tests/support/TypeText.h"
#include "app/shell/tests/support/WorkWindowFixture.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayerInfo.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/layers/VySelection.h"
#include "framework/model/tables/VyBaseTable.h"
#include "framework/storage/map/VyGIS.h"
#include "framework/storage/map/VyMapInfo.h"
#include "framework/ui/reports/VyReportOutput.h"
#include "framework/ui/reports/VyReportPreview.h"
#include "framework/view/views/VyDrawBox.h"

namespace {

// Registers a global test environment named after this test binary. The pointer is kept only so
// that the call runs during static initialisation, before any test starts.
const auto *const environment =
    ::testing::AddGlobalTestEnvironment(new TShellTestEnvironment("registers_searches_test"));

using TRow = QHash<QString, QString>;

// Converts a QString to std::string so that gtest prints failure messages as readable text rather
// than as a QString object.
std::string S(const QString &t)
{
    return t.toStdString();
}

// Every row of a table as read (null as empty text).
std::vector<TRow> ReadTable(sqlite3 *db, const char *table)
{
    // Each row maps a column name, as the statement reports it, to that column's text. The rows
    // come back in the order SQLite returns them, and the expected lists below depend on that
    // order whenever they are not sorted.
    std::vector<TRow> rows;
    sqlite3_stmt *st = nullptr;
    const std::string sql = std::string("SELECT * FROM ") + table;
    // The table name becomes part of the SQL text, so callers pass only the fixed names written in
    // this file.
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), SQLITE_OK);
    while (sqlite3_step(st) == SQLITE_ROW) {
        TRow r;
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(st, c));
            // A null column is stored as a null QString, which reads as empty. The address and
            // filter logic below therefore treats null and empty the same way.
            r.insert(QString::fromUtf8(sqlite3_column_name(st, c)),
                     t ? QString::fromUtf8(t) : QString());
        }
        rows.push_back(r);
    }
    // Finalising also runs when preparing failed and the statement is still null. SQLite treats
    // finalising a null statement as a no-op, and the loop above has already stopped on the first
    // step.
    sqlite3_finalize(st);
    return rows;
}

// SQL's LIKE, case-blind, with "\" escaping when asked.
bool Like(const QString &value, const QString &pattern, bool escape)
{
    // Builds a regular expression from the LIKE pattern one character at a time. "%" becomes ".*",
    // "_" becomes ".", and every other character is escaped. For example, "곰%" becomes ^곰.*$ and
    // "bm-_" becomes ^bm\-.$. When escape is set, a backslash makes the next character literal, so
    // "1\_0" matches only the text "1_0". A backslash in the last position stays a literal
    // backslash.
    QString re;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (escape && c == u'\\' && i + 1 < pattern.size())
            re += QRegularExpression::escape(QString(pattern[++i]));
        else if (c == u'%')
            re += QStringLiteral(".*");
        else if (c == u'_')
            re += u'.';
        else
            re += QRegularExpression::escape(QString(c));
    }
    // The expression is anchored so that the whole value must match, as LIKE requires. It ignores
    // case, as SQLite's LIKE does for ASCII letters. Dots also match line breaks, so "%" spans
    // multi-line values.
    return QRegularExpression(u'^' + re + u'$', QRegularExpression::CaseInsensitiveOption |
                                                    QRegularExpression::DotMatchesEverythingOption)
        .match(value)
        .hasMatch();
}

// Puts a backslash before each backslash, "%" and "_" so that typed text matches only literally
// when passed to Like with escape on. For example, "1_0" becomes "1\_0" and "%" becomes "\%".
QString Escaped(const QString &t)
{
    QString out;
    for (QChar c : t) {
        if (c == u'\\' || c == u'%' || c == u'_') out += u'\\';
        out += c;
    }
    return out;
}

// Names the row's own columns used in an address. Sub is appended to the DONG name parts, J1 and
// J2 are the two numbers joined by "-", and St1 and St2 go inside "(NO.…)". TrimDistrict trims the
// joined district text. TrimJibun2 trims J2 only for the emptiness test; the untrimmed J2 is still
// what gets appended.
struct TAddress {
    QString Sub, J1, J2, St1, St2;
    bool TrimDistrict = true, TrimJibun2 = false;
};

// Joins the four DONG name columns and the row's Sub column with no separators, then adds J1. It
// adds "-J2" only when J2 is not empty and "+St2" only when St2 is not empty. For example,
// district "A", J1 "101", J2 "1", St1 "5" and St2 "20" give "A101-1(NO.5+20)", while J2 "" and St2
// "" give "A101(NO.5)". An unknown DONG code contributes nothing, so only the row's parts remain.
QString AddressOf(const TRow &row, const TRow &dong, const TAddress &a)
{
    QString district = dong.value(QStringLiteral("SD_NAME")) +
                       dong.value(QStringLiteral("SGG_NAME")) +
                       dong.value(QStringLiteral("UMD_NAME")) +
                       dong.value(QStringLiteral("D_NAME")) + row.value(a.Sub);
    if (a.TrimDistrict) district = district.trimmed();
    QString out = district + row.value(a.J1);
    const QString j2 = row.value(a.J2);
    if (!(a.TrimJibun2 ? j2.trimmed() : j2).isEmpty()) out += u'-' + j2;
    out += QStringLiteral("(NO.") + row.value(a.St1);
    if (!row.value(a.St2).isEmpty()) out += u'+' + row.value(a.St2);
    return out + u')';
}

// Trims and then converts to an integer. Text that is not a number gives 0, so such rows sort
// before "1" under BySCode.
int Int(const QString &t)
{
    return t.trimmed().toInt();
}

// One criterion of a search: how it is set through the keyboard and the
// rows it keeps.
struct TCriterion {
    // Shown in failure messages to name the criterion that produced a mismatch.
    QString Label;
    // Drives the window's own controls with keys; it never sets values directly. The search itself
    // is started separately by CheckEveryPage.
    std::function<void(TSearchWindow &)> Set;
    // Decides from a raw table row whether the grid should list it. The river filter is applied
    // separately, so this predicate covers only the criterion itself.
    std::function<bool(const TRow &)> Keep;
};

// Fixture shared by the search tests. It holds the database handle, a DONG lookup by code, and a
// blink counter that the tests compare before and after a locate.
class Searches : public TWorkWindowFixture {
protected:
    // The base setup has to run first, because the data module and the work context read below
    // come from it.
    void SetUp() override
    {
        TWorkWindowFixture::SetUp();
        // Uses the same database handle the windows query, so the raw rows read here are exactly
        // the data the searches see.
        db = Data->dBase.Handle();
        // DONG is read once per test into a hash keyed by D_CODE. If codes repeat, the later row
        // replaces the earlier one.
        for (const TRow &d : ReadTable(db, "DONG"))
            dong.insert(d.value(QStringLiteral("D_CODE")), d);
        // A blink rate of 1 and a counting callback let each test check that a locate actually
        // blinked something, without waiting on real timing.
        WorkContext().Links->BlinkRate = 1;
        WorkContext().Links->OnBlink = [this](const TVyEntity &) { ++blinks; };
    }
    // Opens a registered window and casts it to the facility-search type. The result is null, with
    // a reported failure, when the name is unknown or of another kind. Waiting until the window is
    // exposed ensures that the mouse and key events sent afterwards reach painted widgets.
    TFacilitySearch *Open(const QString &name)
    {
        auto *w = dynamic_cast<TFacilitySearch *>(OpenRegistered(name));
        EXPECT_NE(w, nullptr) << S(name);
        if (w) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        }
        return w;
    }
    // Returns an empty row for an unknown code, so every name part looked up from it reads as
    // empty.
    TRow Dong(const QString &code) const { return dong.value(code); }

    // Chooses a combo's item with the keyboard.
    static void Choose(QComboBox *combo, int index)
    {
        // Home first makes the starting point item 0, whatever was chosen before; each Down then
        // moves one item. The ASSERT ends only this helper on failure, not the calling test, so
        // callers keep running with whatever item is current.
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Home);
        for (int i = 0; i < index; ++i) QTest::keyClick(combo, Qt::Key_Down);
        ASSERT_EQ(combo->currentIndex(), index);
    }
    // For every river of the combo and every criterion: the grid's rows
    // (the listed fields, in order) equal the table's kept rows sorted.
    void CheckEveryPage(TSearchWindow &w, const char *table,
                        const std::vector<TCriterion> &criteria,
                        const std::function<bool(const TRow &, const TRow &)> &before,
                        const std::function<QStringList(const TRow &)> &shown,
                        const QStringList &fields)
    {
        // Reads the table once. Every river and criterion below filters these same rows, because
        // the tests that follow assume the searches do not change the table.
        const std::vector<TRow> all = ReadTable(db, table);
        QComboBox *river = w.RiverCombo();
        ASSERT_GE(river->count(), 2);
        int nonEmpty = 0;
        for (int ri = 0; ri < river->count(); ++ri) {
            Choose(river, ri);
            // Combo item 0 is "전체", which matches any river through the pattern "%". Item i stands
            // for RiverCodes()[i-1], because the code list has no entry for "전체".
            const QString code = ri == 0 ? QStringLiteral("%") : w.RiverCodes()[ri - 1];
            for (const TCriterion &c : criteria) {
                // Criteria run in list order, and each one changes only its own control. A later
                // criterion therefore searches with the controls that earlier ones left behind,
                // and each Keep has to account for that.
                c.Set(w);
                QTest::mouseClick(w.SearchButton(), Qt::LeftButton);
                std::vector<TRow> kept;
                // A row is kept when its R_STREAM matches the river pattern without escapes and
                // the criterion keeps it. This mirrors the grid's filter as the test expects it.
                for (const TRow &r : all)
                    if (Like(r.value(QStringLiteral("R_STREAM")), code, false) && c.Keep(r))
                        kept.push_back(r);
                // A stable sort keeps rows with equal keys in table order. The comparison thus
                // also expects the grid to break ties in that order.
                std::stable_sort(kept.begin(), kept.end(), before);
                QStringList expected, got;
                for (const TRow &r : kept) expected << shown(r).join(u'|');
                TQueryTableModel *m = w.Model();
                // Each grid row is read as the listed fields joined by "|", in the same shape as
                // the expected rows, so one string comparison checks both content and order.
                for (int r = 0; r < m->RowCount(); ++r) {
                    QStringList one;
                    for (const QString &f : fields) one << m->Text(r, f);
                    got << one.join(u'|');
                }
                // The whole lists are compared as text, so a failure prints both grids along with
                // the window, the river index and the criterion.
                EXPECT_EQ(S(got.join(u'\n')), S(expected.join(u'\n')))
                    << S(w.objectName()) << " river " << ri << " " << S(c.Label);
                // Counts river and criterion pairs that expected at least one row. The check after
                // the loops fails a run in which every case was trivially empty.
                if (!kept.empty()) ++nonEmpty;
            }
        }
        EXPECT_GT(nonEmpty, 0);
        // Leaves the river on "전체" without searching again. Callers search afresh before locating.
        Choose(river, 0);  // back to "전체" for what follows
    }

    // A double click on the first row finds and blinks its object with no message.
    void CheckLocate(TSearchWindow &w)
    {
        // Locating needs a listed row, so a search must have run since the last criterion, which
        // may have listed nothing.
        ASSERT_GT(w.Model()->RowCount(), 0);
        const int before = blinks;
        TDataGrid *grid = w.Grid();
        // The click must land on a visible column, because the rectangle of a hidden column gives
        // no usable point. The first visible column is found by skipping hidden ones.
        int column = 0;
        while (grid->isColumnHidden(column)) ++column;
        const QPoint at = grid->visualRect(grid->model()->index(0, column)).center();
        // A single click first makes the row current. The double click that follows is what
        // triggers the locate.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        // The blink counter rises only through the OnBlink callback set in SetUp, so a higher
        // count shows that the map object was found and blinked.
        EXPECT_GT(blinks, before) << S(w.objectName());
        EXPECT_TRUE(Dialogs.Shown.empty())
            << S(w.objectName()) << " " << (Dialogs.Shown.empty() ? "" : S(Dialogs.Shown[0].Text));
        // Clears the recorded messages so that later checks which count them start from none.
        Dialogs.Shown.clear();
    }

    // "대장조서" on the current row: the hand-over request.
    TRegisterHandOver HandOverOf(TFacilitySearch &w, int row)
    {
        // The request stays default-built, with empty fields, when the button hands nothing over.
        TRegisterHandOver got;
        // Replaces the window's hand-over with a recorder, so no register window opens and only
        // the request's fields are checked.
        w.HandOver = [&got](const TRegisterHandOver &r) { got = r; };
        // Making the row current is what selects the keys that the "대장조서" button hands over.
        w.Model()->SetCurrentRow(row);
        QTest::mouseClick(w.RegisterButton(), Qt::LeftButton);
        return got;
    }

    sqlite3 *db = nullptr;
    QHash<QString, TRow> dong;
    int blinks = 0;
};

// Strings with quotes, a statement separator and comment markers. As criteria they must match only
// as literal name prefixes, and the later row counts check that the tables kept all their rows.
const char *const kInjections[] = {"x' OR '1'='1", "'; DELETE FROM BANK; --", "%' --"};

// The label records the typed text so that a failure names it.
TCriterion TextCriterion(const QString &filter, const QString &typed,
                         std::function<bool(const TRow &)> keep)
{
    return {QStringLiteral("typed ") + typed,
            [filter, typed](TSearchWindow &w) {
                // Focusing, selecting all and pressing Delete empties the box the way a user
                // would. The text is then typed key by key; an empty text leaves the box empty.
                QLineEdit *e = w.Filter(filter)->Edit();
                e->setFocus();
                e->selectAll();
                QTest::keyClick(e, Qt::Key_Delete);
                TypeText(e, typed);
            },
            std::move(keep)};
}

// Selects item index with Home and then Down presses, without checking the result; a wrong item
// shows up as a mismatched grid instead.
TCriterion ListCriterion(const QString &filter, int index, std::function<bool(const TRow &)> keep)
{
    return {QStringLiteral("item %1").arg(index),
            [filter, index](TSearchWindow &w) {
                QComboBox *c = w.Filter(filter)->Combo();
                c->setFocus();
                QTest::keyClick(c, Qt::Key_Home);
                for (int i = 0; i < index; ++i) QTest::keyClick(c, Qt::Key_Down);
            },
            std::move(keep)};
}

// Name prefix as the levee and appurtenance name boxes take it.
std::function<bool(const TRow &)> NamePrefix(const QString &typed)
{
    // The typed text is trimmed first, so "   " behaves like "" and matches every name. Otherwise
    // the escaped text plus "%" is a literal prefix: "곰" becomes "곰%", while a typed "%" becomes
    // "\%%" and matches only names that start with "%".
    const QString t = typed.trimmed();
    return [t](const TRow &r) {
        return Like(r.value(QStringLiteral("NAME")),
                    t.isEmpty() ? QStringLiteral("%") : Escaped(t) + u'%', true);
    };
}

// Compares names ignoring case. Equal names keep table order through the stable sort.
bool ByName(const TRow &a, const TRow &b)
{
    return QString::compare(a.value(QStringLiteral("NAME")), b.value(QStringLiteral("NAME")),
                            Qt::CaseInsensitive) < 0;
}

// Compares S_CODE as numbers, so "10" follows "9". Codes that are not numbers count as 0.
bool BySCode(const TRow &a, const TRow &b)
{
    return Int(a.value(QStringLiteral("S_CODE"))) < Int(b.value(QStringLiteral("S_CODE")));
}

// Covers the levee search: every river and name text against BANK, then locate, then the hand-over
// request and the default hand-over route.
TEST_F(Searches, LeveesEveryPageFoundLocatedAndHandedOver)
{
    // The frmOB2_1 entry is expected to open the levee search, titled as checked below.
    TFacilitySearch *w = Open(QStringLiteral("frmOB2_1"));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("제방 정보 검색"));
    std::vector<TCriterion> criteria;
    // Blank-only, wildcard and underscore texts check that typed "%" and "_" are taken literally
    // and that blanks are trimmed.
    for (const char *typed : {"", "   ", "곰", "우성", "제", "%", "_"})
        criteria.push_back(TextCriterion(QStringLiteral("edtName"), QString::fromUtf8(typed),
                                         NamePrefix(QString::fromUtf8(typed))));
    // The texts from kInjections go through the same prefix rule, so they are expected to list
    // only names that literally start with them.
    for (const char *typed : kInjections)
        criteria.push_back(TextCriterion(QStringLiteral("edtName"), QString::fromUtf8(typed),
                                         NamePrefix(QString::fromUtf8(typed))));
    // Levee addresses join the district parts untrimmed and test the second number only after
    // trimming. This differs from the river-resource defaults used later.
    const TAddress start{QStringLiteral("DCODE_S_S"),
                         QStringLiteral("JIBUN_S1"),
                         QStringLiteral("JIBUN_S2"),
                         QStringLiteral("ST_S1"),
                         QStringLiteral("ST_S2"),
                         false,
                         true};
    const TAddress end{QStringLiteral("DCODE_E_S"),
                       QStringLiteral("JIBUN_E1"),
                       QStringLiteral("JIBUN_E2"),
                       QStringLiteral("ST_E1"),
                       QStringLiteral("ST_E2"),
                       false,
                       true};
    // Expected rows are sorted by name, and each is shown as name, S_CODE and the two built
    // addresses, matching the grid columns 기점 and 종점.
    CheckEveryPage(*w, "BANK", criteria, ByName,
                   [&](const TRow &r) {
                       return QStringList{
                           r.value(QStringLiteral("NAME")), r.value(QStringLiteral("S_CODE")),
                           AddressOf(r, Dong(r.value(QStringLiteral("DCODE_S"))), start),
                           AddressOf(r, Dong(r.value(QStringLiteral("DCODE_E"))), end)};
                   },
                   {QStringLiteral("NAME"), QStringLiteral("S_CODE"), QStringLiteral("기점"),
                    QStringLiteral("종점")});
    // Empties the name box and presses Return, relying on Return in the box to run the search. The
    // last criterion may have listed nothing, and locating needs rows.
    TFilterBox *name = w->Filter(QStringLiteral("edtName"));
    name->Edit()->clear();
    QTest::keyClick(name->Edit(), Qt::Key_Return);
    SaveScreenshot(*w,
                   QStringLiteral("search-frmOB2_1-") + QGuiApplication::platformName() + ".png");
    CheckLocate(*w);
    // Row 1 is used so that the request is not simply the default first row. Each key comes from
    // that row's own fields.
    const TRegisterHandOver r = HandOverOf(*w, 1);
    EXPECT_EQ(
        S(QStringList({r.Window, r.LinkMode, r.FirstKey, r.SecondKey, r.River, r.Page}).join(u',')),
        S(QStringList({QStringLiteral("frmBK1_1"), QString(), w->Model()->Text(1, "F_CODE"),
                       w->Model()->Text(1, "S_CODE"), w->Model()->Text(1, "R_STREAM"),
                       QStringLiteral("tabshtReman")})
              .join(u',')));
    // The default hand-over asks the shell for the register by its name.
    QStringList opened;
    // Saves the shell's window opener so it can be put back right after the click.
    auto saved = WorkContext().OpenWindow;
    // Records the requested name and opens nothing, so this check does not depend on the register
    // window.
    WorkContext().OpenWindow = [&opened](const QString &n) -> QWidget * {
        opened << n;
        return nullptr;
    };
    // Puts back the default route: the request goes through the window's context to the shell's
    // opener.
    w->HandOver = [w](const TRegisterHandOver &q) { HandOverThroughContext(w->Context(), q); };
    QTest::mouseClick(w->RegisterButton(), Qt::LeftButton);
    // Restored right after the click, before any assertion can end the test.
    WorkContext().OpenWindow = saved;
    // Exactly one window, the register, is requested by name.
    EXPECT_EQ(opened, QStringList{QStringLiteral("frmBK1_1")});
    // The injections left the table as it was.
    EXPECT_EQ(ReadTable(db, "BANK").size(), 8u);
}

// Covers the revetment search: each type in the combo, mapped to its code through CODETABLE,
// against S_BANK_REVET.
TEST_F(Searches, RevetmentsEveryTypeAndTheLinkedLevee)
{
    TFacilitySearch *w = Open(QStringLiteral("frmOB2_2"));
    ASSERT_TRUE(w);
    // Item 0 must be "전체"; the other items are code names looked up below.
    QComboBox *type = w->Filter(QStringLiteral("cbxType"))->Combo();
    ASSERT_EQ(type->itemText(0), QStringLiteral("전체"));
    // The first criterion, "전체", keeps every row of the river.
    std::vector<TCriterion> criteria{
        ListCriterion(QStringLiteral("cbxType"), 0, [](const TRow &) { return true; })};
    // CODETABLE is read once, and each combo item is matched to its code by name.
    std::vector<TRow> codes = ReadTable(db, "CODETABLE");
    for (int i = 1; i < type->count(); ++i) {
        QString code;
        // Only rows with GUBUN "08" count. If several rows share the name, the last one wins.
        for (const TRow &c : codes)
            if (c.value(QStringLiteral("GUBUN")) == QStringLiteral("08") &&
                c.value(QStringLiteral("CODE_NAME")) == type->itemText(i))
                code = c.value(QStringLiteral("CODE"));
        // Every combo item must name a code, or its criterion would compare against an empty code.
        ASSERT_FALSE(code.isEmpty()) << S(type->itemText(i));
        criteria.push_back(ListCriterion(QStringLiteral("cbxType"), i, [code](const TRow &r) {
            // F_CODE is compared ignoring case, so stored lower-case codes still match.
            return r.value(QStringLiteral("F_CODE")).compare(code, Qt::CaseInsensitive) == 0;
        }));
    }
    // Revetments are expected in numeric S_CODE order, shown as S_CODE and REVET_NAME.
    CheckEveryPage(*w, "S_BANK_REVET", criteria, BySCode,
                   [](const TRow &r) {
                       return QStringList{r.value(QStringLiteral("S_CODE")),
                                          r.value(QStringLiteral("REVET_NAME"))};
                   },
                   {QStringLiteral("S_CODE"), QStringLiteral("REVET_NAME")});
    // Returns to "전체" and searches again, so the grid lists rows for locating.
    Choose(type, 0);
    QTest::mouseClick(w->SearchButton(), Qt::LeftButton);
    SaveScreenshot(*w,
                   QStringLiteral("search-frmOB2_2-") + QGuiApplication::platformName() + ".png");
    CheckLocate(*w);
    const TRegisterHandOver r = HandOverOf(*w, 0);
    // The revetment hand-over passes "%" as its first key and the row's BANK_CODE as its second,
    // and names the levee page.
    EXPECT_EQ(r.FirstKey, QStringLiteral("%"));
    EXPECT_EQ(r.SecondKey, w->Model()->Text(0, QStringLiteral("BANK_CODE")));
    EXPECT_EQ(r.Page, QStringLiteral("tabshtReman"));
}

// Covers the appurtenance search: each kind group with several names against STRUCTURE.
TEST_F(Searches, AppurtenancesEveryKindAndName)
{
    TFacilitySearch *w = Open(QStringLiteral("frmOB2_3"));
    ASSERT_TRUE(w);
    // Entry k holds the codes that combo item k is expected to list, so item 0 covers every code
    // of the later groups together.
    const std::vector<QStringList> kinds = {
        {"S01", "S02", "S03", "S04", "S05", "S06", "S08", "S09", "S10", "S11", "S12", "S13", "S99"},
        {"S01", "S02"},
        {"S03", "S04"},
        {"S05", "S06"},
        {"S08", "S09"},
        {"S10", "S11", "S12", "S13", "S99"}};
    std::vector<TCriterion> criteria;
    for (int k = 0; k < int(kinds.size()); ++k) {
        // Copied so that each predicate captures its own group.
        const QStringList codes = kinds[k];
        // Selects kind k. The name criteria that follow type only into the name box, so they run
        // with this kind still chosen.
        criteria.push_back(ListCriterion(QStringLiteral("cbxStruct"), k, [codes](const TRow &r) {
            // Codes are upper-cased before the test, so a code stored in lower case still counts
            // toward its group.
            return codes.contains(r.value(QStringLiteral("F_CODE")).toUpper());
        }));
        for (const char *typed :
             {"", "가", "새솔", "x' OR '1'='1", "'; DELETE FROM STRUCTURE; --"}) {
            // Built once per typed text and shared by the predicate below.
            const auto prefix = NamePrefix(QString::fromUtf8(typed));
            criteria.push_back(TextCriterion(
                QStringLiteral("edtName"), QString::fromUtf8(typed),
                [codes, prefix](const TRow &r) {
                    // Because the kind chosen earlier stays in effect, each name criterion also
                    // requires the row to be of that kind.
                    return codes.contains(r.value(QStringLiteral("F_CODE")).toUpper()) && prefix(r);
                }));
        }
        // Ends each group with an empty name, so the next kind is chosen with the name box
        // cleared.
        criteria.push_back(
            TextCriterion(QStringLiteral("edtName"), QString(), [codes](const TRow &r) {
                return codes.contains(r.value(QStringLiteral("F_CODE")).toUpper());
            }));
    }
    // Appurtenances are expected sorted by name, shown as NAME and F_CODE.
    CheckEveryPage(
        *w, "STRUCTURE", criteria, ByName,
        [](const TRow &r) {
            return QStringList{r.value(QStringLiteral("NAME")), r.value(QStringLiteral("F_CODE"))};
        },
        {QStringLiteral("NAME"), QStringLiteral("F_CODE")});
    // Returns to the first kind and searches, so the grid lists rows for locating.
    Choose(w->Filter(QStringLiteral("cbxStruct"))->Combo(), 0);
    QTest::mouseClick(w->SearchButton(), Qt::LeftButton);
    SaveScreenshot(*w,
                   QStringLiteral("search-frmOB2_3-") + QGuiApplication::platformName() + ".png");
    CheckLocate(*w);
    // STRUCTURE still holds all 11 sample rows after the typed texts.
    EXPECT_EQ(ReadTable(db, "STRUCTURE").size(), 11u);
}

// Covers the marker-stone search by number, where typed text is used as a LIKE pattern.
TEST_F(Searches, MarkerStonesByNumberAsTyped)
{
    TFacilitySearch *w = Open(QStringLiteral("frmOB2_4"));
    ASSERT_TRUE(w);
    std::vector<TCriterion> criteria;
    for (const char *typed :
         {"", "BM-3", "BM-", "BM-%", "bm-_", "x' OR '1'='1", "'; DELETE FROM SURVEY; --"}) {
        // The typed number is trimmed but not escaped, and the pattern is used with no escape
        // character. "%" and "_" therefore act as wildcards: "BM-%" matches every BM- number,
        // "bm-_" matches one-character suffixes regardless of case, and "BM-" matches only that
        // exact text.
        const QString t = QString::fromUtf8(typed).trimmed();
        criteria.push_back(
            TextCriterion(QStringLiteral("edtNo"), QString::fromUtf8(typed), [t](const TRow &r) {
                return Like(r.value(QStringLiteral("SD_NO")), t.isEmpty() ? QStringLiteral("%") : t,
                            false);
            }));
    }
    // Marker stones are expected ordered by river, ignoring case, then by numeric S_CODE.
    CheckEveryPage(
        *w, "SURVEY", criteria,
        [](const TRow &a, const TRow &b) {
            const int c =
                QString::compare(a.value(QStringLiteral("R_STREAM")),
                                 b.value(QStringLiteral("R_STREAM")), Qt::CaseInsensitive);
            return c != 0 ? c < 0 : BySCode(a, b);
        },
        [this](const TRow &r) {
            // The place text joins the four DONG name parts and the row's DCODE_S with single
            // blanks, then trims the ends. An unknown code leaves only the row's part.
            const TRow d = Dong(r.value(QStringLiteral("DCODE")));
            const QString place =
                (d.value(QStringLiteral("SD_NAME")) + u' ' + d.value(QStringLiteral("SGG_NAME")) +
                 u' ' + d.value(QStringLiteral("UMD_NAME")) + u' ' +
                 d.value(QStringLiteral("D_NAME")) + u' ' + r.value(QStringLiteral("DCODE_S")))
                    .trimmed();
            return QStringList{r.value(QStringLiteral("SD_NO")), place};
        },
        {QStringLiteral("SD_NO"), QStringLiteral("동")});
    // Clears the number and searches, so every stone is listed for locating.
    w->Filter(QStringLiteral("edtNo"))->Edit()->clear();
    QTest::mouseClick(w->SearchButton(), Qt::LeftButton);
    SaveScreenshot(*w,
                   QStringLiteral("search-frmOB2_4-") + QGuiApplication::platformName() + ".png");
    CheckLocate(*w);
    const TRegisterHandOver r = HandOverOf(*w, 0);
    // The stone hand-over uses link mode "2" and the stone number as its first key, and names the
    // survey page.
    EXPECT_EQ(r.LinkMode, QStringLiteral("2"));
    EXPECT_EQ(r.FirstKey, w->Model()->Text(0, QStringLiteral("SD_NO")));
    EXPECT_EQ(r.Page, QStringLiteral("tabshtSurvey"));
}

// Covers the river-resource search: each kind against DISTRICT, the hand-over page, and the
// permit-zone message.
TEST_F(Searches, RiverResourcesEveryKindAndNoRegisterForPermitZones)
{
    TFacilitySearch *w = Open(QStringLiteral("frmOB2_7"));
    ASSERT_TRUE(w);
    // Item k of cbxSort stands for kinds[k]. This combo has no "전체" item, so item 0 is H01.
    const QStringList kinds = {"H01", "H02", "H03", "H09", "H10", "H99"};
    // These addresses use the defaults: the district text is trimmed, and the second number is
    // tested for emptiness without trimming.
    const TAddress start{QStringLiteral("DCODE_S_S"), QStringLiteral("JIBUN_S1"),
                         QStringLiteral("JIBUN_S2"), QStringLiteral("ST_S1"),
                         QStringLiteral("ST_S2")};
    const TAddress end{QStringLiteral("DCODE_E_S"), QStringLiteral("JIBUN_E1"),
                       QStringLiteral("JIBUN_E2"), QStringLiteral("ST_E1"),
                       QStringLiteral("ST_E2")};
    std::vector<TCriterion> criteria;
    for (int k = 0; k < kinds.size(); ++k) {
        const QString code = kinds[k];
        // F_CODE is compared ignoring case.
        criteria.push_back(ListCriterion(QStringLiteral("cbxSort"), k, [code](const TRow &r) {
            return r.value(QStringLiteral("F_CODE")).compare(code, Qt::CaseInsensitive) == 0;
        }));
    }
    // Rows are expected in numeric S_CODE order, shown as S_CODE and the two built addresses.
    CheckEveryPage(*w, "DISTRICT", criteria, BySCode,
                   [&](const TRow &r) {
                       return QStringList{
                           r.value(QStringLiteral("S_CODE")),
                           AddressOf(r, Dong(r.value(QStringLiteral("DCODE_S"))), start),
                           AddressOf(r, Dong(r.value(QStringLiteral("DCODE_E"))), end)};
                   },
                   {QStringLiteral("S_CODE"), QStringLiteral("기점"), QStringLiteral("종점")});
    // Item 0 (H01) is chosen and searched, so the grid lists rows for locating.
    Choose(w->Filter(QStringLiteral("cbxSort"))->Combo(), 0);
    QTest::mouseClick(w->SearchButton(), Qt::LeftButton);
    SaveScreenshot(*w,
                   QStringLiteral("search-frmOB2_7-") + QGuiApplication::platformName() + ".png");
    CheckLocate(*w);
    // For this kind the hand-over names the page tabshtDistrict1.
    EXPECT_EQ(HandOverOf(*w, 0).Page, QStringLiteral("tabshtDistrict1"));
    // A permitted zone has no register: the code's name in the message.
    Choose(w->Filter(QStringLiteral("cbxSort"))->Combo(), 3);
    QTest::mouseClick(w->SearchButton(), Qt::LeftButton);
    ASSERT_GT(w->Model()->RowCount(), 0);
    // An empty window name means nothing is handed over.
    EXPECT_TRUE(HandOverOf(*w, 0).Window.isEmpty());
    ASSERT_EQ(Dialogs.Shown.size(), 1u);
    // Exactly one message is expected; CheckLocate cleared the earlier ones.
    EXPECT_EQ(Dialogs.Shown[0].Text, QStringLiteral("허가구역에는 대장 조서가 없습니다!"));
}

// ---- the map-sheet, parcel and position searches, the search panel and
// the location maps

// A layer of the open map.
TVyBaseLayer *MapLayer(TfrmMain &Main, const QString &Name)
{
    // Looks up the layer by name in the main window's open map.
    return Main.VyGIS1->Layers()->LayerByName(Name);
}

// The records of a layer's attribute table: the named fields as stored and
// "#" the record number.
std::vector<TRow> LayerRows(TVyBaseLayer *Layer, const QStringList &Fields)
{
    // The result is empty when the layer or its attribute table is missing.
    std::vector<TRow> rows;
    TVyBaseTable *t = Layer ? Layer->GetDBTable() : nullptr;
    if (!t) return rows;
    // Record numbers start at 1 and run up to the layer's record count.
    for (int32_t n = 1; n <= Layer->GetRecordCount(); ++n) {
        t->SetRecNo(n);
        // Deleted records are skipped, but the others keep their own numbers under "#", so gaps
        // can appear.
        if (t->Deleted()) continue;
        TRow r;
        r.insert(QStringLiteral("#"), QString::number(n));
        // Values are kept exactly as stored; callers trim them when they compare.
        for (const QString &f : Fields) r.insert(f, t->FieldGet(f));
        rows.push_back(r);
    }
    return rows;
}

// The middle of a record's entity.
TVyPoint ExtentMiddle(TVyBaseLayer *Layer, int Recno)
{
    // A record whose entity cannot be loaded gives a default point.
    std::unique_ptr<TVyEntity> e = Layer->LoadEntityWithRecno(Recno);
    if (!e) return {};
    // The extent is refreshed before it is read.
    e->UpdateExtension();
    const TVyRect r = e->Extent();
    // The middle of the bounding box, not the centroid. For example, an extent from (0,0) to
    // (10,4) gives (5,2).
    return {(r.X1 + r.X2) / 2, (r.Y1 + r.Y2) / 2};
}

// The first record whose fields hold the values (trimmed).
int FirstRecord(const std::vector<TRow> &Rows, const QHash<QString, QString> &Keys)
{
    // Returns the "#" record number of the first row in which every key matches after trimming
    // both sides. It returns 0 when none matches, since record numbers start at 1.
    for (const TRow &r : Rows) {
        bool all = true;
        for (auto it = Keys.begin(); it != Keys.end(); ++it)
            all = all && r.value(it.key()).trimmed() == it.value().trimmed();
        if (all) return r.value(QStringLiteral("#")).toInt();
    }
    return 0;
}

// The view shows the point in its middle, within a pixel.
void ExpectViewCentredOn(TfrmMain &Main, const TVyPoint &P, const char *What)
{
    // Both the middle of the visible window and the point are converted to screen pixels and
    // compared within one pixel, so rounding in world-to-screen conversion does not fail the
    // check.
    TVyDrawBox *v = Main.VyDrawBox1;
    const TVyRect w = v->VisibleWindow();
    const TPoint middle = v->Grapher().WorldToScreen({(w.X1 + w.X2) / 2, (w.Y1 + w.Y2) / 2});
    const TPoint at = v->Grapher().WorldToScreen(P);
    EXPECT_LE(std::abs(at.X - middle.X), 1) << What;
    EXPECT_LE(std::abs(at.Y - middle.Y), 1) << What;
}

QString PdfText(const QString &Pdf)
{
    // Runs pdftotext with layout kept and the output sent to standard output ("-"), waiting up to
    // 60 seconds. If the tool is missing or fails, the returned text is empty and the later
    // contains checks fail.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), Pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Chooses an item of an editable list with the arrow keys.
void ChooseByArrows(QComboBox *Combo, int Index)
{
    // Uses Up and Down from the current item rather than Home. In an editable combo Home moves the
    // cursor in its line edit instead of choosing item 0.
    Combo->setFocus();
    while (Combo->currentIndex() > Index) QTest::keyClick(Combo, Qt::Key_Up);
    while (Combo->currentIndex() < Index) QTest::keyClick(Combo, Qt::Key_Down);
    ASSERT_EQ(Combo->currentIndex(), Index);
}

void Retype(QLineEdit *Edit, const QString &Text)
{
    // Selecting all and pressing Delete empties the edit first, so an empty Text leaves it empty.
    Edit->setFocus();
    Edit->selectAll();
    QTest::keyClick(Edit, Qt::Key_Delete);
    TypeText(Edit, Text);
}

// Covers the map-sheet search: each sheet kind and river listed from its layer, a double click
// that locates, the missing-sheet message, and what closing hides.
TEST_F(Searches, MapSheetsOfEveryKindAndRiverFoundOnTheMap)
{
    // Opened as the general work-window type, since the test needs only its river combo and named
    // children.
    auto *w = dynamic_cast<TWorkWindowBase *>(OpenRegistered(QStringLiteral("frmOB2_5")));
    ASSERT_TRUE(w);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("도곽정보 검색"));
    QComboBox *river = w->RiverCombo();
    auto *list = w->findChild<QTreeWidget *>(QStringLiteral("lvResult"));
    ASSERT_TRUE(list);
    ASSERT_EQ(river->itemText(0), QStringLiteral("전체"));
    // On opening, the first river (item 1) is already chosen.
    EXPECT_EQ(river->currentIndex(), 1);
    const QStringList layers = {QStringLiteral("STV001"), QStringLiteral("STV002"),
                                QStringLiteral("STV003")};
    // The three kind buttons are named btn001 to btn003. Button k lists sheets of layers[k].
    auto radio = [w](int k) {
        return w->findChild<QRadioButton *>(QStringLiteral("btn00%1").arg(k + 1));
    };
    // The window lists the topographic sheets of the first river at once.
    EXPECT_TRUE(radio(0)->isChecked());
    int listed = 0;
    // The layer rows are read once per kind, in record order. The grid has to list them in that
    // same order, because neither list is sorted.
    for (int k = 0; k < 3; ++k) {
        QTest::mouseClick(radio(k), Qt::LeftButton);
        ASSERT_TRUE(radio(k)->isChecked());
        const std::vector<TRow> rows = LayerRows(
            MapLayer(*Main, layers[k]), {QStringLiteral("R_STREAM"), QStringLiteral("DO_COUNT")});
        for (int ri = 0; ri < river->count(); ++ri) {
            Choose(river, ri);
            // "전체" lists the sheets of every river.
            const QString code = ri == 0 ? QString() : w->RiverCodes()[ri - 1];
            QStringList expected, got;
            for (const TRow &r : rows)
                if (code.isEmpty() || r.value(QStringLiteral("R_STREAM")).trimmed() == code)
                    expected << r.value(QStringLiteral("DO_COUNT")) + u'|' +
                                    r.value(QStringLiteral("R_STREAM"));
            // Tree columns 1 and 2 hold DO_COUNT and R_STREAM, joined like the expected rows.
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                got << list->topLevelItem(i)->text(1) + u'|' + list->topLevelItem(i)->text(2);
            EXPECT_EQ(S(got.join(u'\n')), S(expected.join(u'\n')))
                << S(layers[k]) << " river " << ri;
            // Sums the expected rows over every kind and river, so an all-empty run fails the
            // check after the loop.
            listed += int(expected.size());
        }
    }
    EXPECT_GT(listed, 0);

    // A double click chooses the sheet and finds it on its layer.
    QTest::mouseClick(radio(0), Qt::LeftButton);
    // Under "전체" on the first kind, item 1 is used so the test does not simply take the first
    // sheet.
    Choose(river, 0);
    ASSERT_GT(list->topLevelItemCount(), 1);
    QTreeWidgetItem *item = list->topLevelItem(1);
    const QPoint at = list->visualItemRect(item).center();
    const int before = blinks;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    EXPECT_GT(blinks, before);
    EXPECT_TRUE(Dialogs.Shown.empty());
    // Exactly one object is selected on the main view.
    ASSERT_EQ(Main->VyDrawBox1->Selection().Count(), 1);
    const std::vector<TRow> sheets = LayerRows(
        MapLayer(*Main, layers[0]), {QStringLiteral("R_STREAM"), QStringLiteral("DO_COUNT")});
    // Finds the sheet's record from the item's own two texts, trimmed as FirstRecord compares
    // them.
    const int rec = FirstRecord(sheets, {{QStringLiteral("DO_COUNT"), item->text(1)},
                                         {QStringLiteral("R_STREAM"), item->text(2)}});
    ASSERT_GT(rec, 0);
    // The view is centred on the middle of the sheet's extent, and the layer is made visible.
    ExpectViewCentredOn(*Main, ExtentMiddle(MapLayer(*Main, layers[0]), rec), "sheet");
    EXPECT_TRUE(MapLayer(*Main, layers[0])->LayerInfo()->GetVisible());
    SaveScreenshot(*w,
                   QStringLiteral("search-frmOB2_5-") + QGuiApplication::platformName() + ".png");

    // Another kind keeps the chosen sheet number: the annexed sheets of
    // the sheet's river have none of that number.
    Choose(river, int(w->RiverCodes().indexOf(item->text(2).trimmed())) + 1);
    QTest::mouseClick(radio(1), Qt::LeftButton);
    QTest::mouseClick(w->findChild<QToolButton *>(QStringLiteral("btnSeachValue")), Qt::LeftButton);
    // Exactly one message appears, because the list double click above showed none.
    ASSERT_EQ(Dialogs.Shown.size(), 1u);
    EXPECT_EQ(Dialogs.Shown[0].Text, QStringLiteral("해당도곽이 없습니다!"));

    // Closing hides the three sheet layers.
    w->close();
    FreeClosedWindows();
    // After closing, each of the three sheet layers is both hidden and unselectable.
    for (const QString &l : layers) {
        EXPECT_FALSE(MapLayer(*Main, l)->LayerInfo()->GetVisible()) << S(l);
        EXPECT_FALSE(MapLayer(*Main, l)->LayerInfo()->GetSelectable()) << S(l);
    }
}

// The parcel search's criteria, set through the window's own controls.
struct TParcelCriteria {
    // Names the case in failure messages.
    QString Label;
    // Typed into the main-number and sub-number boxes.
    QString Bon, Bu;
    // Whether the mountain checkbox (cbxSort) should be ticked.
    bool San = false;
    QString TypedProvince;    // typed into the province list
    bool ChooseDown = false;  // choose the first province, city, town and village
};

// Covers the parcel search: river, main and sub numbers, mountain, typed or chosen address, then
// locating a parcel and how the view fits it.
TEST_F(Searches, ParcelsByRiverAddressAndNumberFoundByTheirOwnKeys)
{
    auto *w = dynamic_cast<TSearchWindow *>(OpenRegistered(QStringLiteral("frmOB2_6")));
    ASSERT_TRUE(w);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("지번 정보 검색"));
    // The first river is chosen on opening, but no search runs, so the grid is empty and the
    // register button is hidden.
    EXPECT_EQ(w->RiverCombo()->currentIndex(), 1);
    EXPECT_EQ(w->Model()->RowCount(), 0);  // no search on show
    EXPECT_FALSE(w->RegisterButton()->isVisible());
    QComboBox *lists[4];
    const char *names[] = {"DBLCBox_SD", "DBLCBox_SGG", "DBLCBox_UMD", "DBLCBox_DName"};
    const char *columns[] = {"SD_NAME", "SGG_NAME", "UMD_NAME", "D_NAME"};
    // Only the province list starts enabled; the city, town and village lists wait for a choice
    // above them.
    for (int i = 0; i < 4; ++i) {
        lists[i] = w->findChild<QComboBox *>(QString::fromLatin1(names[i]));
        ASSERT_TRUE(lists[i]);
        EXPECT_EQ(lists[i]->isEnabled(), i == 0);
    }
    auto *bon = w->findChild<QLineEdit *>(QStringLiteral("edtBon"));
    auto *bu = w->findChild<QLineEdit *>(QStringLiteral("edtBu"));
    auto *san = w->findChild<QCheckBox *>(QStringLiteral("cbxSort"));
    ASSERT_TRUE(bon && bu && san);
    // The province list: "전체" and the provinces of DONG.
    QStringList provinces;
    // Expected provinces are the distinct trimmed non-empty SD_NAME values of DONG. Both sides are
    // sorted, so list order is not checked.
    for (const TRow &d : dong)
        if (!d.value(QStringLiteral("SD_NAME")).trimmed().isEmpty())
            provinces << d.value(QStringLiteral("SD_NAME")).trimmed();
    provinces.removeDuplicates();
    std::sort(provinces.begin(), provinces.end());
    QStringList shown;
    for (int i = 1; i < lists[0]->count(); ++i) shown << lists[0]->itemText(i);
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, provinces);

    const std::vector<TRow> parcels = ReadTable(db, "STV023_");
    // Each case is run under every river choice, including "전체".
    const TParcelCriteria cases[] = {
        {QStringLiteral("every parcel"), {}, {}, false, {}, false},
        {QStringLiteral("mountain"), {}, {}, true, {}, false},
        {QStringLiteral("main 100"), QStringLiteral("100"), {}, false, {}, false},
        {QStringLiteral("main 100 sub 0"),
         QStringLiteral("100"),
         QStringLiteral("0"),
         false,
         {},
         false},
        {QStringLiteral("sub without main"), {}, QStringLiteral("1"), false, {}, false},
        {QStringLiteral("mountain 45"), QStringLiteral("45"), {}, true, {}, false},
        {QStringLiteral("typed %"), QStringLiteral("%"), {}, false, {}, false},
        {QStringLiteral("typed 1_0"), QStringLiteral("1_0"), {}, false, {}, false},
        {QStringLiteral("injection"),
         QStringLiteral("x' OR '1'='1"),
         QStringLiteral("';--"),
         false,
         {},
         false},
        {QStringLiteral("typed province"), {}, {}, false, QStringLiteral("충청남도"), false},
        {QStringLiteral("injected province"), {}, {}, false, QStringLiteral("x' OR '1'='1"), false},
        {QStringLiteral("chosen address"), {}, {}, false, {}, true},
    };
    int nonEmpty = 0;
    QComboBox *river = w->RiverCombo();
    for (int ri = 0; ri < river->count(); ++ri) {
        Choose(river, ri);
        const QString code = ri == 0 ? QStringLiteral("%") : w->RiverCodes()[ri - 1];
        for (const TParcelCriteria &c : cases) {
            // Both boxes are retyped for every case, so an empty field clears what the previous
            // case left.
            Retype(bon, c.Bon);
            Retype(bu, c.Bu);
            // The checkbox is clicked only when its state differs from the case.
            if (san->isChecked() != c.San) QTest::mouseClick(san, Qt::LeftButton);
            // Back to "전체" (which also clears a typed name).
            if (lists[0]->currentIndex() == 0) ChooseByArrows(lists[0], 1);
            ChooseByArrows(lists[0], 0);
            EXPECT_EQ(lists[0]->currentText(), QStringLiteral("전체"));
            // With "전체" chosen, the three lower lists must be disabled again.
            for (int i = 1; i < 4; ++i) EXPECT_FALSE(lists[i]->isEnabled());
            // A typed province goes into the editable list's line edit and is not chosen from the
            // items.
            if (!c.TypedProvince.isEmpty()) Retype(lists[0]->lineEdit(), c.TypedProvince);
            QStringList chosen;
            if (c.ChooseDown) {
                // Chooses 충청남도 and 공주시, then the first item after item 0 in the town and village
                // lists. chosen records the four texts that the expected rows must match.
                ChooseByArrows(lists[0], lists[0]->findText(QStringLiteral("충청남도")));
                for (int i = 1; i < 4; ++i) {
                    ASSERT_TRUE(lists[i]->isEnabled()) << i;
                    ASSERT_GT(lists[i]->count(), 1) << i;
                    if (i == 1)
                        ChooseByArrows(lists[i], lists[i]->findText(QStringLiteral("공주시")));
                    else
                        ChooseByArrows(lists[i], 1);
                }
                for (int i = 0; i < 4; ++i) chosen << lists[i]->currentText();
            }
            QTest::mouseClick(w->SearchButton(), Qt::LeftButton);
            // The main-number box is expected to keep only the first four characters. For example,
            // "x' OR '1'='1" becomes "x' O".
            EXPECT_EQ(bon->text(), c.Bon.left(4));
            // The same four-character cut and a trim apply to the expected patterns.
            const QString b = c.Bon.left(4).trimmed(), s = c.Bu.left(4).trimmed();
            // An empty main number matches any value; otherwise the escaped text must match
            // exactly, so "1_0" matches only that text.
            const QString bonPattern = b.isEmpty() ? QStringLiteral("%") : Escaped(b);
            // The sub number filters only together with a main number. In "sub without main" it is
            // ignored and every sub number matches.
            const QString buPattern = b.isEmpty() || s.isEmpty() ? QStringLiteral("%") : Escaped(s);
            QStringList expected, got;
            for (const TRow &p : parcels) {
                const TRow d = Dong(p.value(QStringLiteral("D_CODE")));
                if (!Like(p.value(QStringLiteral("R_STREAM")), code, false)) continue;
                if (!Like(p.value(QStringLiteral("BON_BUN")), bonPattern, true)) continue;
                if (!Like(p.value(QStringLiteral("BU_BUN")), buPattern, true)) continue;
                // The mountain state is compared as M01 when ticked and M00 otherwise, ignoring
                // case.
                if (!Like(p.value(QStringLiteral("SAN_CODE")),
                          c.San ? QStringLiteral("M01") : QStringLiteral("M00"), false))
                    continue;
                if (!c.TypedProvince.isEmpty() &&
                    d.value(QStringLiteral("SD_NAME")).trimmed() != c.TypedProvince)
                    continue;
                // Each chosen list text must equal the matching DONG column, trimmed, in province,
                // city, town and village order.
                bool address = true;
                for (int i = 0; i < chosen.size(); ++i)
                    address =
                        address && d.value(QString::fromLatin1(columns[i])).trimmed() == chosen[i];
                if (!address) continue;
                // Builds the shown number: "산" when SAN_CODE is M01, then BON_BUN, then "-BU_BUN"
                // unless BU_BUN is exactly "0". For example, M00, 100, 0 gives "100", and M01, 45,
                // 2 gives "산45-2".
                const QString jibun =
                    (p.value(QStringLiteral("SAN_CODE"))
                                 .compare(QStringLiteral("M01"), Qt::CaseInsensitive) == 0
                         ? QStringLiteral("산")
                         : QString()) +
                    p.value(QStringLiteral("BON_BUN")) +
                    (p.value(QStringLiteral("BU_BUN")) == QStringLiteral("0")
                         ? QString()
                         : u'-' + p.value(QStringLiteral("BU_BUN")));
                expected << d.value(QStringLiteral("SGG_NAME")) + u'|' +
                                d.value(QStringLiteral("UMD_NAME")) + u'|' +
                                d.value(QStringLiteral("D_NAME")) + u'|' + jibun;
            }
            // Several parcel rows can give the same text, so duplicates are removed. Both lists
            // are sorted, so only the set of rows is compared.
            expected.removeDuplicates();
            TQueryTableModel *m = w->Model();
            for (int r = 0; r < m->RowCount(); ++r)
                got << m->Text(r, QStringLiteral("SGG_NAME")) + u'|' +
                           m->Text(r, QStringLiteral("UMD_NAME")) + u'|' +
                           m->Text(r, QStringLiteral("D_NAME")) + u'|' +
                           m->Text(r, QStringLiteral("JIBUN"));
            std::sort(expected.begin(), expected.end());
            std::sort(got.begin(), got.end());
            EXPECT_EQ(S(got.join(u'\n')), S(expected.join(u'\n')))
                << "river " << ri << " " << S(c.Label);
            if (!expected.isEmpty()) ++nonEmpty;
        }
    }
    // More than three river and case pairs must have listed something, so the run cannot pass on
    // empty lists.
    EXPECT_GT(nonEmpty, 3);
    // STV023_ still has all its rows after the typed texts.
    EXPECT_EQ(ReadTable(db, "STV023_").size(), parcels.size());

    // Under "전체" a double click finds the parcel by its own keys (its
    // river included), selects and blinks it.
    Retype(bon, {});
    Retype(bu, {});
    if (san->isChecked()) QTest::mouseClick(san, Qt::LeftButton);
    ChooseByArrows(lists[0], 0);
    Choose(river, 0);
    // Searches with everything cleared and the river on "전체", so rows exist for locating.
    QTest::mouseClick(w->SearchButton(), Qt::LeftButton);
    ASSERT_GT(w->Model()->RowCount(), 0);
    CheckLocate(*w);
    // The located parcel is selected alone, on layer STV023.
    ASSERT_EQ(Main->VyDrawBox1->Selection().Count(), 1);
    EXPECT_EQ(Main->VyDrawBox1->Selection().Items(0)->Layer->Name(), QStringLiteral("STV023"));
    // The view shows the parcel's box widened by 50 map units as a view
    // fits a box: centred across, its top edge at the view's top and any
    // extra height below it (so a box wider than the view's shape has its
    // middle above the view's middle). Within a pixel.
    {
        TVySelectionLayer *found = Main->VyDrawBox1->Selection().Items(0);
        // The entity's extent is refreshed before it is read, so the box is current.
        std::unique_ptr<TVyEntity> parcel = found->Layer->LoadEntityWithRecno(found->Recnos[0]);
        ASSERT_TRUE(parcel);
        parcel->UpdateExtension();
        const TVyRect e = parcel->Extent();
        // The box is the parcel's extent widened by 50 map units on each side.
        const TVyRect box{e.X1 - 50, e.Y1 - 50, e.X2 + 50, e.Y2 + 50};
        TVyDrawBox *v = Main->VyDrawBox1;
        const TVyRect visible = v->VisibleWindow();
        const TVyGrapher &g = v->Grapher();
        const TPoint middle =
            g.WorldToScreen({(visible.X1 + visible.X2) / 2, (visible.Y1 + visible.Y2) / 2});
        // Screen Y grows downward, so the view's top-left uses the world X1 and Y2, and the
        // bottom-right uses X2 and Y1.
        const TPoint topLeft = g.WorldToScreen({visible.X1, visible.Y2});
        const TPoint bottomRight = g.WorldToScreen({visible.X2, visible.Y1});
        const TPoint boxTop = g.WorldToScreen({(box.X1 + box.X2) / 2, box.Y2});
        const TPoint boxLeft = g.WorldToScreen({box.X1, box.Y1});
        const TPoint boxRight = g.WorldToScreen({box.X2, box.Y1});
        // The top middle of the box sits at the view's middle across, and on the view's top edge.
        EXPECT_LE(std::abs(boxTop.X - middle.X), 1);
        EXPECT_LE(std::abs(boxTop.Y - topLeft.Y), 1);
        // The whole box is shown and fills the view's width or height.
        EXPECT_GE(boxLeft.X, topLeft.X - 1);
        EXPECT_LE(boxRight.X, bottomRight.X + 1);
        EXPECT_LE(boxLeft.Y, bottomRight.Y + 1);
        // At least one pair of edges touches: the left sides, or the box bottom against the view
        // bottom.
        EXPECT_TRUE(std::abs(boxLeft.X - topLeft.X) <= 1 ||
                    std::abs(boxLeft.Y - bottomRight.Y) <= 1);
    }
    SaveScreenshot(*w,
                   QStringLiteral("search-frmOB2_6-") + QGuiApplication::platformName() + ".png");
}

// Fixture for the position search. SetUp opens that window and chooses the sample's river for
// every test.
class Positions : public Searches {
protected:
    void SetUp() override
    {
        Searches::SetUp();
        w = dynamic_cast<TWorkWindowBase *>(OpenRegistered(QStringLiteral("frmOB1")));
        ASSERT_TRUE(w);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        // Takes the window's first tab widget; Page switches between its pages.
        pages = w->findChild<QTabWidget *>();
        ASSERT_TRUE(pages);
        // The river of the sample's facilities (the list has no "전체").
        const int main = int(w->RiverCodes().indexOf(QStringLiteral("300100000")));
        ASSERT_GE(main, 0);
        Choose(w->RiverCombo(), main);
    }
    // Looks up an edit by object name. The result is null when no child has that name.
    QLineEdit *Edit(const char *Name) const
    {
        return w->findChild<QLineEdit *>(QString::fromLatin1(Name));
    }
    void Page(int Index)
    {
        // Processing events after switching lets the page change take effect before keys arrive.
        pages->setCurrentIndex(Index);
        QApplication::processEvents();
    }
    void Find()
    {
        QTest::mouseClick(w->findChild<QToolButton *>(QStringLiteral("btnFind")), Qt::LeftButton);
    }
    void Press(const char *Button)
    {
        QTest::mouseClick(w->findChild<QPushButton *>(QString::fromLatin1(Button)), Qt::LeftButton);
    }
    // The result window if it is open, otherwise null.
    TfrmSearchResult *Result() const
    {
        return dynamic_cast<TfrmSearchResult *>(FindForm(QStringLiteral("frmSearchResult")));
    }
    QString LastMessage() const
    {
        // Empty when no message has been shown.
        return Dialogs.Shown.empty() ? QString() : Dialogs.Shown.back().Text;
    }

    TWorkWindowBase *w = nullptr;
    QTabWidget *pages = nullptr;
};

// Covers station search: one station, two stations, and an unknown end station.
TEST_F(Positions, StationsLandTheViewOnTheStationOrBetweenTwo)
{
    EXPECT_EQ(w->windowTitle(), QStringLiteral("위치찾기"));
    EXPECT_NE(w->RiverCombo()->itemText(0), QStringLiteral("전체"));
    // value() gives an empty code for an index outside the list.
    const QString river = w->RiverCodes().value(w->RiverCombo()->currentIndex());
    TVyBaseLayer *stations = MapLayer(*Main, QStringLiteral("STV029"));
    const std::vector<TRow> rows =
        LayerRows(stations, {QStringLiteral("R_STREAM"), QStringLiteral("ST_BON")});
    // Finds the first STV029 record of the river with that station number and returns its
    // centroid. A missing station fails the check and gives a default point.
    auto centroid = [&](const char *st) {
        const int rec = FirstRecord(rows, {{QStringLiteral("R_STREAM"), river},
                                           {QStringLiteral("ST_BON"), QString::fromLatin1(st)}});
        EXPECT_GT(rec, 0) << st;
        return rec > 0 ? stations->LoadEntityWithRecno(rec)->Centroid() : TVyPoint{};
    };
    Page(0);
    Find();
    // Find with no start station only shows a message.
    EXPECT_EQ(LastMessage(), QStringLiteral("시점을 입력하세요!"));
    // One station: 1000 map units around it.
    Retype(Edit("edtPoint_S"), QStringLiteral("3"));
    Find();
    const TVyPoint p3 = centroid("3");
    ExpectViewCentredOn(*Main, p3, "station 3");
    TVyRect v = Main->VyDrawBox1->VisibleWindow();
    // A single station shows a window whose shorter side is 2000 map units, give or take 20.
    EXPECT_NEAR(std::min(v.X2 - v.X1, v.Y2 - v.Y1), 2000, 20);
    // Two stations: the square twice the larger difference, between them.
    Retype(Edit("edtPoint_E"), QStringLiteral("7"));
    Find();
    const TVyPoint p7 = centroid("7");
    ExpectViewCentredOn(*Main, {(p3.X + p7.X) / 2, (p3.Y + p7.Y) / 2}, "stations 3 to 7");
    v = Main->VyDrawBox1->VisibleWindow();
    // u is the rounded larger of the two coordinate differences. For example, stations 300 apart
    // across and 120 apart up give u = 300, so the shorter side must be 600 within 6.
    const double u = std::round(std::max(std::fabs(p3.X - p7.X), std::fabs(p3.Y - p7.Y)));
    EXPECT_NEAR(std::min(v.X2 - v.X1, v.Y2 - v.Y1), 2 * u, 2 * u * 0.01);
    EXPECT_TRUE(stations->LayerInfo()->GetVisible());
    // An end station that does not exist leaves the view.
    const size_t shown = Dialogs.Shown.size();
    Retype(Edit("edtPoint_E"), QStringLiteral("9999"));
    Find();
    EXPECT_EQ(Dialogs.Shown.size(), shown + 1);
    EXPECT_EQ(LastMessage(), QStringLiteral("해당 측점이 없습니다. 다시 입력하세요!"));
    // An unknown end station leaves the visible window exactly as it was.
    EXPECT_EQ(Main->VyDrawBox1->VisibleWindow(), v);
    SaveScreenshot(*w, QStringLiteral("search-frmOB1-") + QGuiApplication::platformName() + ".png");
}

// Covers coordinate search: a missing Y, a point inside the map, a point outside it, and text that
// is not a number.
TEST_F(Positions, CoordinatesLandTheViewOnThePoint)
{
    Page(4);
    TVyRect e;
    Main->VyGIS1->MapInfo()->GetExtension(e);
    // The point lies 40% across and 60% up the map's extension, so it is inside the map.
    const TVyPoint p{e.X1 + (e.X2 - e.X1) * 0.4, e.Y1 + (e.Y2 - e.Y1) * 0.6};
    // With only X filled in, Find shows the message for a missing coordinate.
    Retype(Edit("edtX"), QString::number(p.X, 'f', 3));
    Find();
    EXPECT_EQ(LastMessage(), QStringLiteral("좌표를 입력하세요!"));
    Retype(Edit("edtY"), QString::number(p.Y, 'f', 3));
    Find();
    // The expected centre is rounded to the three decimals typed into the boxes.
    ExpectViewCentredOn(*Main, {std::round(p.X * 1000) / 1000, std::round(p.Y * 1000) / 1000},
                        "coordinates");
    const TVyRect v = Main->VyDrawBox1->VisibleWindow();
    EXPECT_NEAR(std::min(v.X2 - v.X1, v.Y2 - v.Y1), 2000, 20);
    // Outside the map, and not a number: the view stays.
    Retype(Edit("edtX"), QString::number(e.X2 + 5000, 'f', 0));
    Find();
    EXPECT_EQ(LastMessage(), QString::fromUtf8(SPointOutsideMap));
    Retype(Edit("edtX"), QStringLiteral("1' OR 1=1"));
    Find();
    // Text that is not a number leaves the view unchanged, and the message quotes the typed text.
    EXPECT_EQ(Main->VyDrawBox1->VisibleWindow(), v);
    EXPECT_TRUE(LastMessage().contains(QStringLiteral("1' OR 1=1")));
}

// Covers district search: the province list, then choosing province, city and town to land on the
// town's area.
TEST_F(Positions, ADistrictLandsTheViewOnItsArea)
{
    Page(5);
    const char *lists[] = {"dcbxSy", "dcbxGu", "dcbxMyun"};
    QComboBox *l[3];
    for (int i = 0; i < 3; ++i) {
        l[i] = w->findChild<QComboBox *>(QString::fromLatin1(lists[i]));
        ASSERT_TRUE(l[i]);
    }
    // Find with nothing chosen shows the message asking for a district.
    Find();
    EXPECT_EQ(LastMessage(), QStringLiteral("행정구역을 선택하세요!"));
    // Provinces: the rows of DONG with two digits and eight zeros.
    QStringList provinces;
    // Provinces are the DONG rows whose D_CODE ends in eight zeros. Both lists are sorted before
    // comparing.
    for (const TRow &d : dong)
        if (d.value(QStringLiteral("D_CODE")).endsWith(QStringLiteral("00000000")))
            provinces << d.value(QStringLiteral("SD_NAME"));
    QStringList shown;
    for (int i = 0; i < l[0]->count(); ++i) shown << l[0]->itemText(i);
    std::sort(provinces.begin(), provinces.end());
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, provinces);
    Choose(l[0], l[0]->findText(QStringLiteral("충청남도")));
    Choose(l[1], l[1]->findText(QStringLiteral("공주시")));
    // The towns of the city, and the first that has an area on the map.
    TVyBaseLayer *towns = MapLayer(*Main, QStringLiteral("STV009"));
    const std::vector<TRow> areas = LayerRows(towns, {QStringLiteral("D_CODE")});
    int chosen = -1, rec = 0;
    // Chooses the first town item that has a DONG row of 공주시 with a code ending in "00" but not
    // "00000", and that row's D_CODE must have a record in STV009. Otherwise the view would have
    // no area to land on.
    for (int i = 0; i < l[2]->count() && chosen < 0; ++i) {
        for (const TRow &d : dong) {
            const QString c = d.value(QStringLiteral("D_CODE"));
            if (d.value(QStringLiteral("UMD_NAME")) == l[2]->itemText(i) &&
                c.endsWith(QStringLiteral("00")) && !c.endsWith(QStringLiteral("00000")) &&
                d.value(QStringLiteral("SGG_NAME")) == QStringLiteral("공주시")) {
                rec = FirstRecord(areas, {{QStringLiteral("D_CODE"), c}});
                if (rec > 0) chosen = i;
            }
        }
    }
    ASSERT_GE(chosen, 0);
    Choose(l[2], chosen);
    const int before = blinks;
    Find();
    // Find blinks the town and centres the view on the middle of its extent, with the layer made
    // visible.
    EXPECT_GT(blinks, before);
    ExpectViewCentredOn(*Main, ExtentMiddle(towns, rec), "town");
    EXPECT_TRUE(towns->LayerInfo()->GetVisible());
    SaveScreenshot(*w, QStringLiteral("search-frmOB1-district-") + QGuiApplication::platformName() +
                           ".png");
}

// Covers the levee, structure and parcel pages, whose lists appear in the separate result window.
TEST_F(Positions, LeveesStructuresAndParcelsThroughTheResultWindow)
{
    const QString river = w->RiverCodes().value(w->RiverCombo()->currentIndex());
    // Without a result window nothing is found.
    Page(1);
    // Find on the levee page before any levee search shows the message asking for a levee search
    // first.
    Find();
    EXPECT_EQ(LastMessage(), QStringLiteral("제방을 먼저 찾으세요!"));

    // Levees: the name as typed, untrimmed, followed by anything.
    const std::vector<TRow> banks = ReadTable(db, "BANK");
    // Unlike the search windows, the typed name is not trimmed: "곰 " with its trailing blank
    // becomes the literal prefix "곰 ".
    for (const char *typed : {"", "곰", "곰 ", "%", "x' OR '1'='1", "'; DELETE FROM BANK; --"}) {
        const QString t = QString::fromUtf8(typed);
        Retype(Edit("edtBankName"), t);
        const size_t shown = Dialogs.Shown.size();
        Press("btnBankFind");
        std::vector<TRow> kept;
        for (const TRow &r : banks)
            if (Like(r.value(QStringLiteral("R_STREAM")), river, false) &&
                Like(r.value(QStringLiteral("NAME")),
                     t.isEmpty() ? QStringLiteral("%") : Escaped(t) + u'%', true))
                kept.push_back(r);
        std::stable_sort(kept.begin(), kept.end(), ByName);
        QStringList expected, got;
        for (const TRow &r : kept) expected << r.value(QStringLiteral("NAME"));
        // When nothing matches, exactly one new message is expected and no result list is
        // compared.
        if (kept.empty()) {
            EXPECT_EQ(Dialogs.Shown.size(), shown + 1) << typed;
            EXPECT_EQ(LastMessage(), QStringLiteral("해당 제방이 없습니다.!"));
            continue;
        }
        // Levee names are expected in the result window's levee list, sorted by name.
        ASSERT_TRUE(Result());
        TQueryTableModel *m = Result()->Model(TfrmSearchResult::Banks);
        for (int r = 0; r < m->RowCount(); ++r) got << m->Text(r, QStringLiteral("NAME"));
        EXPECT_EQ(S(got.join(u'\n')), S(expected.join(u'\n'))) << typed;
        EXPECT_TRUE(Result()->isVisible());
    }
    // BANK kept all its rows after the typed texts.
    EXPECT_EQ(ReadTable(db, "BANK").size(), banks.size());
    Retype(Edit("edtBankName"), {});
    Press("btnBankFind");
    ASSERT_TRUE(Result());
    // The result window is expected to be exactly 264 by 400.
    EXPECT_EQ(Result()->size(), QSize(264, 400));
    // A double click on a levee finds and blinks it.
    TDataGrid *grid = Result()->Page(TfrmSearchResult::Banks)->Grid();
    QPoint at = grid->visualRect(grid->model()->index(0, 0)).center();
    int before = blinks;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    EXPECT_GT(blinks, before);
    SaveScreenshot(*Result(), QStringLiteral("search-frmSearchResult-") +
                                  QGuiApplication::platformName() + ".png");

    // Structures: "전체" lists no S99.
    Page(2);
    const std::vector<TRow> structures = ReadTable(db, "STRUCTURE");
    auto *kind = w->findChild<QComboBox *>(QStringLiteral("cbxStruct"));
    // Every code except S99, so "전체" on this page never lists S99 structures.
    const QStringList all = {"S01", "S02", "S03", "S04", "S05", "S06",
                             "S08", "S09", "S10", "S11", "S12", "S13"};
    for (const char *typed : {"", "x' OR '1'='1"}) {
        Choose(kind, 0);
        Retype(Edit("edtStructName"), QString::fromUtf8(typed));
        Press("btnStructFind");
        QStringList expected, got;
        std::vector<TRow> kept;
        for (const TRow &r : structures)
            if (Like(r.value(QStringLiteral("R_STREAM")), river, false) &&
                all.contains(r.value(QStringLiteral("F_CODE")).toUpper()) &&
                Like(r.value(QStringLiteral("NAME")),
                     *typed ? Escaped(QString::fromUtf8(typed)) + u'%' : QStringLiteral("%"), true))
                kept.push_back(r);
        std::stable_sort(kept.begin(), kept.end(), ByName);
        for (const TRow &r : kept) expected << r.value(QStringLiteral("NAME"));
        // With nothing kept, only the message is checked.
        if (kept.empty()) {
            EXPECT_EQ(LastMessage(), QStringLiteral("해당 구조물이 없습니다.!"));
            continue;
        }
        TQueryTableModel *m = Result()->Model(TfrmSearchResult::Structures);
        for (int r = 0; r < m->RowCount(); ++r) got << m->Text(r, QStringLiteral("NAME"));
        EXPECT_EQ(S(got.join(u'\n')), S(expected.join(u'\n'))) << typed;
    }
    // On the structure page a double click in the result window, even on
    // the levee grid, finds the current structure.
    Retype(Edit("edtStructName"), {});
    Press("btnStructFind");
    ASSERT_GT(Result()->Model(TfrmSearchResult::Structures)->RowCount(), 0);
    Result()->Model(TfrmSearchResult::Structures)->SetCurrentRow(0);
    before = blinks;
    // Calls the levee grid's double-click handler directly. On the structure page it is expected
    // to locate the current structure anyway.
    Result()->Page(TfrmSearchResult::Banks)->Grid()->OnRowDoubleClick(0);
    EXPECT_GT(blinks, before);
    ASSERT_GT(Main->VyDrawBox1->Selection().Count(), 0);
    // The selected layer's name must start with "STV014" for codes S01 to S06 and with "STV016"
    // for the others.
    EXPECT_EQ(Main->VyDrawBox1->Selection().Items(0)->Layer->Name().left(6),
              QStringLiteral("STV01") +
                  (QStringList{"S01", "S02", "S03", "S04", "S05", "S06"}.contains(
                       Result()
                           ->Model(TfrmSearchResult::Structures)
                           ->StoredValue(0, QStringLiteral("F_CODE"))
                           .toString()
                           .toUpper())
                       ? u'4'
                       : u'6'));

    // Parcels by number and owner, exactly as typed.
    Page(3);
    const std::vector<TRow> lots = ReadTable(db, "JIBUN");
    struct TLotCase {
        const char *Bon, *Bn, *Owner;
    };
    for (const TLotCase &c : {TLotCase{"", "", ""}, TLotCase{"100", "", ""}, TLotCase{"", "1", ""},
                              TLotCase{"", "", "김가람"}, TLotCase{"", "", "%"},
                              TLotCase{"1%", "", ""}, TLotCase{"", "", "x' OR '1'='1"}}) {
        Retype(Edit("edtBon"), QString::fromUtf8(c.Bon));
        Retype(Edit("edtBn"), QString::fromUtf8(c.Bn));
        Retype(Edit("edtOwner"), QString::fromUtf8(c.Owner));
        Press("btnJibunFind");
        // Parcel fields match exactly, with no trailing "%". A trimmed empty text matches
        // anything, and "1%" is escaped to match only the literal text "1%".
        auto pattern = [](const char *t) {
            const QString s = QString::fromUtf8(t).trimmed();
            return s.isEmpty() ? QStringLiteral("%") : Escaped(s);
        };
        std::vector<TRow> kept;
        for (const TRow &r : lots) {
            // An empty owner is compared as the text "%". So an empty box matches it, and a typed
            // "%", escaped to a literal "%", finds exactly the rows without an owner.
            const QString owner = r.value(QStringLiteral("OWNER")).isEmpty()
                                      ? QStringLiteral("%")
                                      : r.value(QStringLiteral("OWNER"));
            // Rows with an empty BON or BN are never expected in the list.
            if (Like(r.value(QStringLiteral("R_STREAM")), river, false) &&
                !r.value(QStringLiteral("BON")).isEmpty() &&
                !r.value(QStringLiteral("BN")).isEmpty() &&
                Like(r.value(QStringLiteral("BON")), pattern(c.Bon), true) &&
                Like(r.value(QStringLiteral("BN")), pattern(c.Bn), true) &&
                Like(owner, pattern(c.Owner), true))
                kept.push_back(r);
        }
        // Expected order is numeric BON, then numeric BN.
        std::stable_sort(kept.begin(), kept.end(), [](const TRow &a, const TRow &b) {
            const int ab = Int(a.value(QStringLiteral("BON"))),
                      bb = Int(b.value(QStringLiteral("BON")));
            return ab != bb
                       ? ab < bb
                       : Int(a.value(QStringLiteral("BN"))) < Int(b.value(QStringLiteral("BN")));
        });
        QStringList expected, got;
        for (const TRow &r : kept) expected << r.value(QStringLiteral("S_CODE"));
        if (kept.empty()) {
            EXPECT_EQ(LastMessage(), QStringLiteral("해당 지적이 없습니다.!"))
                << c.Bon << c.Bn << c.Owner;
            continue;
        }
        TQueryTableModel *m = Result()->Model(TfrmSearchResult::Lots);
        for (int r = 0; r < m->RowCount(); ++r) got << m->Text(r, QStringLiteral("S_CODE"));
        EXPECT_EQ(S(got.join(u'\n')), S(expected.join(u'\n')))
            << c.Bon << "|" << c.Bn << "|" << c.Owner;
        // Status panel 2 shows the number of parcels found.
        EXPECT_EQ(Main->StatusPanel(2)->text(), QString::number(kept.size()));
    }
    EXPECT_EQ(ReadTable(db, "JIBUN").size(), lots.size());
    // The parcel numbered 100 lands the view on its area.
    Retype(Edit("edtBon"), QStringLiteral("100"));
    Retype(Edit("edtBn"), {});
    Retype(Edit("edtOwner"), {});
    Press("btnJibunFind");
    TQueryTableModel *m = Result()->Model(TfrmSearchResult::Lots);
    ASSERT_EQ(m->RowCount(), 1);
    grid = Result()->Page(TfrmSearchResult::Lots)->Grid();
    at = grid->visualRect(grid->model()->index(0, 0)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    TVyBaseLayer *parcels = MapLayer(*Main, QStringLiteral("STV023"));
    // Finds the parcel's STV023 record by the row's own S_CODE and river.
    const int rec =
        FirstRecord(LayerRows(parcels, {QStringLiteral("S_CODE"), QStringLiteral("R_STREAM")}),
                    {{QStringLiteral("S_CODE"), m->Text(0, QStringLiteral("S_CODE"))},
                     {QStringLiteral("R_STREAM"), m->Text(0, QStringLiteral("R_STREAM"))}});
    ASSERT_GT(rec, 0);
    ExpectViewCentredOn(*Main, ExtentMiddle(parcels, rec), "parcel 100");

    // Closing the position search closes the result window.
    w->close();
    FreeClosedWindows();
    EXPECT_FALSE(Result());
}

// Covers the hidden search panel: each button is enabled only for a registered window, and the
// river-resource button opens its search.
TEST_F(Searches, TheHiddenSearchPanelOpensTheRiverResourceSearch)
{
    QWidget *panel = Main->SearchPanel();
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->isVisible());
    auto *button = panel->findChild<QToolButton *>(QStringLiteral("btn_frmOB2_7"));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->text(), QStringLiteral("하천자원검색"));
    ASSERT_TRUE(button->isEnabled());
    // Only buttons that carry a "workForm" property are checked; each is enabled exactly when that
    // window is registered.
    for (QToolButton *b : panel->findChildren<QToolButton *>()) {
        const QString name = b->property("workForm").toString();
        if (!name.isEmpty()) {
            EXPECT_EQ(b->isEnabled(), WindowRegistered(name)) << S(name);
        }
    }
    // click() works while the panel is hidden, and processing events lets the window open.
    button->click();
    QApplication::processEvents();
    QWidget *w = FindForm(QStringLiteral("frmOB2_7"));
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("하천자원 정보"));
    // Status panel 2 shows the button's text after it opens the window.
    EXPECT_EQ(Main->StatusPanel(2)->text(), QStringLiteral("하천자원검색"));
}

// A window that only records the keys it is opened with, so the drawing hand-over can be checked
// without the real viewer.
class TStandInViewer : public QWidget, public TKeyedWindow {
public:
    // Keeps a reference, so the list passed in must outlive every window created this way.
    explicit TStandInViewer(QStringList &Got) : got_(Got) {}
    bool OpenWithKeys(const QStringList &Keys) override
    {
        got_ = Keys;
        return true;
    }

private:
    QStringList &got_;
};

// Covers the location maps: for four searches, the map button previews a sheet for the current
// row, and the structure drawing receives the row's keys.
TEST_F(Searches, LocationMapsPrintTheRowAndTheStructureDrawingGetsTheKeys)
{
    struct Case {
        const char *Window, *Title, *Field;
    };
    for (const Case &c : {Case{"frmOB2_1", "하천제방 위치도", "NAME"},
                          Case{"frmOB2_2", "하천호안 위치도", "REVET_NAME"},
                          Case{"frmOB2_3", "하천 부속물 위치도", "NAME"},
                          Case{"frmOB2_4", "하천표석 위치도", "SD_NO"}}) {
        SCOPED_TRACE(c.Window);
        TFacilitySearch *w = Open(QString::fromLatin1(c.Window));
        ASSERT_TRUE(w);
        ASSERT_GT(w->Model()->RowCount(), 1);
        // Row 1 is used so that the printed row is not simply the first.
        w->Model()->SetCurrentRow(1);
        const QString value = w->Model()->Text(1, QString::fromLatin1(c.Field)).trimmed();
        int reopened = 0;
        // Counts model resets during the print. None is expected, so printing must not re-run the
        // search query.
        QObject::connect(w->Model(), &QAbstractItemModel::modelReset, w,
                         [&reopened] { ++reopened; });
        bool previewed = false, busy = false;
        QString text;
        const QString pdf = Work.filePath(QString::fromLatin1(c.Window) + QStringLiteral(".pdf"));
        // The zero-delay timer fires inside the preview's modal loop, which the map button click
        // opens. If no preview is the active modal widget, nothing is recorded and previewed stays
        // false.
        QTimer::singleShot(0, [&] {
            auto *preview = dynamic_cast<TVyReportPreview *>(QApplication::activeModalWidget());
            if (!preview) return;
            previewed = true;
            busy = w->Busy();
            w->SearchButton()->click();  // waits while the print runs
            // The preview's document is written to a PDF in the work folder, and its text is read
            // back with pdftotext.
            if (VyWriteReportPdf(preview->Document(), pdf)) text = PdfText(pdf);
            QTest::mouseClick(preview->findChild<QToolButton *>(QStringLiteral("btnClose")),
                              Qt::LeftButton);
        });
        // The click returns only after the timer closes the preview, so the checks below see the
        // state after printing.
        QTest::mouseClick(w->MapButton(), Qt::LeftButton);
        EXPECT_TRUE(previewed);
        // The window reported busy while the preview was open and not busy afterwards.
        EXPECT_TRUE(busy);
        EXPECT_EQ(reopened, 0);
        EXPECT_FALSE(w->Busy());
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.Title))) << S(text);
        // The row's own values are on the sheet.
        EXPECT_FALSE(value.isEmpty());
        // A value with a blank is not looked for in the text; other values must appear on the
        // sheet.
        EXPECT_TRUE(value.contains(u' ') || text.contains(value)) << S(value);
        EXPECT_TRUE(text.contains(w->Model()->Text(1, QStringLiteral("하천명")))) << S(text);
        EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        w->close();
        FreeClosedWindows();
    }

    // "구조물도" hands the row's river name, kind and serial to the viewer.
    QStringList got;
    // The real viewer's factory is kept so it can be put back.
    const TWindowEntry *viewer = FindWindowEntry(QStringLiteral("frmBK5_3"));
    ASSERT_TRUE(viewer);
    const TWindowFactory saved = viewer->Factory;
    RegisterWindow(QStringLiteral("frmBK5_3"),
                   [&got](TWorkContext &) -> QWidget * { return new TStandInViewer(got); });
    TFacilitySearch *w = Open(QStringLiteral("frmOB2_3"));
    ASSERT_TRUE(w);
    ASSERT_GT(w->Model()->RowCount(), 1);
    w->Model()->SetCurrentRow(1);
    QTest::mouseClick(w->findChild<QToolButton *>(QStringLiteral("btnCad")), Qt::LeftButton);
    // The real factory is put back right after the click, before any assertion could end the test.
    RegisterWindow(QStringLiteral("frmBK5_3"), saved);
    // The viewer receives the row's river name as shown, and F_CODE and S_CODE as stored.
    EXPECT_EQ(got, (QStringList{w->Model()->Text(1, QStringLiteral("하천명")),
                                w->Model()->StoredValue(1, QStringLiteral("F_CODE")).toString(),
                                w->Model()->StoredValue(1, QStringLiteral("S_CODE")).toString()}));
    // A non-empty river name ensures the comparison above is not between empty lists.
    EXPECT_FALSE(got.value(0).isEmpty());
}

}  // namespace
