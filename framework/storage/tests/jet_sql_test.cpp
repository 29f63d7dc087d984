// Jet SQL as the application writes it, run on SQLite through the data
// layer: each case is a statement of the application's queries with its
// parameters and the rows Jet would answer.
#include <gtest/gtest.h>

#include <QStringList>
#include <QVariant>

#include <vector>

#include "framework/storage/database/VyDatabase.h"
#include "framework/storage/database/VyDatabaseError.h"
#include "framework/storage/database/VyJetSql.h"
#include "framework/storage/database/VyJetValue.h"

namespace {

// The schema and rows every JetSql test starts from. Text columns use NOCASE collation, so CODE =
// 'd02' matches 'D02'. Some rows hold NULLs, mixed-case codes or a leading space, and the cases
// rely on each of these. USE and CROSS are quoted because they are keywords.
const char *kFixture = R"(
CREATE TABLE DONG (D_CODE TEXT COLLATE NOCASE, SD_NAME TEXT COLLATE NOCASE, SGG_NAME TEXT COLLATE NOCASE,
  UMD_NAME TEXT COLLATE NOCASE, D_NAME TEXT COLLATE NOCASE);
INSERT INTO DONG VALUES ('3400000000','충청남도',NULL,NULL,'충청남도'),
  ('3402000000','충청남도','공주시',NULL,'공주시'),
  ('3402025000','충청남도','공주시','우성면','우성면'),
  ('3402025021','충청남도','공주시','우성면','가상리'),
  ('3433000000','충청남도','부여군',NULL,'부여군'),
  ('3300000000','충청북도',NULL,NULL,'충청북도'),
  ('3333000000','충청북도','옥천군',NULL,'옥천군');
CREATE TABLE CODETABLE (GUBUN TEXT COLLATE NOCASE, CODE TEXT COLLATE NOCASE, CODE_NAME TEXT COLLATE NOCASE);
INSERT INTO CODETABLE VALUES ('12','D01','좌안'),('12','D02','우안'),('09','M01','산');
CREATE TABLE HA_BASIC (R_STREAM TEXT COLLATE NOCASE, NAME TEXT COLLATE NOCASE);
INSERT INTO HA_BASIC VALUES ('300100000','금강'),('300120010','갑천'),('300120020','갑천');
CREATE TABLE INDEX_HACODE (R_STREAM TEXT COLLATE NOCASE, R_SYSTEM TEXT COLLATE NOCASE);
INSERT INTO INDEX_HACODE VALUES ('3001000','금강수계'),('3001200','금강수계');
CREATE TABLE BANK (R_STREAM TEXT COLLATE NOCASE, F_CODE TEXT COLLATE NOCASE, S_CODE TEXT COLLATE NOCASE,
  NAME TEXT COLLATE NOCASE, LR_CODE TEXT COLLATE NOCASE, DCODE_S TEXT COLLATE NOCASE,
  DCODE_S_S TEXT COLLATE NOCASE, JIBUN_S1 TEXT COLLATE NOCASE, JIBUN_S2 TEXT COLLATE NOCASE,
  ST_S1 TEXT COLLATE NOCASE, ST_S2 TEXT COLLATE NOCASE, BANK_DIST REAL);
INSERT INTO BANK VALUES ('300100000','B01','1','우성제','D01','3402025021',' 앞들','12',NULL,'3','20',1250.0),
  ('300100000','B01','2','가상제','d02','3402025021',NULL,'7','2','4',NULL,830.5),
  ('300120010','B01','10','갑천제','D01',NULL,NULL,NULL,NULL,NULL,NULL,12.0);
CREATE TABLE STRUCTURE (R_STREAM TEXT COLLATE NOCASE, F_CODE TEXT COLLATE NOCASE, S_CODE TEXT COLLATE NOCASE,
  NAME TEXT COLLATE NOCASE);
INSERT INTO STRUCTURE VALUES ('300100000','s05','3','금강보'),('300100000','S01','1','공주대교'),
  ('300100000','S08','9999999999','수문');
CREATE TABLE IMAGE_ (R_STREAM TEXT, F_CODE TEXT, S_CODE TEXT);
CREATE TABLE JIBUN (R_STREAM TEXT COLLATE NOCASE, S_CODE TEXT COLLATE NOCASE, BON TEXT COLLATE NOCASE,
  BN TEXT COLLATE NOCASE, SAN_CODE TEXT COLLATE NOCASE, OWNER TEXT COLLATE NOCASE);
INSERT INTO JIBUN VALUES ('300100000','1','12',NULL,'M00','홍길동'),('300100000','2','3','1','M01',NULL),
  ('300100000','3','12','0','M00','김갑순'),('300100000','4','0','5','M00','이을남');
CREATE TABLE "USE" ("DO" TEXT, "DATE" TEXT, "YEAR" TEXT, "NUMBER" REAL, "OBJECT" TEXT, "TYPE" TEXT,
  "SORT" TEXT, "CLASS" TEXT, "LENGTH" REAL, "WIDTH" REAL);
INSERT INTO "USE" VALUES ('충남','2010-03-01','2010',3.0,'농업','A','1','가',120.25,8.0);
CREATE TABLE "CROSS" (R_STREAM TEXT, S_CODE TEXT, FILENAME TEXT, DISCRIPT TEXT);
INSERT INTO "CROSS" VALUES ('300100000','2','H002','NO.2'),('300100000','10','H010','NO.10');
)";

