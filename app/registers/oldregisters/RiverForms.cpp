// The forms of the sections 가, 나-1 and 나-2.
#include "app/registers/oldregisters/OldRiverForms.h"
#include "app/registers/oldregisters/OldSheet.h"
#include "app/registers/common/OfficialSheet.h"

namespace {

// Decodes UTF-8 literals, which the Korean heads and column names such as "개수구간기점" need.
QString Q(const char *text)
{
    return QString::fromUtf8(text);
}

// Two fields stacked in one ruled cell.
void Stacked(TVyReportBand &Band, double X, double Y, double W, double H, const QString &Upper,
             const QString &Lower, double Points = 9)
{
    // The frame covers the whole cell, and each field takes half its height, inset 1 mm at both
    // sides. A 12 mm cell gives two 6 mm lines, each W − 2 wide.
    Band.Frame(X, Y, W, H);
    Band.Field(X + 1, Y, W - 2, H / 2, Upper).Size(Points).Centred();
    Band.Field(X + 1, Y + H / 2, W - 2, H / 2, Lower).Size(Points).Centred();
}

}  // namespace

TVyReportForm HaGaForm()
{
    // The head cells below end at 50, matching the value passed here. The two rows at y 30 are 20
    // tall, and so are the name head plus the branch heads at y 40.
    TVyReportForm f =
        OldSheet(Q("frmQR_HAGA"), 1, Q("하 천 현 황 대 장 조 서 (가)"), 50, Q("작성일"));
    TVyReportBand &head = OldSheetHead(f);
    CellRow(head, 0, 30, 20, {HeadCell(30, Q("1.하천번호"))});
    // The 200 mm river-name head spans the five 40 mm branch heads drawn 10 mm lower (5 × 40 =
    // 200).
    CellRow(head, 30, 30, 10, {HeadCell(200, Q("2. 하          천          명"))});
    CellRow(head, 30, 40, 10,
            {HeadCell(40, Q("1. 본류")), HeadCell(40, Q("2. 제1지류")),
             HeadCell(40, Q("3. 제2지류")), HeadCell(40, Q("4. 제3지류")),
             HeadCell(40, Q("5. 제4지류"))});
    // The heads from x 230 are 35 + 40 + 35 + 30 wide and end at 370, the right edge of every row
    // on this form.
    CellRow(head, 230, 30, 20,
            {HeadCell(35, Q("3., 하천지정\n년  월  일")),
             HeadCell(40, Q("4. 대통령령\n또는 고시번호")), HeadCell(35, Q("5. 관리청")),
             HeadCell(30, Q("6. 비     고"))});
    TVyReportBand &row = f.AddBand(TVyBandKind::Detail, 12);
    // The detail cells repeat the head widths, so each value sits under its head: 30, five cells
    // of 40, then 35 for APP_DATE at x 230.
    CellRow(row, 0, 0, 12,
            {FieldCell(30, Q("R_NO")), FieldCell(40, Q("M_FLOW")), FieldCell(40, Q("B_FLOW1")),
             FieldCell(40, Q("B_FLOW2")), FieldCell(40, Q("B_FLOW3")), FieldCell(40, Q("B_FLOW4")),
             FieldCell(35, Q("APP_DATE"))});
    // The notice cell at x 265 is 40 wide and holds ORDERS above O_NO, under the matching 40 mm
    // head.
    Stacked(row, 265, 0, 40, 12, Q("ORDERS"), Q("O_NO"));
    CellRow(row, 305, 0, 12, {FieldCell(35, Q("OFFICE1")), FieldCell(30, Q("REMARK"), {}, 8)});
    return f;
}

