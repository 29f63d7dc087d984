// The dam and estuary barrage sheet.
#include "app/registers/common/OfficialSheet.h"
#include "app/registers/wateruse/WaterUseForms.h"

namespace {

// Head cell from a UTF-8 literal, 8 points unless given.
TSheetCell H(double w, const char *text, double points = 8)
{
    return HeadCell(w, QString::fromUtf8(text), points);
}

// Field cell bound to a column with an optional display mask, 8.5 points by default.
TSheetCell F(double w, const char *column, const char *mask = "", double points = 8.5)
{
    return FieldCell(w, QString::fromUtf8(column), QString::fromUtf8(mask), points);
}

// Plain text cell, 8 points by default.
TSheetCell T(double w, const char *text, double points = 8)
{
    return TextCell(w, QString::fromUtf8(text), points);
}

}  // namespace

// Lays the sheet out as one detail band; each row spans 400 units from x 0 (40 + 360 in the name
// row), and y advances by each section's height so the sections stack without gaps.
TVyReportForm DamForm()
{
    TVyReportForm f =
        OfficialSheet(QStringLiteral("frmQR_DAM"), QStringLiteral("댐/하구둑설치현황"));
    // One sheet per dam: the band fills the page's body.
    TVyReportBand &b = f.AddBand(TVyBandKind::Detail, 266);
    b.Text(0, 0, 80, 6, QStringLiteral("[별지 제10호 서식]")).Size(10);
    b.Text(0, 8, kSheetWidth, 12, QStringLiteral("수 리 대 장 조 서 (댐/하구둑 설치 현황)"))
        .Size(20)
        .Bold()
        .Underlined()
        .Centred();
    b.Text(250, 22, 50, 6, QStringLiteral("수리대장조서 일련번호 :")).Size(9);
    b.Field(300, 22, 40, 6, QStringLiteral("S_NAME")).Size(9);
    b.Text(345, 22, 22, 6, QStringLiteral("도면번호 :")).Size(9);

    // Starts below the serial-number line, which sits at 22 with height 6.
    double y = 30;
    CellRow(b, 0, y, 10, {H(40, "댐 / 하구둑명", 9), F(360, "NAME", "", 10)});
    y += 10;
    // Purpose and so on.
    CellRow(b, 0, y, 20, {H(40, "목  적  등", 9)});
    // The 20-high section heading at x 0 is filled on its right by two 10-high rows starting at x
    // 40.
    CellRow(b, 40, y, 10,
            {H(30, "목    적"), F(150, "OBJECT"), H(30, "설 치 자 명"), F(150, "WORKER")});
    CellRow(b, 40, y + 10, 10,
            {H(30, "공 사 기 간"), F(68, "TERM_S"), T(14, "부터"), F(68, "TERM_E"),
             H(30, "비        고"), F(150, "REMARK1", "", 7.5)});
    y += 20;
    // The body.
    CellRow(b, 0, y, 60, {H(40, " 본                  체", 9)});
    // Each bank's place: its address and parcel number over its station.
    CellRow(b, 40, y, 10,
            {H(20, "위  치"), H(20, "좌  안"), T(140, ""), H(20, "우  안"), T(160, "")});
    // Each bank's X and Width match the blank text cell of the row above: 80 = 40 + 20 + 20 and
    // 240 = 80 + 140 + 20; two 4.5-high fields, inset by 1 on each side, stack the place over the
    // station inside the 10-high cell.
    const struct {
        double X, Width;
        const char *Place, *Station;
    } banks[] = {{80, 140, "좌안", "좌측점"}, {240, 160, "우안", "우측점"}};
    for (const auto &bank : banks) {
        b.Field(bank.X + 1, y + 0.5, bank.Width - 2, 4.5, QString::fromUtf8(bank.Place))
            .Size(8)
            .Centred();
        b.Field(bank.X + 1, y + 5, bank.Width - 2, 4.5, QString::fromUtf8(bank.Station))
            .Size(8)
            .Centred();
    }
    CellRow(b, 40, y + 10, 10,
            {H(20, "형  식"), F(80, "FORM"), H(50, "계획홍수량(m  /sec)"), F(50, "Q_PLAN"),
             H(50, "기초 지반의 지질"), F(110, "GEO")});
    // The superscript lands in the gap left in the heading's unit text: the row starts at 40, the
    // cells before the heading take 100, and 35.5 reaches into the heading.
    Superscript(b, 40 + 100 + 35.5, y + 11.5, QStringLiteral("3"));
    CellRow(b, 40, y + 20, 20, {H(20, "구   체")});
    CellRow(b, 60, y + 20, 10,
            {H(40, "마루표고(EL.m)"), F(30, "EL1"), H(50, "여수로마루표고(EL.m)"), F(30, "EL2"),
             H(35, "마루길이(m)"), F(30, "LENGTH"), H(30, "마루폭(m)"), F(30, "WIDTH"),
             H(25, "바닥폭(m)"), F(40, "L_WIDTH")});
    CellRow(b, 60, y + 30, 10,
            {H(25, "비탈경사"), H(20, "상류측"), F(45, "UP_SLOP"), H(20, "하류측"),
             F(45, "DO_SLOP"), H(40, "댐 체적(m  )"), F(145, "VOLUME", "#,##0.##")});
    // Same placement for the volume heading, with 155 = 25 + 20 + 45 + 20 + 45 before it in a row
    // starting at 60.
    Superscript(b, 60 + 155 + 31, y + 31.5, QStringLiteral("3"));
    CellRow(b, 40, y + 40, 10,
            {H(20, "여수로"), H(20, "형 식"), F(70, "ROAD_FORM"), H(20, "규    모"),
             F(90, "ROAD_V"), H(50, "설계방수량(m  /sec)"), F(90, "ROAD_Q")});
    CellRow(b, 40, y + 50, 10,
            {H(20, "수  문"), H(20, "형 식"), F(70, "DOOR_FORM"), H(20, "규    모"),
             F(90, "DOOR_V"), H(50, "설계방수량(m  /sec)"), F(90, "DOOR_Q")});
    // The spillway and gate rows both have 220 = 20 + 20 + 70 + 20 + 90 before their discharge
    // heading and lie 10 apart.
    Superscript(b, 40 + 220 + 35, y + 41.5, QStringLiteral("3"));
    Superscript(b, 40 + 220 + 35, y + 51.5, QStringLiteral("3"));
    // Advances by the body heading's height of 60.
    y += 60;
    // The reservoir.
    CellRow(b, 0, y, 50, {H(40, "저       수       지\n수위 및 수량", 9)});
    const char *const levels[4][2] = {{"계 획 홍 수 위 : EL.", "P_WL"},
                                      {"상  시  만  수 위 : EL.", "N_WL"},
                                      {"홍수기제한수위 : EL.", "F_WL"},
                                      {"최   저    수   위 : EL.", "L_WL"}};
    // Four 10-high level rows stack beside the reservoir heading, each value shown through the
    // mask.
    for (int i = 0; i < 4; ++i)
        CellRow(b, 40, y + i * 10, 10, {H(45, levels[i][0]), F(45, levels[i][1], "######.##m")});
    CellRow(b, 40, y + 40, 10, {H(45, "유역면적"), F(30, "AREA1"), T(15, "km  ")});
    // The second column starts at 130 = 40 + 45 + 45, the width of a level row.
    CellRow(b, 130, y, 10, {H(45, "발 전 시 설 용 량"), F(45, "KW"), T(15, "kw")});
    CellRow(b, 130, y + 10, 10, {H(45, "연  간   발  전  량"), F(45, "KWH"), T(15, "kwh")});
    CellRow(b, 130, y + 20, 10, {H(45, "연간용수공급총량"), F(45, "Q_YEAR"), T(15, "백만m  ")});
    CellRow(b, 130, y + 30, 10, {H(45, "홍 수  조 절 용 량"), F(45, "Q_CONT"), T(15, "백만m  ")});
    CellRow(b, 130, y + 40, 10, {H(45, "만수면적"), F(45, "AREA2"), T(15, "km  ")});
    // The storage block starts at 235 = 130 + 45 + 45 + 15, and its rows at 260, after the 25-wide
    // heading.
    CellRow(b, 235, y, 30, {H(25, "저 수 량")});
    CellRow(b, 260, y, 10, {H(40, "총 저 수 량"), F(45, "VOL1"), T(15, "백만m  ")});
    CellRow(b, 260, y + 10, 10, {H(40, "유효저수량"), F(45, "VOL2"), T(15, "백만m  ")});
    CellRow(b, 260, y + 20, 10, {H(40, "사 수 용 량"), F(45, "VOL3"), T(15, "백만m  ")});
    CellRow(b, 235, y + 30, 20, {H(25, "용  수\n공급량\n(m  /일)", 7)});
    // A 5-high header and two 7.5-high rows fill the 20 beside the supply heading: 30 + 5 + 7.5 +
    // 7.5 = 50, the section height.
    CellRow(b, 260, y + 30, 5,
            {H(20, ""), H(30, "발    전", 6.5), H(30, "농    업", 6.5), H(30, "공    업", 6.5),
             H(30, "생    활", 6.5)});
    CellRow(
        b, 260, y + 35, 7.5,
        {H(20, "최    대", 7), F(30, "P_USE1"), F(30, "A_USE1"), F(30, "I_USE1"), F(30, "D_USE1")});
    CellRow(
        b, 260, y + 42.5, 7.5,
        {H(20, "상시평균", 7), F(30, "P_USE2"), F(30, "A_USE2"), F(30, "I_USE2"), F(30, "D_USE2")});
    y += 50;
    // Auxiliary facilities.
    CellRow(b, 0, y, 40, {H(40, "부속시설", 9)});
    // The column headings total 360, so with the 40-wide section heading the table fills the 400
    // width.
    CellRow(b, 40, y, 10,
            {H(60, "구             분"), H(40, "허가연월일"), H(70, "허가기간"), H(70, "공사기간"),
             H(40, "공사시행자"), H(40, "관리시술자"), H(40, "변경사항")});
    const char *const kinds[3] = {"저수지 직접취수시설", "관  측  시  설", "경  보  시  설"};
    // Each facility row binds columns suffixed with its number, e.g. DATE1, PERS1 and PERE1; the
    // permit and construction periods each split 70 into 32, a 6-wide "~" and 32.
    for (int i = 0; i < 3; ++i) {
        const QString n = QString::number(i + 1);
        std::vector<TSheetCell> cells = {H(60, kinds[i])};
        cells.push_back(FieldCell(40, QStringLiteral("DATE") + n, {}, 8.5));
        cells.push_back(FieldCell(32, QStringLiteral("PERS") + n, {}, 8.5));
        cells.push_back(TextCell(6, QStringLiteral("~")));
        cells.push_back(FieldCell(32, QStringLiteral("PERE") + n, {}, 8.5));
        cells.push_back(FieldCell(32, QStringLiteral("DATES") + n, {}, 8.5));
        cells.push_back(TextCell(6, QStringLiteral("~")));
        cells.push_back(FieldCell(32, QStringLiteral("DATEE") + n, {}, 8.5));
        cells.push_back(FieldCell(40, QStringLiteral("WORKER") + n, {}, 8.5));
        cells.push_back(FieldCell(40, QStringLiteral("ENGINEER") + n, {}, 8.5));
        cells.push_back(FieldCell(40, QStringLiteral("REMARKS") + n, {}, 7.5));
        CellRow(b, 40, y + 10 + i * 10, 10, cells);
    }
    AddSheetFoot(f, true, TSheetDate::Label);
    return f;
}