// Name becomes the generated test's name. Jet is the statement as the application writes it.
// Params are bound by position, in order.
struct Case {
    const char *Name;
    const char *Jet;
    std::vector<QVariant> Params;
    const char *Rows;  // rows joined by ";", fields by "|", values as Jet shows them
};

// Binds params by position from 0, opens the query, and renders each field through JetDisplayText,
// joining fields with | and rows with ;. No rows gives an empty string, and so does one row
// holding a single empty field.
QString RunJet(TVyDatabase &db, const char *jet, const std::vector<QVariant> &params)
{
    TVyQuery q(&db);
    q.SetSQL(QString::fromUtf8(jet));
    for (size_t i = 0; i < params.size(); ++i) q.SetParam(int(i), params[i]);
    q.Open();
    QStringList rows;
    for (q.First(); !q.Eof(); q.Next()) {
        QStringList fields;
        for (int f = 0; f < q.FieldNames().size(); ++f) fields << JetDisplayText(q.Field(f));
        rows << fields.join(u'|');
    }
    return rows.join(u';');
}

class JetSql : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        // Each test gets a fresh in-memory database loaded with kFixture, so no test sees
        // another's changes.
        db.Open(QStringLiteral(":memory:"), true);
        db.ExecScript(QString::fromUtf8(kFixture));
    }
    TVyDatabase db;
};

// An invalid QVariant, bound wherever a case needs a NULL parameter.
const QVariant Null;

