// The river overview sheet.
#include "app/registers/common/OfficialSheet.h"
#include "app/registers/riverstatus/RiverStatusForms.h"

// A head band of water system, river number and column headings, then a zero-height group header
// per river and one detail row per overview row. An overlay holds the division and plan fields.
TVyReportForm HaCodeForm()
{
    TVyReportForm f =
        OfficialSheet(QStringLiteral("frmQR_HaCode"), QStringLiteral("하천개황"), 190);
    TVyReportBand &head =
        AddSheetHead(f, QStringLiteral("[별지 제2호 서식]"),
                     QStringLiteral("하 천 현 황 대 장 조 서 ( 하 천 개 황 )"), 58);
    head.Text(0, 26, 22, 7, QStringLiteral("수 계 명")).Size(10);
    // The sheet's river: every river prints on sheets of its own (the group
    // below), headed by its own water system and number.
    head.Field(22, 26, 80, 7, QStringLiteral("MAINSTREAM"))
        .Size(10)
        .Named(QStringLiteral("lblStreamName"));
    // The "하 천 번 호" text at x 110 to 134 sits between the MAINSTREAM field (22 to 102) and the
    // R_STREAM field (134 to 194).
    head.Field(134, 26, 60, 7, QStringLiteral("R_STREAM")).Size(10);
    head.Text(110, 26, 24, 7, QStringLiteral("하 천 번 호")).Size(10);
    // The river-name heading spans 7 × 34 = 238, split below into seven columns. With 40+70+52 it
    // makes 400.
    const double w = 34;  // a river-name column
    CellRow(head, 0, 36, 11,
            {HeadCell(7 * w, QStringLiteral("하  천  명")),
             HeadCell(40, QStringLiteral("하천지정\n연 월 일")),
             HeadCell(70, QStringLiteral("하천지정근거\n(대통령령번호\n또는 고시번호)")),
             HeadCell(52, QStringLiteral("하천관리청"))});
    // The blank cells under the date, basis and office headings continue those taller headings.
    // The row again sums to 238+40+70+52 = 400.
    CellRow(head, 0, 47, 11,
            {HeadCell(w, QString()), HeadCell(w, QStringLiteral("본     류")),
             HeadCell(w, QStringLiteral("제1지류")), HeadCell(w, QStringLiteral("제2지류")),
             HeadCell(w, QStringLiteral("제3지류")), HeadCell(w, QStringLiteral("제4지류")),
             HeadCell(w, QStringLiteral("제5지류")), HeadCell(40, QString()),
             HeadCell(70, QString()), HeadCell(52, QString())});
    // The band has zero height and prints nothing. It only starts a new page when R_STREAM
    // changes, which relies on the print query ordering by R_STREAM.
    TVyReportBand &river = f.AddBand(TVyBandKind::GroupHeader, 0);
    river.GroupColumn = QStringLiteral("R_STREAM");
    river.NewPage = true;
    TVyReportBand &row = f.AddBand(TVyBandKind::Detail, 10);
    // The 70-wide basis heading is split into two 35-wide fields: the looked-up 지정근거Code and
    // GOSI_NM.
    CellRow(row, 0, 0, 10,
            {FieldCell(w, QStringLiteral("NAME")), FieldCell(w, QStringLiteral("R_0")),
             FieldCell(w, QStringLiteral("R_1")), FieldCell(w, QStringLiteral("R_2")),
             FieldCell(w, QStringLiteral("R_3")), FieldCell(w, QStringLiteral("R_4")),
             FieldCell(w, QStringLiteral("R_5")), FieldCell(40, QStringLiteral("APP_DATE")),
             FieldCell(35, QStringLiteral("지정근거Code")),
             FieldCell(35, QStringLiteral("GOSI_NM")), FieldCell(52, QStringLiteral("OFFICE"))});

    // The sheet's river division, section and plan (its last row).
    TVyReportBand &o = f.Overlay;
    // The division block takes 30+30+20+130 = 210 from the sheet's left edge, and the plan grid
    // starts 5 further at px.
    const double x = kSheetLeft, y = 205;
    CellRow(o, x, y, 24, {HeadCell(30, QStringLiteral("하천의 구분"))});
    CellRow(o, x + 30, y, 12,
            {HeadCell(30, QStringLiteral("하천의 구간")), HeadCell(20, QStringLiteral("기  점")),
             FieldCell(130, QStringLiteral("시점"))});
    CellRow(o, x + 30, y + 12, 12,
            {HeadCell(30, QString()), HeadCell(20, QStringLiteral("종  점")),
             FieldCell(130, QStringLiteral("종점"))});
    const double px = x + 215;
    // The plan headings start one row above y, so the start values (row y) and end values (row
    // y+12) line up with the division's 기점 and 종점 rows.
    CellRow(o, px, y - 12, 12,
            {HeadCell(45, QStringLiteral("계획홍수량\n(m  /Sec)")),
             HeadCell(45, QStringLiteral("계획홍수위\n  (EL.m)")),
             HeadCell(45, QStringLiteral("계획하폭\n   (m)   ")),
             HeadCell(40, QStringLiteral("하천연장\n   (km)   "))});
    // The "3" follows the "m" in the 45-wide flow heading, making m³/Sec.
    Superscript(o, px + 23.5, y - 6, QStringLiteral("3"));
    CellRow(o, px, y, 12,
            {FieldCell(45, QStringLiteral("Q_S")), FieldCell(45, QStringLiteral("EL_S")),
             FieldCell(45, QStringLiteral("WIDTH_S")), FieldCell(40, QStringLiteral("LENGTH"))});
    // The length appears only once, in the start row, so the end row leaves its 40-wide cell
    // empty.
    CellRow(o, px, y + 12, 12,
            {FieldCell(45, QStringLiteral("Q_E")), FieldCell(45, QStringLiteral("EL_E")),
             FieldCell(45, QStringLiteral("WIDTH_E")), TextCell(40, QString())});
    // The sheet date is read from each row's M_DATE column, unlike the levee sheet's label.
    AddSheetFoot(f, false, TSheetDate::Column, QStringLiteral("M_DATE"));
    return f;
}
