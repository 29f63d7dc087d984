/*
 * Lays out a report form over rows into pages, then paints those pages. Build copies the form,
 * makes each text item's font and blank glyph, reads fixed pictures, and runs TVyReportLayout. The
 * layout walks the master rows, emits group headers and footers, detail and sub-detail bands, and
 * places each band, or each slice of a band cut over columns and pages, as a TPlaced record.
 * Measure lays out memos to find how far a band grows. After the walk, Footers adds page footers
 * and measures each page's overlay. PaintPage and PageImage draw one page in hundredths of a
 * millimetre, scaled to the output.
 */
#include "framework/ui/reports/VyReportDocument.h"

#include "framework/model/pictures/VyCheckedPicture.h"
#include "framework/ui/reports/VyReportFonts.h"
#include "framework/ui/reports/VyReportFormat.h"

#include <QFile>
#include <QGlyphRun>
#include <QRawFont>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

// Layout and painting work in hundredths of a millimetre; fonts are made
// at that size, so text measures the same for every output.
constexpr double kUnitsPerMm = 100.0;
// Tolerance for comparing millimetre positions: one layout unit.
constexpr double kEpsilonMm = 0.01;

// These bands are placed at the page's left margin; all other bands are placed at the current
// column's left edge.
bool SpansPage(TVyBandKind kind)
{
    switch (kind) {
    case TVyBandKind::Title:
    case TVyBandKind::PageHeader:
    case TVyBandKind::FirstPageHeader:
    case TVyBandKind::PageFooter:
    case TVyBandKind::LastPageFooter:
    case TVyBandKind::Summary: return true;
    default: return false;
    }
}

// Drops CR and turns LF into the Unicode line separator, which QTextLayout breaks on; for example,
// "a\r\nb" becomes two lines.
QString MemoText(const QString &value)
{
    QString text = value;
    text.remove(u'\r');
    text.replace(u'\n', QChar::LineSeparator);
    return text;
}

// Lays out text in lines of width units (wrapped when wrap is set);
// answers the height.
double LayOut(QTextLayout &layout, double width, Qt::Alignment align, bool wrap)
{
    // Only the horizontal part of the alignment applies inside the layout; callers place the block
    // vertically themselves.
    QTextOption option(align & Qt::AlignHorizontal_Mask);
    option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout.setTextOption(option);
    double h = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, h));
        h += line.height();
    }
    layout.endLayout();
    return h;
}

// Draws glyph runs of laid-out text, leaving out the blank glyphs: the PDF
// writer names a glyph's lowest character in the file's text map, which
// for the blank is a control character, so a PDF reader would join the
// words; without it the reader finds the words by their gaps.
quint32 BlankGlyph(const QRawFont &font)
{
    // Zero when the font has no glyph for the space; DrawRuns then removes nothing.
    const QList<quint32> blanks = font.glyphIndexesForString(QStringLiteral(" "));
    return blanks.isEmpty() ? 0 : blanks.first();
}

void DrawRuns(QPainter &p, const QList<QGlyphRun> &runs, const QPointF &at, const QRawFont &known,
              quint32 knownBlank)
{
    // Each run is a copy, so trimming its glyphs leaves the layout untouched. The cached blank
    // glyph is reused when the run's font is the item's own.
    for (QGlyphRun run : runs) {
        const QRawFont font = run.rawFont();
        const quint32 blank = font == known ? knownBlank : BlankGlyph(font);
        const QList<quint32> glyphs = run.glyphIndexes();
        if (blank == 0 || !glyphs.contains(blank)) {
            p.drawGlyphRun(at, run);
            continue;
        }
        const QList<QPointF> positions = run.positions();
        QList<quint32> keptGlyphs;
        QList<QPointF> keptPositions;
        for (qsizetype i = 0; i < glyphs.size(); ++i)
            if (glyphs[i] != blank) {
                keptGlyphs << glyphs[i];
                keptPositions << positions[i];
            }
        // A run made only of blanks draws nothing; the other runs keep their original positions,
        // so the gaps stay.
        if (keptGlyphs.isEmpty()) continue;
        run.setGlyphIndexes(keptGlyphs);
        run.setPositions(keptPositions);
        p.drawGlyphRun(at, run);
    }
}

}  // namespace

