// The attribute editors on a fresh copy of the sample map, opened from the
// attribute editing window's tree (or their parent's "부속대장") and driven
// with real mouse and keys. For every editor: a row edited and saved is the
// only row that changed (the whole table compared before and after) and
// shows the new value when the editor is opened again; a delete after
// confirmation removes that one row; on a database that refuses writes
// every row stays and the failure is reported. Each table gets a twin of
// the edited row that differs only in a key column the old editors ignored
// (the kind code, or the auto-number), so a write that misses part of the
// key shows up as a changed twin.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <sqlite3.h>

#include "app/registers/editors/FrmET2.h"
#include "app/registers/editors/TableEditor.h"
#include "app/shell/common/CommonFunctions.h"
#include "app/shell/database/DM.h"
#include "app/shell/kit/EditableGrid.h"
#include "app/shell/kit/QueryTableModel.h"
#include "app/shell/kit/WorkContext.h"
#include "app/shell/state/AppState.h"
#include "app/shell/tests/support/ShellTestEnvironment.h"
#include "app/shell/tests/support/TypeText.h"
#include "app/shell/tests/support/WorkWindowFixture.h"
#include "app/shell/kit/DataEdits.h"

namespace {

const auto *const environment =
    ::testing::AddGlobalTestEnvironment(new TShellTestEnvironment("registers_editors_test"));

std::string S(const QString &t)
{
    return t.toStdString();
}

// Every row of a table as text (typed: "T:" text, "R:" real, "I:" integer,
// "N" null), in rowid order.
QStringList ReadTable(sqlite3 *db, const QString &table)
{
    QStringList rows;
    sqlite3_stmt *st = nullptr;
    const QByteArray sql =
        QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table).toUtf8();
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr), SQLITE_OK);
    while (sqlite3_step(st) == SQLITE_ROW) {
        QStringList r;
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(st, c));
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_NULL: r << QStringLiteral("N"); break;
            case SQLITE_FLOAT: r << QStringLiteral("R:") + QString::fromUtf8(t); break;
            case SQLITE_INTEGER: r << QStringLiteral("I:") + QString::fromUtf8(t); break;
            default: r << QStringLiteral("T:") + QString::fromUtf8(t); break;
            }
        }
        rows << r.join(u'|');
    }
    sqlite3_finalize(st);
    return rows;
}

void Exec(sqlite3 *db, const QString &sql)
{
    char *error = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "") << " in " << S(sql);
}

QStringList Columns(sqlite3 *db, const QString &table)
{
    QStringList names;
    sqlite3_stmt *st = nullptr;
    const QByteArray sql =
        QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(table).toUtf8();
    sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        names << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return names;
}

// One editor's case: how it opens, the row edited (the first row whose
// columns hold the given values), the column typed into (on which page of
// the panel) and the text typed.
struct TCase {
    const char *Editor;
    int Node;            // tree node number; 0 for sub-editors
    const char *Parent;  // the parent editor of a sub-editor
    const char *Where;   // the edited row: "COLUMN=value" (the twin gets another kind code)
    const char *Field;
    int Page;  // -1: the panel's first part
    const char *Typed;
    const char *Stored;  // the stored value as ReadTable writes it
};