// Worked traces. In CitiesBound, '34' & '___00000' is the pattern 34___00000 and '34' & '00000000'
// is the bound 3400000000, so the province row is left out. In RiverList, MID(R_STREAM,8,1) is '1'
// for 300120010, so that row's name gains a 1. RoundHalfEven rounds halves to even: 2.5 gives 2
// and 3.5 gives 4. MaxSerialWide adds 1 to 9999999999 with no 32-bit overflow. MaxSerialEmpty
// gives one NULL field, shown as empty text.
const Case kCases[] = {
    {"Provinces",
     "SELECT DISTINCT LEFT(D_CODE,2) AS D_1, D_CODE, D_NAME, SD_NAME FROM DONG "
     "WHERE RIGHT(D_CODE,8) = '00000000' ORDER BY SD_NAME",
     {},
     "34|3400000000|충청남도|충청남도;33|3300000000|충청북도|충청북도"},
    // A null second parameter: "&" reads it as empty text, so the bound is
    // the bare zero suffix and the province row is among the answers.
    {"CitiesNullBound",
     "SELECT MID(D_CODE,1,5) AS D_2, D_CODE, D_NAME, SGG_NAME FROM DONG "
     "WHERE D_CODE LIKE :D_1 & '___00000' AND D_CODE > :D_11 & '00000000' ORDER BY D_NAME",
     {QStringLiteral("34"), Null},
     "34020|3402000000|공주시|공주시;34330|3433000000|부여군|부여군;34000|3400000000|충청남도|"},
    {"CitiesBound",
     "SELECT MID(D_CODE,1,5) AS D_2, D_NAME FROM DONG "
     "WHERE D_CODE LIKE :D_1 & '___00000' AND D_CODE > :D_11 & '00000000' ORDER BY D_NAME",
     {QStringLiteral("34"), QStringLiteral("34")},
     "34020|공주시;34330|부여군"},
    {"Villages",
     "SELECT MID(D_CODE,1,10) AS D_4, D_NAME, D_CODE FROM DONG WHERE D_CODE LIKE :DONG_3 & '__' "
     "AND D_CODE > :DONG_33 & '00' ORDER BY D_NAME ASC",
     {QStringLiteral("34020250"), Null},
     "3402025021|가상리|3402025021;3402025000|우성면|3402025000"},
    {"RiverList",
     "SELECT DISTINCT H.R_STREAM, H.NAME & IIF(MID(H.R_STREAM,8,1) = '0', '', MID(H.R_STREAM,8,1)) "
     "AS HANAME, I.R_SYSTEM FROM HA_BASIC AS H LEFT JOIN INDEX_HACODE AS I "
     "ON LEFT(H.R_STREAM,7) = I.R_STREAM ORDER BY 2",
     {},
     "300120010|갑천1|금강수계;300120020|갑천2|금강수계;300100000|금강|금강수계"},
    {"CodeName",
     "SELECT CODE_NAME FROM CODETABLE WHERE GUBUN = ? AND CODE = ?",
     {QStringLiteral("12"), QStringLiteral("d02")},
     "우안"},
    {"LowerCaseCode",
     "SELECT NAME FROM STRUCTURE WHERE F_CODE IN ('S05', 'S06') ORDER BY NAME",
     {},
     "금강보"},
    {"LeveeStartAddress",
     "SELECT B.NAME, TRIM(A.SD_NAME & A.SGG_NAME & A.UMD_NAME & A.D_NAME) & TRIM(DCODE_S_S) & "
     "JIBUN_S1 & IIF(ISNULL(JIBUN_S2), '', '-' & JIBUN_S2) & ' (NO.' & ST_S1 & "
     "IIF(ISNULL(ST_S2), '', '+' & ST_S2) & ')' AS 기점 FROM BANK AS B LEFT JOIN DONG AS A "
     "ON B.DCODE_S = A.D_CODE WHERE B.R_STREAM LIKE :VR_STREAM ORDER BY B.NAME",
     {QStringLiteral("300100000")},
     "가상제|충청남도공주시우성면가상리7-2 (NO.4);우성제|충청남도공주시우성면가상리앞들12 "
     "(NO.3+20)"},
    {"LeveeFilters",
     "SELECT R_STREAM, F_CODE, S_CODE, NAME, BANK_DIST FROM BANK WHERE R_STREAM LIKE :VR_STREAM "
     "AND "
     "F_CODE LIKE :VF_CODE AND S_CODE LIKE :VS_CODE AND NAME LIKE :VNAME AND LR_CODE LIKE "
     ":VLR_CODE "
     "ORDER BY NAME",
     {QStringLiteral("%"), QStringLiteral("%"), QStringLiteral("%"), QStringLiteral("%"),
      QStringLiteral("D02")},
     "300100000|B01|2|가상제|830.5"},
    {"WholeNumbers",
     "SELECT BANK_DIST, BANK_DIST / 2, INT(BANK_DIST) FROM BANK ORDER BY INT(S_CODE)",
     {},
     "1250|625|1250;830.5|415.25|830;12|6|12"},
    {"MaxSerialEmpty", " SELECT MAX(INT(S_CODE)) FROM IMAGE_ ", {}, ""},
    {"MaxSerialWide", "SELECT MAX(INT(S_CODE)) + 1 FROM STRUCTURE", {}, "10000000000"},
    {"OrderBySerialNumber", "SELECT S_CODE FROM [CROSS] ORDER BY INT(S_CODE)", {}, "2;10"},
    {"ParcelOrder",
     "SELECT BON, BN, IIF(SAN_CODE = 'M01', '산', '') & BON & IIF(BN = '0', '', '-' & BN) AS 번지 "
     "FROM JIBUN WHERE BON IS NOT NULL AND BN IS NOT NULL "
     "ORDER BY INT(BON), IIF(ISNULL(BN), 0, INT(BN))",
     {},
     "0|5|0-5;3|1|산3-1;12|0|12"},
    {"ReservedNames",
     "SELECT DO, DATE, YEAR, NUMBER, OBJECT, TYPE, SORT, CLASS, LENGTH, WIDTH FROM USE",
     {},
     "충남|2010-03-01|2010|3|농업|A|1|가|120.25|8"},
    {"DigitAlias",
     "SELECT NAME AS 1차, S_CODE AS 2ND_CODE FROM STRUCTURE WHERE S_CODE = '1'",
     {},
     "공주대교|1"},
    {"RoundHalfEven",
     "SELECT ROUND(2.5), ROUND(3.5), ROUND(1.005 * 1000, 0), ROUND(0.125, 2), ROUND(0.375, 2)",
     {},
     "2|4|1005|0.12|0.38"},
    {"InstrAndLen",
     "SELECT INSTR(NAME, '보'), INSTR('ABCabc', 'c'), LEN(NAME) FROM STRUCTURE "
     "WHERE S_CODE = '3'",
     {},
     "3|3|3"},
    {"NullConcatenation",
     "SELECT :A & 'x' & :B, ISNULL(:A), IIF(ISNULL(:B), 'none', 'some')",
     {Null, Null},
     "x|-1|none"},
};