// The raw font and blank glyph of one text, field or memo item, made once in Build.
struct TVyReportDocument::TBlank {
    QRawFont Font;
    quint32 Glyph = 0;
};

// The layout is shared, so copies of a document share the laid-out memo; HeightMm is its laid-out
// height.
struct TVyReportDocument::TMemo {
    std::shared_ptr<QTextLayout> Layout;
    double HeightMm = 0;
};

// The measured result of one placed band. Items are keyed by pointer into the document's copy of
// the form, and HeightMm is the declared height plus growth.
struct TVyReportDocument::TContent {
    double HeightMm = 0;
    std::map<const TVyReportItem *, double> ShiftMm;  // moved down by growing memos above
    std::map<const TVyReportItem *, TMemo> Memos;
};

// Places the bands on pages, row by row.
class TVyReportLayout {
public:
    // For example, paper 210 wide, margins 10 and 10, 2 columns and a gap of 5 give a column width
    // of (210 - 20 - 5) / 2 = 92.5. bottom_ keeps the tallest enabled footer's height free on
    // every page.
    TVyReportLayout(TVyReportDocument &doc, const TVyReportForm &form) : doc_(doc), form_(form)
    {
        paper_ = form.Page.PaperMm();
        const QMarginsF &m = form.Page.MarginsMm;
        columns_ = std::max(1, form.Page.Columns);
        columnWidth_ =
            (paper_.width() - m.left() - m.right() - form.Page.ColumnGapMm * (columns_ - 1)) /
            columns_;
        double footer = 0;
        for (const auto &b : form.Bands)
            if (b.Enabled &&
                (b.Kind == TVyBandKind::PageFooter || b.Kind == TVyBandKind::LastPageFooter))
                footer = std::max(footer, b.HeightMm);
        bottom_ = paper_.height() - m.bottom() - footer;
    }

    void Run(TVyReportRows *master, TVyReportRows *detail)
    {
        // Without a master or without rows, the loop runs once with an empty record, so the bands
        // still print once.
        const int n = master ? master->Count() : 0;
        // The first row heads the first page even though it is read again below.
        if (n > 0) heading_ = std::make_shared<const TVyReportRecord>(master->Record(0));
        StartPage();
        std::shared_ptr<const TVyReportRecord> previous;
        for (int i = 0; i < std::max(n, 1); ++i) {
            auto record = std::make_shared<const TVyReportRecord>(n > 0 ? master->Record(i)
                                                                        : TVyReportRecord());
            // The first row has no previous row, so changed is 0 and every group header prints.
            int changed = -1;  // the first group level whose value changed
            int level = 0;
            for (const auto &b : form_.Bands) {
                if (!b.Enabled || b.Kind != TVyBandKind::GroupHeader) continue;
                if (changed < 0 &&
                    (!previous || previous->Value(b.GroupColumn) != record->Value(b.GroupColumn)))
                    changed = level;
                ++level;
            }
            // Footers of the changed level and all inner levels close the old group with the
            // previous row's values, before the new headers are placed.
            if (previous && changed >= 0) GroupFooters(previous, changed);
            if (changed >= 0) {
                level = 0;
                for (const auto &b : form_.Bands) {
                    if (!b.Enabled || b.Kind != TVyBandKind::GroupHeader) continue;
                    if (level++ < changed) continue;
                    // A group's new page is skipped for the first group and when the page holds
                    // only headers, so no blank page is left behind.
                    if (b.NewPage && previous && !PageFresh()) {
                        // The new page heads with the group's first row.
                        heading_ = record;
                        EndPage();
                        StartPage();
                    }
                    Place(b, record);
                }
            }
            for (const auto &b : form_.Bands)
                if (b.Enabled && b.Kind == TVyBandKind::Detail) {
                    Place(b, record);
                    // current_ follows the last placed data row; the summary and the page footers
                    // use it.
                    current_ = record;
                }
            // Sub-detail rows are reread for each master row and linked to it through SetParent.
            if (detail && HasBand(TVyBandKind::SubDetail)) {
                detail->Reopen(*record);
                for (int j = 0; j < detail->Count(); ++j) {
                    auto sub = std::make_shared<TVyReportRecord>(detail->Record(j));
                    sub->SetParent(record);
                    std::shared_ptr<const TVyReportRecord> row = sub;
                    for (const auto &b : form_.Bands)
                        if (b.Enabled && b.Kind == TVyBandKind::SubDetail) {
                            Place(b, row);
                            current_ = row;
                        }
                }
            }
            // Without detail bands, current_ still gets a row.
            if (!current_) current_ = record;
            previous = record;
        }
        // Level 0 closes every open group after the last row.
        if (previous) GroupFooters(previous, 0);
        for (const auto &b : form_.Bands)
            if (b.Enabled && b.Kind == TVyBandKind::Summary) Place(b, current_);
        // EndPage stores the last page's row before Footers reads it.
        EndPage();
        Footers();
    }

private:
    bool HasBand(TVyBandKind kind) const { return form_.Band(kind) != nullptr; }

