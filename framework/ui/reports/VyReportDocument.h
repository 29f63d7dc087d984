// A report form laid out over its rows into pages, and the one function
// that paints a page: the preview, the printer and PDF files all draw
// through TVyReportDocument::PaintPage.
//
//   TVyReportTable rows({"NAME", "BANK_DIST"});
//   rows.AddRow({"금강제방", 1520.5});
//   TVyReportDocument doc = TVyReportDocument::Build(MyForm(), &rows);
//   VyWriteReportPdf(doc, "/tmp/out.pdf");       // VyReportOutput.h
//   VyShowReportPreview(doc, parentWindow);      // VyReportPreview.h
#pragma once

#include "framework/ui/reports/VyReportForm.h"
#include "framework/ui/reports/VyReportRows.h"

#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QSizeF>

#include <map>
#include <memory>
#include <vector>

class QPainter;
class QTextLayout;

class TVyReportDocument {
public:
    // Lays the form out over the master rows (each row prints the detail
    // bands) and, for each master row, the detail rows (reopened per master
    // row; each prints the sub-detail bands). Without master rows, or with
    // none, the bands print once over an empty row. The overlay and the
    // page footer of a page show the row current when the page completed
    // (the last row printed on it); a memo of the overlay wraps in its width
    // and moves what lies below it as in a band. Raises what the row sources raise (a
    // failing detail query).
    static TVyReportDocument Build(const TVyReportForm &form, TVyReportRows *master,
                                   TVyReportRows *detail = nullptr,
                                   const QDateTime &printedAt = QDateTime::currentDateTime());

    int PageCount() const { return int(pages_.size()); }
    QSizeF PaperMm() const;
    const TVyReportForm &Form() const { return *form_; }

    // Paints one page (from 0) with the painter's origin at the paper's
    // top-left corner and pixelsPerMm device units to the millimetre.
    void PaintPage(QPainter &painter, int page, double pixelsPerMm) const;

    // The page as a white picture at that resolution (dots per inch).
    QImage PageImage(int page, double dpi) const;

    struct TMemo;
    struct TContent;
    struct TPlaced {
        const TVyReportBand *Band = nullptr;
        std::shared_ptr<const TVyReportRecord> Record;
        std::shared_ptr<const TContent> Content;  // grown items (null: as declared)
        double XMm = 0, YMm = 0;                  // where the band's top-left prints
        double FromMm = 0, ToMm = 0;              // the printed slice of the band
    };
    struct TPage {
        std::vector<TPlaced> Bands;
        std::shared_ptr<const TVyReportRecord> Current;  // the row when the page completed
        std::shared_ptr<const TContent> Overlay;         // the overlay's memos for that row
    };

private:
    friend class TVyReportLayout;
    void PaintBand(QPainter &p, const TPlaced &placed, int page) const;
    void PaintItem(QPainter &p, const TVyReportItem &item, const QRectF &rect,
                   const TVyReportRecord &record, int page) const;
    const QFont &FontOf(const TVyReportItem &item) const;
    QImage ImageOf(const TVyReportItem &item, const TVyReportRecord &record) const;
    QString Substituted(const QString &text, int page) const;

    std::shared_ptr<const TVyReportForm> form_;
    std::vector<TPage> pages_;
    QDateTime printedAt_;
    std::shared_ptr<std::map<const TVyReportItem *, QFont>> fonts_;
    struct TBlank;  // an item's font as drawn and its blank glyph
    std::shared_ptr<std::map<const TVyReportItem *, TBlank>> blanks_;
    std::shared_ptr<std::map<QString, QImage>> images_;
};
