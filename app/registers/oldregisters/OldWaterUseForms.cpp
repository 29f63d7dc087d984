/*
 * Lays out the water-use register forms 가-1, 가-2, 나-1 and 나-2 in millimetres on A3 landscape.
 * Sheet sets the paper and margins and draws a frame around the body. It also adds one detail band
 * as high as the whole body, holding the official label, the title and the 작성년월일 line filled from
 * M_DATE. Each form then stacks ruled rows built with CellRow. Each row is made of caption (H),
 * field (F) and fixed-text (T) cells whose widths add up to the 370 mm body width. LabelCell
 * leaves the named cells lblStreamName and lblRiverName empty for the register to fill.
 */
#include "app/registers/oldregisters/OldWaterUseForms.h"

#include "app/registers/common/OfficialSheet.h"

namespace {

// Margins in mm. A3 landscape is 420 x 297 mm, which leaves a 370 x 266 mm body.
constexpr double kLeft = 30, kTop = 20, kRight = 20, kBottom = 11;
constexpr double kWidth = 420 - kLeft - kRight;   // 370
constexpr double kHeight = 297 - kTop - kBottom;  // 266

QString Q(const char *text)
{
    return QString::fromUtf8(text);
}

// H is a caption cell (9 pt by default), F a column field (9.5 pt, optional mask) and T a fixed
// text (9 pt).
TSheetCell H(double w, const char *text, double points = 9)
{
    return HeadCell(w, Q(text), points);
}

TSheetCell F(double w, const char *column, const char *mask = "", double points = 9.5)
{
    return FieldCell(w, Q(column), Q(mask), points);
}

TSheetCell T(double w, const char *text, double points = 9)
{
    return TextCell(w, Q(text), points);
}

// A sheet of the register: the paper, its frame around the body, and the
// one detail band per record with the official label and the title.
TVyReportBand &Sheet(TVyReportForm &Form, const char *name, const char *caption, const char *label,
                     const char *title)
{
    Form.Name = Q(name);
    Form.Caption = Q(caption);
    Form.Page.Size = QPageSize::A3;
    Form.Page.Orientation = QPageLayout::Landscape;
    Form.Page.MarginsMm = QMarginsF(kLeft, kTop, kRight, kBottom);
    // The frame goes on the overlay at page position (kLeft, kTop), not in the band. Band items
    // are placed relative to the body's top-left corner.
    Form.Overlay.Frame(kLeft, kTop, kWidth, kHeight).Pen(0.5);
    TVyReportBand &b = Form.AddBand(TVyBandKind::Detail, kHeight);
    b.Text(2, 1, 120, 6, Q(label)).Size(10);
    b.Text(0, 9, kWidth, 12, Q(title)).Size(20).Bold().Underlined().Centred();
    // The date line sits at 256 mm and ends at 263 mm, inside the 266 mm band. Its caption spans
    // 250 to 280 mm and M_DATE spans 282 to 362 mm.
    b.Text(250, 256, 30, 7, Q("작성년월일")).Size(10);
    b.Field(282, 256, 80, 7, QStringLiteral("M_DATE")).Size(10);
    return b;
}

// A ruled cell holding a label the register fills.
void LabelCell(TVyReportBand &Band, double X, double Y, double W, double H, const char *name)
{
    // The frame covers the whole cell, while the text is inset 1 mm on each side so it stays clear
    // of the rules.
    Band.Frame(X, Y, W, H);
    Band.Text(X + 1, Y, W - 2, H, QString()).Size(9.5).Centred().Named(Q(name));
}

}  // namespace

