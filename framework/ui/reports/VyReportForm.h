// A report form declared as data: the paper, the bands and, in them, the
// printed items, all placed in millimetres. A form is built once (usually by
// a function that returns it) and then rendered over rows by
// VyReportDocument.h; nothing paints by hand.
//
//   TVyReportForm f;
//   f.Page = {QPageSize::A4, QPageLayout::Portrait, {10, 10, 10, 10}};
//   auto &head = f.AddBand(TVyBandKind::PageHeader, 12);
//   head.Text(0, 0, 190, 10, "하천제방 위치도").Size(18).Bold().Centred();
//   auto &row = f.AddBand(TVyBandKind::Detail, 6);
//   row.Field(0, 0, 40, 6, "NAME");
//   row.Field(40, 0, 30, 6, "BANK_DIST", "#,##0.00").RightAligned();
//   row.Line(0, 6, 190, 6);
//   f.Overlay.Text(150, 285, 50, 5, "[PAGE] / [PAGES]");
#pragma once

#include <QColor>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>

#include <deque>
#include <vector>

// Band kinds. Per page: the page header (or, on the first page, the
// first-page header when the form has one), the title on the first page,
// the column header at the top of every column, then group headers, detail
// and sub-detail rows and group footers as the rows go, the summary after
// the last row, and at the foot the page footer (or, on the last page, the
// last-page footer when the form has one). A group header marked NewPage
// opens a new page for each of its groups but the first.
enum class TVyBandKind {
    Title,
    PageHeader,
    FirstPageHeader,
    ColumnHeader,
    GroupHeader,
    Detail,
    SubDetail,
    GroupFooter,
    Summary,
    PageFooter,
    LastPageFooter,
    Overlay,  // the texts outside the bands: page positions, every page
};

enum class TVyItemKind {
    Text,   // fixed text; "[PAGE]", "[PAGES]", "[DATE]", "[TIME]" are replaced
    Field,  // a column of the row, through the item's format mask
    Memo,   // a column's text wrapped in the item's width; grows the band
    Line,   // from the rectangle's top-left to its bottom-right
    Frame,  // the rectangle's outline
    Box,    // the rectangle filled (and outlined when PenMm > 0)
    Image,  // a picture file (Text) or a column holding a path or image bytes
};

struct TVyReportFont {
    QString Face = QStringLiteral("굴림");  // Windows face, mapped to a Nanum family
    double Points = 9;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
};

struct TVyReportItem {
    TVyItemKind Kind = TVyItemKind::Text;
    QRectF Mm;       // in the band (in the page for overlays), millimetres
    QString Name;    // optional: found by TVyReportForm::Item, e.g. "lblDate"
    QString Text;    // Text: the text; Image: the picture file
    QString Column;  // Field, Memo, Image from a column
    QString Mask;    // Field: number or date mask (VyReportFormat.h)
    TVyReportFont Font;
    Qt::Alignment Align = Qt::AlignLeft | Qt::AlignVCenter;
    double PenMm = 0.2;
    QColor Colour = Qt::black;
    QColor Fill;  // Box: its fill (black when not given)
    bool Enabled = true;
    bool KeepAspect = false;  // Image: fit inside the frame instead of stretching

    TVyReportItem &Named(const QString &name)
    {
        Name = name;
        return *this;
    }
    TVyReportItem &Size(double points)
    {
        Font.Points = points;
        return *this;
    }
    TVyReportItem &Face(const QString &face)
    {
        Font.Face = face;
        return *this;
    }
    TVyReportItem &Bold()
    {
        Font.Bold = true;
        return *this;
    }
    TVyReportItem &Underlined()
    {
        Font.Underline = true;
        return *this;
    }
    TVyReportItem &Centred()
    {
        Align = Qt::AlignHCenter | Qt::AlignVCenter;
        return *this;
    }
    TVyReportItem &RightAligned()
    {
        Align = Qt::AlignRight | Qt::AlignVCenter;
        return *this;
    }
    TVyReportItem &Aligned(Qt::Alignment a)
    {
        Align = a;
        return *this;
    }
    TVyReportItem &Pen(double mm)
    {
        PenMm = mm;
        return *this;
    }
    TVyReportItem &Coloured(const QColor &c)
    {
        Colour = c;
        return *this;
    }
    TVyReportItem &Filled(const QColor &c)
    {
        Fill = c;
        return *this;
    }
    TVyReportItem &Disabled()
    {
        Enabled = false;
        return *this;
    }
};

struct TVyReportBand {
    TVyBandKind Kind = TVyBandKind::Detail;
    double HeightMm = 0;
    QString GroupColumn;  // group header/footer: a new group starts when it changes
    // Group header: every group after the first starts on a new page, whose
    // page header shows the group's first row.
    bool NewPage = false;
    bool Enabled = true;
    std::deque<TVyReportItem> Items;  // a deque: references stay valid as items are added

    TVyReportItem &Add(TVyItemKind kind, double x, double y, double w, double h);
    TVyReportItem &Text(double x, double y, double w, double h, const QString &text);
    TVyReportItem &Field(double x, double y, double w, double h, const QString &column,
                         const QString &mask = {});
    TVyReportItem &Memo(double x, double y, double w, double h, const QString &column);
    TVyReportItem &Line(double x1, double y1, double x2, double y2);
    TVyReportItem &Frame(double x, double y, double w, double h);
    TVyReportItem &Box(double x, double y, double w, double h, const QColor &fill);
    TVyReportItem &ImageFile(double x, double y, double w, double h, const QString &file);
    TVyReportItem &ImageColumn(double x, double y, double w, double h, const QString &column);
    // A ruled grid: the outline and the inner lines at the given offsets
    // (columns from x, rows from y), the official forms' tables.
    void Grid(double x, double y, double w, double h, const std::vector<double> &columns,
              const std::vector<double> &rows, double penMm = 0.2);
};

struct TVyReportPage {
    QPageSize::PageSizeId Size = QPageSize::A4;
    QPageLayout::Orientation Orientation = QPageLayout::Portrait;
    QMarginsF MarginsMm{10, 10, 10, 10};  // left, top, right, bottom
    int Columns = 1;
    double ColumnGapMm = 0;

    QSizeF PaperMm() const;  // oriented
};

inline TVyReportBand OverlayBand()
{
    TVyReportBand b;
    b.Kind = TVyBandKind::Overlay;
    return b;
}

struct TVyReportForm {
    QString Name;     // e.g. "frmQR_OB2_1"
    QString Caption;  // the preview window's caption
    TVyReportPage Page;
    std::deque<TVyReportBand> Bands;
    TVyReportBand Overlay = OverlayBand();
    // Masks of the "[DATE]" and "[TIME]" texts.
    QString DateMask = QStringLiteral("yyyy-mm-dd");
    QString TimeMask = QStringLiteral("hh:nn:ss");

    TVyReportBand &AddBand(TVyBandKind kind, double heightMm);
    // The first band of that kind, or null.
    const TVyReportBand *Band(TVyBandKind kind) const;
    // The item of that name in any band or the overlay, or null.
    TVyReportItem *Item(const QString &name);
    // Sets the text of the named item (a label filled by the caller); false
    // when the form has no such item.
    bool SetText(const QString &name, const QString &text);
};
