/*
 * Builds the query and the report form of the river-district decision statement. PointSql writes
 * one end of a district as a single SQL text expression, and DecisionStatementSql uses it twice:
 * DONG as A gives the start and DONG as B gives the end. The same query also joins code group '12'
 * to name the bank side. DecisionStatementForm lays each district out in one detail band, holding
 * its heading and its statement, in one of the two page columns. The band reads the query's
 * columns by name, including the computed "시점", "종점" and "좌우안Code".
 */
#include "app/registers/decision/DecisionStatementForm.h"

#include "app/registers/common/FormTable.h"

namespace {

// The area names with the row's text after them (trimmed), the parcel
// number ("-" and the sub-number unless it is null) and the station
// ("(NO." main, "+" plus unless null, ")").
QString PointSql(const QString &Dong, const QString &Sub, const QString &J1, const QString &J2,
                 const QString &St1, const QString &St2)
{
    // The IIf guards keep a stray separator out when the sub-number or the station plus is null.
    // For example, JIBUN 12 with a null sub-number and station 3 plus 40 gives the area names,
    // then "12(NO.3+40)", with no "-".
    return QStringLiteral(
               "Trim(%1.SD_NAME & %1.SGG_NAME & %1.UMD_NAME & %1.D_NAME & D.%2) & D.%3 & "
               "IIf(IsNull(D.%4), '', '-' & D.%4) & '(NO.' & D.%5 & "
               "IIf(IsNull(D.%6), '', '+' & D.%6) & ')'")
        .arg(Dong, Sub, J1, J2, St1, St2);
}

// This must stay in step with the margins and the two columns set in DecisionStatementForm: 30 mm
// left, 20 mm right, two columns and no gap.
constexpr double kColumn = 185;  // (420 - 30 - 20) / 2

}  // namespace

QString DecisionStatementSql()
{
    // The LEFT JOINs keep a district whose start or end dong, or whose bank code, has no match;
    // its place text or bank name then comes out without that part. Unlike the register page's
    // query, this one matches R_STREAM exactly.
    return QStringLiteral(
               "SELECT D.R_STREAM, D.F_CODE, D.S_CODE, D.NAME, D.NAME_NO, D.MAP_NO, D.DIST_PHO_NO, "
               "D.BANK_NAME, %1 AS 시점, D.DCODE_S, D.DCODE_S_S, D.JIBUN_S1, D.JIBUN_S2, D.ST_S1, "
               "D.ST_S2, %2 AS 종점, D.DCODE_E, D.DCODE_E_S, D.JIBUN_E1, D.JIBUN_E2, D.ST_E1, "
               "D.ST_E2, "
               "D.BANK_STATUS, D.RIVER_BOTTOM_MAP, D.CURRENT_STATUS, D.CONTROL_EDGE, D.DECISIONS, "
               "D.LR_CODE, D.BANK_CODE, D.DISTR_CODE, L.CODE_NAME AS 좌우안Code "
               "FROM ((DECISION D LEFT JOIN DONG A ON D.DCODE_S = A.D_CODE) "
               "LEFT JOIN DONG B ON D.DCODE_E = B.D_CODE) "
               "LEFT JOIN (SELECT CODE, CODE_NAME FROM CODETABLE WHERE GUBUN = '12') L "
               "ON D.LR_CODE = L.CODE "
               "WHERE D.R_STREAM = :VR_STREAM")
        .arg(PointSql(QStringLiteral("A"), QStringLiteral("DCODE_S_S"), QStringLiteral("JIBUN_S1"),
                      QStringLiteral("JIBUN_S2"), QStringLiteral("ST_S1"), QStringLiteral("ST_S2")),
             PointSql(QStringLiteral("B"), QStringLiteral("DCODE_E_S"), QStringLiteral("JIBUN_E1"),
                      QStringLiteral("JIBUN_E2"), QStringLiteral("ST_E1"),
                      QStringLiteral("ST_E2")));
}