    // Footers pair with headers by their order among the enabled footers. For example, three
    // footers and fromLevel 1 place footers[2] and then footers[1].
    void GroupFooters(const std::shared_ptr<const TVyReportRecord> &record, int fromLevel)
    {
        std::vector<const TVyReportBand *> footers;
        for (const auto &b : form_.Bands)
            if (b.Enabled && b.Kind == TVyBandKind::GroupFooter) footers.push_back(&b);
        // Footers close the innermost group first.
        for (int level = int(footers.size()) - 1; level >= fromLevel; --level)
            Place(*footers[size_t(level)], record);
    }

    void StartPage()
    {
        doc_.pages_.emplace_back();
        // The first page uses FirstPageHeader when there is one, else PageHeader; the Title
        // follows only on the first page.
        y_ = form_.Page.MarginsMm.top();
        const bool first = doc_.pages_.size() == 1;
        const TVyReportBand *header = first ? form_.Band(TVyBandKind::FirstPageHeader) : nullptr;
        if (!header) header = form_.Band(TVyBandKind::PageHeader);
        if (header) PlaceAt(*header, heading_, PageLeft(), header->HeightMm, nullptr);
        if (first)
            if (const auto *title = form_.Band(TVyBandKind::Title))
                PlaceAt(*title, heading_, PageLeft(), title->HeightMm, nullptr);
        // Every column of this page restarts below the page header and the title.
        columnTop_ = y_;
        column_ = 0;
        StartColumn();
    }

    void StartColumn()
    {
        y_ = columnTop_;
        if (const auto *h = form_.Band(TVyBandKind::ColumnHeader))
            PlaceAt(*h, heading_, ColumnLeft(), h->HeightMm, nullptr);
        // The position just under the column header, against which PageFresh and Place test
        // whether a column is still empty.
        freshY_ = y_;
    }

    // Records the last data row on the page, for its footer and overlay.
    void EndPage() { doc_.pages_.back().Current = current_; }

    // Whether nothing but the headers stands on the page yet.
    bool PageFresh() const { return column_ == 0 && y_ <= freshY_ + kEpsilonMm; }

    // Moves to the next column, or to a new page after the last column.
    void NextColumn()
    {
        if (column_ + 1 < columns_) {
            ++column_;
            StartColumn();
            return;
        }
        EndPage();
        StartPage();
    }

    double PageLeft() const { return form_.Page.MarginsMm.left(); }
    double ColumnLeft() const
    {
        return PageLeft() + column_ * (columnWidth_ + form_.Page.ColumnGapMm);
    }