const TCase Cases[] = {
    {"frmHa_Basic", 101, nullptr, "S_CODE=3", "CON_CO", -1, "O'Neil 설계", "T:O'Neil 설계"},
    {"frmBasin", 102, nullptr, "S_CODE=1", "FR5_S", 0, "123.5", "R:123.5"},
    {"frmHyd_Plan", 103, nullptr, "S_CODE=2", "REMARK1", -1, "개수 완료", "T:개수 완료"},
    {"frmHacode", 201, nullptr, "S_CODE=1", "MAINSTREAM", -1, "금강수계", "T:금강수계"},
    {"frmSurvey", 202, nullptr, "S_CODE=2", "LAYER", -1, "국토청", "T:국토청"},
    {"frmQuant", 203, nullptr, "S_CODE=1", "Q_MAX", -1, "4321.25", "R:4321.25"},
    {"frmDistrict", 204, nullptr, "S_CODE=3", "NAME", -1, "연안구역 '수정'", "T:연안구역 '수정'"},
    {"frmBank", 205, nullptr, "S_CODE=2", "MAINTAIN", 2, "둑마루 보수", "T:둑마루 보수"},
    {"frmS_Bank_Revet", 206, nullptr, "S_CODE=1", "REVET_NAME", -1, "호안 A", "T:호안 A"},
    {"frmStructure", 207, nullptr, "S_CODE=4", "NAME", -1, "새 교량", "T:새 교량"},
    {"frmUse", 208, nullptr, "S_CODE=2", "P_NAME", 1, "수자원공사", "T:수자원공사"},
    {"frmS_UseChange", 0, "frmUse", "S_CODE=1", "CH_NOTE", -1, "취수량 증설", "T:취수량 증설"},
    {"frmDam", 209, nullptr, "S_CODE=3", "NAME", -1, "대청댐 (수정)", "T:대청댐 (수정)"},
    {"frmS_DamStruct", 0, "frmDam", "S_CODE=2", "S_S_NAME", -1, "관측소", "T:관측소"},
    {"frmDecision", 210, nullptr, "S_CODE=5", "NAME", -1, "결정구역", "T:결정구역"},
    {"frmJibun", 211, nullptr, "S_CODE=4", "OWNER", -1, "홍길동", "T:홍길동"},
    {"frmApproval", 301, nullptr, "S_CODE=2", "R_NAME", -1, "금강(허가)", "T:금강(허가)"},
    {"frmS_Approval", 302, nullptr, "S_CODE=1", "CHANGE_NO", -1, "3", "T:3"},
};

class EditorsTest : public TWorkWindowFixture, public ::testing::WithParamInterface<TCase> {
protected:
    void SetUp() override
    {
        TWorkWindowFixture::SetUp();
        db = Data->dBase.Handle();
        c = GetParam();
        decl = FindTableEditor(QString::fromUtf8(c.Editor));
        ASSERT_NE(decl, nullptr);
        table = decl->Table;
        // The twin of the edited row: the same river and serial under
        // another kind code (or, for the plan table, another auto-number).
        const QStringList cols = Columns(db, table);
        const QString where =
            QString::fromUtf8(c.Where).replace(u'=', QStringLiteral(" = '")) + u'\'';
        if (cols.contains(QStringLiteral("F_CODE"))) {
            QStringList sel = cols;
            sel.replace(cols.indexOf(QStringLiteral("F_CODE")), QStringLiteral("'X99'"));
            Exec(db, QStringLiteral("INSERT INTO \"%1\" SELECT %2 FROM \"%1\" WHERE %3")
                         .arg(table, sel.join(u','), where));
        } else if (cols.contains(QStringLiteral("d"))) {
            QStringList rest = cols;
            rest.removeAll(QStringLiteral("d"));
            Exec(db, QStringLiteral("INSERT INTO \"%1\" (%2) SELECT %2 FROM \"%1\" WHERE %3")
                         .arg(table, rest.join(u','), where));
        }
        twinned = cols.contains(QStringLiteral("F_CODE")) || cols.contains(QStringLiteral("d"));
    }

