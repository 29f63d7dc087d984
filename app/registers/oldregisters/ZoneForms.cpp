// The forms of the sections 다-1 to 다-6: one ruled line per row under
// the column heads of the first page.
#include "app/registers/oldregisters/OldRiverForms.h"
#include "app/registers/oldregisters/OldSheet.h"
#include "app/registers/common/OfficialSheet.h"

namespace {

QString Q(const char *text)
{
    return QString::fromUtf8(text);
}

// "캡션:" texts before fields, one per line, in a ruled cell.
void Outline(TVyReportBand &Band, double X, double Y, double W, double LineMm,
             const std::vector<std::pair<QString, QString>> &Lines, bool MemoLast = false)
{
    // The frame is LineMm high per line, so three 7 mm lines give a 21 mm cell. With no lines,
    // only a zero-height frame is drawn.
    Band.Frame(X, Y, W, LineMm * double(Lines.size()));
    double y = Y;
    for (size_t i = 0; i < Lines.size(); ++i) {
        const auto &[caption, column] = Lines[i];
        // A caption takes a 14 mm column. A line with an empty caption, such as a description
        // line, uses the full width for its value.
        const double c = caption.isEmpty() ? 0 : 14;
        if (c > 0) Band.Text(X + 1, y, c, LineMm, caption).Size(8);
        // With MemoLast, the last line is a memo inset 0.5 mm at the top (height LineMm − 1).
        // Every other line is a single field.
        if (MemoLast && i + 1 == Lines.size())
            Band.Memo(X + 1 + c, y + 0.5, W - 2 - c, LineMm - 1, column).Size(8);
        else
            Band.Field(X + 1 + c, y, W - 2 - c, LineMm, column).Size(8);
        y += LineMm;
    }
}

// The zone forms 다-1, 다-3 and 다-4: date, notice, the zone's outline,
// drawing number and remark.
TVyReportForm ZoneList(const char *name, int number, const char *title, const char *notice,
                       const char *drawing, const std::vector<std::pair<QString, QString>> &outline,
                       const QString &dateMask = {})
{
    TVyReportForm f = OldSheet(Q(name), number, Q(title), 50, Q("M_DATE"), dateMask);
    TVyReportBand &head = OldSheetHead(f);
    OldRiverNameLabel(head, 95, 20);
    // The heads are 45 + 50 + 170 + 45 + 60 = 370 wide. The detail cells below use the same x
    // positions: 0, 45, 95, 265 and 310.
    CellRow(head, 0, 34, 16,
            {HeadCell(45, Q("1.지정년월일")), HeadCell(50, Q("2. 고시번호")),
             HeadCell(170, Q("3. 구 역 의 개 요")), HeadCell(45, Q("4. 도면번호")),
             HeadCell(60, Q("5.비 고"))});
    // The row is 7 mm per outline line: 14 for 다-3's two lines, 21 for 다-1's three and 35 for
    // 다-4's five. The date, notice, drawing and remark cells span that full height.
    const double h = 7 * double(outline.size());
    TVyReportBand &row = f.AddBand(TVyBandKind::Detail, h);
    CellRow(row, 0, 0, h, {FieldCell(45, Q("APP_DATE")), FieldCell(50, Q(notice))});
    Outline(row, 95, 0, 170, 7, outline, true);
    CellRow(row, 265, 0, h, {FieldCell(45, Q(drawing)), FieldCell(60, Q("REMARK1"))});
    return f;
}

}  // namespace

TVyReportForm HaDa1Form()
{
    // 다-1 reads its notice number from NO1 and its drawing from MAP_NUM1, and passes the "####"
    // mask on to OldSheet. It also shows the first row's MAP_NO1 in the head at x 195.
    TVyReportForm f = ZoneList(
        "frmQR_HADA1", 4, "하천현황대장조서(다-1)", "NO1", "MAP_NUM1",
        {{Q("시점:"), Q("시점")}, {Q("종점:"), Q("종점")}, {{}, Q("DISCRIPT")}}, Q("####"));
    TVyReportBand &head = OldSheetHead(f);
    head.Text(195, 20, 22, 7, Q("도면번호 :")).Size(10);
    FirstRowValue(head, 217, 20, 60, 7, Q("MAP_NO1")).Size(10);
    return f;
}

