// The facility searches on a fresh copy of the sample map, through their
// menu entries' window table and real mouse and keys: for every river and
// criterion the grid equals an answer computed here from the raw rows of
// the map database; a double click finds and blinks the object on the main
// map; "대장조서" hands the row's keys to the register; typed SQL is a value.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

#include <sqlite3.h>

#include <algorithm>
#include <functional>

#include "app/registers/searches/FacilitySearch.h"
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
#include "framework/model/layers/VySelection.h"
#include "framework/view/views/VyDrawBox.h"

namespace {

const auto *const environment =
    ::testing::AddGlobalTestEnvironment(new TShellTestEnvironment("registers_searches_test"));

using TRow = QHash<QString, QString>;

std::string S(const QString &t)
{
    return t.toStdString();
}

// Every row of a table as read (null as empty text).
std::vector<TRow> ReadTable(sqlite3 *db, const char *table)
{
    std::vector<TRow> rows;
    sqlite3_stmt *st = nullptr;
    const std::string sql = std::string("SELECT * FROM ") + table;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), SQLITE_OK);
    while (sqlite3_step(st) == SQLITE_ROW) {
        TRow r;
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(st, c));
            r.insert(QString::fromUtf8(sqlite3_column_name(st, c)),
                     t ? QString::fromUtf8(t) : QString());
        }
        rows.push_back(r);
    }
    sqlite3_finalize(st);
    return rows;
}

// SQL's LIKE, case-blind, with "\" escaping when asked.
bool Like(const QString &value, const QString &pattern, bool escape)
{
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
    return QRegularExpression(u'^' + re + u'$', QRegularExpression::CaseInsensitiveOption |
                                                    QRegularExpression::DotMatchesEverythingOption)
        .match(value)
        .hasMatch();
}

QString Escaped(const QString &t)
{
    QString out;
    for (QChar c : t) {
        if (c == u'\\' || c == u'%' || c == u'_') out += u'\\';
        out += c;
    }
    return out;
}

struct TAddress {
    QString Sub, J1, J2, St1, St2;
    bool TrimDistrict = true, TrimJibun2 = false;
};

QString AddressOf(const TRow &row, const TRow &dong, const TAddress &a)
{
    QString district = dong.value(QStringLiteral("SD_NAME")) + dong.value(QStringLiteral("SGG_NAME")) +
                       dong.value(QStringLiteral("UMD_NAME")) + dong.value(QStringLiteral("D_NAME")) +
                       row.value(a.Sub);
    if (a.TrimDistrict) district = district.trimmed();
    QString out = district + row.value(a.J1);
    const QString j2 = row.value(a.J2);
    if (!(a.TrimJibun2 ? j2.trimmed() : j2).isEmpty()) out += u'-' + j2;
    out += QStringLiteral("(NO.") + row.value(a.St1);
    if (!row.value(a.St2).isEmpty()) out += u'+' + row.value(a.St2);
    return out + u')';
}

int Int(const QString &t)
{
    return t.trimmed().toInt();
}

// One criterion of a search: how it is set through the keyboard and the
// rows it keeps.
struct TCriterion {
    QString Label;
    std::function<void(TSearchWindow &)> Set;
    std::function<bool(const TRow &)> Keep;
};

