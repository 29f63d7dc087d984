/*
 * Draws the parts shared by the official A3 sheets. OfficialSheet makes the form with its frame in
 * the overlay, AddSheetHead adds the header band, and AddSheetFoot the bottom texts. CellRow and
 * the three cell makers lay out ruled rows. All positions are millimetres on the paper.
 */
#include "app/registers/common/OfficialSheet.h"

#include <QStringList>

namespace {

const QColor kHeadFill(235, 235, 235);

}  // namespace

TVyReportForm OfficialSheet(const QString &Name, const QString &Caption, double BodyBottomMm)
{
    TVyReportForm f;
    f.Name = Name;
    f.Caption = Caption;
    f.Page.Size = QPageSize::A3;
    f.Page.Orientation = QPageLayout::Landscape;
    // A3 landscape is 420 by 297 mm, so the right margin is 10 mm. With the default 276, the
    // bottom margin is 21 mm, which keeps the bands clear of the foot texts at 279 mm and below.
    f.Page.MarginsMm =
        QMarginsF(kSheetLeft, kSheetTop, 420 - kSheetLeft - kSheetWidth, 297 - BodyBottomMm);
    // The frame always runs from 10 to 287 mm, whatever BodyBottomMm is.
    f.Overlay.Frame(kSheetLeft, kSheetTop, kSheetWidth, kSheetBottom - kSheetTop).Pen(0.5);
    return f;
}

void AddSheetFoot(TVyReportForm &Form, bool Approval, TSheetDate Date, const QString &DateColumn)
{
    TVyReportBand &o = Form.Overlay;
    o.Text(330, 288, 80, 4, QStringLiteral("364mm x 257mm")).Size(7).RightAligned();
    o.Text(330, 292, 80, 4, QStringLiteral("(보존용지(1종) 70g/m  )")).Size(7).RightAligned();
    // The squared sign of the paper note, drawn as its own small text.
    Superscript(o, 406.2, 291.6, QStringLiteral("2"));
    TVyReportItem &mark = o.Text(kSheetLeft, 288, 80, 4, QStringLiteral("30300-28111비")).Size(7);
    TVyReportItem &approved =
        o.Text(kSheetLeft, 292, 80, 4, QStringLiteral("99. 6. 14. 개정승인")).Size(7);
    // Without Approval, the mark texts are still added, only disabled.
    if (!Approval) {
        mark.Disabled();
        approved.Disabled();
    }
    o.Text(310, 279, 25, 6, QStringLiteral("작성연월일")).Size(10);
    // Column prints the row's date field. Label and None both add the lblDate label, with None's
    // disabled.
    if (Date == TSheetDate::Column) {
        o.Field(336, 279, 60, 6, DateColumn).Size(10);
    } else {
        TVyReportItem &label =
            o.Text(336, 279, 60, 6, QString()).Size(10).Named(QStringLiteral("lblDate"));
        if (Date == TSheetDate::None) label.Disabled();
    }
}

TVyReportBand &AddSheetHead(TVyReportForm &Form, const QString &Number, const QString &Title,
                            double HeightMm)
{
    TVyReportBand &head = Form.AddBand(TVyBandKind::PageHeader, HeightMm);
    head.Text(0, 0, 80, 6, Number).Size(10);
    head.Text(0, 8, kSheetWidth, 12, Title).Size(20).Bold().Underlined().Centred();
    return head;
}

TSheetCell HeadCell(double Width, const QString &Text, double Points)
{
    TSheetCell c;
    c.Width = Width;
    c.Text = Text;
    c.Head = true;
    c.Points = Points;
    return c;
}

TSheetCell TextCell(double Width, const QString &Text, double Points)
{
    TSheetCell c;
    c.Width = Width;
    c.Text = Text;
    c.Points = Points;
    return c;
}

TSheetCell FieldCell(double Width, const QString &Column, const QString &Mask, double Points)
{
    TSheetCell c;
    c.Width = Width;
    c.Column = Column;
    c.Mask = Mask;
    c.Points = Points;
    return c;
}

void CellRow(TVyReportBand &Band, double X, double Y, double Height,
             const std::vector<TSheetCell> &Cells)
{
    double x = X;
    for (const TSheetCell &c : Cells) {
        // The grey fill is drawn without a pen first, then the ruled frame over it.
        if (c.Head) Band.Box(x, Y, c.Width, Height, kHeadFill).Pen(0);
        Band.Frame(x, Y, c.Width, Height);
        // A column wins over Text when both are set.
        if (!c.Column.isEmpty()) {
            Band.Field(x + 1, Y, c.Width - 2, Height, c.Column, c.Mask).Size(c.Points).Centred();
        } else if (!c.Text.isEmpty()) {
            // A head of several lines: one text per line, stacked in the cell.
            const QStringList lines = c.Text.split(u'\n');
            // Each line gets an equal share of the height: a 12 mm cell with two lines stacks two
            // 6 mm texts.
            const double h = Height / lines.size();
            for (int i = 0; i < lines.size(); ++i)
                Band.Text(x + 1, Y + i * h, c.Width - 2, h, lines[i]).Size(c.Points).Centred();
        }
        x += c.Width;
    }
}

void Superscript(TVyReportBand &Band, double X, double Y, const QString &Digit)
{
    // A 3 mm box at 5 points.
    Band.Text(X, Y, 3, 3, Digit).Size(5);
}
