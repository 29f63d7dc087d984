/*
 * Builds forms as data. Each builder appends an item to a band, or a band to a form, and returns a
 * reference to the new element so callers can chain setters on it. Items and Bands are deques, so
 * those references stay valid as more elements are added. Band and Item find elements by a linear
 * scan in declaration order, and the first match wins.
 */
#include "framework/ui/reports/VyReportForm.h"

// Every item builder goes through here, so a new item keeps TVyReportItem's defaults (left and
// vertically centred, 0.2 mm pen, black) apart from its kind and rectangle.
TVyReportItem &TVyReportBand::Add(TVyItemKind kind, double x, double y, double w, double h)
{
    TVyReportItem item;
    item.Kind = kind;
    item.Mm = QRectF(x, y, w, h);
    Items.push_back(item);
    return Items.back();
}

TVyReportItem &TVyReportBand::Text(double x, double y, double w, double h, const QString &text)
{
    auto &item = Add(TVyItemKind::Text, x, y, w, h);
    item.Text = text;
    return item;
}

TVyReportItem &TVyReportBand::Field(double x, double y, double w, double h, const QString &column,
                                    const QString &mask)
{
    auto &item = Add(TVyItemKind::Field, x, y, w, h);
    item.Column = column;
    item.Mask = mask;
    return item;
}

TVyReportItem &TVyReportBand::Memo(double x, double y, double w, double h, const QString &column)
{
    auto &item = Add(TVyItemKind::Memo, x, y, w, h);
    item.Column = column;
    // Memos align to the top instead of the default vertical centre, so wrapped lines start at the
    // item's top edge.
    item.Align = Qt::AlignLeft | Qt::AlignTop;
    return item;
}

TVyReportItem &TVyReportBand::Line(double x1, double y1, double x2, double y2)
{
    // The end points are stored as a rectangle whose width or height may be zero or negative:
    // Line(0, 6, 190, 6) gives x 0, y 6, w 190, h 0, and a line from (10, 20) to (5, 20) gives w
    // -5.
    return Add(TVyItemKind::Line, x1, y1, x2 - x1, y2 - y1);
}

TVyReportItem &TVyReportBand::Frame(double x, double y, double w, double h)
{
    return Add(TVyItemKind::Frame, x, y, w, h);
}

TVyReportItem &TVyReportBand::Box(double x, double y, double w, double h, const QColor &fill)
{
    auto &item = Add(TVyItemKind::Box, x, y, w, h);
    item.Fill = fill;
    // The pen is set to zero, so a box is filled with no outline unless Pen is chained afterwards.
    item.PenMm = 0;
    return item;
}

TVyReportItem &TVyReportBand::ImageFile(double x, double y, double w, double h, const QString &file)
{
    auto &item = Add(TVyItemKind::Image, x, y, w, h);
    // The file path goes into Text and Column stays empty, which is how a file image differs from
    // a column image.
    item.Text = file;
    return item;
}

TVyReportItem &TVyReportBand::ImageColumn(double x, double y, double w, double h,
                                          const QString &column)
{
    auto &item = Add(TVyItemKind::Image, x, y, w, h);
    item.Column = column;
    return item;
}

void TVyReportBand::Grid(double x, double y, double w, double h, const std::vector<double> &columns,
                         const std::vector<double> &rows, double penMm)
{
    // Offsets are relative to the grid's corner: columns {40, 70} at x 10 put full-height
    // verticals at 50 and 80.
    Frame(x, y, w, h).Pen(penMm);
    for (double c : columns) Line(x + c, y, x + c, y + h).Pen(penMm);
    for (double r : rows) Line(x, y + r, x + w, y + r).Pen(penMm);
}

QSizeF TVyReportPage::PaperMm() const
{
    // QPageSize gives the portrait size, and landscape swaps it: A4 210 x 297 becomes 297 x 210.
    QSizeF s = QPageSize(Size).size(QPageSize::Millimeter);
    if (Orientation == QPageLayout::Landscape) s.transpose();
    return s;
}

TVyReportBand &TVyReportForm::AddBand(TVyBandKind kind, double heightMm)
{
    TVyReportBand band;
    band.Kind = kind;
    band.HeightMm = heightMm;
    Bands.push_back(band);
    return Bands.back();
}

const TVyReportBand *TVyReportForm::Band(TVyBandKind kind) const
{
    // Disabled bands are skipped, so a later enabled band of the same kind is returned instead.
    for (const auto &b : Bands)
        if (b.Kind == kind && b.Enabled) return &b;
    return nullptr;
}

TVyReportItem *TVyReportForm::Item(const QString &name)
{
    // Bands are searched before the overlay. With duplicate names only the first item is found and
    // changed by SetText, and disabled items are still found.
    for (auto &b : Bands)
        for (auto &i : b.Items)
            if (i.Name == name) return &i;
    for (auto &i : Overlay.Items)
        if (i.Name == name) return &i;
    return nullptr;
}

bool TVyReportForm::SetText(const QString &name, const QString &text)
{
    TVyReportItem *item = Item(name);
    if (!item) return false;
    item->Text = text;
    return true;
}