class Searches : public TWorkWindowFixture {
protected:
    void SetUp() override
    {
        TWorkWindowFixture::SetUp();
        db = Data->dBase.Handle();
        for (const TRow &d : ReadTable(db, "DONG")) dong.insert(d.value(QStringLiteral("D_CODE")), d);
        WorkContext().Links->BlinkRate = 1;
        WorkContext().Links->OnBlink = [this](const TVyEntity &) { ++blinks; };
    }
    TFacilitySearch *Open(const QString &name)
    {
        auto *w = dynamic_cast<TFacilitySearch *>(OpenRegistered(name));
        EXPECT_NE(w, nullptr) << S(name);
        if (w) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        }
        return w;
    }
    TRow Dong(const QString &code) const { return dong.value(code); }

    // Chooses a combo's item with the keyboard.
    static void Choose(QComboBox *combo, int index)
    {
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
        const std::vector<TRow> all = ReadTable(db, table);
        QComboBox *river = w.RiverCombo();
        ASSERT_GE(river->count(), 2);
        int nonEmpty = 0;
        for (int ri = 0; ri < river->count(); ++ri) {
            Choose(river, ri);
            const QString code = ri == 0 ? QStringLiteral("%") : w.RiverCodes()[ri - 1];
            for (const TCriterion &c : criteria) {
                c.Set(w);
                QTest::mouseClick(w.SearchButton(), Qt::LeftButton);
                std::vector<TRow> kept;
                for (const TRow &r : all)
                    if (Like(r.value(QStringLiteral("R_STREAM")), code, false) && c.Keep(r))
                        kept.push_back(r);
                std::stable_sort(kept.begin(), kept.end(), before);
                QStringList expected, got;
                for (const TRow &r : kept) expected << shown(r).join(u'|');
                TQueryTableModel *m = w.Model();
                for (int r = 0; r < m->RowCount(); ++r) {
                    QStringList one;
                    for (const QString &f : fields) one << m->Text(r, f);
                    got << one.join(u'|');
                }
                EXPECT_EQ(S(got.join(u'\n')), S(expected.join(u'\n')))
                    << S(w.objectName()) << " river " << ri << " " << S(c.Label);
                if (!kept.empty()) ++nonEmpty;
            }
        }
        EXPECT_GT(nonEmpty, 0);
        Choose(river, 0);  // back to "전체" for what follows
    }

    // A double click on the first row finds and blinks its object with no message.
    void CheckLocate(TSearchWindow &w)
    {
        ASSERT_GT(w.Model()->RowCount(), 0);
        const int before = blinks;
        TDataGrid *grid = w.Grid();
        int column = 0;
        while (grid->isColumnHidden(column)) ++column;
        const QPoint at = grid->visualRect(grid->model()->index(0, column)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        EXPECT_GT(blinks, before) << S(w.objectName());
        EXPECT_TRUE(Dialogs.Shown.empty())
            << S(w.objectName()) << " " << (Dialogs.Shown.empty() ? "" : S(Dialogs.Shown[0].Text));
        Dialogs.Shown.clear();
    }

    // "대장조서" on the current row: the hand-over request.
    TRegisterHandOver HandOverOf(TFacilitySearch &w, int row)
    {
        TRegisterHandOver got;
        w.HandOver = [&got](const TRegisterHandOver &r) { got = r; };
        w.Model()->SetCurrentRow(row);
        QTest::mouseClick(w.RegisterButton(), Qt::LeftButton);
        return got;
    }

    sqlite3 *db = nullptr;
    QHash<QString, TRow> dong;
    int blinks = 0;
};

const char *const kInjections[] = {"x' OR '1'='1", "'; DELETE FROM BANK; --", "%' --"};

TCriterion TextCriterion(const QString &filter, const QString &typed,
                         std::function<bool(const TRow &)> keep)
{
    return {QStringLiteral("typed ") + typed,
            [filter, typed](TSearchWindow &w) {
                QLineEdit *e = w.Filter(filter)->Edit();
                e->setFocus();
                e->selectAll();
                QTest::keyClick(e, Qt::Key_Delete);
                TypeText(e, typed);
            },
            std::move(keep)};
}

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
    const QString t = typed.trimmed();
    return [t](const TRow &r) {
        return Like(r.value(QStringLiteral("NAME")), t.isEmpty() ? QStringLiteral("%") : Escaped(t) + u'%',
                    true);
    };
}

bool ByName(const TRow &a, const TRow &b)
{
    return QString::compare(a.value(QStringLiteral("NAME")), b.value(QStringLiteral("NAME")),
                            Qt::CaseInsensitive) < 0;
}

bool BySCode(const TRow &a, const TRow &b)
{
    return Int(a.value(QStringLiteral("S_CODE"))) < Int(b.value(QStringLiteral("S_CODE")));
}

