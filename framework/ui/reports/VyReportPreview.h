// The report preview window: one page at a time at a zoom (or fitted to
// the window's width or to the whole page), page navigation, printing and
// saving as PDF. Shown modally by VyShowReportPreview. Without an
// installed printer, printing offers to save the report as a PDF file;
// the file is asked for under the form's caption (VyPrintToPdf.h).
//
// Keys: PgDn/PgUp next and previous page, Home/End first and last page,
// "+"/"-" zoom, Esc closes.
#pragma once

#include <QDialog>

#include <memory>

class QLabel;
class QScrollArea;
class QToolButton;
class TVyReportDocument;

class TVyReportPreview : public QDialog {
public:
    enum class TFit { None, Width, Page };

    explicit TVyReportPreview(std::shared_ptr<const TVyReportDocument> doc,
                              QWidget *parent = nullptr);
    ~TVyReportPreview() override;

    int Page() const { return page_; }     // from 0
    double Zoom() const { return zoom_; }  // 1.0: the paper's own size
    TFit Fit() const { return fit_; }
    const TVyReportDocument &Document() const { return *doc_; }

    void SetPage(int page);
    void SetZoom(double zoom);
    void SetFit(TFit fit);
    // Prints on the chosen printer, or, with none installed, offers a PDF.
    void Print();
    // Asks for a file name and saves the report as PDF there.
    void SavePdf();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Update();
    QToolButton *AddButton(const QString &name, const QString &text, const QString &tip);
    bool WritePdfAsked();

    class TPageView;
    std::shared_ptr<const TVyReportDocument> doc_;
    int page_ = 0;
    double zoom_ = 1.0;
    TFit fit_ = TFit::Width;
    QScrollArea *scroll_ = nullptr;
    TPageView *view_ = nullptr;
    QLabel *pageLabel_ = nullptr;
    QWidget *bar_ = nullptr;
};

// Shows the report in a modal preview; returns when the user closes it.
void VyShowReportPreview(std::shared_ptr<const TVyReportDocument> doc, QWidget *parent);