TVyReportForm SuGa1Form()
{
    TVyReportForm f;
    TVyReportBand &b = Sheet(f, "frmQR_SuGa1", "수리대장 가-1", "<별지 제6호 서식(1)>",
                             "수  리  대  장  조  서(가-1)");
    // The first row starts at 26 mm, below the title, which ends at 21. Row one is 25 + 65 + 25 +
    // 65 + 25 + 165 = 370 wide, and row two is 30 + 93 + 30 + 93 + 30 + 94 = 370.
    double y = 26;
    CellRow(b, 0, y, 10, {H(25, "1. 수계명")});
    LabelCell(b, 25, y, 65, 10, "lblStreamName");
    CellRow(b, 90, y, 10, {H(25, "2. 하천명")});
    LabelCell(b, 115, y, 65, 10, "lblRiverName");
    CellRow(b, 180, y, 10, {H(25, "3. 관리청"), F(165, "OFFICE")});
    CellRow(b, 0, y + 10, 10,
            {H(30, "조서(가)번호"), F(93, "NO1"), H(30, "조서(나)번호"), F(93, "NO2"),
             H(30, "도면번호"), F(94, "MAP_NO")});
    y = 50;
    CellRow(b, 0, y, 12, {H(60, "(1) 시 설 명"), F(310, "NAME")});
    CellRow(b, 0, y + 12, 12, {H(60, "(2) 목     적"), F(310, "OBJECT")});
    CellRow(b, 0, y + 24, 12, {H(60, "(3) 피허가자"), F(310, "P_NAME")});
    y = 86;
    // The 36 mm caption at the left spans the three 12 mm rows set beside it from x = 60. Each of
    // those rows is 310 wide, e.g. 50 + 120 + 10 + 130.
    CellRow(b, 0, y, 36, {H(60, "(4) 수리사용의\n장       소")});
    CellRow(b, 60, y, 12, {H(50, "1. 위       치"), F(120, "STA1"), T(10, "-"), F(130, "STA2")});
    CellRow(b, 60, y + 12, 12, {H(50, "2. 구       분"), F(260, "CLASS")});
    CellRow(b, 60, y + 24, 12,
            {H(50, "3. 하 천 명 칭"), F(80, "R_TITLE"), H(30, "종    류"), F(70, "R_SORT"),
             H(30, "하 천 명"), F(50, "하천명")});
    CellRow(b, 0, 122, 12, {H(60, "(5)취 수 량 등"), F(310, "USE_W")});
    // A 60 mm box from 140 to 200 mm holds the drawing notes.
    b.Frame(0, 140, kWidth, 60);
    b.Text(4, 144, 360, 7,
           Q("도면 : 1/25,000 지형도에 취수장 및 취수량과 취수대상구역을 기입한다."))
        .Size(10);
    b.Text(4, 156, 360, 7, Q("취수구조물부근도 : 1/50,000 ")).Size(10);
    b.Text(4, 168, 360, 7, Q("취수구조물도     종    1/200")).Size(10);
    // A second word printed 7 mm below the line above, at x = 34.
    b.Text(34, 175, 10, 7, Q("횡")).Size(10);
    return f;
}

TVyReportForm SuGa2Form()
{
    TVyReportForm f;
    TVyReportBand &b = Sheet(f, "frmQR_SuGa2", "수리대장 가-2", "<별지 제6호 서식(2)>",
                             "수  리  대  장  조  서(가-2)");
    CellRow(b, 0, 26, 10, {H(kWidth, "1.주요한공작물", 10)});
    CellRow(b, 0, 36, 12, {H(60, "1. 명칭 또는 종류"), F(310, "NAME1")});
    CellRow(b, 0, 48, 24, {H(60, "2. 구 조 또 는 능 력"), F(310, "STR_FA")});
    CellRow(b, 0, 72, 12, {H(60, "3. 준 공 년 월 일"), F(310, "CP_DATE")});
    CellRow(b, 0, 88, 10, {H(kWidth, "2. 관련시설", 10)});
    CellRow(b, 0, 98, 12, {H(60, "1. 명칭 또는 종류"), F(310, "NAME2")});
    CellRow(b, 0, 110, 12, {H(60, "2. 목       적"), F(310, "OBJECT")});
    CellRow(b, 0, 122, 12,
            {H(60, "3. 설 치 자 명"), F(125, "WORKER1"), H(60, "조서(가)번호"), F(125, "NO1")});
    CellRow(b, 0, 138, 12, {H(60, "3.허가년월일"), F(310, "AD_DATE")});
    CellRow(b, 0, 150, 12,
            {H(60, "4. 허가기간"), F(150, "AD_PER1_S"), T(10, "-"), F(150, "AD_PER1_E")});
    // The 24 mm caption spans the 10 mm header row and the 14 mm value row beside it. Those rows
    // are 40 + 60 + 210 = 310 wide from x = 60.
    CellRow(b, 0, 166, 24, {H(60, "5. 변       경")});
    CellRow(b, 60, 166, 10, {H(40, "번    호"), H(60, "년  월  일"), H(210, "내       용")});
    CellRow(b, 60, 176, 14, {F(40, "CH_NO"), F(60, "CH_DATE"), F(210, "CH_NOTE")});
    CellRow(b, 0, 194, 20, {H(60, "6. 비       고"), F(310, "REMARK1")});
    return f;
}