TEST_F(Searches, LeveesEveryPageFoundLocatedAndHandedOver)
{
    TFacilitySearch *w = Open(QStringLiteral("frmOB2_1"));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("제방 정보 검색"));
    std::vector<TCriterion> criteria;
    for (const char *typed : {"", "   ", "곰", "우성", "제", "%", "_"})
        criteria.push_back(TextCriterion(QStringLiteral("edtName"), QString::fromUtf8(typed),
                                         NamePrefix(QString::fromUtf8(typed))));
    for (const char *typed : kInjections)
        criteria.push_back(TextCriterion(QStringLiteral("edtName"), QString::fromUtf8(typed),
                                         NamePrefix(QString::fromUtf8(typed))));
    const TAddress start{QStringLiteral("DCODE_S_S"), QStringLiteral("JIBUN_S1"),
                         QStringLiteral("JIBUN_S2"), QStringLiteral("ST_S1"),
                         QStringLiteral("ST_S2"), false, true};
    const TAddress end{QStringLiteral("DCODE_E_S"), QStringLiteral("JIBUN_E1"),
                       QStringLiteral("JIBUN_E2"), QStringLiteral("ST_E1"),
                       QStringLiteral("ST_E2"), false, true};
    CheckEveryPage(
        *w, "BANK", criteria, ByName,
        [&](const TRow &r) {
            return QStringList{r.value(QStringLiteral("NAME")), r.value(QStringLiteral("S_CODE")),
                               AddressOf(r, Dong(r.value(QStringLiteral("DCODE_S"))), start),
                               AddressOf(r, Dong(r.value(QStringLiteral("DCODE_E"))), end)};
        },
        {QStringLiteral("NAME"), QStringLiteral("S_CODE"), QStringLiteral("기점"),
         QStringLiteral("종점")});
    TFilterBox *name = w->Filter(QStringLiteral("edtName"));
    name->Edit()->clear();
    QTest::keyClick(name->Edit(), Qt::Key_Return);
    SaveScreenshot(*w, QStringLiteral("search-frmOB2_1-") + QGuiApplication::platformName() + ".png");
    CheckLocate(*w);
    const TRegisterHandOver r = HandOverOf(*w, 1);
    EXPECT_EQ(S(QStringList({r.Window, r.LinkMode, r.FirstKey, r.SecondKey, r.River, r.Page})
                    .join(u',')),
              S(QStringList({QStringLiteral("frmBK1_1"), QString(), w->Model()->Text(1, "F_CODE"),
                             w->Model()->Text(1, "S_CODE"), w->Model()->Text(1, "R_STREAM"),
                             QStringLiteral("tabshtReman")})
                    .join(u',')));
    // The default hand-over asks the shell for the register by its name.
    QStringList opened;
    auto saved = WorkContext().OpenWindow;
    WorkContext().OpenWindow = [&opened](const QString &n) -> QWidget * {
        opened << n;
        return nullptr;
    };
    w->HandOver = [w](const TRegisterHandOver &q) { HandOverThroughContext(w->Context(), q); };
    QTest::mouseClick(w->RegisterButton(), Qt::LeftButton);
    WorkContext().OpenWindow = saved;
    EXPECT_EQ(opened, QStringList{QStringLiteral("frmBK1_1")});
    // The injections left the table as it was.
    EXPECT_EQ(ReadTable(db, "BANK").size(), 8u);
}

TEST_F(Searches, RevetmentsEveryTypeAndTheLinkedLevee)
{
    TFacilitySearch *w = Open(QStringLiteral("frmOB2_2"));
    ASSERT_TRUE(w);
    QComboBox *type = w->Filter(QStringLiteral("cbxType"))->Combo();
    ASSERT_EQ(type->itemText(0), QStringLiteral("전체"));
    std::vector<TCriterion> criteria{ListCriterion(QStringLiteral("cbxType"), 0,
                                                   [](const TRow &) { return true; })};
    std::vector<TRow> codes = ReadTable(db, "CODETABLE");
    for (int i = 1; i < type->count(); ++i) {
        QString code;
        for (const TRow &c : codes)
            if (c.value(QStringLiteral("GUBUN")) == QStringLiteral("08") &&
                c.value(QStringLiteral("CODE_NAME")) == type->itemText(i))
                code = c.value(QStringLiteral("CODE"));
        ASSERT_FALSE(code.isEmpty()) << S(type->itemText(i));
        criteria.push_back(ListCriterion(QStringLiteral("cbxType"), i, [code](const TRow &r) {
            return r.value(QStringLiteral("F_CODE")).compare(code, Qt::CaseInsensitive) == 0;
        }));
    }
    CheckEveryPage(
        *w, "S_BANK_REVET", criteria, BySCode,
        [](const TRow &r) {
            return QStringList{r.value(QStringLiteral("S_CODE")), r.value(QStringLiteral("REVET_NAME"))};
        },
        {QStringLiteral("S_CODE"), QStringLiteral("REVET_NAME")});
    Choose(type, 0);
    QTest::mouseClick(w->SearchButton(), Qt::LeftButton);
    SaveScreenshot(*w, QStringLiteral("search-frmOB2_2-") + QGuiApplication::platformName() + ".png");
    CheckLocate(*w);
    const TRegisterHandOver r = HandOverOf(*w, 0);
    EXPECT_EQ(r.FirstKey, QStringLiteral("%"));
    EXPECT_EQ(r.SecondKey, w->Model()->Text(0, QStringLiteral("BANK_CODE")));
    EXPECT_EQ(r.Page, QStringLiteral("tabshtReman"));
}