TEST_P(JetSql, AnswersAsJet)
{
    const Case &c = GetParam();
    // Comparing as std::string prints both texts on a mismatch, with the Jet statement as the
    // failure note.
    EXPECT_EQ(RunJet(db, c.Jet, c.Params).toStdString(), std::string(c.Rows)) << c.Jet;
}

// Each case becomes its own test named by Case::Name, so the names must be unique and valid test
// names.
INSTANTIATE_TEST_SUITE_P(Queries, JetSql, ::testing::ValuesIn(kCases),
                         [](const auto &testInfo) { return std::string(testInfo.param.Name); });

TEST_F(JetSql, FieldNamesKeepAliases)
{
    TVyQuery q(&db);
    // Aliases keep their spelling, including one that starts with a digit. The comma join is a
    // cross product, but only the field names are checked.
    q.SetSQL(QStringLiteral("SELECT NAME AS 1차, LEFT(D_CODE,2) AS D_1 FROM DONG, STRUCTURE"));
    q.Open();
    EXPECT_EQ(q.FieldNames(), (QStringList{QStringLiteral("1차"), QStringLiteral("D_1")}));
    // FieldIndex ignores case, so d_1 finds D_1.
    EXPECT_EQ(q.FieldIndex(QStringLiteral("d_1")), 1);
}