TVyReportForm DecisionStatementForm()
{
    // The margins are left 30, top 20, right 20 and bottom 34 mm. kColumn is derived from the left
    // and right ones.
    TVyReportForm f = RegisterForm(QStringLiteral("frmQR_BK3"), QStringLiteral("구역결정조서"),
                                   true, QMarginsF{30, 20, 20, 34});
    // With two columns and no gap, each column is exactly kColumn wide.
    f.Page.Columns = 2;
    f.Page.ColumnGapMm = 0;

    // One column holds one district: its heading (42 mm: the river, the
    // start and end, the bank side, the district, drawing and photograph
    // numbers) and under it its statement (189.5 mm), printed as one band
    // so the heading always belongs to the district below it.
    const double w = kColumn - 6;  // each column keeps 3 mm on either side
    // The band is 231.5 mm high. An A3 landscape page less the 20 mm top and 34 mm bottom margins
    // leaves 243 mm, so only one band fits in a column.
    auto &head = f.AddBand(TVyBandKind::Detail, 42 + 189.5);
    // The offsets are counted from the grid's corner at (3, 2) and meet the boxes below: 3 + 122 =
    // 125 and 3 + 137 = 140 across, and 2 + 10 = 12 and 2 + 24 = 26 down.
    head.Grid(3, 2, w, 38, {22, 122, 137}, {10, 24});
    head.Text(3, 2, 22, 10, QStringLiteral("하천명")).Size(11).Centred();
    // This label has no text of its own. It gets the river name from the print request's
    // "lblRiverName" value.
    head.Text(27, 2, 98, 10, {}).Size(11).Named(QStringLiteral("lblRiverName"));
    head.Text(3, 12, 22, 28, QStringLiteral("하 천 구 역")).Size(11).Centred();
    head.Text(27, 12, 14, 7, QStringLiteral("시  점")).Size(9);
    head.Field(41, 12, 84, 7, QStringLiteral("시점")).Size(9);
    head.Text(27, 19, 14, 7, QStringLiteral("종  점")).Size(9);
    head.Field(41, 19, 84, 7, QStringLiteral("종점")).Size(9);
    // The query fills this from the code table's name for LR_CODE, and "안" follows it.
    head.Field(27, 28, 40, 10, QStringLiteral("좌우안Code")).Size(10).RightAligned();
    head.Text(68, 28, 10, 10, QStringLiteral("안")).Size(10);
    head.Text(125, 2, 15, 5, QStringLiteral("하천구역")).Size(8).Centred();
    head.Text(125, 7, 15, 5, QStringLiteral("NO")).Size(8).Centred();
    head.Field(125, 12, 15, 12, QStringLiteral("NAME")).Size(8).Centred();
    // The width w - 137 runs this box from 140 to 182 = 3 + w, so it ends on the grid's right
    // edge. The w - 122 boxes below do the same from 125.
    head.Text(140, 2, w - 137, 5, QStringLiteral("도면번호")).Size(8).Centred();
    head.Text(140, 7, w - 137, 5, QStringLiteral("(1/2,500)")).Size(8).Centred();
    head.Field(140, 12, w - 137, 12, QStringLiteral("MAP_NO")).Size(8).Centred();
    head.Text(125, 26, w - 122, 6, QStringLiteral("사진번호")).Size(8).Centred();
    head.Field(125, 32, w - 122, 8, QStringLiteral("DIST_PHO_NO")).Size(8).Centred();

    // Heading and statement share one band, so the statement's coordinates start at top = 42, just
    // under the 38 mm grid.
    TVyReportBand &d = head;
    const double top = 42;
    // The frame covers the band from 42 down to its full 231.5 mm. The last memo, at 42 + 158 + 28
    // = 228, stays inside it.
    d.Frame(3, top, w, 189.5);
    d.Text(6, top + 3, 60, 7, QStringLiteral("1. 현 황")).Size(11).Bold();
    d.Text(10, top + 12, 12, 6, QStringLiteral("가.  ")).Size(10);
    d.Field(22, top + 12, w - 22, 6, QStringLiteral("BANK_NAME")).Size(10);
    d.Text(10, top + 20, 60, 6, QStringLiteral("나. 토목장생의 상황 : ")).Size(10);
    d.Memo(14, top + 27, w - 14, 20, QStringLiteral("BANK_STATUS")).Size(10);
    d.Text(10, top + 49, 80, 6, QStringLiteral("다. 토지대장 사질토 및 자갈 : ")).Size(10);
    d.Memo(14, top + 56, w - 14, 14, QStringLiteral("RIVER_BOTTOM_MAP")).Size(10);
    d.Text(10, top + 72, 60, 6, QStringLiteral("라. 토지이용 현황 : ")).Size(10);
    d.Memo(14, top + 79, w - 14, 24, QStringLiteral("CURRENT_STATUS")).Size(10);
    d.Text(6, top + 106, 90, 7, QStringLiteral("2. 토지변동 및 형적조서 : ")).Size(11).Bold();
    d.Memo(14, top + 114, w - 14, 34, QStringLiteral("CONTROL_EDGE")).Size(10);
    d.Text(6, top + 150, 60, 7, QStringLiteral("3. 결    론 : ")).Size(11).Bold();
    d.Memo(14, top + 158, w - 14, 28, QStringLiteral("DECISIONS")).Size(10);
    return f;
}
