/*
 * Describes the four location forms in a table indexed by kind minus one and draws each kind's A4
 * sheet on a single title band. The band holds a title with an underline, ruled table rows drawn
 * by Row, a framed picture area and the printed date line. LocationFormInfo maps a kind to its
 * table entry and rejects unknown kinds; LocationPrintForm takes the form name, title and picture
 * name from it. Value labels are created empty but named, so they can be filled later by their
 * Label names.
 */
#include "app/shell/locationprints/LocationPrintForms.h"

#include <stdexcept>

namespace {

using B = TLocationBinding;

// The entry order follows TLocationKind's values 1 to 4. Every label bound here is one that the
// kind's layout in LocationPrintForm creates.
const TLocationFormInfo kForms[] = {
    {QStringLiteral("frmQR_OB2_1"),
     QStringLiteral("qrptBank"),
     QStringLiteral("imgBank"),
     QStringLiteral("하천제방 위치도"),
     {B{"NAME", "lblName"}, B{"수계명", "lblStreamName"}, B{"하천명", "lblRiverName"},
      B{"기점", "lblStartName"}, B{"종점", "lblEndName"}, B{"DIST_ESTU", "lblDist"},
      B{"BANK_DIST", "lblLength"}, B{"REMARK1", "lblRemark"}}},
    {QStringLiteral("frmQR_OB2_2"),
     QStringLiteral("qrptBank"),
     QStringLiteral("imgSBank"),
     QStringLiteral("하천호안 위치도"),
     {B{"REVET_NAME", "lblName"}, B{"수계명", "lblStreamName"}, B{"하천명", "lblRiverName"},
      B{"기점", "lblStartName"}, B{"종점", "lblEndName"}, B{"REVET_AREA", "lblArea"},
      B{"REVET_DIST", "lblLength"}, B{"REMARK", "lblRemark"}}},
    {QStringLiteral("frmQR_OB2_3"),
     QStringLiteral("qrptStruct"),
     QStringLiteral("imgStruct"),
     QStringLiteral("하천 부속물 위치도"),
     {B{"NAME", "lblName"}, B{"수계명", "lblStreamName"}, B{"하천명", "lblRiverName"},
      B{"기점", "lblDcode"}, B{"STR_YEAR", "lblYear"}, B{"STR_LAYER", "lblLayer"},
      B{"REMARK", "lblRemark"}}},
    {QStringLiteral("frmQR_OB2_4"),
     QStringLiteral("qrptSurvey"),
     QStringLiteral("imgSurvey"),
     QStringLiteral("하천표석 위치도"),
     {B{"SD_NO", "lblNo"}, B{"수계명", "lblStreamName"}, B{"하천명", "lblRiverName"},
      B{"동", "lblPosition"}, B{"X", "lblX"}, B{"Y", "lblY"}, B{"LAY_YEAR", "lblYear"},
      B{"LAYER", "lblMan"}, B{"REMARK", "lblRemark"}}},
};

// Page: A4 portrait, 10 mm margins; the sheet is one title band.
constexpr double kWidth = 190;
constexpr double kTableTop = 22;     // below the title
constexpr double kRow = 11;          // table row height
constexpr double kHead = 38;         // caption column width
constexpr double kPictureTop = 115;  // 125 mm below the page top
constexpr double kPictureHeight = 144;

// One cell of the table: a caption cell (label empty) or a value cell,
// which may start with a caption of its own and end with a unit.
struct TCell {
    // In millimetres. A row's cells add up to kWidth, e.g. 38 + 57 + 38 + 57 = 190.
    double Width;
    // A caption cell shows this centred on grey; a value cell shows it in a 24 mm lead-in before
    // the value.
    QString Caption;
    // Empty marks a caption cell; otherwise this is the name of the value text element.
    QString Label;
    // A non-empty unit reserves 8 mm at the cell's right end.
    QString Unit;
    bool Squared = false;  // the unit carries a raised "2"
};

// Draws one table row at y = 22 + index × 11, e.g. index 5 spans 77 to 88 mm. Row draws the
// separators between cells and the rule under the row; the outer frame comes from
// LocationPrintForm.
void Row(TVyReportBand &band, int index, const std::vector<TCell> &cells)
{
    const double y = kTableTop + index * kRow;
    double x = 0;
    for (const TCell &c : cells) {
        // There is no line at x = 0, because the frame draws the left edge.
        if (x > 0) band.Line(x, y, x, y + kRow);
        if (c.Label.isEmpty()) {
            band.Box(x, y, c.Width, kRow, QColor(235, 235, 235));
            band.Text(x, y, c.Width, kRow, c.Caption).Size(11).Centred();
        } else {
            double left = x + 2;
            if (!c.Caption.isEmpty()) {
                band.Text(left, y, 24, kRow, c.Caption).Size(11);
                left += 24;
            }
            // Worked half cell (x = 38, width 76, with caption and unit): the value spans 64 to
            // 104 mm, the unit 104 to 110 mm, and a raised "2" 110 to 113 mm.
            const double unit = c.Unit.isEmpty() ? 0 : 8;
            band.Text(left, y, x + c.Width - left - unit - 2, kRow, QString())
                .Size(11)
                .Named(c.Label);
            if (unit > 0) {
                band.Text(x + c.Width - unit - 2, y, 6, kRow, c.Unit).Size(11).RightAligned();
                if (c.Squared) band.Text(x + c.Width - 4, y + 2, 3, 4, QStringLiteral("2")).Size(7);
            }
        }
        x += c.Width;
    }
    band.Line(0, y + kRow, kWidth, y + kRow);
}

}  // namespace