TVyReportForm HaDa3Form()
{
    return ZoneList("frmQR_HADA3", 6, "하 천 현 황 대 장 조 서 (다-3)", "APP_NO", "MAP_NU1",
                    {{Q("시점:"), Q("예정지시점")}, {Q("종점:"), Q("예정지종점")}});
}

TVyReportForm HaDa4Form()
{
    return ZoneList("frmQR_HADA4", 7, "하 천 현 황 대 장 조 서 (다-4)", "APP_NO", "MAP_NU1",
                    {{Q("시점1:"), Q("금지시점1")},
                     {Q("종점1:"), Q("금지종점1")},
                     {Q("시점2:"), Q("금지시점2")},
                     {Q("종점2:"), Q("금지종점2")},
                     {{}, Q("DISCRIPT1")}});
}

TVyReportForm HaDa2Form()
{
    TVyReportForm f =
        OldSheet(Q("frmQR_HADA2"), 5, Q("하 천 현 황 대 장 조 서 (다-2)"), 54, Q("M_DATE"));
    TVyReportBand &head = OldSheetHead(f);
    OldRiverNameLabel(head, 95, 20);
    // The date and notice heads are 24 mm tall, covering both head lines (30 to 54) beside the
    // two-level zone heads.
    CellRow(head, 0, 30, 24, {HeadCell(35, Q("3.지정년월일")), HeadCell(35, Q("4.고시번호"))});
    CellRow(head, 70, 30, 12,
            {HeadCell(150, Q("5. 하 천 연 안 구 역")), HeadCell(150, Q("6. 하 천  인  접 구 역"))});
    // At x 70 and again at x 220, each 150 mm zone head gets three sub-heads: outline (100),
    // drawing number (25) and remark (25). The second set ends at 370.
    for (double x : {70.0, 220.0})
        CellRow(head, x, 42, 12,
                {HeadCell(100, Q("구역의 개요")), HeadCell(25, Q("도면번호")),
                 HeadCell(25, Q("비  고"))});
    TVyReportBand &row = f.AddBand(TVyBandKind::Detail, 21);
    CellRow(row, 0, 0, 21, {FieldCell(35, Q("APP_DATE")), FieldCell(35, Q("APP_NO"))});
    // Row 0 of the table feeds the zone at x 70, and row 1 feeds the zone at x 220. Their
    // three-line outline of 7 mm lines sets the 21 mm band height.
    const char *const zone[2][5] = {
        {"연안구역시점", "연안구역종점", "DISCRIPT1", "MAP_NUM1", "REMARK1"},
        {"인접구역시점", "인접구역종점", "DISCRIPT2", "MAP_NUM2", "REMARK2"}};
    for (int i = 0; i < 2; ++i) {
        const double x = 70 + 150 * i;
        Outline(row, x, 0, 100, 7,
                {{Q("시점:"), Q(zone[i][0])}, {Q("종점:"), Q(zone[i][1])}, {{}, Q(zone[i][2])}},
                true);
        CellRow(row, x + 100, 0, 21,
                {FieldCell(25, Q(zone[i][3]), {}, 8), FieldCell(25, Q(zone[i][4]), {}, 8)});
    }
    // The summary band is added after the detail band and carries the note that the attachment is
    // the same as for 다-1.
    TVyReportBand &summary = f.AddBand(TVyBandKind::Summary, 10);
    summary.Text(0, 2, 200, 7, Q("첨부 : 하천현황대장조서(다-1)과 동일")).Size(10);
    return f;
}

