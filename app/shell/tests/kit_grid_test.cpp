// The data layer of the work windows on a fresh copy of the sample map's
// database: the grid model with look-ups and formats, master and detail,
// filters with "%" for unset and literal matches, a filter text that tries
// to change the statement, and the editable grid's row writer.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QApplication>
#include <QTest>

#include "app/shell/database/DM.h"
#include "app/shell/kit/DataEdits.h"
#include "app/shell/kit/DataGrid.h"
#include "app/shell/kit/EditableGrid.h"
#include "app/shell/kit/LikePattern.h"
#include "app/shell/kit/MasterDetailLink.h"
#include "app/shell/kit/QueryTableModel.h"
#include "app/shell/kit/RowWriter.h"
#include "app/shell/kit/WorkContext.h"
#include "app/shell/tests/support/ShellTestEnvironment.h"
#include "app/shell/tests/support/TypeText.h"
#include "framework/model/system/VyDialogs.h"

namespace {

const auto *const environment =
    ::testing::AddGlobalTestEnvironment(new TShellTestEnvironment("shell_kit_grid_test"));

// The sample database path under kSample; SetUp copies this file for each test, so no test writes
// to the file itself.
const QString kSampleDb = kSample + QStringLiteral("/금강.mdb");

// Converts a QString to std::string so gtest can compare it with string literals and print it in
// failure messages.
std::string S(const QString &s)
{
    return s.toStdString();
}

// The shown texts of a model's columns, cells by "|", rows by ";".
std::string Shown(const TQueryTableModel &m)
{
    QStringList rows;
    // rowCount() is the count of rows the model has read so far. On a large result this may be
    // only the first rows, so Shown covers only those.
    for (int r = 0; r < m.rowCount(); ++r) {
        QStringList cells;
        // index().data() uses the display role, so cells come out after look-ups and formats are
        // applied. Hidden columns are included in their places.
        for (int c = 0; c < m.columnCount(); ++c) cells << m.index(r, c).data().toString();
        rows << cells.join(u'|');
    }
    return rows.join(u';').toStdString();
}

class KitData : public ::testing::Test {
protected:
    // Each test works on its own copy in a fresh temporary directory, so writes, inserts and
    // deletes never leak into other tests. The copy is made writable by its owner whatever the
    // sample's permissions, because several tests write to it.
    void SetUp() override
    {
        ASSERT_TRUE(QFile::exists(kSampleDb)) << "run the sample_map target";
        copy = dir.filePath(QStringLiteral("금강.mdb"));
        ASSERT_TRUE(QFile::copy(kSampleDb, copy));
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        ASSERT_TRUE(dm.ConnectMap(copy));
    }
    // Every row of a table in storage order, every column, as Jet shows them.
    std::vector<std::string> Table(const QString &name)
    {
        TVyQuery q(&dm.dBase);
        // The table name goes in brackets so that names needing quoting still work; it is only
        // ever given a fixed name here.
        q.SetSQL(QStringLiteral("SELECT * FROM [%1]").arg(name));
        q.Open();
        std::vector<std::string> rows;
        for (q.First(); !q.Eof(); q.Next()) {
            QStringList f;
            for (const QString &n : q.FieldNames()) f << q.AsString(n);
            rows.push_back(f.join(u'|').toStdString());
        }
        return rows;
    }
    // dir is declared first, so it is destroyed last, after dm has let go of the copied file.
    QTemporaryDir dir;
    QString copy;
    // Messages the code under test would show are recorded here instead of opening a box. scope
    // installs the recorder for the fixture's lifetime, and it is declared after dialogs so the
    // recorder outlives it.
    TVyRecordingDialogs dialogs;
    TVyDialogsScope scope{dialogs};
    TDModule dm;
};

// Each entry gives the field, the title, the width and an optional display format. 좌우안Code and 하천명
// are not query fields but the look-up fields of BankLookUps. Hidden columns still count as model
// columns, so the model has six columns.
std::vector<TGridColumn> BankColumns()
{
    return {
        {QStringLiteral("NAME"), QStringLiteral("제방명"), 80},
        {QStringLiteral("좌우안Code"), QStringLiteral("좌우안"), 50},
        {QStringLiteral("BANK_DIST"), QStringLiteral("제방연장"), 70, NumberFormat(2, true)},
        {QStringLiteral("하천명"), QStringLiteral("하천명"), 60},
        HiddenColumn(QStringLiteral("R_STREAM")),
        HiddenColumn(QStringLiteral("S_CODE")),
    };
}

// The first look-up turns LR_CODE into a name through qryLR_CODE with that query's default key and
// result fields. The second names the key field R_STREAM and the shown field HANAME of qryHa_Basic
// explicitly.
std::vector<TLookUpField> BankLookUps()
{
    return {
        {QStringLiteral("좌우안Code"), QStringLiteral("LR_CODE"), QStringLiteral("qryLR_CODE")},
        {QStringLiteral("하천명"), QStringLiteral("R_STREAM"), QStringLiteral("qryHa_Basic"),
         QStringLiteral("R_STREAM"), QStringLiteral("HANAME")},
    };
}

TEST_F(KitData, GridShowsCodesAsNamesAndNumbersInTheirFormat)
{
    // ORDER BY INT(S_CODE) sorts the serials as numbers, so a "10" would come after "9" and not
    // after "1".
    TVyQuery q(&dm.dBase);
    q.SetSQL(QStringLiteral("SELECT R_STREAM, F_CODE, S_CODE, NAME, LR_CODE, BANK_DIST FROM BANK "
                            "ORDER BY INT(S_CODE)"));
    TQueryTableModel m;
    m.SetDataModule(&dm);
    m.SetLookUps(BankLookUps());
    m.SetColumns(BankColumns());
    m.SetQuery(&q);
    m.Open();
    // Lower-case "d02" is the right bank too; hidden key columns keep their
    // places.
    EXPECT_EQ(Shown(m),
              "우성제|좌안|1,250.00|금강|300100000|1;가척제|우안|930.50|금강|300100000|2;"
              "곰나루제|좌안|1,450.00|금강|300100000|3;백마제|우안|1,130.50|금강|300100000|4;"
              "청마제|좌안|1,650.00|금강|300100000|5;수촌제|우안|1,330.50|금강|300100000|6;"
              "봉정제|좌안|1,850.00|금강|300100000|7;석성제|우안|1,530.50|금강|300100000|8");
    // Column 2 is BANK_DIST, so the header is the title from BankColumns, not the field name.
    EXPECT_EQ(m.headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("제방연장"));
    // A number format right-aligns its cells, centred vertically.
    EXPECT_EQ(m.index(0, 2).data(Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignRight | Qt::AlignVCenter));

    // The current row is the query's current row.
    ASSERT_TRUE(m.SetCurrentRow(3));
    EXPECT_EQ(q.AsString(QStringLiteral("NAME")), QStringLiteral("백마제"));
    // CurrentValue of a look-up field returns the looked-up name, not the stored LR_CODE.
    EXPECT_EQ(m.CurrentValue(QStringLiteral("좌우안Code")).toString(), QStringLiteral("우안"));
}

TEST(KitFormats, NumbersDatesAndNulls)
{
    // Each case is an input value, a display format and the text FormatValue must give. For
    // example, 999.995 with two decimals and no grouping rounds up to "1000.00", and -0.001 shows
    // "0.00" with no sign. AreaFormat rounds 250123.6 to a grouped whole "250,124". Text that
    // reads as a number is formatted, and other text passes through. A null shows empty, and so
    // does 0.0 when the format's last flag is set. The three date spellings all come out as
    // "1998-06-01".
    struct {
        QVariant Value;
        TDisplayFormat Format;
        const char *Shown;
    } cases[] = {
        {1234567.891, NumberFormat(2, true), "1,234,567.89"},
        {-1234.5, NumberFormat(2, true), "-1,234.50"},
        {999.995, NumberFormat(2, false), "1000.00"},
        {-0.001, NumberFormat(2, false), "0.00"},
        {250123.6, AreaFormat(), "250,124"},
        {12.0, TextFormat(), "12"},
        {35.125, NumberFormat(3), "35.125"},
        {QStringLiteral("12.5"), NumberFormat(2, true), "12.50"},
        {QStringLiteral("abc"), NumberFormat(2, true), "abc"},
        {QVariant(), NumberFormat(2, true), ""},
        {0.0, TDisplayFormat{TDisplayKind::Number, 2, false, true}, ""},
        {QStringLiteral("1998-06-01"), DateFormat(), "1998-06-01"},
        {QStringLiteral("1998.06.01"), DateFormat(), "1998-06-01"},
        {QStringLiteral("19980601"), DateFormat(), "1998-06-01"},
        {QStringLiteral("미상"), DateFormat(), "미상"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(S(FormatValue(c.Value, c.Format)), c.Shown) << S(c.Value.toString());
}

TEST_F(KitData, DetailFollowsTheMastersCurrentRow)
{
    TVyQuery master(&dm.dBase), detail(&dm.dBase);
    // The detail's parameters are named after master fields, R_STREAM and S_CODE, and the link
    // fills them from the master's current row.
    master.SetSQL(QStringLiteral("SELECT R_STREAM, F_CODE, S_CODE, NAME FROM BANK ORDER BY NAME"));
    detail.SetSQL(QStringLiteral("SELECT REVET_NAME, REVET_DIST FROM S_BANK_REVET "
                                 "WHERE R_STREAM = :R_STREAM AND BANK_CODE = :S_CODE"));
    TQueryTableModel mm, dd;
    // The master shows only NAME, yet Value can still read S_CODE below, since it reads the
    // query's fields and not only the declared columns.
    mm.SetColumns({{QStringLiteral("NAME")}});
    dd.SetColumns(
        {{QStringLiteral("REVET_NAME")}, {QStringLiteral("REVET_DIST"), {}, 60, NumberFormat(1)}});
    mm.SetQuery(&master);
    dd.SetQuery(&detail);
    TMasterDetailLink link(&mm, &dd);
    mm.Open();
    ASSERT_EQ(mm.RowCount(), 8);
    // Every sample levee has exactly one revetment, named after the levee plus " 호안", so each
    // master row must bring exactly that one detail row.
    for (int r = 0; r < mm.RowCount(); ++r) {
        ASSERT_TRUE(mm.SetCurrentRow(r));
        ASSERT_TRUE(dd.Active());
        ASSERT_EQ(dd.RowCount(), 1) << r;
        EXPECT_EQ(dd.Text(0, QStringLiteral("REVET_NAME")),
                  mm.Text(r, QStringLiteral("NAME")) + QStringLiteral(" 호안"));
        // Param(1) is the second parameter, :S_CODE, which must hold the master row's serial.
        EXPECT_EQ(detail.Param(1).toString(), mm.Value(r, QStringLiteral("S_CODE")).toString());
    }
    // A master without rows leaves the detail closed.
    master.SetSQL(
        QStringLiteral("SELECT R_STREAM, F_CODE, S_CODE, NAME FROM BANK WHERE NAME = 'none'"));
    // Opening the new statement gives no rows, so there is no current row (-1) for the link to
    // fill the detail from.
    mm.Open();
    EXPECT_EQ(mm.CurrentRow(), -1);
    EXPECT_FALSE(dd.Active());
    EXPECT_EQ(dd.RowCount(), 0);
}

TEST_F(KitData, KeyReleaseInTheGridReadsTheRowsAgainOnTheSameRow)
{
    TVyQuery q(&dm.dBase);
    q.SetSQL(QStringLiteral("SELECT S_CODE, NAME FROM BANK ORDER BY INT(S_CODE)"));
    TQueryTableModel m;
    m.SetColumns({{QStringLiteral("S_CODE")}, {QStringLiteral("NAME")}});
    m.SetQuery(&q);
    m.Open();
    TDataGrid grid;
    grid.SetQueryModel(&m);
    grid.show();
    grid.setFocus();
    // Two Down keys from the first row make row 2 current, serial 3, 곰나루제.
    QTest::keyClick(&grid, Qt::Key_Down);
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(m.CurrentRow(), 2);
    // Another program renames the levee: a key released in the grid shows it.
    TVyQuery w(&dm.dBase);
    // A separate query stands in for another program writing the same database; the model is not
    // told of the change.
    w.SetSQL(QStringLiteral("UPDATE BANK SET NAME = :N WHERE S_CODE = '3'"));
    w.SetParam(0, QStringLiteral("새이름제"));
    ASSERT_EQ(w.ExecSQL(), 1);
    // Until something makes the model read again, it still shows the cached old name.
    EXPECT_EQ(m.Text(2, QStringLiteral("NAME")), QStringLiteral("곰나루제"));
    // keyClick presses and releases Shift. The release alone makes the grid re-read, and the
    // current row stays 2 in both model and view.
    QTest::keyClick(&grid, Qt::Key_Shift);
    EXPECT_EQ(m.Text(2, QStringLiteral("NAME")), QStringLiteral("새이름제"));
    EXPECT_EQ(m.CurrentRow(), 2);
    EXPECT_EQ(grid.currentIndex().row(), 2);
}

// A large result shows its first rows at once and the rest as they are
// asked for, as the grid scrolls or while the program idles; a change
// through the database meanwhile leaves the rows those of the search.
TEST_F(KitData, LargeResultsShowTheirFirstRowsAndTheRestAsNeeded)
{
    // Fills BIG with N = 1 to 5000, so row r holds r + 1.
    dm.dBase.ExecScript(
        QStringLiteral("CREATE TABLE BIG (N INTEGER); WITH RECURSIVE K(I) AS (SELECT 1 "
                       "UNION ALL SELECT I + 1 FROM K WHERE I < 5000) INSERT INTO BIG "
                       "SELECT I FROM K;"));
    TVyQuery q(&dm.dBase);
    q.SetSQL(QStringLiteral("SELECT N FROM BIG ORDER BY N"));
    TQueryTableModel m;
    m.SetColumns({{QStringLiteral("N")}});
    m.SetQuery(&q);
    m.Open();
    // FirstRows is the model's own first batch size; only that many rows are read at Open.
    EXPECT_EQ(m.rowCount(), TQueryTableModel::FirstRows);
    EXPECT_TRUE(m.canFetchMore({}));
    // A row beyond those read, and the count, read the rest.
    EXPECT_EQ(m.Value(4000, QStringLiteral("N")).toLongLong(), 4001);
    EXPECT_EQ(m.rowCount(), 5000);
    EXPECT_FALSE(m.canFetchMore({}));
    // Open starts over with only the first batch.
    m.Open();
    ASSERT_TRUE(m.SetCurrentRow(1500));
    EXPECT_EQ(q.AsString(QStringLiteral("N")), QStringLiteral("1501"));
    // Refresh re-runs the search but keeps the current row, 1500, and puts the query back on it (N
    // = 1501).
    m.Refresh();
    EXPECT_EQ(m.CurrentRow(), 1500);
    EXPECT_EQ(q.AsString(QStringLiteral("N")), QStringLiteral("1501"));

    // The grid scrolled to its end reads more; idling reads the rest.
    m.Open();
    TDataGrid grid;
    grid.SetQueryModel(&m);
    grid.resize(200, 300);
    grid.show();
    grid.scrollToBottom();
    EXPECT_GT(m.rowCount(), TQueryTableModel::FirstRows);
    // Scrolling reads one more batch at once; the remaining rows arrive through idle reads, waited
    // for up to 10 seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return m.rowCount() == 5000; }, 10000));
    EXPECT_EQ(Shown(m).substr(0, 10), "1;2;3;4;5;");

    // A change made while rows remain: the model keeps the rows of its
    // search until it is refreshed.
    m.Open();
    ASSERT_LT(m.rowCount(), 5000);
    TVyQuery w(&dm.dBase);
    w.SetSQL(QStringLiteral("DELETE FROM BIG WHERE N > 10"));
    EXPECT_EQ(w.ExecSQL(), 4990);
    // RowCount, unlike rowCount, counts the whole result. It is still 5000 after 4990 rows were
    // deleted, and row 4999 still reads N = 5000, so the rest come from the search made at Open.
    // Only Refresh shows the ten remaining rows.
    EXPECT_EQ(m.RowCount(), 5000);
    EXPECT_EQ(m.Value(4999, QStringLiteral("N")).toLongLong(), 5000);
    m.Refresh();
    EXPECT_EQ(m.RowCount(), 10);
}

// A result whose reading fails part way keeps the rows read, and the user
// is told that the grid does not hold the whole result.
TEST_F(KitData, AResultThatFailsPartWayIsToldAndKeepsTheRowsRead)
{
    dm.dBase.ExecScript(QStringLiteral(
        "CREATE TABLE BIG (N INTEGER); WITH RECURSIVE K(I) AS (SELECT 1 UNION ALL SELECT I + 1 "
        "FROM K WHERE I < 1000) INSERT INTO BIG SELECT I FROM K; "
        // Row 501 on cannot be computed (integer overflow).
        "CREATE VIEW HALF AS SELECT N, CASE WHEN N > 500 THEN abs(-9223372036854775807 - 1) "
        "ELSE 0 END AS X FROM BIG;"));
    TVyQuery q(&dm.dBase);
    q.SetSQL(QStringLiteral("SELECT N, X FROM HALF"));
    TQueryTableModel m;
    m.SetColumns({{QStringLiteral("N")}, {QStringLiteral("X")}});
    m.SetQuery(&q);
    m.Open();
    // The first batch reads without error, so FirstRows is at most 500, the last row that can be
    // computed.
    ASSERT_EQ(m.rowCount(), TQueryTableModel::FirstRows);
    EXPECT_TRUE(dialogs.Shown.empty());
    // The grid reads on while idle, until the failing row.
    TDataGrid grid;
    grid.SetQueryModel(&m);
    grid.resize(200, 300);
    grid.show();
    // Idle reading stops when it meets the failing row 501, and canFetchMore turns false.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m.canFetchMore({}); }, 10000));
    // Lets any message queued by the failed read be shown before it is counted.
    QApplication::processEvents();
    // The 500 good rows stay in the model, and exactly one "Error" message names the count and the
    // database's own error text.
    EXPECT_EQ(m.rowCount(), 500);
    ASSERT_EQ(dialogs.Shown.size(), 1u);
    EXPECT_EQ(dialogs.Shown[0].Caption, QStringLiteral("Error"));
    EXPECT_TRUE(dialogs.Shown[0].Text.contains(QStringLiteral("500")))
        << dialogs.Shown[0].Text.toStdString();
    EXPECT_TRUE(dialogs.Shown[0].Text.contains(QStringLiteral("overflow")))
        << dialogs.Shown[0].Text.toStdString();
}

// Levee names under each match mode of a filter, with a name that holds
// the wildcards themselves.
TEST_F(KitData, FiltersUsePercentForUnsetAndMatchLiteralTextLiterally)
{
    TVyQuery add(&dm.dBase);
    // Serial '9' puts the new row last under INT(S_CODE); its name holds both LIKE wildcards, "%"
    // and "_".
    add.SetSQL(QStringLiteral("INSERT INTO [BANK] (R_STREAM, F_CODE, S_CODE, NAME) VALUES "
                              "('300100000', 'B02', '9', :N)"));
    add.SetParam(0, QStringLiteral("50%_제"));
    ASSERT_EQ(add.ExecSQL(), 1);

    TVyQuery q(&dm.dBase);
    // kLikeEscape follows the placeholder, so the escaped wildcards from LikeValue match as plain
    // characters.
    q.SetSQL(QStringLiteral("SELECT NAME FROM BANK WHERE NAME LIKE :VNAME ") +
             QLatin1String(kLikeEscape) + QStringLiteral(" ORDER BY INT(S_CODE)"));
    const auto names = [&](const QString &text, TLikeMatch match) {
        // The query is closed before the parameter changes so Open runs the statement again.
        q.Close();
        q.SetParam(QStringLiteral("VNAME"), LikeValue(text, match));
        q.Open();
        QStringList out;
        for (q.First(); !q.Eof(); q.Next()) out << q.AsString(QStringLiteral("NAME"));
        return out.join(u',').toStdString();
    };
    const std::string all = "우성제,가척제,곰나루제,백마제,청마제,수촌제,봉정제,석성제,50%_제";
    // Empty or blank text in any mode means "unset" and matches every name. Literal trims the
    // spaces, so " 곰나루제 " matches whole, but "곰나루" matches nothing. Prefix "곰" matches. In Literal
    // and Prefix, "%" and "_" are plain characters, so only "50%_제" matches "50%". In Pattern,
    // "__제" is any two characters then 제: seven three-character names match, while 곰나루제 (four) and
    // 50%_제 (five) do not.
    struct {
        const char *Text;
        TLikeMatch Match;
        std::string Names;
    } cases[] = {
        {"", TLikeMatch::Literal, all},
        {"   ", TLikeMatch::Prefix, all},
        {"", TLikeMatch::Pattern, all},
        {" 곰나루제 ", TLikeMatch::Literal, "곰나루제"},
        {"곰나루", TLikeMatch::Literal, ""},
        {"곰", TLikeMatch::Prefix, "곰나루제"},
        {"%제", TLikeMatch::Pattern, all},
        {"%", TLikeMatch::Literal, ""},
        {"_", TLikeMatch::Prefix, ""},
        {"50%_제", TLikeMatch::Literal, "50%_제"},
        {"50%", TLikeMatch::Prefix, "50%_제"},
        {"__제", TLikeMatch::Pattern, "우성제,가척제,백마제,청마제,수촌제,봉정제,석성제"},
        {"__제", TLikeMatch::Literal, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(names(QString::fromUtf8(c.Text), c.Match), c.Names)
            << c.Text << " " << int(c.Match);
}

TEST_F(KitData, TextThatLooksLikeSqlInAFilterIsOnlyAValue)
{
    // The whole table is kept to prove that none of the texts below changed any row.
    const auto before = Table(QStringLiteral("BANK"));
    TVyQuery q(&dm.dBase);
    q.SetSQL(QStringLiteral("SELECT NAME FROM BANK WHERE NAME LIKE :VNAME ") +
             QLatin1String(kLikeEscape));
    // Each text is tried in each of the three match modes; bound as a LIKE value it matches no
    // name and runs no other statement.
    for (const char *text :
         {"x' OR '1'='1", "'; DROP TABLE BANK; --", "우성제' --", "\" OR \"\"=\""}) {
        for (TLikeMatch match : {TLikeMatch::Pattern, TLikeMatch::Literal, TLikeMatch::Prefix}) {
            q.Close();
            q.SetParam(0, LikeValue(QString::fromUtf8(text), match));
            ASSERT_NO_THROW(q.Open()) << text;
            EXPECT_EQ(q.RecordCount(), 0) << text;
        }
    }
    EXPECT_EQ(Table(QStringLiteral("BANK")), before);
    // BANK must still exist after the text that holds a DROP TABLE.
    EXPECT_TRUE(dm.dBase.TableNames().contains(QStringLiteral("BANK")));
}

class KitWriter : public KitData {
protected:
    void SetUp() override
    {
        // The base SetUp runs first, so dm is connected before the fixture's query is pointed at
        // it.
        KitData::SetUp();
        q.SetDatabase(&dm.dBase);
        q.SetSQL(
            QStringLiteral("SELECT R_STREAM, F_CODE, S_CODE, NAME, LR_CODE, BANK_DIST, REMARK1 "
                           "FROM BANK ORDER BY INT(S_CODE)"));
        // NAME, BANK_DIST and REMARK1 end in true and are the columns SetPending accepts. The
        // hidden key columns do not, and S_CODE is refused in the first writer test.
        m.SetColumns({{QStringLiteral("NAME"), {}, 80, {}, false, true},
                      {QStringLiteral("BANK_DIST"), {}, 70, NumberFormat(2, true), false, true},
                      {QStringLiteral("REMARK1"), {}, 80, {}, false, true},
                      HiddenColumn(QStringLiteral("R_STREAM")),
                      HiddenColumn(QStringLiteral("F_CODE")),
                      HiddenColumn(QStringLiteral("S_CODE"))});
        m.SetEditable(true);
        m.SetQuery(&q);
        m.Open();
    }
    TVyQuery q;
    TQueryTableModel m;
    // The writer finds a row by all three key fields. The base class's dm is built before this
    // member, so &dm.dBase is valid here.
    TRowWriter writer{
        &dm.dBase,
        QStringLiteral("BANK"),
        {QStringLiteral("R_STREAM"), QStringLiteral("F_CODE"), QStringLiteral("S_CODE")}};
};

TEST_F(KitWriter, SavesOneRowByItsWholeKeyAndNoOther)
{
    // A second levee with the same river and serial but another kind: a
    // key of river and serial alone would change both.
    TVyQuery add(&dm.dBase);
    add.SetSQL(QStringLiteral("INSERT INTO [BANK] (R_STREAM, F_CODE, S_CODE, NAME, BANK_DIST) "
                              "VALUES ('300100000', 'B02', '4', '쌍둥이제', 10)"));
    ASSERT_EQ(add.ExecSQL(), 1);
    // Refresh brings the new row into the model, so it is among the rows the writer could touch.
    m.Refresh();
    auto before = Table(QStringLiteral("BANK"));

    ASSERT_TRUE(m.SetCurrentRow(3));  // 백마제, B01 4
    ASSERT_EQ(m.Text(3, QStringLiteral("NAME")), QStringLiteral("백마제"));
    // The pending name holds quotes that would change an SQL statement built by pasting; the
    // single changed row shows it is written as text.
    ASSERT_TRUE(m.SetPending(QStringLiteral("NAME"), QStringLiteral("백마제' OR '1'='1")));
    ASSERT_TRUE(m.SetPending(QStringLiteral("BANK_DIST"), QStringLiteral("1234.5")));
    ASSERT_TRUE(m.SetPending(QStringLiteral("REMARK1"), QStringLiteral("점검 \"완료\"")));
    EXPECT_FALSE(m.SetPending(QStringLiteral("S_CODE"), QStringLiteral("99")));  // not editable
    // Save writes only the current row's pending values. On success it clears them, keeps the
    // current row and shows the new values in their formats.
    const TRowWriteResult r = writer.Save(m);
    ASSERT_TRUE(r.Ok) << S(r.Error);
    EXPECT_FALSE(m.HasPending());
    EXPECT_EQ(m.CurrentRow(), 3);
    EXPECT_EQ(m.Text(3, QStringLiteral("BANK_DIST")), QStringLiteral("1,234.50"));

    const auto after = Table(QStringLiteral("BANK"));
    ASSERT_EQ(after.size(), before.size());
    int changed = 0;
    for (size_t i = 0; i < after.size(); ++i) {
        if (after[i] == before[i]) continue;
        ++changed;
        EXPECT_NE(after[i].find("백마제' OR '1'='1"), std::string::npos);
        // Table reads raw values, so 1234.5 appears unformatted between separators.
        EXPECT_NE(after[i].find("|1234.5|"), std::string::npos);
        EXPECT_NE(after[i].find("점검 \"완료\""), std::string::npos);
        // Only the B01 4 row may differ; the B02 4 row inserted above shares river and serial and
        // must stay as it was.
        EXPECT_NE(before[i].find("|B01|4|백마제|"), std::string::npos);
    }
    EXPECT_EQ(changed, 1);
}

TEST_F(KitWriter, AKeyThatMatchesSeveralRowsOrNoneWritesNothing)
{
    TVyQuery add(&dm.dBase);
    add.SetSQL(QStringLiteral("INSERT INTO [BANK] (R_STREAM, F_CODE, S_CODE, NAME) "
                              "VALUES ('300100000', 'B01', '2', '복제')"));
    ASSERT_EQ(add.ExecSQL(), 1);
    const auto before = Table(QStringLiteral("BANK"));
    // The inserted row repeats the full key of row 1 (300100000, B01, 2).
    ASSERT_TRUE(m.SetCurrentRow(1));  // 가척제, B01 2: the key now matches two rows
    ASSERT_TRUE(m.SetPending(QStringLiteral("NAME"), QStringLiteral("바뀜")));
    TRowWriteResult r = writer.Save(m);
    // With two matching rows Save writes neither. It reports the count and keeps the pending edit
    // so the user can try again.
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(S(r.Error), "The key matches 2 rows; nothing was saved.");
    EXPECT_TRUE(m.HasPending());
    EXPECT_EQ(Table(QStringLiteral("BANK")), before);

    // The row went away under the window.
    TVyQuery del(&dm.dBase);
    del.SetSQL(QStringLiteral("DELETE FROM BANK WHERE S_CODE = '2'"));
    // Both rows with serial 2 are deleted. The key then matches none, and Save reports that rather
    // than inserting.
    ASSERT_EQ(del.ExecSQL(), 2);
    const auto gone = Table(QStringLiteral("BANK"));
    r = writer.Save(m);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(S(r.Error), "The row was not found; nothing was saved.");
    EXPECT_EQ(Table(QStringLiteral("BANK")), gone);
}

TEST_F(KitWriter, AFailingWriteLeavesEveryRowAndSaysSo)
{
    const auto before = Table(QStringLiteral("BANK"));
    // query_only makes every write fail while reads still work.
    dm.dBase.ExecScript(QStringLiteral("PRAGMA query_only = ON"));  // a read-only database
    TWorkContext context;  // no reporter: the application's "Error" box
    TEditableGrid grid(&m, writer, &context);
    grid.show();
    ASSERT_TRUE(m.SetCurrentRow(0));
    ASSERT_TRUE(m.SetPending(QStringLiteral("NAME"), QStringLiteral("못바꿈")));
    ASSERT_TRUE(m.SetPending(QStringLiteral("BANK_DIST"), 1.0));
    // TEditableGrid::Save shows the writer's error in the "Error" box. The database's text
    // mentions "readonly", and the edit stays pending.
    EXPECT_FALSE(grid.Save());
    ASSERT_EQ(dialogs.Shown.size(), 1u);
    EXPECT_EQ(dialogs.Shown[0].Caption, QStringLiteral("Error"));
    EXPECT_TRUE(dialogs.Shown[0].Text.contains(QStringLiteral("readonly")))
        << S(dialogs.Shown[0].Text);
    EXPECT_TRUE(m.HasPending());
    // Leaving the row tries to save it; it fails, so the row stays current.
    EXPECT_FALSE(m.SetCurrentRow(4));
    EXPECT_EQ(m.CurrentRow(), 0);
    EXPECT_EQ(grid.currentIndex().row(), 0);
    dm.dBase.ExecScript(QStringLiteral("PRAGMA query_only = OFF"));
    EXPECT_EQ(Table(QStringLiteral("BANK")), before);
    // A number column refuses text that is no number, before any write.
    m.ClearPending();
    ASSERT_TRUE(m.SetPending(QStringLiteral("BANK_DIST"), QStringLiteral("12m")));
    const TRowWriteResult r = writer.Save(m);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(S(r.Error), "'12m' is not a valid number for BANK_DIST.");
    EXPECT_EQ(Table(QStringLiteral("BANK")), before);
}

TEST_F(KitWriter, AnEditBoundToAColumnEditsTheCurrentRowAndMovingSavesIt)
{
    TWorkContext context;
    TEditableGrid grid(&m, writer, &context);
    // Each edit is bound to one model column and shows the current row's value in the edit's
    // format.
    TDbEdit name(&m, QStringLiteral("NAME"));
    TDbEdit dist(&m, QStringLiteral("BANK_DIST"), NumberFormat(2, true));
    TDbEdit river(&m, QStringLiteral("R_STREAM"));
    // R_STREAM is a hidden, non-editable column, so its edit is read-only.
    EXPECT_TRUE(river.isReadOnly());
    EXPECT_FALSE(name.isReadOnly());
    ASSERT_TRUE(m.SetCurrentRow(2));
    EXPECT_EQ(name.text(), QStringLiteral("곰나루제"));
    EXPECT_EQ(dist.text(), QStringLiteral("1,450.00"));
    name.show();
    name.setFocus();
    name.selectAll();
    // Typing into the edit makes a pending value for NAME in the model; nothing is written yet.
    TypeText(&name, QStringLiteral("곰나루둑"));
    EXPECT_EQ(m.Pending().value(QStringLiteral("NAME")).toString(), QStringLiteral("곰나루둑"));
    // Leaving row 2 saves it through the grid's writer with no message. The edits then show row 5,
    // 수촌제.
    ASSERT_TRUE(m.SetCurrentRow(5));  // leaving the row saves it
    EXPECT_EQ(name.text(), QStringLiteral("수촌제"));
    EXPECT_TRUE(dialogs.Shown.empty());
    EXPECT_EQ(m.Text(2, QStringLiteral("NAME")), QStringLiteral("곰나루둑"));
    TVyQuery check(&dm.dBase);
    // Row 2 has serial 3, so this reads the saved name straight from the database.
    check.SetSQL(QStringLiteral("SELECT NAME FROM BANK WHERE S_CODE = '3'"));
    check.Open();
    EXPECT_EQ(check.AsString(QStringLiteral("NAME")), QStringLiteral("곰나루둑"));
}

}  // namespace
