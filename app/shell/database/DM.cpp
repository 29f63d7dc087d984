/*
 * Builds the data module and publishes it through the global DM. The constructor binds every
 * shared query to the map connection and gives each its SQL before setting DM, and the destructor
 * clears DM only while it still points at this module. Code lists use one generated SELECT per
 * table and group. The district queries form a master-detail chain: OpenGu, OpenMyun and OpenRy
 * must run in that order, because each takes its key from the current row of the query before it.
 */
#include "app/shell/database/DM.h"

#include "app/shell/database/RiverMapSchema.h"

// Stays null until a TDModule is constructed; the scratch-query helpers in DbFunctions throw while
// it is null.
TDModule *DM = nullptr;

namespace {

// The table and group are pasted into the text rather than bound as parameters, so they must be
// fixed literals as the constructor passes them; ("CODETABLE", "01") gives "SELECT CODE, CODE_NAME
// FROM CODETABLE WHERE GUBUN = '01'".
QString CodeListSql(const char *table, const char *group)
{
    return QStringLiteral("SELECT CODE, CODE_NAME FROM %1 WHERE GUBUN = '%2'")
        .arg(QLatin1String(table), QLatin1String(group));
}

}  // namespace

TDModule::TDModule()
{
    // All twenty queries read through dBase; none is bound to DCommBase.
    TVyQuery *mapQueries[] = {&qryTemp,
                              &qryJiMok_Code,
                              &qryRaw_Code,
                              &qryDistrict_Code,
                              &qryUSEOBJECT_CODE,
                              &qryStructType_Code,
                              &qryBank_Code,
                              &qryRevet_Code,
                              &qrySan_Code,
                              &qryPri_Code,
                              &qryLR_CODE,
                              &qryEnd_Code,
                              &qryOffice_Code,
                              &qryChane_Code,
                              &qrySy,
                              &qryGu,
                              &qryMyun,
                              &qryRy,
                              &qryHa_Basic,
                              &qryHaCode};
    for (TVyQuery *q : mapQueries) q->SetDatabase(&dBase);

    qryJiMok_Code.SetSQL(CodeListSql("CODETABLE", "01"));
    qryRaw_Code.SetSQL(CodeListSql("CODETABLE", "03"));
    qryDistrict_Code.SetSQL(CodeListSql("CODETABLE", "04"));
    qryUSEOBJECT_CODE.SetSQL(CodeListSql("CODETABLE", "05"));
    qryStructType_Code.SetSQL(CodeListSql("CODETABLE", "06"));
    qryBank_Code.SetSQL(CodeListSql("CODETABLE", "07"));
    qryRevet_Code.SetSQL(CodeListSql("CODETABLE", "08"));
    qrySan_Code.SetSQL(CodeListSql("CODETABLE", "09"));
    qryPri_Code.SetSQL(CodeListSql("CODETABLE", "10"));
    qryLR_CODE.SetSQL(CodeListSql("CODETABLE", "12"));
    qryEnd_Code.SetSQL(CodeListSql("APPROVAL_CODE", "01"));
    qryOffice_Code.SetSQL(CodeListSql("APPROVAL_CODE", "02"));
    qryChane_Code.SetSQL(CodeListSql("APPROVAL_CODE", "03"));

    // Provinces are the codes whose last eight characters are zeros; D_1, their two-character
    // prefix, is the key handed to qryGu.
    qrySy.SetSQL(
        QStringLiteral("SELECT DISTINCT LEFT(D_CODE,2) AS D_1, D_CODE, D_NAME, SD_NAME FROM DONG "
                       "WHERE RIGHT(D_CODE,8) = '00000000' ORDER BY SD_NAME"));
    // With D_1 = "11", & joins key and literal into the pattern "11___00000" and the lower bound
    // "1100000000", so the province row itself fails the > test.
    qryGu.SetSQL(QStringLiteral(
        "SELECT MID(D_CODE,1,5) AS D_2, D_CODE, D_NAME, SGG_NAME FROM DONG "
        "WHERE D_CODE LIKE :D_1 & '___00000' AND D_CODE > :D_11 & '00000000' ORDER BY D_NAME"));
    // Same scheme one level down: D_2 = "11110" gives the pattern "11110___00" and the bound
    // "1111000000".
    qryMyun.SetSQL(QStringLiteral(
        "SELECT MID(D_CODE,1,8) AS DONG_3, D_CODE, D_NAME, UMD_NAME FROM DONG "
        "WHERE D_CODE LIKE :D_2 & '___00' AND D_CODE > :D_22 & '00000' ORDER BY D_NAME"));
    // DONG_3 is eight characters, so the pattern adds two wildcards and the bound adds "00".
    qryRy.SetSQL(QStringLiteral(
        "SELECT MID(D_CODE,1,10) AS D_4, D_NAME, D_CODE FROM DONG "
        "WHERE D_CODE LIKE :DONG_3 & '__' AND D_CODE > :DONG_33 & '00' ORDER BY D_NAME ASC"));

    // HANAME appends the eighth character of R_STREAM to the name unless it is '0'. The LEFT JOIN
    // matches on the first seven characters and keeps rivers with no index row, whose R_SYSTEM is
    // then null. ORDER BY 2 sorts by HANAME.
    qryHa_Basic.SetSQL(QStringLiteral(
        "SELECT DISTINCT H.R_STREAM, "
        "H.NAME & IIF(MID(H.R_STREAM,8,1) = '0', '', MID(H.R_STREAM,8,1)) AS HANAME, I.R_SYSTEM "
        "FROM HA_BASIC AS H LEFT JOIN INDEX_HACODE AS I ON LEFT(H.R_STREAM,7) = I.R_STREAM "
        "ORDER BY 2"));
    qryHaCode.SetSQL(QStringLiteral("Select * from Hacode"));
    // Set last, so DM never points at a module whose queries lack their SQL.
    DM = this;
}