    // Adds the band (or its slice) at the current position and moves down.
    void PlaceAt(const TVyReportBand &band, const std::shared_ptr<const TVyReportRecord> &record,
                 double x, double height,
                 std::shared_ptr<const TVyReportDocument::TContent> content, double from = 0)
    {
        TVyReportDocument::TPlaced placed;
        placed.Band = &band;
        placed.Record = record;
        placed.Content = std::move(content);
        placed.XMm = x;
        // For a slice starting at from, the band's top is moved up so the slice lands at y_. For
        // example, y_ = 50 and from = 30 give YMm = 20, with the slice painted from 50 downward.
        placed.YMm = y_ - from;
        placed.FromMm = from;
        placed.ToMm = from + height;
        doc_.pages_.back().Bands.push_back(std::move(placed));
        y_ += height;
    }

    std::shared_ptr<const TVyReportDocument::TContent> Measure(const TVyReportBand &band,
                                                               const TVyReportRecord &record) const
    {
        // A band without enabled memos gets null and keeps its declared height.
        std::vector<const TVyReportItem *> memos;
        for (const auto &item : band.Items)
            if (item.Enabled && item.Kind == TVyItemKind::Memo) memos.push_back(&item);
        if (memos.empty()) return nullptr;
        auto content = std::make_shared<TVyReportDocument::TContent>();
        std::sort(memos.begin(), memos.end(),
                  [](auto *a, auto *b) { return a->Mm.top() < b->Mm.top(); });
        // A memo moves down by the growth of every memo that ends above it;
        // every other item likewise.
        std::vector<std::pair<double, double>> ends;  // declared bottom, shift + growth
        // The largest push among memos whose declared bottom lies at or above top. For example, a
        // memo at 0–10 grown to 16 records (10, 6): an item at 12 moves down 6, while an item at 5
        // stays.
        auto shiftFor = [&](double top) {
            double s = 0;
            for (const auto &[bottom, push] : ends)
                if (bottom <= top + kEpsilonMm) s = std::max(s, push);
            return s;
        };
        double grown = 0;
        for (const auto *item : memos) {
            TVyReportDocument::TMemo memo;
            memo.Layout = std::make_shared<QTextLayout>(
                MemoText(record.Value(item->Column).toString()), doc_.FontOf(*item));
            // Laid out in units at width*100; the height goes back to millimetres.
            memo.HeightMm =
                LayOut(*memo.Layout, item->Mm.width() * kUnitsPerMm, item->Align, true) /
                kUnitsPerMm;
            const double shift = shiftFor(item->Mm.top());
            // A memo shorter than its box never shrinks the band.
            const double growth = std::max(0.0, memo.HeightMm - item->Mm.height());
            content->ShiftMm[item] = shift;
            ends.emplace_back(item->Mm.bottom(), shift + growth);
            grown = std::max(grown, shift + growth);
            content->Memos[item] = std::move(memo);
        }
        // Non-memo items, disabled ones included, get an entry only when they actually move.
        for (const auto &item : band.Items)
            if (item.Kind != TVyItemKind::Memo) {
                const double s = shiftFor(item.Mm.top());
                if (s > 0) content->ShiftMm[&item] = s;
            }
        content->HeightMm = band.HeightMm + grown;
        return content;
    }

    // The lowest place at or above limit (and below from) where the band can
    // be cut without cutting a line of text or a picture; from when none.
    double SafeCut(const TVyReportBand &band, const TVyReportDocument::TContent *content,
                   double from, double limit) const
    {
        // The intervals that must stay whole: each memo line and each text, field or picture box,
        // all shifted. Lines, frames and boxes may be cut.
        std::vector<std::pair<double, double>> keep;
        for (const auto &item : band.Items) {
            if (!item.Enabled) continue;
            const double shift =
                content && content->ShiftMm.count(&item) ? content->ShiftMm.at(&item) : 0.0;
            if (item.Kind == TVyItemKind::Memo && content && content->Memos.count(&item)) {
                const auto &layout = *content->Memos.at(&item).Layout;
                for (int l = 0; l < layout.lineCount(); ++l) {
                    const QTextLine line = layout.lineAt(l);
                    const double top = item.Mm.top() + shift + line.y() / kUnitsPerMm;
                    keep.emplace_back(top, top + line.height() / kUnitsPerMm);
                }
            } else if (item.Kind == TVyItemKind::Text || item.Kind == TVyItemKind::Field ||
                       item.Kind == TVyItemKind::Image) {
                keep.emplace_back(item.Mm.top() + shift, item.Mm.bottom() + shift);
            }
        }
        // Moves the cut up to the top of any interval it falls inside, and repeats until nothing
        // moves, since the new cut may fall in another interval. For example, intervals 20–25 and
        // 24–30 with limit 27 give 24, then 20.
        double cut = limit;
        for (bool moved = true; moved && cut > from;) {
            moved = false;
            for (const auto &[top, bottom] : keep)
                if (top + kEpsilonMm < cut && cut < bottom - kEpsilonMm) {
                    cut = top;
                    moved = true;
                }
        }
        return cut > from + kEpsilonMm ? cut : from;
    }

