// The data module and the common database functions on the sample map's
// database (made by tools/make_sample_map.py into the build tree).
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/shell/database/DM.h"
#include "app/shell/database/DbFunctions.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/model/system/VyReporter.h"

namespace {

// The sample database, built into the build tree's resources; USTRAVI_BINARY_DIR is fixed when the
// test is compiled.
const QString kSampleDb =
    QStringLiteral(USTRAVI_BINARY_DIR "/resources/sample/") + QStringLiteral("금강/금강.mdb");

// Turns a QString into a std::string so gtest compares it with literals and prints it readably on
// failure.
std::string S(const QString &s)
{
    return s.toStdString();
}

// Every row of an open query, fields joined by "|", rows by ";".
std::string Rows(TVyQuery &q, const QStringList &fields)
{
    // Starts from First, so earlier cursor moves do not matter, and leaves the query at Eof. Two
    // rows with fields CODE and CODE_NAME read as "D01|좌안;D02|우안".
    QStringList rows;
    for (q.First(); !q.Eof(); q.Next()) {
        QStringList f;
        for (const QString &name : fields) f << q.AsString(name);
        rows << f.join(u'|');
    }
    return rows.join(u';').toStdString();
}

// Members are built in declaration order and destroyed in reverse. The temporary folder exists
// before the copy path is formed, each scope is built on the object declared just before it, and
// dm is torn down first, while the scopes and the copied file still exist.
class DataModule : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An ASSERT in SetUp stops the test before any query runs on a missing file.
        ASSERT_TRUE(QFile::exists(kSampleDb)) << "run the sample_map target";
        // The tests may change rows: each works on its own copy.
        copy = dir.filePath(QStringLiteral("금강.mdb"));
        // QFile::copy refuses an existing target; the folder is new for each test.
        ASSERT_TRUE(QFile::copy(kSampleDb, copy));
        ASSERT_TRUE(dm.ConnectMap(copy));
    }
    // Removed together with the copied database when the fixture is destroyed.
    QTemporaryDir dir;
    QString copy;
    // Records every box shown in Shown, with its Text and Flags, so the tests can check which
    // messages appeared.
    TVyRecordingDialogs dialogs;
    TVyDialogsScope scope{dialogs};
    // Reports of the lower layers show as boxes, as in the program.
    TVyDialogsReporter scopeBoxes;
    TVyReporterScope scopeReports{scopeBoxes};
    TDModule dm;
};

// Each code-list query is opened and its rows compared in order; on a mismatch its SQL is printed.
TEST_F(DataModule, CodeListsAnswerTheirGroups)
{
    struct {
        TVyQuery *Query;
        const char *Rows;
    } cases[] = {
        {&dm.qryLR_CODE, "D01|좌안;D02|우안"},
        {&dm.qrySan_Code, "M00|일반;M01|산"},
        {&dm.qryPri_Code, "P01|사유지;P02|국유지;P03|기타"},
        {&dm.qryBank_Code, "B01|본제;B02|부제;B03|윤중제"},
        {&dm.qryRevet_Code, "R01|콘크리트블록;R02|돌망태;R03|식생호안"},
        {&dm.qryStructType_Code, "D01|여수로;D02|취수탑;D03|어도"},
        {&dm.qryUSEOBJECT_CODE, "U01|생활용수;U02|공업용수;U03|농업용수;U04|발전용수"},
        {&dm.qryRaw_Code, "R01|하천법 제7조;R02|하천법 제8조;R03|하천법 제10조"},
        {&dm.qryEnd_Code, "O|영구점용;X|일반점용"},
        {&dm.qryOffice_Code, "O|비관리청;X|관리청"},
        {&dm.qryChane_Code, "1|연장;2|만료"},
    };
    for (auto &c : cases) {
        c.Query->Open();
        EXPECT_EQ(Rows(*c.Query, {QStringLiteral("CODE"), QStringLiteral("CODE_NAME")}), c.Rows)
            << S(c.Query->SQL());
    }
    // The longer lists are checked by count only.
    dm.qryJiMok_Code.Open();
    EXPECT_EQ(dm.qryJiMok_Code.RecordCount(), 10);
    dm.qryDistrict_Code.Open();
    EXPECT_EQ(dm.qryDistrict_Code.RecordCount(), 13);
}