// Every text parameter is a value, whatever it holds.
TEST_F(JetSql, InjectionIsAValue)
{
    // Each attempt is bound to both placeholders. None matches any row, so every query returns
    // empty text.
    const char *attempts[] = {"' OR '1'='1", "x'; DROP TABLE BANK; --", "\" OR \"\"=\"",
                              "%' OR 1=1 OR NAME LIKE '", "); DELETE FROM BANK; --"};
    for (const char *a : attempts) {
        EXPECT_EQ(
            RunJet(db, "SELECT NAME FROM BANK WHERE R_STREAM LIKE :VR_STREAM AND NAME LIKE :VNAME",
                   {QString::fromUtf8(a), QString::fromUtf8(a)}),
            QString())
            << a;
        EXPECT_EQ(RunJet(db, "SELECT CODE_NAME FROM CODETABLE WHERE GUBUN = ? AND CODE = ?",
                         {QString::fromUtf8(a), QString::fromUtf8(a)}),
                  QString())
            << a;
    }
    // All three BANK rows are still there, so nothing in the attempts ran as SQL.
    EXPECT_EQ(RunJet(db, "SELECT COUNT(*) FROM BANK", {}), QStringLiteral("3"));
    // The value reaches the table as it was given.
    TVyQuery upd(&db);
    upd.SetSQL(QStringLiteral("UPDATE BANK SET NAME = :VNAME WHERE S_CODE = :VS_CODE"));
    upd.SetParam(0, QStringLiteral("' OR '1'='1"));
    upd.SetParam(1, QStringLiteral("10"));
    // ExecSQL answers the number of rows changed, and exactly one row has S_CODE 10.
    EXPECT_EQ(upd.ExecSQL(), 1);
    EXPECT_EQ(RunJet(db, "SELECT NAME FROM BANK WHERE S_CODE = '10'", {}),
              QStringLiteral("' OR '1'='1"));
}

TEST_F(JetSql, RefusesWhatIsNotOneStatement)
{
    TVyQuery q(&db);
    // Two statements, an unclosed quote, an unclosed bracket, a SHELL call and a stray operator:
    // each makes Open throw EVyDatabaseError.
    const char *bad[] = {"SELECT 1; DROP TABLE BANK", "SELECT 'open FROM BANK",
                         "SELECT [NAME FROM BANK", "SELECT SHELL('rm') FROM BANK",
                         "SELECT NAME FROM BANK WHERE NAME = & 'x'"};
    for (const char *b : bad) {
        q.SetSQL(QString::fromUtf8(b));
        EXPECT_THROW(q.Open(), EVyDatabaseError) << b;
    }
    // A single trailing semicolon is accepted, and the count of 3 shows the first bad text dropped
    // nothing.
    EXPECT_EQ(RunJet(db, "SELECT COUNT(*) FROM BANK;", {}), QStringLiteral("3"));
}

TEST_F(JetSql, SameNamedParametersShareOneValue)
{
    TVyQuery q(&db);
    q.SetSQL(QStringLiteral(
        "SELECT NAME FROM BANK WHERE R_STREAM = :R_STREAM AND (S_CODE = :S OR F_CODE = :s)"));
    // :S and :s count as one parameter because case is ignored, leaving two: R_STREAM and S.
    ASSERT_EQ(q.ParamCount(), 2);
    // Setting a parameter by name ignores case. Index 1 is the shared S, so one value feeds both
    // the S_CODE and the F_CODE comparison.
    q.SetParam(QStringLiteral("r_stream"), QStringLiteral("300120010"));
    q.SetParam(1, QStringLiteral("10"));
    q.Open();
    // Only the row with R_STREAM 300120010 and S_CODE 10 matches.
    ASSERT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.AsString(QStringLiteral("NAME")), QStringLiteral("갑천제"));
    // Index 2 and an unknown name both lie outside the two parameters, so both throw.
    EXPECT_THROW(q.SetParam(2, QStringLiteral("x")), EVyDatabaseError);
    EXPECT_THROW(q.SetParam(QStringLiteral("VX"), QStringLiteral("x")), EVyDatabaseError);
}

TEST_F(JetSql, InsertWithAColumnListTakesNamedParameters)
{
    TVyQuery q(&db);
    q.SetSQL(QStringLiteral("INSERT INTO CODETABLE (GUBUN, CODE, CODE_NAME) VALUES (:G, :C, :N)"));
    // Each of the three named placeholders in the VALUES list is its own parameter.
    ASSERT_EQ(q.ParamCount(), 3);
    q.SetParam(QStringLiteral("G"), QStringLiteral("12"));
    q.SetParam(QStringLiteral("C"), QStringLiteral("D03"));
    q.SetParam(QStringLiteral("N"), QStringLiteral("하중도"));
    EXPECT_EQ(q.ExecSQL(), 1);
    EXPECT_EQ(RunJet(db, "SELECT CODE_NAME FROM CODETABLE WHERE CODE = 'D03';", {}),
              QStringLiteral("하중도"));
}

