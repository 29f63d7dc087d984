/*
 * Turns a print request into a report job: the form's layout, its query, its lookups and its named
 * labels. Each known form name picks one layout from RiverStatusForms.h and one query. The queries
 * reuse the page selections from RiverStatusPages.cpp, with the shared key filter appended, so a
 * print shows the same columns as the page. A second query is added only for the levee sheet. A
 * name matching no branch gives no job.
 */
#include "app/registers/riverstatus/RiverStatusReports.h"

#include "app/registers/common/LocationSql.h"
#include "app/registers/riverstatus/RiverStatusForms.h"
#include "app/registers/riverstatus/RiverStatusPages.h"

namespace {

QString Q(const char *text)
{
    return QString::fromUtf8(text);
}

// The filter every report query shares: river, kind and serial with LIKE
// (a print of every river gives "%" for the river).
QString KeysWhere(const QString &Row)
{
    // Row is the table alias of the query the filter is appended to. For example, "D" gives "
    // WHERE D.R_STREAM LIKE :VR_STREAM AND D.F_CODE LIKE :VF_CODE AND D.S_CODE LIKE :VS_CODE". The
    // leading space lets it follow a FROM clause directly.
    return QStringLiteral(" WHERE %1.R_STREAM LIKE :VR_STREAM AND %1.F_CODE LIKE :VF_CODE AND "
                          "%1.S_CODE LIKE :VS_CODE")
        .arg(Row);
}

// QUANT is left-joined to HACODE on the river alone. A flow row is therefore repeated once for
// each overview row of its river, and kept once when the river has none. The keys are filtered on
// the QUANT side (alias A).
QString QuantSql()
{
    // One row per flow row and per overview row of its river.
    return Q("SELECT A.R_STREAM, A.F_CODE, A.S_CODE, SC_POINT, Q_YEAR, Q_MAX, Q_MIN, Q_MEAN, "
             "Q_FLOOD, "
             "Q_ALEVEL, Q_RESER, Q_SHORT FROM QUANT A LEFT JOIN HACODE B ON A.R_STREAM = "
             "B.R_STREAM") +
           KeysWhere(Q("A"));
}

// The survey print adds the separate dong-name columns and the side name to the page's selection.
// It orders by SD_NO as text rather than by the numeric serial the page uses.
QString SurveySql()
{
    // The bank-side names are the code table's group "12".
    return Q("SELECT S.R_STREAM, S.F_CODE, S.S_CODE, S.SD_NO, S.EL, IIf(S.X = 0, Null, S.X) AS X1, "
             "IIf(S.Y = 0, Null, S.Y) AS Y1, "
             "A.SD_NAME & ' ' & A.SGG_NAME & ' ' & A.UMD_NAME & ' ' & A.D_NAME & ' ' & S.DCODE_S "
             "AS 동, "
             "A.SD_NAME, A.SGG_NAME, A.UMD_NAME, A.D_NAME, S.LR_CODE, B.CODE_NAME AS 좌우안Code, "
             "S.LAY_YEAR, S.LAYER, S.REMARK FROM SURVEY S LEFT JOIN DONG A ON S.DCODE = A.D_CODE "
             "LEFT JOIN (SELECT CODE, CODE_NAME FROM CODETABLE WHERE GUBUN = '12') B "
             "ON S.LR_CODE = B.CODE") +
           KeysWhere(Q("S")) + Q(" ORDER BY S.SD_NO");
}

// The levee's revetments paired with its appurtenances (each revetment row
// with each appurtenance row of the levee).
QString LeveeRowsSql()
{
    // Each location is a parcel expression joined by " & " to a station expression, and Trim is
    // applied around the whole thing in the select. Revetment start and end use B's S and E
    // columns, and the appurtenance uses E's columns.
    const QString revetStart = ParcelSql(Q("B"), Q("JIBUN_S1"), Q("JIBUN_S2")) + Q(" & ") +
                               StationSql(Q("B"), Q("ST_S1"), Q("ST_S2"), NotNullSql(Q("B.ST_S2")));
    const QString revetEnd = ParcelSql(Q("B"), Q("JIBUN_E1"), Q("JIBUN_E2")) + Q(" & ") +
                             StationSql(Q("B"), Q("ST_E1"), Q("ST_E2"), NotNullSql(Q("B.ST_E2")));
    const QString structure = ParcelSql(Q("E"), Q("JIBUN_1"), Q("JIBUN_2")) + Q(" & ") +
                              StationSql(Q("E"), Q("ST_1"), Q("ST_2"), NotNullSql(Q("E.ST_2")));
    // Revetments (B) and structures (E) are two independent left joins on the same levee. A levee
    // with 2 revetments and 3 structures gives 2 × 3 = 6 rows. A levee with neither gives one row
    // with those fields empty. The river must match exactly; kind and serial are matched with
    // LIKE.
    return Q("SELECT A.BANK_DIST, A.BANK_H_S, A.BANK_H_E, A.BANK_WID1, A.BANK_WID2, A.BANK_WID3, "
             "A.BERM_WID1, A.BERM_WID2, A.MAINTAIN, B.REVET_NAME, B.TYPE_CODE, Trim(%1) AS 기점, "
             "Trim(%2) AS 종점, B.REVET_DIST, B.BANK_CODE, E.NAME, E.BANK_CODE, Trim(%3) AS "
             "부속물지점, "
             "E.STR_STYLE, E.STR_SIZE, E.STR_YEAR, E.STR_LAYER, E.REMARK "
             "FROM BANK A LEFT JOIN S_BANK_REVET B ON A.S_CODE = B.BANK_CODE AND A.R_STREAM = "
             "B.R_STREAM "
             "LEFT JOIN DONG C ON A.DCODE_S = C.D_CODE LEFT JOIN DONG D ON A.DCODE_E = D.D_CODE "
             "LEFT JOIN STRUCTURE E ON A.S_CODE = E.BANK_CODE AND A.R_STREAM = E.R_STREAM "
             "LEFT JOIN DONG F ON E.DCODE = F.D_CODE "
             "WHERE A.R_STREAM = :R_STREAM AND A.F_CODE LIKE :F_CODE AND A.S_CODE LIKE :S_CODE")
        .arg(revetStart, revetEnd, structure);
}

}  // namespace

