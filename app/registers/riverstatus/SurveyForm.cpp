// The survey control point sheet.
#include "app/registers/common/OfficialSheet.h"
#include "app/registers/riverstatus/RiverStatusForms.h"

// Builds the survey control point sheet frmQR_Survey. It has a 52-high head of labelled cells and
// a 10-high detail band with one field cell per column, and it closes with a sheet foot that uses
// the date label. The head's column blocks have the same widths as the detail cells below them, so
// both rows span 400 across.
TVyReportForm SurveyForm()
{
    TVyReportForm f =
        OfficialSheet(QStringLiteral("frmQR_Survey"), QStringLiteral("측량기준점현황"));
    TVyReportBand &head =
        AddSheetHead(f, QStringLiteral("[별지 제3호 서식]"),
                     QStringLiteral("하 천 현 황 대 장 조 서 ( 측 량 기 준 점 현 황)"), 52);
    CellRow(head, 0, 28, 24,
            {HeadCell(32, QStringLiteral("측  량\n기준점 \n번  호")),
             HeadCell(26, QStringLiteral("표  고\n(EL.m)"))});
    // The coordinate heading spans 64, the sum of its X and Y cells (32 + 32), and the location
    // heading at 122 spans 160, its five sub-cells 24 + 4 × 34.
    CellRow(head, 58, 28, 12, {HeadCell(64, QStringLiteral("평면직각좌표"))});
    CellRow(head, 58, 40, 12,
            {HeadCell(32, QStringLiteral("X")), HeadCell(32, QStringLiteral("Y"))});
    CellRow(head, 122, 28, 12, {HeadCell(160, QStringLiteral("매     설     위     치"))});
    CellRow(head, 122, 40, 12,
            {HeadCell(24, QStringLiteral("좌/우안")), HeadCell(34, QStringLiteral("시/도")),
             HeadCell(34, QStringLiteral("시/군/구")), HeadCell(34, QStringLiteral("읍/면/동")),
             HeadCell(34, QStringLiteral("리"))});
    CellRow(head, 282, 28, 24,
            {HeadCell(32, QStringLiteral("매설연월일")), HeadCell(46, QStringLiteral("매설자")),
             HeadCell(40, QStringLiteral("비    고"))});
    TVyReportBand &row = f.AddBand(TVyBandKind::Detail, 10);
    // The widths 32, 26, 32, 32, 24, 4 × 34, 32, 46 and 40 end at 400 in the head's column order,
    // so resizing one cell moves every cell after it and its heading.
    CellRow(row, 0, 0, 10,
            {FieldCell(32, QStringLiteral("SD_NO")), FieldCell(26, QStringLiteral("EL")),
             FieldCell(32, QStringLiteral("X1")), FieldCell(32, QStringLiteral("Y1")),
             FieldCell(24, QStringLiteral("좌우안Code")), FieldCell(34, QStringLiteral("SD_NAME")),
             FieldCell(34, QStringLiteral("SGG_NAME")), FieldCell(34, QStringLiteral("UMD_NAME")),
             FieldCell(34, QStringLiteral("D_NAME")), FieldCell(32, QStringLiteral("LAY_YEAR")),
             FieldCell(46, QStringLiteral("LAYER"), {}, 8),
             FieldCell(40, QStringLiteral("REMARK"), {}, 8)});
    AddSheetFoot(f, true, TSheetDate::Label);
    return f;
}