TEST_F(JetSql, ClosingTheConnectionClosesItsQueries)
{
    TVyQuery q(&db);
    q.SetSQL(QStringLiteral("SELECT NAME FROM BANK"));
    q.Open();
    EXPECT_TRUE(q.Active());
    // Closing the database deactivates the queries opened on it; reading a field or reopening then
    // throws.
    db.Close();
    EXPECT_FALSE(q.Active());
    EXPECT_THROW(q.FieldByName(QStringLiteral("NAME")), EVyDatabaseError);
    EXPECT_THROW(q.Open(), EVyDatabaseError);
}

// A query reading in blocks answers the same rows as one reading them all,
// however it is walked.
TEST_F(JetSql, BlockReadingAnswersTheSameRows)
{
    db.ExecScript(
        QStringLiteral("CREATE TABLE T (N INTEGER); WITH RECURSIVE K(I) AS (SELECT 1 UNION "
                       "ALL SELECT I + 1 FROM K WHERE I < 1000) INSERT INTO T SELECT I FROM K;"));
    const QString sql = QStringLiteral("SELECT N FROM T WHERE N % 3 <> 0 ORDER BY N DESC");
    TVyQuery all(&db);
    all.SetSQL(sql);
    all.Open();
    QList<qlonglong> expected;
    for (all.First(); !all.Eof(); all.Next()) expected << all.Field(0).toLongLong();
    // Of 1..1000, 1000 - 333 = 667 values are not multiples of 3.
    ASSERT_EQ(expected.size(), 667);

    TVyQuery q(&db);
    q.SetSQL(sql);
    // With a block of 7, Open reads only the first 7 rows, and FetchMore(10) reads 10 more, for
    // 17.
    q.SetFetchBlock(7);
    q.Open();
    EXPECT_EQ(q.FetchedCount(), 7);
    EXPECT_TRUE(q.CanFetchMore());
    EXPECT_EQ(q.FetchMore(10), 10);
    EXPECT_EQ(q.FetchedCount(), 17);
    QList<qlonglong> walked;
    // Walking to the end reads all the rest, after which nothing is left to fetch.
    for (q.First(); !q.Eof(); q.Next()) walked << q.Field(0).toLongLong();
    EXPECT_EQ(walked, expected);
    EXPECT_FALSE(q.CanFetchMore());
    EXPECT_EQ(q.FetchMore(10), 0);

    // Counting, moving and testing for rows read what they look at.
    q.Open();
    EXPECT_FALSE(q.IsEmpty());
    // Moving to row 300 reads only as far as it needs, fewer than all 667 rows. RecordCount reads
    // to the end, and 668 lies past the last row, so it throws.
    q.SetRecNo(300);
    EXPECT_EQ(q.Field(0).toLongLong(), expected[300]);
    EXPECT_LT(q.FetchedCount(), 667);
    EXPECT_EQ(q.RecordCount(), 667);
    EXPECT_THROW(q.SetRecNo(668), EVyDatabaseError);
    q.Open();
    // After a fresh open holds the first 7 rows, FetchMore(0) reads all the rest: 667 - 7 = 660.
    EXPECT_EQ(q.FetchMore(0), 660);
    EXPECT_EQ(q.RecordCount(), 667);
}