// Kinds 1 to 4 map to entries 0 to 3. Any other value throws, and inside PrintLocationForm that
// exception is shown as an error.
const TLocationFormInfo &LocationFormInfo(TLocationKind kind)
{
    const int i = int(kind) - 1;
    if (i < 0 || i >= 4) throw std::invalid_argument("unknown location print kind");
    return kForms[i];
}

TVyReportForm LocationPrintForm(TLocationKind kind)
{
    const TLocationFormInfo &info = LocationFormInfo(kind);
    TVyReportForm f;
    f.Name = info.FormName;
    f.Caption = info.Title;
    f.Page.Size = QPageSize::A4;
    f.Page.Orientation = QPageLayout::Portrait;
    f.Page.MarginsMm = {10, 10, 10, 10};
    f.DateMask = QStringLiteral("yyyy-mm-dd");
    f.TimeMask = QStringLiteral("hh:nn:ss");
    // 277 mm is A4's 297 mm less the two 10 mm margins, so this one band is the whole sheet.
    TVyReportBand &b = f.AddBand(TVyBandKind::Title, 277);
    b.Text(0, 2, kWidth, 14, info.Title)
        .Size(18)
        .Bold()
        .Centred()
        .Named(QStringLiteral("lblTitle"));
    // An 80 mm rule from 55 to 135 mm, centred under the title.
    b.Line(55, 16, kWidth - 55, 16).Pen(0.4);

    // (190 − 2 × 38) / 2 = 57, so a river row reads 38 + 57 + 38 + 57 = 190.
    const double half = (kWidth - 2 * kHead) / 2;
    const std::vector<TCell> rivers = {{kHead, QStringLiteral("수계명"), {}, {}},
                                       {half, {}, QStringLiteral("lblStreamName"), {}},
                                       {kHead, QStringLiteral("하천명"), {}, {}},
                                       {half, {}, QStringLiteral("lblRiverName"), {}}};
    // 190 − 38 = 152 for a full value cell; a half cell is 76.
    const double rest = kWidth - kHead;
    // Counts the drawn rows so the frame height matches, e.g. 6 rows give a frame from 22 to 88
    // mm.
    int rows = 0;
    switch (kind) {
    case TLocationKind::Bank:
    case TLocationKind::Revetment: {
        const bool bank = kind == TLocationKind::Bank;
        Row(b, 0,
            {{kHead, bank ? QStringLiteral("제방의 명칭") : QStringLiteral("호안의 명칭"), {}, {}},
             {rest, {}, QStringLiteral("lblName"), {}}});
        Row(b, 1, rivers);
        Row(b, 2,
            {{kHead, QStringLiteral("위  치"), {}, {}},
             {rest, QStringLiteral("시  점 :"), QStringLiteral("lblStartName"), {}}});
        Row(b, 3,
            {{kHead, QString(), {}, {}},
             {rest, QStringLiteral("종  점 :"), QStringLiteral("lblEndName"), {}}});
        // Both layouts use "M"; only the revetment's area sets Squared for the raised "2".
        if (bank)
            Row(b, 4,
                {{kHead, QStringLiteral("규  모"), {}, {}},
                 {rest / 2, QStringLiteral("하구거리 :"), QStringLiteral("lblDist"),
                  QStringLiteral("M")},
                 {rest / 2, QStringLiteral("제방연장 :"), QStringLiteral("lblLength"),
                  QStringLiteral("M")}});
        else
            Row(b, 4,
                {{kHead, QStringLiteral("규  모"), {}, {}},
                 {rest / 2, QStringLiteral("호안면적 :"), QStringLiteral("lblArea"),
                  QStringLiteral("M"), true},
                 {rest / 2, QStringLiteral("호안연장 :"), QStringLiteral("lblLength"),
                  QStringLiteral("M")}});
        Row(b, 5,
            {{kHead, bank ? QStringLiteral("비 고(개수구간)") : QStringLiteral("비 고"), {}, {}},
             {rest, {}, QStringLiteral("lblRemark"), {}}});
        rows = 6;
        break;
    }
    case TLocationKind::Appurtenance:
        Row(b, 0,
            {{kHead, QStringLiteral("부속물 명칭"), {}, {}},
             {rest, {}, QStringLiteral("lblName"), {}}});
        Row(b, 1, rivers);
        Row(b, 2,
            {{kHead, QStringLiteral("기  점"), {}, {}},
             {rest, {}, QStringLiteral("lblDcode"), {}}});
        Row(b, 3,
            {{kHead, QStringLiteral("설치년도"), {}, {}},
             {half, {}, QStringLiteral("lblYear"), {}},
             {kHead, QStringLiteral("설치자"), {}, {}},
             {half, {}, QStringLiteral("lblLayer"), {}}});
        Row(b, 4,
            {{kHead, QStringLiteral("비 고"), {}, {}},
             {rest, {}, QStringLiteral("lblRemark"), {}}});
        rows = 5;
        break;
    case TLocationKind::MarkerStone:
        Row(b, 0,
            {{kHead, QStringLiteral("기준점번호"), {}, {}},
             {rest, {}, QStringLiteral("lblNo"), {}}});
        Row(b, 1, rivers);
        Row(b, 2,
            {{kHead, QStringLiteral("위 치"), {}, {}},
             {rest, {}, QStringLiteral("lblPosition"), {}}});
        Row(b, 3,
            {{kHead, QStringLiteral("X    /    Y"), {}, {}},
             {rest / 2, QStringLiteral("X :"), QStringLiteral("lblX"), {}},
             {rest / 2, QStringLiteral("Y :"), QStringLiteral("lblY"), {}}});
        Row(b, 4,
            {{kHead, QStringLiteral("매설"), {}, {}},
             {rest / 2, QStringLiteral("매설일 :"), QStringLiteral("lblYear"), {}},
             {rest / 2, QStringLiteral("매설자 :"), QStringLiteral("lblMan"), {}}});
        Row(b, 5,
            {{kHead, QStringLiteral("비 고"), {}, {}},
             {rest, {}, QStringLiteral("lblRemark"), {}}});
        rows = 6;
        break;
    }
    // Drawn after the rows, so it supplies the table's outer edges, including the left edge and
    // the top at 22 mm.
    b.Frame(0, kTableTop, kWidth, rows * kRow).Pen(0.4);
    // Left empty and named with the kind's PictureName, so FilledLocationForm can set the saved
    // picture later.
    b.ImageFile(0, kPictureTop, kWidth, kPictureHeight, QString()).Named(info.PictureName);
    b.Frame(0, kPictureTop, kWidth, kPictureHeight).Pen(0.4);
    b.Text(0, kPictureTop + kPictureHeight + 1, kWidth, 6, QStringLiteral("[DATE] [TIME]"))
        .Size(9)
        .RightAligned()
        .Named(QStringLiteral("lblPrinted"));
    return f;
}