    // Opens the case's editor as the user does.
    TTableEditor *OpenEditor()
    {
        FreeClosedWindows();
        if (!et2) {
            et2 = dynamic_cast<TfrmET2 *>(OpenRegistered(QStringLiteral("frmET2")));
            EXPECT_NE(et2, nullptr);
            if (!et2) return nullptr;
            EXPECT_TRUE(QTest::qWaitForWindowExposed(et2));
            et2->Tree()->expandAll();
        }
        const int node =
            c.Node ? c.Node : (QString::fromUtf8(c.Parent) == QStringLiteral("frmUse") ? 208 : 209);
        QTreeWidgetItem *item = nullptr;
        for (QTreeWidgetItemIterator it(et2->Tree()); *it; ++it)
            if ((*it)->data(0, TfrmET2::NumberRole).toInt() == node) item = *it;
        EXPECT_NE(item, nullptr);
        if (!item) return nullptr;
        et2->Tree()->scrollToItem(item);
        QTest::mouseClick(et2->Tree()->viewport(), Qt::LeftButton, {},
                          et2->Tree()->visualItemRect(item).center());
        EXPECT_EQ(item->data(0, TfrmET2::ImageRole).toInt(), 1);
        auto *w = dynamic_cast<TTableEditor *>(
            FindForm(c.Node ? QString::fromUtf8(c.Editor) : QString::fromUtf8(c.Parent)));
        EXPECT_NE(w, nullptr);
        if (!w) return nullptr;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        if (c.Node) return w;
        // A sub-editor: its parent's row of the edited row, then "부속대장".
        const QString parentSerial = SubParentSerial();
        ClickRow(*w, RowOf(*w->Model(), QStringLiteral("S_CODE"), parentSerial,
                           QStringLiteral("F_CODE")));
        QTest::mouseClick(w->SubButton(), Qt::LeftButton);
        auto *sub = dynamic_cast<TTableEditor *>(FindForm(QString::fromUtf8(c.Editor)));
        EXPECT_NE(sub, nullptr);
        if (sub) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(sub));
            EXPECT_EQ(sub->windowModality(), Qt::ApplicationModal);
        }
        return sub;
    }

    QString SubParentSerial()
    {
        // The parent serial column of the edited sub-row.
        sqlite3_stmt *st = nullptr;
        const QString where =
            QString::fromUtf8(c.Where).replace(u'=', QStringLiteral(" = '")) + u'\'';
        const QByteArray sql = QStringLiteral("SELECT %1 FROM \"%2\" WHERE %3 AND F_CODE <> 'X99'")
                                   .arg(decl->ParentField, table, where)
                                   .toUtf8();
        sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
        QString v;
        if (sqlite3_step(st) == SQLITE_ROW)
            v = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        return v;
    }

    // The grid row holding Value in Field (and, with AvoidTwin, not the twin).
    static int RowOf(const TQueryTableModel &m, const QString &Field, const QString &Value,
                     const QString &KindField = {})
    {
        for (int r = 0; r < m.RowCount(); ++r)
            if (m.StoredValue(r, Field).toString() == Value &&
                (KindField.isEmpty() ||
                 m.StoredValue(r, KindField).toString() != QStringLiteral("X99")))
                return r;
        return -1;
    }

    // The edited row: for twinned tables the twin itself, else the row.
    int EditedRow(const TQueryTableModel &m) const
    {
        const QStringList kv = QString::fromUtf8(c.Where).split(u'=');
        for (int r = 0; r < m.RowCount(); ++r) {
            if (m.StoredValue(r, kv[0]).toString() != kv[1]) continue;
            if (m.HasField(QStringLiteral("F_CODE")) &&
                m.StoredValue(r, QStringLiteral("F_CODE")).toString() != QStringLiteral("X99"))
                continue;
            if (m.HasField(QStringLiteral("d")) && twinned) {
                // The last row of that serial is the twin.
                int last = r;
                for (int s = r + 1; s < m.RowCount(); ++s)
                    if (m.StoredValue(s, kv[0]).toString() == kv[1]) last = s;
                return last;
            }
            return r;
        }
        return -1;
    }

    static void ClickRow(TTableEditor &w, int row)
    {
        ASSERT_GE(row, 0);
        TEditableGrid *g = w.Grid();
        const QModelIndex at = g->model()->index(row, 0);
        g->scrollTo(at);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(at).center());
        ASSERT_EQ(w.Model()->CurrentRow(), row);
    }

    // Types the case's text into its column's edit (the page chosen first).
    void TypeIntoField(TTableEditor &w)
    {
        if (c.Page >= 0) {
            QTabBar *bar = w.Pages()->tabBar();
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(c.Page).center());
            ASSERT_EQ(w.Pages()->currentIndex(), c.Page);
        }
        auto *edit = w.EditPanel()->findChild<TDbEdit *>(QString::fromUtf8(c.Field));
        ASSERT_NE(edit, nullptr) << c.Field;
        ASSERT_TRUE(edit->isVisible());
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        TypeText(edit, QString::fromUtf8(c.Typed));
    }

    QString LastBox() const
    {
        return Dialogs.Shown.empty() ? QString() : Dialogs.Shown.back().Text;
    }

    sqlite3 *db = nullptr;
    TCase c{};
    const TEditorDecl *decl = nullptr;
    QString table;
    bool twinned = false;
    TfrmET2 *et2 = nullptr;
};

// Rows that differ between two snapshots, as "-old" / "+new".
QStringList Diff(const QStringList &before, const QStringList &after)
{
    QStringList d;
    for (const QString &r : before)
        if (!after.contains(r)) d << u'-' + r;
    for (const QString &r : after)
        if (!before.contains(r)) d << u'+' + r;
    return d;
}

