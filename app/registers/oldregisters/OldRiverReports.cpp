/*
 * Builds the print job for each official form of the old river-status register and previews it.
 * OldRiverStatusJob matches the request's form name and picks the form layout. It then picks the
 * Jet SQL that fills the form: either the section's shared query from OldSectionSelectSql narrowed
 * by KeysWhere, or a query written here for that form. Last, it adds the form's own first-row
 * labels to the job. PreviewOldFormJob passes the finished job to BuildFormJob and shows the
 * result modally at the job's zoom.
 */
#include "app/registers/oldregisters/OldRiverReports.h"

#include <QStringList>

#include "app/registers/common/ReportPreview.h"
#include "app/registers/oldregisters/OldRiverForms.h"
#include "app/registers/oldregisters/OldRiverPages.h"
#include "app/registers/oldregisters/OldSheet.h"
#include "app/registers/oldregisters/OldStationText.h"
#include "framework/ui/reports/VyReportPreview.h"

namespace {

QString Q(const char *text)
{
    return QString::fromUtf8(text);
}

// The river by equality, kind and serial with LIKE (or "=").
QString KeysWhere(const QString &Row = {}, const char *match = "LIKE")
{
    // With a table alias the keys are qualified, e.g. KeysWhere("H", "=") gives " WHERE H.R_STREAM
    // = :VR_STREAM AND H.F_CODE = :VF_CODE AND H.S_CODE = :VS_CODE". R_STREAM is always compared
    // with "=", and only F_CODE and S_CODE take the match operator.
    const QString r = Row.isEmpty() ? QString() : Row + u'.';
    return Q(" WHERE %1R_STREAM = :VR_STREAM AND %1F_CODE %2 :VF_CODE AND %1S_CODE %2 :VS_CODE")
        .arg(r, Q(match));
}

// "20100115" as "2010/01/15" (the date mask "####/##/##"); other texts as
// they stand.
QString SlashedDateSql(const QString &Column)
{
    // Only an 8-character text whose Val is at least 10000000 is split: "20100115" gives Left
    // "2010", Mid "01" and Right "15". A 7-digit or empty text is returned unchanged.
    return Q("IIf(Len(%1) = 8 AND Val(%1) >= 10000000, Left(%1, 4) & '/' & Mid(%1, 5, 2) & '/' & "
             "Right(%1, 2), %1)")
        .arg(Column);
}

// The discharge years of the printed river two to a line: serials 1 and 2
// on the first line, 3 and 4 on the second, and so on (the line's number
// is the even serial); a missing even row prints 0.
QString DischargePairsSql()
{
    // Each of these nine columns appears twice in the result, once from the odd row (suffix _1)
    // and once from the even row (suffix _2).
    static const char *const values[9] = {"YEAR",    "Q_MAX", "Q_FLOOD", "Q_ALEVEL", "Q_RESER",
                                          "Q_SHORT", "Q_MIN", "Q_MEAN",  "Q_TOTAL"};
    QStringList columns;
    for (const char *v : values) columns << Q("A.%1 AS %1_1").arg(Q(v));
    // Nz turns the columns of a missing even row into 0. The odd row's columns have no Nz, so a
    // missing odd row leaves them null.
    for (const char *v : values) columns << Q("Nz(B.%1, 0) AS %1_2").arg(Q(v));
    // PAIR = S_CODE + S_CODE MOD 2, so serial 3 gives 3 + 1 = 4 and serial 4 gives 4 + 0 = 4.
    // DISTINCT keeps one line per pair, and rows A (PAIR - 1 = 3) and B (PAIR = 4) fill that line.
    // The rows are chosen by R_STREAM alone, through the parameter :R_STREAM.
    return Q("SELECT P.PAIR, %1 FROM (SELECT DISTINCT INT(S_CODE) + INT(S_CODE) MOD 2 AS PAIR FROM "
             "S_HANA1 "
             "WHERE R_STREAM = :R_STREAM) P "
             "LEFT JOIN S_HANA1 A ON A.R_STREAM = :R_STREAM AND INT(A.S_CODE) = P.PAIR - 1 "
             "LEFT JOIN S_HANA1 B ON B.R_STREAM = :R_STREAM AND INT(B.S_CODE) = P.PAIR ORDER BY "
             "P.PAIR")
        .arg(columns.join(Q(", ")));
}

// Number is the suffix of a group's detail columns (DISCn, S_GUn_NO1/2, E_GUn_NO1/2). Name is the
// prefix of the group's output aliases.
struct TGroup {
    int Number;
    const char *Name;
};

// A levee's works rows (다-7, 다-8) joined to the levee, with each group's
// stretch as station numbers.
QString WorksSql(const char *master, const char *detail, const char *code,
                 const std::vector<TGroup> &groups, const char *match)
{
    QStringList columns = {Q("H.R_STREAM"),
                           Q("H.F_CODE"),
                           Q("H.S_CODE"),
                           Q("H.MB"),
                           Q("H.LR"),
                           Q("H.BANK"),
                           Q("H.LENGTH1"),
                           Q("H.LENGTH2"),
                           Q("H.MAP_NO1"),
                           Q("H.M_DATE"),
                           OldStationSql(Q("H.S_P"), Q("H.S_NO1"), Q("H.S_NO2")) + Q(" AS 기점"),
                           OldStationSql(Q("H.E_P"), Q("H.E_NO1"), Q("H.E_NO2")) + Q(" AS 종점"),
                           Q("S.S_DATE"),
                           Q("S.E_DATE"),
                           Q("S.COST"),
                           Q("S.REMARK1")};
    // Each group adds three columns. For example {2, "호안"} gives S.DISC2, then the number text of
    // S_GU2_NO1/NO2 as 호안시점, then that of E_GU2_NO1/NO2 as 호안종점.
    for (const TGroup &g : groups) {
        const QString n = QString::number(g.Number);
        columns << Q("S.DISC") + n
                << OldStationNumberSql(Q("S.S_GU%1_NO1").arg(n), Q("S.S_GU%1_NO2").arg(n)) +
                       Q(" AS ") + Q(g.Name) + Q("시점")
                << OldStationNumberSql(Q("S.E_GU%1_NO1").arg(n), Q("S.E_GU%1_NO2").arg(n)) +
                       Q(" AS ") + Q(g.Name) + Q("종점");
    }
    // The LEFT JOIN keeps a levee that has no works rows, with its S. columns null. A detail row
    // belongs to the levee when its own code column (passed as code) equals the levee's S_CODE.
    return Q("SELECT %1 FROM %2 H LEFT JOIN %3 S ON S.R_STREAM = H.R_STREAM AND S.F_CODE = "
             "H.F_CODE AND "
             "S.%4 = H.S_CODE")
               .arg(columns.join(Q(", ")), Q(master), Q(detail), Q(code)) +
           KeysWhere(Q("H"), match) + Q(" ORDER BY INT(S.S_CODE)");
}

}  // namespace