TEST_F(Searches, AppurtenancesEveryKindAndName)
{
    TFacilitySearch *w = Open(QStringLiteral("frmOB2_3"));
    ASSERT_TRUE(w);
    const std::vector<QStringList> kinds = {
        {"S01", "S02", "S03", "S04", "S05", "S06", "S08", "S09", "S10", "S11", "S12", "S13", "S99"},
        {"S01", "S02"}, {"S03", "S04"}, {"S05", "S06"}, {"S08", "S09"},
        {"S10", "S11", "S12", "S13", "S99"}};
    std::vector<TCriterion> criteria;
    for (int k = 0; k < int(kinds.size()); ++k) {
        const QStringList codes = kinds[k];
        criteria.push_back(ListCriterion(QStringLiteral("cbxStruct"), k, [codes](const TRow &r) {
            return codes.contains(r.value(QStringLiteral("F_CODE")).toUpper());
        }));
        for (const char *typed : {"", "가", "새솔", "x' OR '1'='1", "'; DELETE FROM STRUCTURE; --"}) {
            const auto prefix = NamePrefix(QString::fromUtf8(typed));
            criteria.push_back(TextCriterion(QStringLiteral("edtName"), QString::fromUtf8(typed),
                                             [codes, prefix](const TRow &r) {
                                                 return codes.contains(
                                                            r.value(QStringLiteral("F_CODE")).toUpper()) &&
                                                        prefix(r);
                                             }));
        }
        criteria.push_back(TextCriterion(QStringLiteral("edtName"), QString(), [codes](const TRow &r) {
            return codes.contains(r.value(QStringLiteral("F_CODE")).toUpper());
        }));
    }
    CheckEveryPage(
        *w, "STRUCTURE", criteria, ByName,
        [](const TRow &r) {
            return QStringList{r.value(QStringLiteral("NAME")), r.value(QStringLiteral("F_CODE"))};
        },
        {QStringLiteral("NAME"), QStringLiteral("F_CODE")});
    Choose(w->Filter(QStringLiteral("cbxStruct"))->Combo(), 0);
    QTest::mouseClick(w->SearchButton(), Qt::LeftButton);
    SaveScreenshot(*w, QStringLiteral("search-frmOB2_3-") + QGuiApplication::platformName() + ".png");
    CheckLocate(*w);
    EXPECT_EQ(ReadTable(db, "STRUCTURE").size(), 11u);
}