TVyReportForm HaNa1Form()
{
    TVyReportForm f =
        OldSheet(Q("frmQR_HANA1"), 2, Q("하 천 현 황 대 장 조 서 (나-1)"), 30, Q("W_DATE"));
    TVyReportBand &head = OldSheetHead(f);
    head.Text(95, 20, 22, 7, Q("하천번호 :")).Size(10);
    FirstRowValue(head, 117, 20, 40, 7, Q("R_NO")).Size(10);
    OldRiverNameLabel(head, 165, 20);
    head.Text(265, 20, 22, 7, Q("도면번호 :")).Size(10);
    FirstRowValue(head, 287, 20, 60, 7, Q("MAP_NO1")).Size(10);

    // The two stretches: 5 the river, 6 the designated zone.
    TVyReportBand &row = f.AddBand(TVyBandKind::Detail, 62);
    // With the rows below, this fills the 62 mm band: this head row from 0 to 14, the stretch rows
    // from 14 to 42, the reference-point row from 42 to 52 and the discharge heads from 54 to 62.
    CellRow(row, 0, 0, 14,
            {HeadCell(40, Q("구  분")), HeadCell(45, Q("지정년월일")),
             HeadCell(55, Q("대통령령\n또는 고시번호")),
             HeadCell(130, Q("구        간\n시   점  -  종   점")), HeadCell(35, Q("연  장\n(km)")),
             HeadCell(65, Q("비    고"))});
    const char *const blocks[2] = {"5. 하   천", "6. 지정구역"};
    // When i = 0, the loop fills row 5 at y 14 with the columns ending in 1 (APP_DATE1, ORDER1,
    // S_POINT1 and so on). When i = 1, it fills row 6 at y 28 with the columns ending in 2.
    for (int i = 0; i < 2; ++i) {
        const QString n = QString::number(i + 1);
        const double y = 14 + 14 * i;
        CellRow(row, 0, y, 14, {HeadCell(40, Q(blocks[i])), FieldCell(45, Q("APP_DATE") + n)});
        Stacked(row, 85, y, 55, 14, Q("ORDER") + n, Q("O_NO") + n);
        // The 130 mm stretch cell holds S_POINT and E_POINT, each 62 mm wide, starting at 141 and
        // 207. A 4 mm "-" sits between them at 203.
        row.Frame(140, y, 130, 14);
        row.Field(141, y, 62, 14, Q("S_POINT") + n).Centred();
        row.Text(203, y, 4, 14, Q("-")).Centred();
        row.Field(207, y, 62, 14, Q("E_POINT") + n).Centred();
        CellRow(row, 270, y, 14,
                {FieldCell(35, Q("L_LENGTH") + n), FieldCell(65, Q("REMARK") + n)});
    }
    CellRow(row, 0, 42, 10,
            {HeadCell(40, Q("7. 기 준 지 점")), FieldCell(100, Q("SD_POINT")),
             HeadCell(40, Q("8. 비  고")), FieldCell(190, Q("REMARKS"))});
    // The discharge heads (CMS; 총량 in 10^6 m³).
    const char *const left[9] = {"1.연도", "2.최대", "3.풍수", "4.평수", "5.저수",
                                 "6.갈수", "7.최소", "8.평균", "9.총량"};
    const char *const right[9] = {"10.연도", "11.최대", "12.풍수", "13.평수", "14.저수",
                                  "15.갈수", "16.최소", "평균",    "17.총량"};
    std::vector<TSheetCell> heads;
    // Eighteen heads of 185/9 ≈ 20.6 mm fill 370 mm, with the left nine and the right nine taking
    // 185 each.
    for (const char *h : left) heads.push_back(HeadCell(185.0 / 9, Q(h), 8));
    for (const char *h : right) heads.push_back(HeadCell(185.0 / 9, Q(h), 8));
    CellRow(row, 0, 54, 8, heads);

    // Each sub-detail row fills the left half with the _1 columns (YEAR_1 to Q_TOTAL_1) and the
    // right half with the _2 columns. Every line therefore shows two YEAR values side by side
    // under the matching heads.
    TVyReportBand &pair = f.AddBand(TVyBandKind::SubDetail, 8);
    const char *const values[9] = {"YEAR",    "Q_MAX", "Q_FLOOD", "Q_ALEVEL", "Q_RESER",
                                   "Q_SHORT", "Q_MIN", "Q_MEAN",  "Q_TOTAL"};
    std::vector<TSheetCell> cells;
    for (const char *v : values) cells.push_back(FieldCell(185.0 / 9, Q(v) + Q("_1"), {}, 8));
    for (const char *v : values) cells.push_back(FieldCell(185.0 / 9, Q(v) + Q("_2"), {}, 8));
    CellRow(pair, 0, 0, 8, cells);
    // This text sits on the overlay at a fixed y of 297 − 11 − 16 = 270 rather than in a band, so
    // the units line does not move with the number of rows.
    f.Overlay.Text(30, 297 - 11 - 16, 200, 5, Q("(단위 : CMS,  총량 : 10^6 m³)")).Size(8);
    return f;
}