// The job carries the request's parameters unchanged. lblStreamName is a first-row label filled
// from the column 수계명, and lblRiverName is a fixed label holding the map's name.
std::optional<TOldFormJob> OldRiverStatusJob(const TPrintRequest &Request, const QString &MapName)
{
    TOldFormJob old;
    TFormJob &job = old.Job;
    job.Params = Request.Params;
    job.LookUps = RiverNameLookUps();
    job.FirstRowLabels.insert(Q("lblStreamName"), Q("수계명"));
    job.Labels.insert(Q("lblRiverName"), MapName);
    const QString &form = Request.Form;
    auto section = [](TOldSection s) { return OldSectionSelectSql(s); };
    // Form names are matched exactly and case-sensitively, spelling included. Any name not listed
    // here returns no job.
    if (form == Q("TfrmQR_HAGA")) {
        job.Form = HaGaForm();
        job.Sql = Q("SELECT *, %1 AS 작성일 FROM HAGA WHERE R_STREAM = :VR_STREAM AND S_CODE LIKE "
                    ":VS_CODE "
                    "ORDER BY INT(S_CODE)")
                      .arg(SlashedDateSql(Q("W_DATE")));
        // The 가 form alone drops the fixed labels, so lblRiverName is not set, and it previews at
        // 0.6 instead of the default 0.8.
        job.Labels.clear();
        old.Zoom = 0.6;
    } else if (form == Q("TfrmQR_HANA1")) {
        job.Form = HaNa1Form();
        // 나-1 matches S_CODE with "=". Its DetailSql lists the river's discharge years, two to a
        // line.
        job.Sql = Q("SELECT * FROM HANA1 WHERE R_STREAM = :VR_STREAM AND S_CODE = :VS_CODE");
        job.DetailSql = DischargePairsSql();
    } else if (form == Q("TfrmQR_HaNa2")) {
        job.Form = HaNa2Form();
        // Sections 나-2 and 다-1 sort by numeric serial and 다-5 sorts by NAME. 다-2 to 다-4 and 다-6
        // add no ORDER BY.
        job.Sql = section(TOldSection::Na2) + KeysWhere() + Q(" ORDER BY INT(S_CODE)");
    } else if (form == Q("TfrmQR_HADA1")) {
        job.Form = HaDa1Form();
        job.Sql = section(TOldSection::Da1) + KeysWhere() + Q(" ORDER BY INT(S_CODE)");
    } else if (form == Q("TfrmQR_HADA2")) {
        job.Form = HaDa2Form();
        job.Sql = section(TOldSection::Da2) + KeysWhere();
    } else if (form == Q("TfrmQR_HADA3")) {
        job.Form = HaDa3Form();
        job.Sql = section(TOldSection::Da3) + KeysWhere();
    } else if (form == Q("TfrmQR_HADA4")) {
        job.Form = HaDa4Form();
        job.Sql = section(TOldSection::Da4) + KeysWhere();
    } else if (form == Q("TfrmQR_HADA5")) {
        job.Form = HaDa5Form();
        job.Sql = section(TOldSection::Da5) + KeysWhere() + Q(" ORDER BY NAME");
    } else if (form == Q("TfrmQR_HADA6")) {
        job.Form = HaDa6Form();
        // A coordinate whose number text is "0" prints empty.
        job.Sql =
            Q("SELECT *, IIf(X & '' = '0', Null, X) AS XCood, IIf(Y & '' = '0', Null, Y) AS YCood "
              "FROM HADA6") +
            KeysWhere();
    } else if (form == Q("TfrmQR_HADA7")) {
        job.Form = HaDa7Form();
        // 다-7 matches F_CODE and S_CODE with "=" and 다-8 with LIKE. The group lists give each form
        // its columns and aliases.
        job.Sql =
            WorksSql("HADA7", "S_HADA7", "HADA7_CODE",
                     {{1, "축제"}, {2, "호안"}, {3, "취배수문"}, {4, "기타"}, {5, "용지"}}, "=");
    } else if (form == Q("TfrmQR_HADA8")) {
        job.Form = HaDa8Form();
        job.Sql = WorksSql("HADA8", "S_HADA8", "HADA8_CODE",
                           {{1, "저수호안"}, {2, "수제"}, {3, "기타"}, {4, "용지"}}, "LIKE");
    } else {
        return std::nullopt;
    }
    // The keys added here start with "first:", so they sit beside lblStreamName and do not replace
    // it.
    const QHash<QString, QString> first = FirstRowValues(job.Form);
    for (auto it = first.cbegin(); it != first.cend(); ++it)
        job.FirstRowLabels.insert(it.key(), it.value());
    return old;
}

void PreviewOldFormJob(TOldFormJob Job, TDModule &Data, QWidget *Parent)
{
    // The job's TFormJob is moved into BuildFormJob. exec() blocks until the preview closes.
    TVyReportPreview preview(BuildFormJob(std::move(Job.Job), Data), Parent);
    preview.SetZoom(Job.Zoom);
    preview.setWindowModality(Qt::ApplicationModal);
    preview.exec();
}