// Changes made through the database wait for the rows of the queries still
// reading: they keep the rows of the moment they were opened.
TEST_F(JetSql, BlockReadingKeepsTheRowsOfItsOpen)
{
    db.ExecScript(
        QStringLiteral("CREATE TABLE T (N INTEGER); WITH RECURSIVE K(I) AS (SELECT 1 UNION "
                       "ALL SELECT I + 1 FROM K WHERE I < 500) INSERT INTO T SELECT I FROM K;"));
    // Three queries on one database: reading and scripted read in blocks of 5, and writing
    // deletes.
    TVyQuery reading(&db), writing(&db), scripted(&db);
    // Rows read straight from the table as it is walked (no sorting first).
    for (TVyQuery *q : {&reading, &scripted}) {
        q->SetSQL(QStringLiteral("SELECT N FROM T"));
        q->SetFetchBlock(5);
        q->Open();
    }
    writing.SetSQL(QStringLiteral("DELETE FROM T WHERE N > 10"));
    // The delete removes rows 11 to 500, yet reading still counts 500, and its row at index 499
    // holds 500: the rows as of its open.
    EXPECT_EQ(writing.ExecSQL(), 490);
    EXPECT_EQ(reading.RecordCount(), 500);
    reading.SetRecNo(499);
    EXPECT_EQ(reading.Field(0).toLongLong(), 500);

    // scripted is reopened before the script deletes every row, so it keeps the 10 rows left by
    // the earlier delete.
    scripted.Open();
    db.ExecScript(QStringLiteral("DELETE FROM T"));
    EXPECT_EQ(scripted.RecordCount(), 10);
    // Reopened after the script, reading sees the emptied table.
    reading.Open();
    EXPECT_TRUE(reading.IsEmpty());
}

TEST_F(JetSql, ClosingTheConnectionEndsBlockReading)
{
    db.ExecScript(
        QStringLiteral("CREATE TABLE T (N INTEGER); WITH RECURSIVE K(I) AS (SELECT 1 UNION "
                       "ALL SELECT I + 1 FROM K WHERE I < 50) INSERT INTO T SELECT I FROM K;"));
    TVyQuery q(&db);
    q.SetSQL(QStringLiteral("SELECT N FROM T"));
    q.SetFetchBlock(3);
    {
        // A query freed while reading leaves the database.
        TVyQuery gone(&db);
        gone.SetSQL(QStringLiteral("SELECT N FROM T"));
        gone.SetFetchBlock(3);
        gone.Open();
    }
    q.Open();
    // After the close, q answers as an empty, inactive query: nothing to fetch, a count of 0, Eof,
    // and FetchMore returns 0.
    db.Close();
    EXPECT_FALSE(q.Active());
    EXPECT_FALSE(q.CanFetchMore());
    EXPECT_EQ(q.RecordCount(), 0);
    EXPECT_TRUE(q.Eof());
    EXPECT_EQ(q.FetchMore(5), 0);
}

TEST(JetValue, NumbersAsJetShowsThem)
{
    // Whole doubles drop the decimal point, large values use E notation, 0.1 + 0.2 shows as 0.3,
    // and a null variant gives empty text.
    EXPECT_EQ(JetDisplayText(QVariant(12.0)), QStringLiteral("12"));
    EXPECT_EQ(JetDisplayText(QVariant(-0.5)), QStringLiteral("-0.5"));
    EXPECT_EQ(JetDisplayText(QVariant(1e20)), QStringLiteral("1E+20"));
    EXPECT_EQ(JetDisplayText(QVariant(0.1 + 0.2)), QStringLiteral("0.3"));
    EXPECT_EQ(JetDisplayText(QVariant(qlonglong(9999999999))), QStringLiteral("9999999999"));
    EXPECT_EQ(JetDisplayText(QVariant()), QString());
}

TEST(JetTranslation, QuotesNamesAndPlacesParameters)
{
    // Translation uppercases keywords and double-quotes identifiers. It turns "text" and #date#
    // literals into single-quoted strings, replaces the brackets around CROSS with quotes, and
    // makes both :VS_CODE and ? positional placeholders.
    const TVyJetTranslation t = TranslateJetSql(
        QStringLiteral("select A.NAME, \"text\" from [CROSS] as A where A.S_CODE = :VS_CODE and "
                       "DO = ? and D > #2010-01-02#"));
    EXPECT_EQ(t.Sql,
              QStringLiteral("SELECT \"A\".\"NAME\", 'text' FROM \"CROSS\" AS \"A\" WHERE "
                             "\"A\".\"S_CODE\" = ? AND \"DO\" = ? AND \"D\" > '2010-01-02'"));
    // Params gives each placeholder's name in order, and a bare ? has an empty name.
    EXPECT_EQ(t.Params, (QStringList{QStringLiteral("VS_CODE"), QString()}));
    EXPECT_TRUE(t.IsSelect);
}

}  // namespace