    // Either the band fits where it is; or a band that has not grown and fits an empty column
    // moves whole to the next column; or it is cut into slices.
    void Place(const TVyReportBand &band, const std::shared_ptr<const TVyReportRecord> &record)
    {
        // A page or column this band opens heads with the band's row.
        heading_ = record;
        auto content = Measure(band, *record);
        const double height = content ? content->HeightMm : band.HeightMm;
        const double x = SpansPage(band.Kind) ? PageLeft() : ColumnLeft();
        if (y_ + height <= bottom_ + kEpsilonMm) {
            PlaceAt(band, record, x, height, content);
            return;
        }
        const bool grows = height > band.HeightMm + kEpsilonMm;
        // A grown band is never moved whole; it starts slicing here, even when the first slice is
        // short.
        if (!grows && height <= bottom_ - freshY_ + kEpsilonMm) {
            NextColumn();
            PlaceAt(band, record, SpansPage(band.Kind) ? PageLeft() : ColumnLeft(), height,
                    content);
            return;
        }
        // A grown band (or one taller than a page) continues over columns
        // and pages, cut between lines of text.
        double from = 0;
        while (height - from > kEpsilonMm) {
            // Room left in the current column above the reserved footer area.
            const double room = bottom_ - y_;
            if (height - from <= room + kEpsilonMm) {
                PlaceAt(band, record, SpansPage(band.Kind) ? PageLeft() : ColumnLeft(),
                        height - from, content, from);
                return;
            }
            double cut = SafeCut(band, content.get(), from, from + room);
            if (cut <= from + kEpsilonMm) {
                // With no safe cut, a column that already holds content is left, and the same
                // slice is tried again with a full column.
                if (y_ > freshY_ + kEpsilonMm) {
                    NextColumn();
                    continue;
                }
                cut = from + room;  // not even one line fits an empty column
            }
            PlaceAt(band, record, SpansPage(band.Kind) ? PageLeft() : ColumnLeft(), cut - from,
                    content, from);
            // The next slice starts where this one ended; every slice but the last is followed by
            // a new column or page.
            from = cut;
            NextColumn();
        }
    }

    void Footers()
    {
        const TVyReportBand *pageFooter = form_.Band(TVyBandKind::PageFooter);
        const TVyReportBand *lastFooter = form_.Band(TVyBandKind::LastPageFooter);
        for (size_t p = 0; p < doc_.pages_.size(); ++p) {
            auto &page = doc_.pages_[p];
            // A page with no row of its own takes the previous page's; the first page falls back
            // to the last data row.
            if (!page.Current) page.Current = p > 0 ? doc_.pages_[p - 1].Current : current_;
            // The overlay's memos show the page's row: measured now, as a
            // band's are when it is placed.
            static const TVyReportRecord none;
            page.Overlay = Measure(form_.Overlay, page.Current ? *page.Current : none);
            const TVyReportBand *footer =
                p + 1 == doc_.pages_.size() && lastFooter ? lastFooter : pageFooter;
            if (!footer) continue;
            TVyReportDocument::TPlaced placed;
            placed.Band = footer;
            placed.Record = page.Current;
            placed.XMm = PageLeft();
            // Pinned just above the bottom margin, in the space that bottom_ kept free.
            placed.YMm = paper_.height() - form_.Page.MarginsMm.bottom() - footer->HeightMm;
            placed.ToMm = footer->HeightMm;
            page.Bands.push_back(std::move(placed));
        }
    }

