/*
 * Lays out the ruled caption-and-value blocks of register forms and creates empty A3-landscape or
 * A4-portrait forms. FormBlock shares the width beside the title cell among each row's cells by
 * their shares. It returns the block's bottom so blocks can be stacked.
 */
#include "app/registers/common/FormTable.h"

#include "framework/ui/reports/VyReportForm.h"

double FormBlock(TVyReportBand &Band, double X, double Y, double Width, const QString &Title,
                 const std::vector<TFormRow> &Rows, double RowMm, double TitleMm, double CaptionMm,
                 double Points)
{
    const double height = RowMm * double(Rows.size());
    Band.Frame(X, Y, Width, height);
    double left = X;
    if (TitleMm > 0) {
        Band.Box(X, Y, TitleMm, height, QColor(240, 240, 240)).Pen(0.2);
        Band.Text(X, Y, TitleMm, height, Title).Size(Points + 1).Bold().Centred();
        left += TitleMm;
        Band.Line(left, Y, left, Y + height);
    }
    // The width beside the title cell, shared out anew in every row.
    const double inner = X + Width - left;
    for (size_t r = 0; r < Rows.size(); ++r) {
        const double y = Y + RowMm * double(r);
        if (r > 0) Band.Line(left, y, X + Width, y);
        double shares = 0;
        for (const TFormCell &c : Rows[r]) shares += c.Share;
        double x = left;
        for (const TFormCell &c : Rows[r]) {
            // Each cell's width is in proportion to its share: with inner 184 and shares 1 and 2,
            // the cells get 61.3 and 122.7 mm. All-zero shares divide by 1, which gives zero-width
            // cells.
            const double w = inner * c.Share / (shares > 0 ? shares : 1);
            if (x > left) Band.Line(x, y, x, y + RowMm);
            double v = x;
            if (!c.Caption.isEmpty()) {
                // The caption takes at most half the cell: a 40 mm cell gets a 20 mm caption, a 61
                // mm cell the full 26.
                const double cw = std::min(CaptionMm, w / 2);
                Band.Text(x + 1, y, cw - 1, RowMm, c.Caption).Size(Points);
                Band.Line(x + cw, y, x + cw, y + RowMm).Pen(0.1);
                v = x + cw;
            }
            // Room for the trailing word is 3 mm plus 2.2 per character, so "원" gets 5.2 mm.
            const double after = c.After.isEmpty() ? 0 : 3 + 2.2 * double(c.After.size());
            const double vw = x + w - v - after - 2;
            // A value starting with "lbl" becomes an empty named text that the window fills; any
            // other non-empty value is a field.
            if (c.Value.startsWith(QStringLiteral("lbl")))
                Band.Text(v + 1, y, vw, RowMm, {}).Size(Points).Named(c.Value);
            else if (!c.Value.isEmpty())
                Band.Field(v + 1, y, vw, RowMm, c.Value, c.Mask).Size(Points);
            if (after > 0) Band.Text(x + w - after - 1, y, after, RowMm, c.After).Size(Points);
            x += w;
        }
    }
    return Y + height;
}

TVyReportForm RegisterForm(const QString &Name, const QString &Caption, bool A3Landscape,
                           const QMarginsF &MarginsMm)
{
    TVyReportForm f;
    f.Name = Name;
    f.Caption = Caption;
    f.Page.Size = A3Landscape ? QPageSize::A3 : QPageSize::A4;
    f.Page.Orientation = A3Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    f.Page.MarginsMm = MarginsMm;
    return f;
}
