// The water-use facility sheet (one per facility and change row).
#include "app/registers/common/OfficialSheet.h"
#include "app/registers/wateruse/WaterUseForms.h"

namespace {

// Head cell from UTF-8 text, 8.5 points by default.
TSheetCell H(double w, const char *text, double points = 8.5)
{
    return HeadCell(w, QString::fromUtf8(text), points);
}

// Field cell without a mask, 9 points by default.
TSheetCell F(double w, const char *column, double points = 9)
{
    return FieldCell(w, QString::fromUtf8(column), {}, points);
}

}  // namespace

// Lays the sheet out as one detail band whose rows span 400 units from x 0; the fixed attachment
// notes go on the overlay band instead.
TVyReportForm UseForm()
{
    TVyReportForm f =
        OfficialSheet(QStringLiteral("frmQR_USE"), QStringLiteral("유수사용시설현황"));
    TVyReportBand &b = f.AddBand(TVyBandKind::Detail, 266);
    b.Text(0, 0, 80, 6, QStringLiteral("[별지 제9호 서식]")).Size(10);
    b.Text(0, 8, kSheetWidth, 12, QStringLiteral("수 리 대 장 조 서 (유 수 사 용 시 설 현 황 )"))
        .Size(20)
        .Bold()
        .Underlined()
        .Centred();
    b.Text(250, 24, 50, 6, QStringLiteral("수리대장조서 일련번호 :")).Size(9);
    b.Field(300, 24, 40, 6, QStringLiteral("S_NAME")).Size(9);
    b.Text(345, 24, 22, 6, QStringLiteral("도면번호 :")).Size(9);
    b.Field(367, 24, 33, 6, QStringLiteral("MAP_NO")).Size(9);

    // Starts below the header line, which sits at 24 with height 6.
    double y = 32;
    // The 70-high heading covers the rows at x 40: three of 10, the 20-high structure block and
    // the 20-high installer row.
    CellRow(b, 0, y, 70, {H(40, "취수시설", 10)});
    CellRow(b, 40, y, 10, {H(40, "명    칭"), F(320, "NAME")});
    CellRow(b, 40, y + 10, 10, {H(40, "목    적"), F(320, "목적Code")});
    CellRow(b, 40, y + 20, 10, {H(40, "위    치\n(측   점)", 7.5), F(320, "취수지점")});
    CellRow(b, 40, y + 30, 20, {H(40, "공 작 물")});
    CellRow(b, 80, y + 30, 10, {H(40, "구조형식"), TextCell(280, QString())});
    // The memo lies inside the empty cell drawn above, inset by 1: 121 = 80 + 40 + 1 and 278 = 280
    // - 2.
    b.Memo(121, y + 30.5, 278, 9, QStringLiteral("STR_STYLE")).Size(8);
    CellRow(b, 80, y + 40, 10,
            {H(40, "시설용량\n (m  /일)", 7.5), F(100, "SE_AMOUNT"), H(60, "취수허가량(m  /일)"),
             F(120, "APP_USE_W")});
    // The superscripts fill gaps left in the unit text: the first in the heading's second line,
    // the second 140 = 40 + 100 into the row plus 42.5 into the permit heading.
    Superscript(b, 80 + 21.5, y + 45.2, QStringLiteral("3"));
    Superscript(b, 80 + 140 + 42.5, y + 41.2, QStringLiteral("3"));
    CellRow(b, 40, y + 50, 20, {H(40, " 설 치 자\n(피허가자)"), F(320, "P_NAME")});
    y += 70;
    CellRow(b, 0, y, 40, {H(40, "유수사용장소", 10)});
    CellRow(b, 40, y, 20, {H(40, "위    치"), TextCell(320, QString())});
    // Same inset for the place memo: 81 = 40 + 40 + 1, width 318 = 320 - 2, height 19 inside the
    // 20-high cell.
    b.Memo(81, y + 0.5, 318, 19, QStringLiteral("유수지점")).Size(9);
    CellRow(b, 40, y + 20, 10, {H(40, "용    도"), F(320, "USE_TYPE")});
    CellRow(b, 40, y + 30, 10,
            {H(40, "이용실태"), H(50, "급수인구(인)"), F(110, "W_PERSON"), H(50, "몽리면적(ha)"),
             F(110, "W_MONRI")});
    y += 40;
    CellRow(b, 0, y, 20, {H(40, "허가사항", 10)});
    CellRow(b, 40, y, 10,
            {H(40, "허  가  일"), F(120, "AD_DATE"), H(40, "허가기관"), F(160, "AD_OFFICE")});
    CellRow(b, 40, y + 10, 10,
            {H(40, "허가기간"), F(150, "AD_PER_S"), TextCell(20, QStringLiteral("~")),
             F(150, "AD_PER_E")});
    y += 20;
    CellRow(b, 0, y, 30, {H(40, "변경사항", 10)});
    CellRow(
        b, 40, y, 10,
        {H(40, "번      호"), H(60, "연월일"), H(180, "변    경    내    용"), H(80, "비    고")});
    CellRow(b, 40, y + 10, 20,
            {F(40, "CH_NO"), F(60, "CH_DATE"), TextCell(180, QString()), TextCell(80, QString())});
    b.Memo(101, y + 10.5, 178, 19, QStringLiteral("CH_NOTE")).Size(8.5);
    b.Memo(281, y + 10.5, 78, 19, QStringLiteral("REMARK")).Size(8.5);

    // The attachment notes sit at fixed heights 262, 267 and 272 on the overlay rather than in the
    // detail band.
    TVyReportBand &o = f.Overlay;
    o.Text(kSheetLeft + 2, 262, 100, 5, QStringLiteral("*첨부문서")).Size(8.5);
    o.Text(kSheetLeft + 2, 267, 100, 5, QStringLiteral(" 1.위치도")).Size(8.5);
    o.Text(kSheetLeft + 2, 272, 100, 5, QStringLiteral(" 2.취수구조물도 ")).Size(8.5);
    AddSheetFoot(f, true, TSheetDate::Label);
    return f;
}