// Each detail query reads the current row of the query above it: Sy, then Gu, then Myun, then Ry.
TEST_F(DataModule, DistrictCascade)
{
    dm.qrySy.Open();
    EXPECT_EQ(Rows(dm.qrySy, {QStringLiteral("D_1"), QStringLiteral("SD_NAME")}),
              "25|대전광역시;29|세종특별자치시;35|전라북도;34|충청남도;33|충청북도");
    dm.qrySy.First();
    dm.OpenGu();  // 대전광역시
    EXPECT_EQ(Rows(dm.qryGu, {QStringLiteral("D_2"), QStringLiteral("SGG_NAME")}), "25050|대덕구");
    // Record numbers count from 0 here: in the order above, 3 is 34, 충청남도.
    dm.qrySy.SetRecNo(3);  // 충청남도
    dm.OpenGu();
    EXPECT_EQ(Rows(dm.qryGu, {QStringLiteral("D_2"), QStringLiteral("D_NAME")}),
              "34020|공주시;34310|금산군;34060|논산시;34330|부여군;34340|서천군");
    dm.qryGu.First();  // 공주시
    dm.OpenMyun();
    // Each town's DONG_3 starts with the chosen district's code 34020, and its D_CODE is DONG_3
    // followed by "00".
    ASSERT_EQ(dm.qryMyun.RecordCount(), 3);
    for (dm.qryMyun.First(); !dm.qryMyun.Eof(); dm.qryMyun.Next()) {
        const QString town = dm.qryMyun.AsString(QStringLiteral("DONG_3"));
        EXPECT_TRUE(town.startsWith(u"34020")) << S(town);
        EXPECT_EQ(dm.qryMyun.AsString(QStringLiteral("D_CODE")), town + QStringLiteral("00"));
    }
    dm.qryMyun.First();
    dm.OpenRy();
    EXPECT_EQ(Rows(dm.qryRy, {QStringLiteral("D_NAME")}), "상리;중리;하리");
    const QString town = dm.qryMyun.AsString(QStringLiteral("DONG_3"));
    for (dm.qryRy.First(); !dm.qryRy.Eof(); dm.qryRy.Next())
        EXPECT_EQ(dm.qryRy.AsString(QStringLiteral("D_4")).left(8), town);
    // No master row: no detail rows (an empty key matches no code).
    dm.qrySy.Close();
    // With qrySy closed there is no current row, so the detail opens on an empty key and finds
    // nothing.
    dm.OpenGu();
    EXPECT_EQ(dm.qryGu.RecordCount(), 0);
    dm.OpenMyun();
    EXPECT_EQ(dm.qryMyun.RecordCount(), 0);
}

// The river list comes in display-name order. 논산천 has no R_SYSTEM and reads as an empty field.
TEST_F(DataModule, RiverListByDisplayName)
{
    dm.qryHa_Basic.Open();
    EXPECT_EQ(Rows(dm.qryHa_Basic, {QStringLiteral("R_STREAM"), QStringLiteral("HANAME"),
                                    QStringLiteral("R_SYSTEM")}),
              "300120000|갑천|금강수계;300100000|금강|금강수계;300150000|논산천|;"
              "300130010|미호천1|금강수계;300130020|미호천2|금강수계");
    QStringList codes, names;
    dm.LoadRiverLists(codes, names);
    // LoadRiverLists fills two parallel lists, so codes.at(1) belongs to names.at(1), 금강.
    EXPECT_EQ(names,
              (QStringList{QStringLiteral("갑천"), QStringLiteral("금강"), QStringLiteral("논산천"),
                           QStringLiteral("미호천1"), QStringLiteral("미호천2")}));
    EXPECT_EQ(codes.at(1), QStringLiteral("300100000"));
    dm.qryHaCode.Open();
    EXPECT_EQ(dm.qryHaCode.RecordCount(), 5);
    // Right after Open the cursor is on the first row, 갑천.
    EXPECT_EQ(dm.qryHaCode.AsString(QStringLiteral("LENGTH")), QStringLiteral("130"));
}

// GetCodeName takes a code group and a code and compares the code without regard to case; an
// unknown code gives an empty text. GetCodeByName works the other way round. A miss shows no box.
TEST_F(DataModule, CodeLookUps)
{
    EXPECT_EQ(S(GetCodeName(QStringLiteral("12"), QStringLiteral("D02"))), "우안");
    EXPECT_EQ(S(GetCodeName(QStringLiteral("12"), QStringLiteral("d02"))), "우안");
    EXPECT_EQ(S(GetCodeName(QStringLiteral("12"), QStringLiteral("D03"))), "");
    EXPECT_EQ(S(GetCodeByName(QStringLiteral("09"), QStringLiteral("산"))), "M01");
    EXPECT_EQ(S(GetCodeByName(QStringLiteral("04"), QStringLiteral("없는구역"))), "");
    EXPECT_TRUE(dialogs.Shown.empty());
}