TVyReportForm SuNa1Form()
{
    TVyReportForm f;
    TVyReportBand &b = Sheet(f, "frmQR_SuNa1", "수리대장 나-1", "<별지 제6호 서식(3).",
                             "수  리  대  장  조  서(나-1)");
    double y = 26;
    CellRow(b, 0, y, 10, {H(25, "수 계 명")});
    LabelCell(b, 25, y, 70, 10, "lblStreamName");
    CellRow(b, 95, y, 10, {H(25, "하 천 명")});
    LabelCell(b, 120, y, 70, 10, "lblRiverName");
    // Completes the first row: 190 + (25 + 60 + 25 + 30 + 20 + 20) = 370.
    CellRow(b, 190, y, 10,
            {H(25, "관 리 청"), F(60, "OFFICE"), H(25, "도면번호"), F(30, "MAP_NO"),
             H(20, "조서(나)번호", 7), F(20, "NO1")});
    CellRow(b, 0, 40, 10, {H(60, "(1) 댐       명"), F(310, "DAM_NAME")});
    CellRow(b, 0, 50, 20, {H(60, "(2) 목 적 등")});
    CellRow(b, 60, 50, 10,
            {H(40, "목       적"), F(115, "OBJECT"), H(40, "설 치 자 명"), F(115, "WORKER")});
    CellRow(b, 60, 60, 10,
            {H(40, "비       고"), F(115, "REMARK1"), H(40, "조 서 (나) 번 호"), F(115, "NO2")});
    CellRow(b, 0, 70, 20, {H(60, "(3)하천")});
    CellRow(b, 60, 70, 10,
            {H(40, "명       칭"), F(115, "NAME"), H(40, "종       류"), F(115, "SORT")});
    CellRow(
        b, 60, 80, 10,
        {H(40, "위       치"), H(20, "좌 안"), F(105, "L_STA"), H(20, "우 안"), F(125, "R_STA")});
    CellRow(b, 0, 90, 10, {H(60, "(4)형식"), F(310, "FORM")});
    CellRow(b, 0, 100, 20, {H(60, "(5)규모")});
    // Ten cells make 310 mm: 30 + 32 + 34 + 32 + 30 + 32 + 30 + 32 + 24 + 34. Every measure uses
    // the mask "####.##".
    CellRow(b, 60, 100, 10,
            {H(30, "댐 높 이"), F(32, "EL1", "####.##"), H(34, "월류제의 높이"),
             F(32, "EL2", "####.##"), H(30, "댐마루 길이"), F(32, "LENGTH", "####.##"),
             H(30, "댐 마 루 폭"), F(32, "WIDTH", "####.##"), H(24, "바 닥 폭"),
             F(34, "L_WIDTH", "####.##")});
    CellRow(b, 60, 110, 10,
            {H(30, "구       배"), H(40, "상류측 = 1 :"), F(50, "UP_SLOPE"), H(40, "하류측 = 1 :"),
             F(50, "DO_SLOPE"), H(30, "체       적"), F(70, "VOLUMNE")});
    // The 60 mm caption spans three 10 mm rows (120 to 150) and the 30 mm 사용수량 block (150 to 180).
    CellRow(b, 0, 120, 60, {H(60, "(6) 수위 및 저수량")});
    CellRow(b, 60, 120, 10,
            {H(40, "계획홍수위"), F(40, "P_WL"), H(40, "상시만수위"), F(40, "N_WL"),
             H(40, "최저 수위"), F(110, "L_WL")});
    CellRow(b, 60, 130, 10,
            {H(40, "유역면적"), F(40, "AREA1"), H(40, "만수면적"), F(40, "AREA2"),
             H(40, "총저수량"), F(30, "VOL1"), H(40, "유효저수량"), F(40, "VOL2")});
    CellRow(b, 60, 140, 10,
            {H(40, "홍수조절용량"), F(40, "용수조절용량"), H(40, "설 계 용 량"), F(40, "설계용량"),
             H(40, "연 간 발 전 량"), F(30, "연간발전량"), H(40, "연간용수공급총량", 7.5),
             F(40, "연간용수공급총량")});
    CellRow(b, 60, 150, 30, {H(40, "사 용 수 량")});
    // The table starts at x = 100, right of the 40 mm 사용수량 caption, and is 30 + 4 × 60 = 270 wide,
    // ending at 370.
    CellRow(b, 100, 150, 10,
            {H(30, ""), H(60, "발       전"), H(60, "농       업"), H(60, "공       업"),
             H(60, "생       활")});
    CellRow(
        b, 100, 160, 10,
        {H(30, "최       대"), F(60, "P_USE1"), F(60, "A_USE1"), F(60, "I_USE1"), F(60, "D_USE1")});
    CellRow(
        b, 100, 170, 10,
        {H(30, "상시평균"), F(60, "P_USE2"), F(60, "A_USE2"), F(60, "I_USE2"), F(60, "D_USE2")});
    // 60 + 5 × 62 = 370. All five cells are fields with no captions.
    CellRow(b, 0, 180, 10,
            {H(60, "(7) 배수거리"), F(62, "R_SORT"), F(62, "F_DIST"), F(62, "N_DIST"),
             F(62, "하천명"), F(62, "종류")});
    return f;
}