TEST_F(Searches, MarkerStonesByNumberAsTyped)
{
    TFacilitySearch *w = Open(QStringLiteral("frmOB2_4"));
    ASSERT_TRUE(w);
    std::vector<TCriterion> criteria;
    for (const char *typed : {"", "BM-3", "BM-", "BM-%", "bm-_", "x' OR '1'='1", "'; DELETE FROM SURVEY; --"}) {
        const QString t = QString::fromUtf8(typed).trimmed();
        criteria.push_back(TextCriterion(QStringLiteral("edtNo"), QString::fromUtf8(typed),
                                         [t](const TRow &r) {
                                             return Like(r.value(QStringLiteral("SD_NO")),
                                                         t.isEmpty() ? QStringLiteral("%") : t, false);
                                         }));
    }
    CheckEveryPage(
        *w, "SURVEY", criteria,
        [](const TRow &a, const TRow &b) {
            const int c = QString::compare(a.value(QStringLiteral("R_STREAM")),
                                           b.value(QStringLiteral("R_STREAM")), Qt::CaseInsensitive);
            return c != 0 ? c < 0 : BySCode(a, b);
        },
        [this](const TRow &r) {
            const TRow d = Dong(r.value(QStringLiteral("DCODE")));
            const QString place = (d.value(QStringLiteral("SD_NAME")) + u' ' + d.value(QStringLiteral("SGG_NAME")) +
                                   u' ' + d.value(QStringLiteral("UMD_NAME")) + u' ' +
                                   d.value(QStringLiteral("D_NAME")) + u' ' + r.value(QStringLiteral("DCODE_S")))
                                      .trimmed();
            return QStringList{r.value(QStringLiteral("SD_NO")), place};
        },
        {QStringLiteral("SD_NO"), QStringLiteral("동")});
    w->Filter(QStringLiteral("edtNo"))->Edit()->clear();
    QTest::mouseClick(w->SearchButton(), Qt::LeftButton);
    SaveScreenshot(*w, QStringLiteral("search-frmOB2_4-") + QGuiApplication::platformName() + ".png");
    CheckLocate(*w);
    const TRegisterHandOver r = HandOverOf(*w, 0);
    EXPECT_EQ(r.LinkMode, QStringLiteral("2"));
    EXPECT_EQ(r.FirstKey, w->Model()->Text(0, QStringLiteral("SD_NO")));
    EXPECT_EQ(r.Page, QStringLiteral("tabshtSurvey"));
}

TEST_F(Searches, RiverResourcesEveryKindAndNoRegisterForPermitZones)
{
    TFacilitySearch *w = Open(QStringLiteral("frmOB2_7"));
    ASSERT_TRUE(w);
    const QStringList kinds = {"H01", "H02", "H03", "H09", "H10", "H99"};
    const TAddress start{QStringLiteral("DCODE_S_S"), QStringLiteral("JIBUN_S1"), QStringLiteral("JIBUN_S2"),
                         QStringLiteral("ST_S1"), QStringLiteral("ST_S2")};
    const TAddress end{QStringLiteral("DCODE_E_S"), QStringLiteral("JIBUN_E1"), QStringLiteral("JIBUN_E2"),
                       QStringLiteral("ST_E1"), QStringLiteral("ST_E2")};
    std::vector<TCriterion> criteria;
    for (int k = 0; k < kinds.size(); ++k) {
        const QString code = kinds[k];
        criteria.push_back(ListCriterion(QStringLiteral("cbxSort"), k, [code](const TRow &r) {
            return r.value(QStringLiteral("F_CODE")).compare(code, Qt::CaseInsensitive) == 0;
        }));
    }
    CheckEveryPage(
        *w, "DISTRICT", criteria, BySCode,
        [&](const TRow &r) {
            return QStringList{r.value(QStringLiteral("S_CODE")),
                               AddressOf(r, Dong(r.value(QStringLiteral("DCODE_S"))), start),
                               AddressOf(r, Dong(r.value(QStringLiteral("DCODE_E"))), end)};
        },
        {QStringLiteral("S_CODE"), QStringLiteral("기점"), QStringLiteral("종점")});
    Choose(w->Filter(QStringLiteral("cbxSort"))->Combo(), 0);
    QTest::mouseClick(w->SearchButton(), Qt::LeftButton);
    SaveScreenshot(*w, QStringLiteral("search-frmOB2_7-") + QGuiApplication::platformName() + ".png");
    CheckLocate(*w);
    EXPECT_EQ(HandOverOf(*w, 0).Page, QStringLiteral("tabshtDistrict1"));
    // A permitted zone has no register: the code's name in the message.
    Choose(w->Filter(QStringLiteral("cbxSort"))->Combo(), 3);
    QTest::mouseClick(w->SearchButton(), Qt::LeftButton);
    ASSERT_GT(w->Model()->RowCount(), 0);
    EXPECT_TRUE(HandOverOf(*w, 0).Window.isEmpty());
    ASSERT_EQ(Dialogs.Shown.size(), 1u);
    EXPECT_EQ(Dialogs.Shown[0].Text, QStringLiteral("허가구역에는 대장 조서가 없습니다!"));
}

}  // namespace