TEST_F(DataModule, LayerLookUps)
{
    struct {
        const char *In, *Code;
    } byName[] = {{"  하천구역  ", "STV017"},
                  {"하천제방", "STV012"},
                  {"지적", "STV023"},
                  {" 없는레이어 ", "없는레이어"},
                  {"", ""}};
    // Names are trimmed before lookup. An unknown name comes back trimmed, and an empty one stays
    // empty.
    for (auto &c : byName) EXPECT_EQ(S(LayerCodeByName(QString::fromUtf8(c.In))), c.Code) << c.In;
    struct {
        const char *In, *Name;
    } byCode[] = {{" STV012 ", "하천제방"}, {"stv029", "횡단측점"}, {" STV099", "STV099"}};
    // Codes are trimmed and matched without regard to case; an unknown code comes back trimmed as
    // itself.
    for (auto &c : byCode) EXPECT_EQ(S(LayerNameByCode(QString::fromUtf8(c.In))), c.Name) << c.In;
    EXPECT_TRUE(dialogs.Shown.empty());
}

// With the database disconnected, each failing call shows one information box, in call order, and
// still answers.
TEST_F(DataModule, FailuresAreToldAndAnswered)
{
    dm.DisconnectMap();
    // Unlike a successful miss, the layer lookups answer their input untrimmed here.
    EXPECT_EQ(S(LayerCodeByName(QStringLiteral(" 하천구역 "))), " 하천구역 ");
    EXPECT_EQ(S(LayerNameByCode(QStringLiteral(" STV012 "))), " STV012 ");
    EXPECT_EQ(S(GetCodeName(QStringLiteral("12"), QStringLiteral("D01"))), "");
    EXPECT_EQ(S(GetCodeByName(QStringLiteral("12"), QStringLiteral("좌안"))), "");
    EXPECT_FALSE(OpenDataSet2(dm.qryGu, QStringLiteral("34"), QStringLiteral("34")));
    std::vector<std::string> texts;
    for (const auto &b : dialogs.Shown) {
        texts.push_back(S(b.Text));
        EXPECT_EQ(b.Flags, MB_OK | MB_ICONINFORMATION);
    }
    // Five calls, five boxes: two for the layer lookups, two for the code lookups, one for the
    // data set.
    EXPECT_EQ(texts, (std::vector<std::string>{"조회실패", "조회실패", "코드값 획득 오류!",
                                               "코드값 획득 오류!", "테이블 조회 Error"}));
}

// A data set opener that binds more values than the SQL has parameters fails with a box. A query
// that runs but finds no rows fails silently.
TEST_F(DataModule, DataSetOpeners)
{
    // Two parameters: three values are more than the query needs.
    EXPECT_FALSE(
        OpenDataSet3(dm.qryGu, QStringLiteral("34"), QStringLiteral("34"), QStringLiteral("x")));
    ASSERT_EQ(dialogs.Shown.size(), 1u);
    EXPECT_EQ(S(dialogs.Shown[0].Text), "테이블 조회 Error");
    EXPECT_TRUE(OpenDataSet2(dm.qryGu, QStringLiteral("34"), QStringLiteral("34")));
    EXPECT_EQ(dm.qryGu.RecordCount(), 5);
    // No row: false, no message.
    EXPECT_FALSE(OpenDataSet2(dm.qryGu, QStringLiteral("99"), QStringLiteral("99")));
    TVyQuery bank(&dm.dBase);
    bank.SetSQL(QStringLiteral("SELECT NAME, BANK_DIST FROM BANK WHERE R_STREAM = :VR_STREAM AND "
                               "F_CODE = :VF_CODE AND S_CODE = :VS_CODE"));
    // The lower-case "b01" still finds the row stored under B01.
    EXPECT_TRUE(OpenDataSet3(bank, QStringLiteral("300100000"), QStringLiteral("b01"),
                             QStringLiteral("1")));
    EXPECT_EQ(S(bank.AsString(QStringLiteral("NAME"))), "우성제");
    EXPECT_EQ(S(bank.AsString(QStringLiteral("BANK_DIST"))), "1250");
    EXPECT_EQ(dialogs.Shown.size(), 1u);
}