TVyReportForm SuNa2Form()
{
    TVyReportForm f;
    TVyReportBand &b = Sheet(f, "frmQR_SuNa2", "수리대장 나-2", "<별지 제6호 서식(4).",
                             "수  리  대  장  조  서(나-2)");
    CellRow(b, 0, 26, 10, {H(kWidth, "(1) 부속설비", 10)});
    CellRow(b, 0, 36, 11,
            {H(70, "1. 홍  수  도"), F(220, "EQ1"), T(80, "(최대유입홍수량 : m/SEC)")});
    // The seven rows start at 47 mm, 11 mm each, so y reaches 124 when the loop ends.
    const char *const equipment[7][2] = {
        {"2. 기 타 유 역 설 비", "EQ2"}, {"3. 저수지 직접취수설비", "EQ3"},
        {"4. 집 수 시 설", "EQ4"},       {"5. 관 측 시 설", "EQ5"},
        {"6. 통 보 시 설", "EQ6"},       {"7. 경 보 시 설", "EQ7"},
        {"8. 기 타 시 설", "EQ8"}};
    double y = 47;
    for (const auto &e : equipment) {
        CellRow(b, 0, y, 11, {H(70, e[0]), F(300, e[1])});
        y += 11;
    }
    CellRow(b, 0, y, 11, {H(70, "9. 허 가 년 월 일"), F(300, "AD_DATE")});
    CellRow(b, 0, y + 11, 11,
            {H(70, "10. 허 가 기 간"), F(145, "AD_PER_S"), T(10, "-"), F(145, "AD_PER_E")});
    CellRow(b, 0, y + 22, 11,
            {H(70, "11. 공       기"), H(30, "착    수"), F(120, "TERM_S"), H(30, "준    공"),
             F(120, "TERM_E")});
    CellRow(b, 0, y + 33, 11, {H(70, "12.공사시행자명"), F(300, "WORKER")});
    // The four rows at 124 to 168 mm are passed, so 13. 변경 starts at 168. Its 22 mm caption spans
    // two 11 mm rows, and 14. 비고 follows at 190.
    y += 44;
    CellRow(b, 0, y, 22, {H(70, "13. 변       경")});
    CellRow(b, 70, y, 11,
            {H(40, "번    호"), F(50, "CH_NO"), H(40, "년  월  일"), F(170, "CH_DATE")});
    CellRow(b, 70, y + 11, 11, {H(40, "내    용"), F(260, "CH_NOTE")});
    CellRow(b, 0, y + 22, 20, {H(70, "14. 비       고"), F(300, "REMARK1")});
    return f;
}