TDModule::~TDModule()
{
    CloseAll();
    // A newer module overwrites DM, so destroying an older one leaves the newer one published.
    if (DM == this) DM = nullptr;
}

bool TDModule::ConnectMap(const QString &DatabaseFile)
{
    // Closing first means the previous map is closed even when opening the new file fails or is
    // declined.
    DisconnectMap();
    return OpenMapDatabase(dBase, DatabaseFile, RiverMapSchemaScript(), Converter);
}

void TDModule::DisconnectMap()
{
    dBase.Close();
}

void TDModule::SetCommonDatabase(const QString &FileName)
{
    // Only records the name; the common connection stays closed until something else opens it.
    DCommBase.Close();
    commonFile_ = FileName;
}

void TDModule::CloseAll()
{
    dBase.Close();
    DCommBase.Close();
}

void TDModule::OpenDetail(TVyQuery &Detail, const TVyQuery &Master, const QString &Key)
{
    // Both parameters take the master's key: the first as the LIKE prefix,
    // the second as the lower bound, so the master's own row (the key
    // followed by zeros) is left out of its details.
    QVariant key;
    // With no active master, or the master past its last row, key stays a null QVariant and both
    // parameters are bound as null.
    if (Master.Active() && !Master.Eof()) key = Master.FieldByName(Key);
    // The detail is closed before its parameters change so the open reads with the new key.
    Detail.Close();
    Detail.SetParam(0, key);
    Detail.SetParam(1, key);
    Detail.Open();
}

void TDModule::OpenGu()
{
    OpenDetail(qryGu, qrySy, QStringLiteral("D_1"));
}

void TDModule::OpenMyun()
{
    OpenDetail(qryMyun, qryGu, QStringLiteral("D_2"));
}

void TDModule::OpenRy()
{
    OpenDetail(qryRy, qryMyun, QStringLiteral("DONG_3"));
}

void TDModule::LoadRiverLists(QStringList &Codes, QStringList &Names)
{
    // An already active query is walked as it stands, not read again.
    if (!qryHa_Basic.Active()) qryHa_Basic.Open();
    // Rows go into local lists that are assigned only after the walk, so the callers' lists stay
    // as they were if the walk throws.
    QStringList codes, names;
    for (qryHa_Basic.First(); !qryHa_Basic.Eof(); qryHa_Basic.Next()) {
        codes << qryHa_Basic.AsString(QStringLiteral("R_STREAM"));
        names << qryHa_Basic.AsString(QStringLiteral("HANAME"));
    }
    Codes = codes;
    Names = names;
}