// Texts full of quotes and statement separators are bound as plain values. They find nothing, show
// no box and run nothing else.
TEST_F(DataModule, InjectionInEveryTextParameterIsAValue)
{
    const QString attempts[] = {QStringLiteral("' OR '1'='1"),
                                QStringLiteral("12'; DELETE FROM CODETABLE; --"),
                                QStringLiteral("\" OR \"\"=\"")};
    for (const QString &a : attempts) {
        EXPECT_EQ(S(GetCodeName(a, a)), "") << S(a);
        EXPECT_EQ(S(GetCodeName(QStringLiteral("12"), a)), "") << S(a);
        EXPECT_EQ(S(GetCodeByName(a, a)), "") << S(a);
        EXPECT_EQ(S(LayerCodeByName(a)), S(a.trimmed()));
        EXPECT_EQ(S(LayerNameByCode(a)), S(a.trimmed()));
        EXPECT_FALSE(OpenDataSet2(dm.qryGu, a, a)) << S(a);
        EXPECT_FALSE(OpenDataSet2(dm.qryRy, a + QStringLiteral("x"), a)) << S(a);
    }
    EXPECT_TRUE(dialogs.Shown.empty());
    // The code table still holds both rows, so the DELETE in the second text never ran.
    dm.qryLR_CODE.Open();
    EXPECT_EQ(dm.qryLR_CODE.RecordCount(), 2);
}

// Raw SQL on qryTemp against the sample: INT, the & concatenation, NULL tests, and leading or
// trailing spaces in the statement all have to work.
TEST_F(DataModule, SampleEdgeCases)
{
    TVyQuery &q = dm.qryTemp;
    struct {
        const char *Sql, *Rows;
    } cases[] = {
        {"SELECT MAX(INT(S_CODE)) AS M FROM JIBUN", "9999999999"},
        {"SELECT NAME AS M FROM STRUCTURE WHERE F_CODE = 'S05' ORDER BY NAME", "누리보;새솔보"},
        {"SELECT BON & '-' & BN AS M FROM JIBUN WHERE SAN_CODE = 'M01'", "45-0"},
        {"SELECT S_CODE AS M FROM JIBUN WHERE BON = '0'", "14"},
        {"SELECT COUNT(*) AS M FROM JIBUN WHERE OWNER IS NULL AND LR_CODE = 'D01'", "1"},
        {" SELECT MAX(INT(S_CODE)) AS M FROM IMAGE_ ", "1"},
        {"SELECT MAX(INT(BON)) AS M FROM HYD_PLAN WHERE R_STREAM = '300100000'", "20"},
    };
    for (auto &c : cases) {
        q.SetSQL(QString::fromUtf8(c.Sql));
        q.Open();
        EXPECT_EQ(Rows(q, {QStringLiteral("M")}), c.Rows) << c.Sql;
    }
}

// Which forms get the 전체 entry, and which item they start on, depends on the form name. "frmob1"
// behaves unlike "frmOB1", so the names are matched with case.
TEST(RiverNameCombo, FormsDecideTheAllEntryAndTheStart)
{
    int argc = 0;
    // Widgets need a QApplication; no arguments are passed.
    QApplication app(argc, nullptr);
    const QStringList names = {QStringLiteral("갑천"), QStringLiteral("금강")};
    struct {
        const char *Form;
        int Count;
        int Index;
        const char *First;
    } cases[] = {
        {"frmOB2_6", 3, 1, "전체"}, {"frmOB2_5", 3, 1, "전체"}, {"frmBK4", 3, 1, "전체"},
        {"frmBK1_1", 3, 0, "전체"}, {"frmOB1", 2, 0, "갑천"},   {"frmCA2", 2, 0, "갑천"},
        {"frmob1", 3, 0, "전체"},   {"frmAL8", 2, 0, "갑천"},
    };
    for (auto &c : cases) {
        QComboBox combo;
        // The stale item shows that the combo is emptied before filling, since the counts never
        // include it.
        combo.addItem(QStringLiteral("stale"));
        FillRiverNameCombo(QString::fromUtf8(c.Form), combo, names);
        EXPECT_EQ(combo.count(), c.Count) << c.Form;
        EXPECT_EQ(combo.currentIndex(), c.Index) << c.Form;
        EXPECT_EQ(S(combo.itemText(0)), c.First) << c.Form;
    }
    // Even with no rivers, a form with the 전체 entry still gets that entry alone.
    QComboBox empty;
    FillRiverNameCombo(QStringLiteral("frmOB2_6"), empty, {});
    EXPECT_EQ(empty.count(), 1);
}

}  // namespace