    TVyReportDocument &doc_;
    const TVyReportForm &form_;
    QSizeF paper_;
    int columns_ = 1;
    int column_ = 0;
    double columnWidth_ = 0;
    double bottom_ = 0;
    double y_ = 0;
    double columnTop_ = 0;
    double freshY_ = 0;
    std::shared_ptr<const TVyReportRecord> current_;
    // The row the page and column headers show: the one that opens the page
    // or column (the first row on the first page).
    std::shared_ptr<const TVyReportRecord> heading_;
};

TVyReportDocument TVyReportDocument::Build(const TVyReportForm &form, TVyReportRows *master,
                                           TVyReportRows *detail, const QDateTime &printedAt)
{
    VyLoadReportFonts();
    TVyReportDocument doc;
    // The document owns this copy, and every item pointer in fonts_, blanks_ and the contents
    // points into it, so those pointers stay valid while any copy of the document lives.
    auto copy = std::make_shared<TVyReportForm>(form);
    doc.form_ = copy;
    doc.printedAt_ = printedAt;
    doc.fonts_ = std::make_shared<std::map<const TVyReportItem *, QFont>>();
    doc.blanks_ = std::make_shared<std::map<const TVyReportItem *, TBlank>>();
    doc.images_ = std::make_shared<std::map<QString, QImage>>();
    // Fonts are made once; picture files are read now, so the document
    // shows them as they were when it was built.
    auto addFonts = [&](const TVyReportBand &b) {
        for (const auto &item : b.Items) {
            if (item.Kind == TVyItemKind::Text || item.Kind == TVyItemKind::Field ||
                item.Kind == TVyItemKind::Memo) {
                // Fonts are sized for 100 units per millimetre.
                const QFont font = VyReportQFont(item.Font, kUnitsPerMm);
                (*doc.fonts_)[&item] = font;
                TBlank blank;
                blank.Font = QRawFont::fromFont(font);
                blank.Glyph = BlankGlyph(blank.Font);
                (*doc.blanks_)[&item] = blank;
            } else if (item.Kind == TVyItemKind::Image && item.Column.isEmpty() &&
                       !item.Text.isEmpty() && !doc.images_->count(item.Text))
                doc.images_->emplace(item.Text, QImage(item.Text));
        }
    };
    // The overlay's items get fonts too, since Footers measures and paints it on every page.
    for (const auto &b : copy->Bands) addFonts(b);
    addFonts(copy->Overlay);
    // The layout writes its pages straight into doc.pages_.
    TVyReportLayout(doc, *copy).Run(master, detail);
    return doc;
}

QSizeF TVyReportDocument::PaperMm() const
{
    return form_->Page.PaperMm();
}

const QFont &TVyReportDocument::FontOf(const TVyReportItem &item) const
{
    // std::map::at throws for an item that does not come from this document's form copy.
    return fonts_->at(&item);
}

// page is zero-based and shown one-based; for example, "[PAGE]/[PAGES]" on page 0 of 3 gives
// "1/3".
QString TVyReportDocument::Substituted(const QString &text, int page) const
{
    if (!text.contains(u'[')) return text;
    QString out = text;
    out.replace(QStringLiteral("[PAGES]"), QString::number(PageCount()));
    out.replace(QStringLiteral("[PAGE]"), QString::number(page + 1));
    out.replace(QStringLiteral("[DATE]"), VyFormatDateTime(printedAt_, form_->DateMask));
    out.replace(QStringLiteral("[TIME]"), VyFormatDateTime(printedAt_, form_->TimeMask));
    return out;
}