TVyReportForm HaDa5Form()
{
    TVyReportForm f =
        OldSheet(Q("frmQR_HADA5"), 8, Q("하 천 현 황 대 장 조 서 (다-5)"), 46, Q("M_DATE"));
    TVyReportBand &head = OldSheetHead(f);
    OldRiverNameLabel(head, 95, 20);
    CellRow(head, 0, 32, 14,
            {HeadCell(60, Q("1. 명칭 또는 종류")), HeadCell(90, Q("2. 위치")),
             HeadCell(35, Q("3.준공년도")), HeadCell(90, Q("4. 구조 또는 능력")),
             HeadCell(40, Q("5. 도면번호")), HeadCell(55, Q("6.비 고"))});
    TVyReportBand &row = f.AddBand(TVyBandKind::Detail, 14);
    CellRow(row, 0, 0, 14, {FieldCell(60, Q("NAME"))});
    // The position cell is a two-line outline of STA1 and STA2 at 7 mm per line, filling the 14 mm
    // row.
    Outline(row, 60, 0, 90, 7, {{Q("시점:"), Q("STA1")}, {Q("종점:"), Q("STA2")}});
    CellRow(row, 150, 0, 14, {FieldCell(35, Q("CP_DATE"))});
    row.Frame(185, 0, 90, 14);
    row.Memo(186, 0.5, 88, 13, Q("STRU_FA")).Size(8);
    CellRow(row, 275, 0, 14, {FieldCell(40, Q("MAP_NO2")), FieldCell(55, Q("REMARK_1"))});
    return f;
}

TVyReportForm HaDa6Form()
{
    // The subtitle moves the head items to y 27, as in the works forms. The heads end at 36 + 26 =
    // 62, the value passed here.
    TVyReportForm f = OldSheet(Q("frmQR_HADA6"), 9, Q("하 천 현 황 대 장 조 서 ( 다-6)"), 62,
                               Q("MD_DATE"), {}, Q("작 성 년 월 일"), Q("(기준점대장)"));
    TVyReportBand &head = OldSheetHead(f);
    OldRiverNameLabel(head, 95, 27);
    head.Text(190, 27, 22, 7, Q("하천번호 :")).Size(10);
    FirstRowValue(head, 212, 27, 40, 7, Q("R_NO")).Size(10);
    head.Text(260, 27, 22, 7, Q("도면번호 :")).Size(10);
    FirstRowValue(head, 282, 27, 60, 7, Q("MAP_NO1")).Size(10);
    CellRow(head, 0, 36, 26,
            {HeadCell(40, Q("기준점 번호")), HeadCell(90, Q("위 치\n좌,우안  도  군  면  리")),
             HeadCell(30, Q("표 고\n(EL. m)")), HeadCell(60, Q("좌 표\nX          Y")),
             HeadCell(30, Q("관측년월일")), HeadCell(25, Q("관 측 자")),
             HeadCell(30, Q("매설년월일")), HeadCell(30, Q("매 설 자")), HeadCell(35, Q("비 고"))});
    TVyReportBand &row = f.AddBand(TVyBandKind::Detail, 10);
    // The value widths regroup under the heads. SD_NO1 and SD_NO2 (20 + 20) sit under the 40 mm
    // number head, and the five 18 mm location parts (LR, DO, GUN, MYUN, RI) under the 90 mm
    // position head. XCood and YCood (30 + 30) sit under the 60 mm coordinate head. EL shows three
    // decimals, and the coordinates show two with thousands separators.
    CellRow(row, 0, 0, 10,
            {FieldCell(20, Q("SD_NO1")), FieldCell(20, Q("SD_NO2")), FieldCell(18, Q("LR"), {}, 8),
             FieldCell(18, Q("DO"), {}, 8), FieldCell(18, Q("GUN"), {}, 8),
             FieldCell(18, Q("MYUN"), {}, 8), FieldCell(18, Q("RI"), {}, 8),
             FieldCell(30, Q("EL"), Q("#,##0.000")),
             FieldCell(30, Q("XCood"), Q("#,###,##0.00"), 8),
             FieldCell(30, Q("YCood"), Q("#,###,##0.00"), 8), FieldCell(30, Q("SUR_YEAR"), {}, 8),
             FieldCell(25, Q("SURVEYOR"), {}, 8), FieldCell(30, Q("LAY_YEAR"), {}, 8),
             FieldCell(30, Q("LAYER"), {}, 7), FieldCell(35, Q("REMARK1"), {}, 8)});
    return f;
}