TEST_P(EditorsTest, SavedRowIsTheOnlyRowThatChanges)
{
    EXPECT_EQ(S(AppState().CurrentRiverCode), "%");  // the value after a map opens
    TTableEditor *w = OpenEditor();
    ASSERT_NE(w, nullptr);
    const QStringList before = ReadTable(db, table);
    const int row = EditedRow(*w->Model());
    ClickRow(*w, row);
    const QStringList keyBefore = [&] {
        QStringList k;
        for (const QString &f : decl->Key) k << w->Model()->StoredValue(row, f).toString();
        return k;
    }();
    EXPECT_FALSE(w->EditPanel()->isEnabled());
    EXPECT_FALSE(w->SaveButton()->isEnabled());
    QTest::mouseClick(w->EditButton(), Qt::LeftButton);
    ASSERT_TRUE(w->EditPanel()->isEnabled());
    TypeIntoField(*w);
    QTest::mouseClick(w->SaveButton(), Qt::LeftButton);
    EXPECT_EQ(S(LastBox()), "저장 되었습니다!");
    EXPECT_FALSE(w->Editing());

    // Exactly one row changed, in exactly the typed column.
    const QStringList after = ReadTable(db, table);
    const QStringList diff = Diff(before, after);
    ASSERT_EQ(diff.size(), 2) << S(diff.join(u'\n'));
    const QStringList cols = Columns(db, table);
    const QStringList was = diff[0].mid(1).split(u'|'), now = diff[1].mid(1).split(u'|');
    for (int i = 0; i < cols.size(); ++i) {
        if (cols[i] == QString::fromUtf8(c.Field))
            EXPECT_EQ(S(now[i]), c.Stored);
        else
            EXPECT_EQ(S(now[i]), S(was[i])) << S(cols[i]);
    }
    // ... and it is the edited row (the twin of another kind stays).
    for (int i = 0; i < decl->Key.size(); ++i) {
        const int at = cols.indexOf(decl->Key[i]);
        EXPECT_TRUE(now[at].endsWith(u':' + keyBefore[i])) << S(now[at]) << " " << S(keyBefore[i]);
    }

    // Opened again, the editor shows the new value on that row.
    w->close();
    if (c.Node == 0) FindForm(QString::fromUtf8(c.Parent))->close();
    TTableEditor *again = OpenEditor();
    ASSERT_NE(again, nullptr);
    const int shown = EditedRow(*again->Model());
    ASSERT_GE(shown, 0);
    EXPECT_EQ(S(again->Model()->Value(shown, QString::fromUtf8(c.Field)).toString()),
              S(QString::fromUtf8(c.Stored).mid(2)));
    if (c.Node == 0) again->close();
    SaveScreenshot(*FindForm(QString::fromUtf8(c.Node ? c.Editor : c.Parent)),
                   QStringLiteral("editor_%1.png").arg(QString::fromUtf8(c.Editor)));
}

TEST_P(EditorsTest, DeleteAfterConfirmationRemovesOnlyThatRow)
{
    TTableEditor *w = OpenEditor();
    ASSERT_NE(w, nullptr);
    const QStringList before = ReadTable(db, table);
    const int row = EditedRow(*w->Model());
    ClickRow(*w, row);
    const int listed = w->Model()->RowCount();
    QTest::mouseClick(w->EditButton(), Qt::LeftButton);

    Dialogs.Answers.push_back(IDNO);
    QTest::mouseClick(w->DeleteButton(), Qt::LeftButton);
    EXPECT_EQ(S(LastBox()), "해당 자료를 삭제하시겠습니까?, 다시한번 확인하세요!");
    EXPECT_EQ(ReadTable(db, table), before);

    Dialogs.Answers.push_back(IDYES);
    QTest::mouseClick(w->DeleteButton(), Qt::LeftButton);
    EXPECT_EQ(S(LastBox()), "삭제되었습니다!");
    const QStringList diff = Diff(before, ReadTable(db, table));
    ASSERT_EQ(diff.size(), 1) << S(diff.join(u'\n'));
    EXPECT_TRUE(diff[0].startsWith(u'-'));
    EXPECT_EQ(w->Model()->RowCount(), listed - 1);
    if (twinned) {
        // The twin was the row deleted; its original is still listed.
        const QStringList kv = QString::fromUtf8(c.Where).split(u'=');
        EXPECT_GE(RowOf(*w->Model(), kv[0], kv[1]), 0);
    }
}