QImage TVyReportDocument::ImageOf(const TVyReportItem &item, const TVyReportRecord &record) const
{
    if (item.Column.isEmpty()) {
        auto it = images_->find(item.Text);
        // A fixed path not read in Build is read on first use; the shared map lets this const
        // method cache it.
        if (it == images_->end()) it = images_->emplace(item.Text, QImage(item.Text)).first;
        return it->second;
    }
    // A column's picture comes from the data: checked before it is decoded.
    const QVariant v = record.Value(item.Column);
    // Raw bytes are decoded through the checked decoder; any other value is taken as a path and
    // read the same way. Empty values give a null picture, which PaintItem skips.
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray().isEmpty()
                   ? QImage()
                   : DecodeCheckedPicture(v.toByteArray(), TPictureFormat::Any);
    const QString path = v.toString();
    return path.isEmpty() ? QImage() : ReadCheckedPicture(path, TPictureFormat::Any);
}

void TVyReportDocument::PaintItem(QPainter &p, const TVyReportItem &item, const QRectF &rect,
                                  const TVyReportRecord &record, int page) const
{
    // At least one unit (0.01 mm) wide, so thin lines still show.
    QPen pen(item.Colour, std::max(1.0, item.PenMm * kUnitsPerMm), Qt::SolidLine, Qt::FlatCap,
             Qt::MiterJoin);
    switch (item.Kind) {
    case TVyItemKind::Text:
    case TVyItemKind::Field: {
        const QString text = item.Kind == TVyItemKind::Text
                                 ? Substituted(item.Text, page)
                                 : VyFormatReportValue(record.Value(item.Column), item.Mask);
        if (text.isEmpty()) return;
        p.setPen(item.Colour);
        // Text with no space and no newline has no blank to remove.
        if (!text.contains(u' ') && !text.contains(u'\n')) {
            // Nothing to leave out: the painter's own text path.
            p.setFont(FontOf(item));
            p.drawText(rect, int(item.Align) | Qt::TextDontClip, text);
            return;
        }
        QTextLayout layout(MemoText(text), FontOf(item));
        // Without wrapping, the lines break only at newlines; the vertical alignment is then
        // worked out by hand from the laid-out height.
        const double h = LayOut(layout, rect.width(), item.Align, false);
        double y = rect.top();
        if (item.Align & Qt::AlignVCenter)
            y += (rect.height() - h) / 2;
        else if (item.Align & Qt::AlignBottom)
            y += rect.height() - h;
        const TBlank &blank = blanks_->at(&item);
        DrawRuns(p, layout.glyphRuns(), QPointF(rect.left(), y), blank.Font, blank.Glyph);
        return;
    }
    case TVyItemKind::Memo: return;  // painted from its layout by PaintBand
    case TVyItemKind::Line:
        p.setPen(pen);
        p.drawLine(rect.topLeft(), rect.bottomRight());
        return;
    case TVyItemKind::Frame:
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect);
        return;
    case TVyItemKind::Box:
        // A box without a valid fill is filled black; its border is drawn only when PenMm is
        // positive.
        p.fillRect(rect, item.Fill.isValid() ? item.Fill : QColor(Qt::black));
        if (item.PenMm > 0) {
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawRect(rect);
        }
        return;
    case TVyItemKind::Image: {
        const QImage image = ImageOf(item, record);
        if (image.isNull()) return;
        QRectF target = rect;
        // Fits and centres the picture. For example, a 200x100 image in a 50x50 rect becomes
        // 50x25, moved 12.5 down.
        if (item.KeepAspect) {
            QSizeF s = QSizeF(image.size()).scaled(rect.size(), Qt::KeepAspectRatio);
            target = QRectF(rect.center() - QPointF(s.width() / 2, s.height() / 2), s);
        }
        p.drawImage(target, image);
        return;
    }
    }
}