// The request's parameters pass through unchanged, so the page's VR_STREAM, VF_CODE and VS_CODE
// values fill the KeysWhere placeholders.
std::optional<TFormJob> RiverStatusJob(const TPrintRequest &Request,
                                       const TRiverStatusLabels &Labels)
{
    TFormJob job;
    job.Params = Request.Params;
    const QString &form = Request.Form;
    if (form == Q("TfrmQR_HaCode")) {
        job.Form = HaCodeForm();
        // A river's rows together: each river prints on its own sheets.
        job.Sql =
            OverviewSelectSql() + KeysWhere(Q("H")) + Q(" ORDER BY H.R_STREAM, INT(H.S_CODE)");
        job.LookUps = {{Q("지정근거Code"), Q("RAW_CODE"), Q("qryRaw_Code")}};
    } else if (form == Q("TfrmQR_Quant")) {
        job.Form = QuantForm();
        job.Sql = QuantSql();
    } else if (form == Q("TfrmQR_Bank")) {
        job.Form = BankForm();
        // JoinedNames is true here, while the levee page uses the default false. Only this flag
        // differs between the page's and the print's location columns.
        job.Sql = LeveeSelectSql(true) + KeysWhere(Q("BANK")) +
                  Q(" ORDER BY BANK.R_STREAM, INT(BANK.S_CODE)");
        job.LookUps = {{Q("좌우안Code"), Q("LR_CODE"), Q("qryLR_CODE")}};
        // The detail query runs beneath each levee row, giving the form's sub-detail band one line
        // per revetment and appurtenance pair.
        job.DetailSql = LeveeRowsSql();
        job.DetailLookUps = {{Q("호안TypeCode"), Q("TYPE_CODE"), Q("qryRevet_Code")}};
        job.Labels.insert(Q("lblDate"), Labels.Date);
        // lblJIRYU is the named blank cell in the levee sheet's branch column; it receives the map
        // name.
        job.Labels.insert(Q("lblJIRYU"), Labels.MapName);
    } else if (form.startsWith(Q("TfrmQR_District0"))) {
        // The last character of the name picks the zone form. For example, "TfrmQR_District03"
        // gives 3, the planned river site. A non-digit there gives 0 through toInt.
        job.Form = DistrictForm(form.right(1).toInt());
        job.Sql = ZoneSelectSql(true) + KeysWhere(Q("D"));
        job.Labels.insert(Q("lblDate"), Labels.Date);
    } else if (form == Q("TfrmQR_Survey")) {
        job.Form = SurveyForm();
        job.Sql = SurveySql();
        job.Labels.insert(Q("lblDate"), Labels.Date);
    } else {
        // An unknown form name leaves the caller with no job rather than an empty form.
        return std::nullopt;
    }
    return job;
}