TVyReportForm HaNa2Form()
{
    TVyReportForm f =
        OldSheet(Q("frmQR_HANA2"), 3, Q("하 천 현 황 대 장 조 서 (나-2)"), 28, Q("DATE"));
    OldRiverNameLabel(OldSheetHead(f), 165, 20);
    // One page per row: the band is taller than half of a page.
    TVyReportBand &b = f.AddBand(TVyBandKind::Detail, 215);
    CellRow(b, 0, 0, 8,
            {HeadCell(30, Q("하천번호")), FieldCell(60, Q("R_NO")), HeadCell(30, Q("도면번호")),
             FieldCell(60, Q("MAP_NO1")), HeadCell(30, Q("제 방 명")),
             FieldCell(80, Q("BANK_NAME"))});
    // Section titles are 7 mm tall. Each section puts its heads 7 below the title and its values
    // one h lower. That places the titles at 10, 38, 66, 94 and 122, each 28 apart (7 + 9 + 9 + a
    // 3 mm gap).
    auto title = [&b](double y, const char *text) {
        b.Text(0, y, 200, 7, Q(text)).Size(10).Bold();
    };
    // h is the height of one head line or one value line.
    const double h = 9;

    title(10, "5. 개수구간");
    CellRow(b, 0, 17, h,
            {HeadCell(35, Q("본지류별")), HeadCell(35, Q("좌우안별")), HeadCell(50, Q("개수구역")),
             HeadCell(70, Q("기      점")), HeadCell(70, Q("종      점")),
             HeadCell(35, Q("구간연장(m)")), HeadCell(35, Q("몽리면적(ha)")),
             HeadCell(40, Q("비    고"))});
    CellRow(b, 0, 17 + h, h,
            {FieldCell(35, Q("M_T1")), FieldCell(35, Q("L_R1")), FieldCell(50, Q("DEV_ZOON")),
             FieldCell(70, Q("개수구간기점"), {}, 8), FieldCell(70, Q("개수구간종점"), {}, 8),
             FieldCell(35, Q("DIST")), FieldCell(35, Q("MONGRI_A")), FieldCell(40, Q("REMARK1"))});

    title(38, "6. 개수계획 홍수량");
    CellRow(b, 0, 45, h,
            {HeadCell(40, Q("본지류별")), HeadCell(90, Q("지      점")),
             HeadCell(55, Q("지점부터의 거리(km)")), HeadCell(50, Q("유역면적(km²)")),
             HeadCell(60, Q("계획홍수량(m³/sec)")), HeadCell(75, Q("비    고"))});
    CellRow(b, 0, 45 + h, h,
            {FieldCell(40, Q("M_T2")), FieldCell(90, Q("홍수량지점"), {}, 8),
             FieldCell(55, Q("DIST_POINT")), FieldCell(50, Q("AREA")),
             FieldCell(60, Q("FLOOD_DIS")), FieldCell(75, Q("REMARK2"))});

    title(66, "7. 개수계획 하폭 기타 홍수위");
    CellRow(b, 0, 73, h,
            {HeadCell(35, Q("본지류별")), HeadCell(80, Q("위      치")),
             HeadCell(45, Q("하구로부터의 거리(m)")), HeadCell(60, Q("계획홍수위표고 EL.(m)")),
             HeadCell(40, Q("계획홍수위구배")), HeadCell(60, Q("계획하폭(m)")),
             HeadCell(50, Q("비    고"))});
    // In section 7 the 60 mm flood-level head covers HWL1 and HWL2 (30 + 30). The 40 mm gradient
    // head covers a 10 mm "1/" text plus HWL_GRADE (30), so the gradient prints as 1/value. The 60
    // mm width head covers R_WIDTH1 and R_WIDTH2.
    CellRow(b, 0, 73 + h, h,
            {FieldCell(35, Q("M_T3")), FieldCell(80, Q("홍수위위치"), {}, 8),
             FieldCell(45, Q("DIS_ESTC")), FieldCell(30, Q("HWL1")), FieldCell(30, Q("HWL2")),
             TextCell(10, Q("1/")), FieldCell(30, Q("HWL_GRADE")), FieldCell(30, Q("R_WIDTH1")),
             FieldCell(30, Q("R_WIDTH2")), FieldCell(50, Q("REMARK3"))});

    title(94, "8. 개수제방단면");
    CellRow(b, 0, 101, h,
            {HeadCell(30, Q("개수구간별")), HeadCell(45, Q("제방명칭")),
             HeadCell(40, Q("본지류 및 좌우안별")), HeadCell(25, Q("연장(m)")),
             HeadCell(60, Q("제방천단폭(m)")), HeadCell(40, Q("비탈구배 제내/제외")),
             HeadCell(40, Q("축제고 최대/평균")), HeadCell(40, Q("소단폭(m)")),
             HeadCell(50, Q("비    고"))});
    // The 60 mm crest-width head covers three 20 mm values, and the 40 mm slope, height and berm
    // heads cover two each, so the row still ends at 370.
    CellRow(b, 0, 101 + h, h,
            {FieldCell(30, Q("SORT")), FieldCell(45, Q("BANK_NAME")), FieldCell(40, Q("M_T4")),
             FieldCell(25, Q("BANK_DIST")), FieldCell(20, Q("BANK_WID1")),
             FieldCell(20, Q("BANK_WID2")), FieldCell(20, Q("BANK_WID3")),
             FieldCell(20, Q("BANK_SLO1")), FieldCell(20, Q("BANK_SLO2")),
             FieldCell(20, Q("BANK_H1")), FieldCell(20, Q("BANK_H2")),
             FieldCell(20, Q("BERM_WID1")), FieldCell(20, Q("BERM_WID2")),
             FieldCell(50, Q("REMARK4"))});

    title(122, "9. 호안 및 수제공");
    // Section 9 has a two-line head. These three cells are 2h tall, while the 90 mm block at x 190
    // is split into one spanning line and four 22.5 mm sub-heads.
    CellRow(b, 0, 129, 2 * h,
            {HeadCell(40, Q("본지류 및\n좌우안별")),
             HeadCell(110, Q("위    치\n기  점  /  종  점")), HeadCell(40, Q("관계제방명"))});
    CellRow(b, 190, 129, h, {HeadCell(90, Q("연장 / 비탈경사 / 비탈연장 / 면적 혹은 광적"))});
    CellRow(b, 190, 129 + h, h,
            {HeadCell(22.5, Q("연장")), HeadCell(22.5, Q("비탈경사")),
             HeadCell(22.5, Q("비탈연장")), HeadCell(22.5, Q("면적 혹은 광적"), 7)});
    CellRow(b, 280, 129, 2 * h, {HeadCell(40, Q("형  식")), HeadCell(50, Q("비  고"))});
    // The values start at 129 + 18 = 147 and take three lines (27 mm). Single-value cells span all
    // three lines, and the revetment measures take one line each for indexes 1 to 3.
    const double y = 129 + 2 * h;
    CellRow(b, 0, y, 3 * h, {FieldCell(40, Q("M_T5"))});
    b.Frame(40, y, 110, 3 * h);
    // The 110 mm location cell holds the start above the end, each 1.5h = 13.5 mm tall.
    b.Field(41, y, 108, 1.5 * h, Q("호안기점")).Size(8).Centred();
    b.Field(41, y + 1.5 * h, 108, 1.5 * h, Q("호안종점")).Size(8).Centred();
    CellRow(b, 150, y, 3 * h, {FieldCell(40, Q("BANK"))});
    for (int i = 1; i <= 3; ++i) {
        const QString n = QString::number(i);
        CellRow(b, 190, y + (i - 1) * h, h,
                {FieldCell(22.5, Q("REVET_DIST") + n, {}, 8),
                 FieldCell(22.5, Q("REVET_SLOP") + n, {}, 8),
                 FieldCell(22.5, Q("SLOP_LENG") + n, {}, 8), FieldCell(22.5, Q("A_V") + n, {}, 8)});
    }
    CellRow(b, 280, y, 3 * h, {FieldCell(40, Q("TYPE")), FieldCell(50, Q("REMARKS"), {}, 8)});
    return f;
}