void TVyReportDocument::PaintBand(QPainter &p, const TPlaced &placed, int page) const
{
    const TVyReportBand &band = *placed.Band;
    // A slice starts after the band's top or ends before its full height.
    const bool sliced =
        placed.FromMm > 0 ||
        placed.ToMm + kEpsilonMm < (placed.Content ? placed.Content->HeightMm : band.HeightMm);
    if (sliced) {
        p.save();
        // The clip covers the slice's rows from the band's left edge to the paper's right edge.
        p.setClipRect(QRectF(placed.XMm * kUnitsPerMm, (placed.YMm + placed.FromMm) * kUnitsPerMm,
                             (PaperMm().width() - placed.XMm) * kUnitsPerMm,
                             (placed.ToMm - placed.FromMm) * kUnitsPerMm));
    }
    static const TVyReportRecord none;
    const TVyReportRecord &record = placed.Record ? *placed.Record : none;
    // A band cut over pages prints on each page only what starts in its
    // slice (texts would go into a PDF file even where clipped away).
    auto inSlice = [&](double topMm) {
        // Half-open interval in band coordinates: something starting exactly at ToMm belongs to
        // the next slice.
        return !sliced || (topMm >= placed.FromMm - kEpsilonMm && topMm < placed.ToMm - kEpsilonMm);
    };
    for (const auto &item : band.Items) {
        if (!item.Enabled) continue;
        double shift = 0;
        if (placed.Content) {
            auto s = placed.Content->ShiftMm.find(&item);
            if (s != placed.Content->ShiftMm.end()) shift = s->second;
        }
        const QRectF rect((placed.XMm + item.Mm.x()) * kUnitsPerMm,
                          (placed.YMm + item.Mm.y() + shift) * kUnitsPerMm,
                          item.Mm.width() * kUnitsPerMm, item.Mm.height() * kUnitsPerMm);
        if (item.Kind == TVyItemKind::Memo) {
            if (!placed.Content) continue;
            auto m = placed.Content->Memos.find(&item);
            if (m == placed.Content->Memos.end()) continue;
            const QTextLayout &layout = *m->second.Layout;
            p.setPen(item.Colour);
            const TBlank &blank = blanks_->at(&item);
            for (int l = 0; l < layout.lineCount(); ++l) {
                const QTextLine line = layout.lineAt(l);
                // Each memo line is tested on its own, so a memo cut over pages prints each line
                // on the page where that line starts.
                if (inSlice(item.Mm.top() + shift + line.y() / kUnitsPerMm))
                    DrawRuns(p, layout.glyphRuns(line.textStart(), line.textLength()),
                             rect.topLeft(), blank.Font, blank.Glyph);
            }
            continue;
        }
        const bool flat = item.Kind == TVyItemKind::Line || item.Kind == TVyItemKind::Frame ||
                          item.Kind == TVyItemKind::Box;
        // Lines, frames and boxes are drawn in every slice and only clipped.
        if (sliced && !flat && !inSlice(item.Mm.top() + shift)) continue;
        PaintItem(p, item, rect, record, page);
    }
    if (sliced) p.restore();
}

void TVyReportDocument::PaintPage(QPainter &painter, int page, double pixelsPerMm) const
{
    // An out-of-range page draws nothing.
    if (page < 0 || page >= PageCount()) return;
    painter.save();
    // One layout unit (0.01 mm) becomes pixelsPerMm / 100 pixels.
    painter.scale(pixelsPerMm / kUnitsPerMm, pixelsPerMm / kUnitsPerMm);
    const TPage &pg = pages_[size_t(page)];
    for (const auto &placed : pg.Bands) PaintBand(painter, placed, page);
    TPlaced overlay;
    overlay.Band = &form_->Overlay;
    overlay.Record = pg.Current;
    overlay.Content = pg.Overlay;
    overlay.ToMm = pg.Overlay ? pg.Overlay->HeightMm : form_->Overlay.HeightMm;
    // The overlay is painted last, over the page's top-left corner and above all bands.
    PaintBand(painter, overlay, page);
    painter.restore();
}

QImage TVyReportDocument::PageImage(int page, double dpi) const
{
    const QSizeF mm = PaperMm();
    // For example, A4 width at 300 dpi is 210 * 300 / 25.4, about 2480 pixels.
    const double ppm = dpi / 25.4;
    QImage image(int(std::lround(mm.width() * ppm)), int(std::lround(mm.height() * ppm)),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    // The image carries its resolution in dots per metre.
    image.setDotsPerMeterX(int(std::lround(ppm * 1000)));
    image.setDotsPerMeterY(int(std::lround(ppm * 1000)));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    PaintPage(p, page, ppm);
    return image;
}
