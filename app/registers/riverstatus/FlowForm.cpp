// The flow-quantity sheet.
#include "app/registers/common/OfficialSheet.h"
#include "app/registers/riverstatus/RiverStatusForms.h"

// The flow sheet's head row has two key columns, 60 and 50 wide, followed by seven flow columns 40
// wide. The detail band repeats the same widths with the matching fields.
TVyReportForm QuantForm()
{
    TVyReportForm f = OfficialSheet(QStringLiteral("frmQR_Quant"), QStringLiteral("유수상황"));
    TVyReportBand &head =
        AddSheetHead(f, QStringLiteral("[별지 제4호 서식]"),
                     QStringLiteral("하 천 현 황 대 장 조 서 ( 유 수 상 황)"), 44);
    const double w = 40;
    std::vector<TSheetCell> heads = {HeadCell(60, QStringLiteral("기준지점")),
                                     HeadCell(50, QStringLiteral("연       도"))};
    for (const char *h :
         {"최대유량", "최소유량", "평균유량", "풍 수 량", "평 수 량", "저 수 량", "갈 수 량"})
        heads.push_back(HeadCell(w, QString::fromUtf8(h) + QStringLiteral("\n (m  /s)")));
    CellRow(head, 0, 28, 16, heads);
    // Places the "3" of m³ over the gap left in each "(m  /s)" heading. x = 110 (the two key
    // columns) + i·40 + 22.2; for the third flow column, i = 2 gives 212.2.
    for (int i = 0; i < 7; ++i) Superscript(head, 110 + i * w + 22.2, 36.2, QStringLiteral("3"));
    TVyReportBand &row = f.AddBand(TVyBandKind::Detail, 10);
    std::vector<TSheetCell> cells = {FieldCell(60, QStringLiteral("SC_POINT")),
                                     FieldCell(50, QStringLiteral("Q_YEAR"))};
    for (const char *c : {"Q_MAX", "Q_MIN", "Q_MEAN", "Q_FLOOD", "Q_ALEVEL", "Q_RESER", "Q_SHORT"})
        cells.push_back(FieldCell(w, QString::fromLatin1(c)));
    CellRow(row, 0, 0, 10, cells);
    // The flow sheet prints no date.
    AddSheetFoot(f, true, TSheetDate::None);
    return f;
}