TEST_P(EditorsTest, RefusedWriteLeavesEveryRowAndSaysSo)
{
    TTableEditor *w = OpenEditor();
    ASSERT_NE(w, nullptr);
    const QStringList before = ReadTable(db, table);
    ClickRow(*w, EditedRow(*w->Model()));
    QTest::mouseClick(w->EditButton(), Qt::LeftButton);
    TypeIntoField(*w);
    Data->dBase.ExecScript(QStringLiteral("PRAGMA query_only = ON"));
    const size_t boxes = Dialogs.Shown.size();
    QTest::mouseClick(w->SaveButton(), Qt::LeftButton);
    ASSERT_GT(Dialogs.Shown.size(), boxes);
    EXPECT_NE(S(LastBox()), "저장 되었습니다!");
    EXPECT_TRUE(LastBox().contains(QStringLiteral("readonly"), Qt::CaseInsensitive))
        << S(LastBox());
    EXPECT_TRUE(w->Editing());  // the edit stays, to try again
    EXPECT_TRUE(w->Model()->HasPending());

    Dialogs.Answers.push_back(IDYES);
    QTest::mouseClick(w->DeleteButton(), Qt::LeftButton);
    EXPECT_NE(S(LastBox()), "삭제되었습니다!");
    EXPECT_TRUE(LastBox().contains(QStringLiteral("readonly"), Qt::CaseInsensitive))
        << S(LastBox());
    Data->dBase.ExecScript(QStringLiteral("PRAGMA query_only = OFF"));
    EXPECT_EQ(ReadTable(db, table), before);
    // No transaction was left open: a later save goes through.
    QTest::mouseClick(w->SaveButton(), Qt::LeftButton);
    EXPECT_EQ(S(LastBox()), "저장 되었습니다!");
}

// A coded column is edited through its code list's names and stores the code.
class CodeComboTest : public EditorsTest {};

TEST_P(CodeComboTest, CodeComboStoresTheChosenCode)
{
    TTableEditor *w = OpenEditor();
    ASSERT_NE(w, nullptr);
    const QStringList before = ReadTable(db, table);
    ClickRow(*w, EditedRow(*w->Model()));
    QTest::mouseClick(w->EditButton(), Qt::LeftButton);
    auto *combo = w->EditPanel()->findChild<QComboBox *>(QStringLiteral("LR_CODE"));
    ASSERT_NE(combo, nullptr);
    const int right = combo->findText(QStringLiteral("우안"));
    ASSERT_GT(right, 0);
    const QString was = w->Model()->CurrentValue(QStringLiteral("LR_CODE")).toString();
    const int target = was.compare(QStringLiteral("D02"), Qt::CaseInsensitive) == 0
                           ? combo->findText(QStringLiteral("좌안"))
                           : right;
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < target; ++i) QTest::keyClick(combo, Qt::Key_Down);
    ASSERT_EQ(combo->currentIndex(), target);
    QTest::mouseClick(w->SaveButton(), Qt::LeftButton);
    EXPECT_EQ(S(LastBox()), "저장 되었습니다!");
    const QStringList diff = Diff(before, ReadTable(db, table));
    ASSERT_EQ(diff.size(), 2);
    const int at = Columns(db, table).indexOf(QStringLiteral("LR_CODE"));
    EXPECT_EQ(S(diff[1].mid(1).split(u'|')[at]), target == right ? "T:D02" : "T:D01");
}

INSTANTIATE_TEST_SUITE_P(EveryEditor, EditorsTest, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<TCase> &i) {
                             return std::string(i.param.Editor + 3);
                         });

// The side of a survey point, edited through the side code list.
const TCase CodedCases[] = {
    {"frmSurvey", 202, nullptr, "S_CODE=2", "LR_CODE", -1, "", ""},
};

INSTANTIATE_TEST_SUITE_P(CodedColumn, CodeComboTest, ::testing::ValuesIn(CodedCases),
                         [](const ::testing::TestParamInfo<TCase> &i) {
                             return std::string(i.param.Editor + 3);
                         });

}  // namespace
