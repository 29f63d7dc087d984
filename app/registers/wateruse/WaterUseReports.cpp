/*
 * Builds the report queries and print jobs of the water-use register. DamFormSql takes the page's
 * dam selection with stations apart and joins a subquery that folds each dam's auxiliary
 * facilities into one row. UseFormSql adds the change rows to the facility columns, giving one
 * sheet per combination. WaterUseJob picks the form and query by the requested form name and
 * carries over the request's parameters and the date label.
 */
#include "app/registers/wateruse/WaterUseReports.h"

#include "app/registers/wateruse/WaterUseForms.h"
#include "app/registers/wateruse/WaterUsePages.h"

namespace {

QString Q(const char *text)
{
    return QString::fromUtf8(text);
}

// The auxiliary facilities of each dam of each river in one row: per sort
// code ("D01" suffix 1, "D02" 2, "D03" 3) the least of each column.
QString AuxiliarySql()
{
    // Each pair maps a source column to an alias stem; the sort digit is appended to the stem, so
    // AD_DATE of D02 becomes DATE2.
    static const char *const columns[8][2] = {{"AD_DATE", "DATE"},      {"AD_PER_S", "PERS"},
                                              {"AD_PER_E", "PERE"},     {"CON_DATE_S", "DATES"},
                                              {"CON_DATE_E", "DATEE"},  {"WORKER", "WORKER"},
                                              {"ENGINEER", "ENGINEER"}, {"REMARK", "REMARKS"}};
    QStringList mins;
    // This gives 3 × 8 = 24 expressions. IIf gives Null for rows of another sort code and Min
    // skips those, so each alias holds the least value of its own sort among the dam's rows, and
    // GROUP BY leaves one row per river and dam.
    for (int sort = 1; sort <= 3; ++sort)
        for (const auto &c : columns)
            mins << QStringLiteral("Min(IIf(SORT_CODE = 'D0%1', %2, Null)) AS %3")
                        .arg(QString::number(sort), Q(c[0]), Q(c[1]) + QString::number(sort));
    return Q("SELECT R_STREAM, DAM_CODE, ") + mins.join(Q(", ")) +
           Q(" FROM S_DAMSTRUCT WHERE R_STREAM LIKE :VR_STREAM AND F_CODE LIKE :VF_CODE GROUP BY "
             "R_STREAM, DAM_CODE");
}

// The stems must match the aliases of AuxiliarySql in name. The leading ", " and the X. prefix fit
// DamSelectSql's Extra slot and the subquery alias of DamFormSql.
QString AuxiliaryColumns()
{
    QStringList names;
    for (int sort = 1; sort <= 3; ++sort)
        for (const char *n :
             {"DATE", "PERS", "PERE", "DATES", "DATEE", "WORKER", "ENGINEER", "REMARKS"})
            names << Q("X.") + Q(n) + QString::number(sort);
    return Q(", ") + names.join(Q(", "));
}

}  // namespace

QString DamFormSql()
{
    // The subquery binds :VR_STREAM and :VF_CODE under the same names as the outer WHERE, so one
    // set of request parameters feeds both. Dams with no auxiliary rows still appear, with nulls,
    // because of the LEFT JOIN.
    return DamSelectSql(true, AuxiliaryColumns()) + Q(" LEFT JOIN (") + AuxiliarySql() +
           Q(") X ON X.R_STREAM = DAM.R_STREAM AND X.DAM_CODE = DAM.S_CODE "
             "WHERE DAM.R_STREAM LIKE :VR_STREAM AND DAM.F_CODE LIKE "
             ":VF_CODE "
             "AND DAM.S_CODE LIKE :VS_CODE");
}

QString UseFormSql()
{
    // One sheet per facility, change row and structure of its serial.
    return Q("SELECT ") + UseColumnsSql() +
           Q(", S.CH_NO, S.CH_DATE, S.CH_NOTE, S.REMARK FROM USE AS U "
             "LEFT JOIN DONG AS A ON U.DCODE_A = A.D_CODE LEFT JOIN DONG AS B ON U.DCODE_B = "
             "B.D_CODE "
             "LEFT JOIN S_USECHANGE AS S ON U.R_STREAM = S.R_STREAM AND U.F_CODE = S.F_CODE AND "
             "U.S_CODE = S.USE_CODE "
             "LEFT JOIN STRUCTURE AS C ON U.S_CODE = C.USE_CODE AND U.R_STREAM = C.R_STREAM "
             "WHERE U.R_STREAM LIKE :VR_STREAM AND U.F_CODE LIKE :VF_CODE AND U.S_CODE LIKE "
             ":VS_CODE");
}

// Returns nullopt for any form name other than TfrmQR_DAM and TfrmQR_USE.
std::optional<TFormJob> WaterUseJob(const TPrintRequest &Request, const QString &Date)
{
    TFormJob job;
    job.Params = Request.Params;
    job.Labels.insert(Q("lblDate"), Date);
    if (Request.Form == Q("TfrmQR_DAM")) {
        job.Form = DamForm();
        job.Sql = DamFormSql();
    } else if (Request.Form == Q("TfrmQR_USE")) {
        job.Form = UseForm();
        job.Sql = UseFormSql();
        // Only the facility form decodes OBJECT_CODE into 목적Code, like the facility page does.
        job.LookUps = {{Q("목적Code"), Q("OBJECT_CODE"), Q("qryUSEOBJECT_CODE")}};
    } else {
        return std::nullopt;
    }
    return job;
}
