// The river-zone sheets (river zone, flood-control zone, planned river site).
#include "app/registers/common/OfficialSheet.h"
#include "app/registers/riverstatus/RiverStatusForms.h"

// Builds one of three river-zone sheets, chosen by Which from 1 to 3. All three share the same
// columns and detail row, with different titles and form names, and an overlay lists the maps to
// attach. Any other Which falls back to the first sheet. For example, Which 2 gives
// frmQR_District02 with the flood-control title, while 0 or 7 give frmQR_District01.
TVyReportForm DistrictForm(int Which)
{
    static const char *const titles[3] = {"하 천 현 황 대 장 조 서 ( 하 천 구 역 현 황)",
                                          "하 천 현 황 대 장 조 서 (홍 수 관 리 구 역 현 황)",
                                          "하 천 현 황 대 장 조 서 ( 하 천 예 정 지 현 황)"};
    const int at = Which < 1 || Which > 3 ? 0 : Which - 1;
    TVyReportForm f = OfficialSheet(QStringLiteral("frmQR_District0%1").arg(at + 1),
                                    QStringLiteral("하천구역현황"), 225);
    TVyReportBand &head =
        AddSheetHead(f, QStringLiteral("[별지 제5호 서식]"), QString::fromUtf8(titles[at]), 60);
    CellRow(head, 0, 28, 32,
            {HeadCell(35, QStringLiteral("지정연월일")), HeadCell(35, QStringLiteral("고시번호"))});
    CellRow(head, 70, 28, 10, {HeadCell(180, QStringLiteral("구 역 의   개 요"))});
    CellRow(head, 70, 38, 10, {HeadCell(150, QStringLiteral("하천구간 (행정구역 및 측점)"))});
    CellRow(head, 70, 48, 12,
            {HeadCell(75, QStringLiteral("시 점 (상류측)")),
             HeadCell(75, QStringLiteral("종 점 (하류측)"))});
    CellRow(head, 220, 38, 22, {HeadCell(30, QStringLiteral("거리(km)"))});
    // From 250 the four cells 55, 30, 30 and 35 end the head at 400, the same as the detail row's
    // nine widths.
    CellRow(head, 250, 28, 32,
            {HeadCell(55, QStringLiteral(" 하천법 제2조제\n항 각목의 구분에\n 의한 해당 항목")),
             HeadCell(30, QStringLiteral("면  적\n (m  )")),
             HeadCell(30, QStringLiteral("도 면 번 호")),
             HeadCell(35, QStringLiteral("비    고"))});
    // The area heading starts at 305 (250 + 55), so a "2" placed 16.5 into it and raised above the
    // text sits in the gap left in its unit.
    Superscript(head, 305 + 16.5, 44.5, QStringLiteral("2"));
    TVyReportBand &row = f.AddBand(TVyBandKind::Detail, 14);
    // The law-item column is an empty text cell at 250, so the memo added after it, one unit
    // inside and narrower, prints the ROW_SORT value there.
    CellRow(row, 0, 0, 14,
            {FieldCell(35, QStringLiteral("APP_DATE")), FieldCell(35, QStringLiteral("GOSI")),
             FieldCell(75, QStringLiteral("기점"), {}, 7.5),
             FieldCell(75, QStringLiteral("종점"), {}, 7.5),
             FieldCell(30, QStringLiteral("L_DIST")), TextCell(55, QString()),
             FieldCell(30, QStringLiteral("AREA"), QStringLiteral("#,##0")),
             FieldCell(30, QStringLiteral("MAP_NUM")), FieldCell(35, QStringLiteral("DISCRIPT"))});
    // The law's item in small type, wrapped in its cell.
    row.Memo(251, 0.5, 53, 13, QStringLiteral("ROW_SORT")).Size(6.5);

    TVyReportBand &o = f.Overlay;
    const char *const notes[] = {
        "*첨부지도",
        (" 1. 지형 및 지적현황과 하천구역 및 하천구조물이 표시된 현황평면도(축척은 "
         "1/5,000이상으로서 하천의 현황이 충분히 파악되도록 정한다)"),
        " 2. 현황평면도를 색인 할 수 있는 평면일람도 및 위치평면도(축척 1/25,000)",
        " 3. 대횡단도 및 종단면도",
        " 4. 토지의 소재지, 지번, 지목, 면적, 소유자의 주소 . 성명 등을 기재한 토지세목조서"};
    // The five notes print at 238, 246, 254, 262 and 270 down the overlay.
    double y = 238;
    for (const char *n : notes) {
        o.Text(kSheetLeft + 4, y, 380, 5, QString::fromUtf8(n)).Size(8.5);
        y += 8;  // a blank line between the items
    }
    AddSheetFoot(f, true, TSheetDate::Label);
    return f;
}
