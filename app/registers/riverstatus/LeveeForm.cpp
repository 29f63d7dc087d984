// The river improvement sheet: one levee with its revetments and
// appurtenances.
#include "app/registers/common/OfficialSheet.h"
#include "app/registers/riverstatus/RiverStatusForms.h"

namespace {

// The column name is converted from UTF-8, so Korean field names such as "좌우안Code" bind as
// written. Cells default to 8 points.
TSheetCell F(double w, const char *column, double points = 8)
{
    return FieldCell(w, QString::fromUtf8(column), {}, points);
}

// A fixed-text heading cell, also 8 points unless given.
TSheetCell H(double w, const char *text, double points = 8)
{
    return HeadCell(w, QString::fromUtf8(text), points);
}

}  // namespace

TVyReportForm BankForm()
{
    TVyReportForm f =
        OfficialSheet(QStringLiteral("frmQR_Bank"), QStringLiteral("하천개수현황"), 215);
    AddSheetHead(f, QStringLiteral("[별지 제8호 서식]"),
                 QStringLiteral("하 천 현 황 대 장 조 서 (하 천 개 수 현 황)"), 26);

    // The levee: its section, its plan and the heads of its rows.
    TVyReportBand &levee = f.AddBand(TVyBandKind::Detail, 104);
    CellRow(levee, 0, 0, 24, {H(30, "개수구간", 9)});
    CellRow(levee, 30, 0, 12,
            {H(40, "본 / 지류별"), H(30, "좌/우안별"), H(60, "개수지구\n(제방)명칭"),
             H(160, "지점 (측점)"), H(30, "몽리면적(ha)"), H(50, "비    고")});
    // The value row repeats the heading widths, except that the 160-wide point heading is split
    // into two 80-wide fields for 기점 and 종점. The first cell is left blank for lblJIRYU.
    CellRow(levee, 30, 12, 12,
            {TextCell(40, QString()), F(30, "좌우안Code", 9), F(60, "NAME", 9), F(80, "기점", 7),
             F(80, "종점", 7), F(30, "MONGLI_A", 9), F(50, "REMARK1", 7.5)});
    // The named label sits one unit inside the blank 40-wide cell at x 30. The print job fills it
    // with the map name.
    levee.Text(31, 12, 38, 12, QString()).Size(9).Centred().Named(QStringLiteral("lblJIRYU"));
    // These two small captions split the 160-wide "지점 (측점)" heading at x 160 and 240, above the
    // start and end fields.
    levee.Text(160, 7.5, 80, 4.5, QStringLiteral("기점 (상류측)")).Size(6.5).Centred();
    levee.Text(240, 7.5, 80, 4.5, QStringLiteral("종점 (하류측)")).Size(6.5).Centred();

    CellRow(levee, 0, 26, 24, {H(30, "개수계획\n홍수위 /하폭 \n/ 기타")});
    CellRow(levee, 30, 26, 12,
            {H(60, "하구로부터 \n제방종점까지의\n거리(km)", 7), H(50, "계획홍수량\n(m /sec)"),
             H(100, "계획홍수위 표고(ELm)"), H(60, "계획하폭(m)"), H(100, "비    고")});
    // The "3" sits after the "m" of the 50-wide flood-flow heading that starts at x 90 (30+60),
    // making m³/sec.
    Superscript(levee, 30 + 60 + 26.5, 31.5, QStringLiteral("3"));
    // x 140 = 30+60+50 is the start of the 100-wide flood-level heading. The two 50-wide subheads
    // fill its lower half (y 32 to 38).
    CellRow(levee, 140, 32, 6, {H(50, "제방시점 (상류측)", 7), H(50, "제방종점 (하류측)", 7)});
    // HWL1 and HWL2 take the two 50-wide halves under the flood-level heading. The widths sum to
    // 370, ending at 400.
    CellRow(levee, 30, 38, 12,
            {F(60, "DIST_ESTU", 9), F(50, "FLOOD1", 9), F(50, "HWL1", 9), F(50, "HWL2", 9),
             F(60, "R_WIDTH1", 9), F(100, "REMARK2", 7.5)});
    // FLOOD2 and R_WIDTH2 are second values, drawn small in the lower half (y 44 to 50) of the
    // 12-high value row.
    levee.Field(80, 44, 50, 6, QStringLiteral("FLOOD2")).Size(7).RightAligned();
    levee.Field(230, 44, 58, 6, QStringLiteral("R_WIDTH2")).Size(7).RightAligned();

    // Heads of the rows: levee, revetment, main appurtenances.
    const double y = 54;
    levee.Text(0, y, 400, 6, QStringLiteral("제방, 호안, 주요부속물")).Size(8).Bold();
    // Levee 146, revetment 144 and appurtenance 110 make the full 400 width. The row band below
    // must keep these same splits.
    CellRow(levee, 0, y + 6, 12,
            {H(146, "제    방"), H(144, "호    안"), H(110, "주요부속물\n(유수저류시설 제외)")});
    CellRow(levee, 0, y + 18, 32, {H(22, "연  장(m)")});
    CellRow(levee, 22, y + 18, 12, {H(44, "둑마루표고(EL(m))"), H(80, "둑마루및 턱의 폭(m)")});
    // Levee subheads: 22+22 elevations plus five 16-wide widths give 124, which with the 22-wide
    // length heading makes the 146 of the levee group.
    CellRow(levee, 22, y + 30, 20,
            {H(22, "제방시점\n(상류측)"), H(22, "제방종점\n(하류측)"), H(16, "마  루\nNO1"),
             H(16, "\nNO2"), H(16, "\nNO3"), H(16, "턱\nNO1"), H(16, "\nNO2")});
    CellRow(levee, 146, y + 18, 32, {H(26, "형  식")});
    CellRow(levee, 172, y + 18, 12, {H(100, "구  간")});
    CellRow(levee, 172, y + 30, 20, {H(50, "시     점\n(상류측)"), H(50, "종     점\n(하류측)")});
    CellRow(levee, 272, y + 18, 32, {H(18, "연  장 (m)", 7)});
    // Appurtenance heads: 22+30+14+14+16+14 = 110, from x 290 to 400.
    CellRow(levee, 290, y + 18, 32,
            {H(22, "명칭\n또는\n종류"), H(30, " 위   치 \n(측 점)"), H(14, "구  조", 7),
             H(14, "규  모", 7), H(16, "설  치\n년  도\n및\n설치자", 6.5), H(14, "비  고", 7)});

    // One row per revetment and appurtenance pair.
    TVyReportBand &row = f.AddBand(TVyBandKind::SubDetail, 9);
    // One cell per heading column. The levee part is 22×3+16×5 = 146, the revetment part
    // 26+50+50+18 = 144, and the appurtenance part 110.
    CellRow(row, 0, 0, 9,
            {F(22, "BANK_DIST"), F(22, "BANK_H_S"), F(22, "BANK_H_E"), F(16, "BANK_WID1"),
             F(16, "BANK_WID2"), F(16, "BANK_WID3"), F(16, "BERM_WID1"), F(16, "BERM_WID2"),
             F(26, "호안TypeCode", 7.5), F(50, "기점", 6.5), F(50, "종점", 6.5),
             F(18, "REVET_DIST"), F(22, "NAME", 7.5), F(30, "부속물지점", 6.5),
             F(14, "STR_STYLE", 7), F(14, "STR_SIZE", 7), F(16, "STR_YEAR", 7),
             F(14, "REMARK", 7)});

    // The page: maintenance, the attached documents and the date.
    TVyReportBand &o = f.Overlay;
    CellRow(o, kSheetLeft, 226, 30, {H(30, "주요\n유지보수\n사항", 9)});
    // The 30-wide heading plus the 370-wide frame span the same 400 as the bands. The MAINTAIN
    // memo sits two units inside the frame.
    o.Frame(kSheetLeft + 30, 226, 370, 30);
    o.Memo(kSheetLeft + 32, 227, 366, 28, QStringLiteral("MAINTAIN")).Size(8.5);
    const char *const notes[] = {"*첨부문서", " 1.개수완료된 지구가 표시된 평면도",
                                 " 2.제방 표준 단면도", " 3.호안 및 주요부속물도",
                                 (" * 하천 개수구간별로 1매씩 작성하여 추록하되, 비고란에는 "
                                  "공사시행자 및 공사기간을 기재한다.")};
    // The notes stack 5 units apart from 258, so the five lines start at 258, 263, 268, 273 and
    // 278.
    double ny = 258;
    for (const char *n : notes) {
        o.Text(kSheetLeft + 2, ny, 290, 4.5, QString::fromUtf8(n)).Size(8);
        ny += 5;
    }
    // The date comes from a label, which the levee print fills as lblDate, not from a query
    // column.
    AddSheetFoot(f, true, TSheetDate::Label);
    return f;
}
