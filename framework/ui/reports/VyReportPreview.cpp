/*
 * Shows a report one page at a time inside a modal dialog. TPageView draws the current page
 * through TVyReportDocument::PaintPage at the owner's zoom_. Every state change (SetPage, SetZoom,
 * SetFit, a resize of the viewport) goes through Update. When fit_ is not None, Update recomputes
 * zoom_, then resizes and repaints the view and refreshes the page label and the enabled state of
 * the navigation buttons. Printing and PDF saving hand the same document to VyReportOutput.
 */
#include "framework/ui/reports/VyReportPreview.h"

#include "framework/model/system/VyDialogs.h"
#include "framework/ui/printing/VyPrintToPdf.h"
#include "framework/ui/reports/VyReportDocument.h"
#include "framework/ui/reports/VyReportOutput.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {
constexpr double kMinZoom = 0.1;
constexpr double kMaxZoom = 8.0;
constexpr int kPaperGap = 12;  // grey border around the paper, pixels
}  // namespace

// Paints the current page on a white paper over a grey desk.
class TVyReportPreview::TPageView : public QWidget {
public:
    // Created without a parent; the scroll area takes ownership once it is set as its widget.
    explicit TPageView(TVyReportPreview &owner) : QWidget(nullptr), owner_(owner)
    {
        // paintEvent fills its whole rectangle, so Qt need not clear the background first.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    // At zoom 1.0 on a 96 dpi screen this gives about 3.78 pixels per mm, so a 210 mm wide page
    // becomes about 794 pixels.
    double PixelsPerMm() const { return owner_.zoom_ * logicalDpiX() / 25.4; }
    QSize PaperPixels() const
    {
        const QSizeF mm = owner_.doc_->PaperMm();
        return QSize(int(std::lround(mm.width() * PixelsPerMm())),
                     int(std::lround(mm.height() * PixelsPerMm())));
    }
    // The widget is the paper plus kPaperGap on each side, which sets how far the scroll area can
    // scroll.
    void Resize() { resize(PaperPixels() + QSize(2 * kPaperGap, 2 * kPaperGap)); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(128, 128, 128));
        const QRect paper(QPoint(kPaperGap, kPaperGap), PaperPixels());
        // A dark rectangle offset 3 pixels down and right, then covered by the paper, leaves a
        // drop shadow on two edges.
        p.fillRect(paper.translated(3, 3), QColor(64, 64, 64));
        p.fillRect(paper, Qt::white);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // Moving the origin to the paper's corner and clipping to the paper lets PaintPage draw in
        // paper coordinates without spilling onto the desk.
        p.translate(paper.topLeft());
        p.setClipRect(QRect(QPoint(0, 0), paper.size()));
        owner_.doc_->PaintPage(p, owner_.page_, PixelsPerMm());
    }

private:
    TVyReportPreview &owner_;
};

TVyReportPreview::TVyReportPreview(std::shared_ptr<const TVyReportDocument> doc, QWidget *parent)
    : QDialog(parent), doc_(std::move(doc))
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(doc_->Form().Caption.isEmpty() ? QStringLiteral("미리보기")
                                                  : doc_->Form().Caption);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    bar_ = new QWidget(this);
    auto *row = new QHBoxLayout(bar_);
    row->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(bar_);

    // Each button's object name is also used later: Update finds the navigation buttons by these
    // names to enable or disable them.
    connect(AddButton("btnFitPage", "쪽 맞춤", "쪽 전체"), &QToolButton::clicked, this,
            [this] { SetFit(TFit::Page); });
    connect(AddButton("btnFitWidth", "폭 맞춤", "폭 맞춤"), &QToolButton::clicked, this,
            [this] { SetFit(TFit::Width); });
    connect(AddButton("btnZoom100", "100%", "실제 크기"), &QToolButton::clicked, this,
            [this] { SetZoom(1.0); });
    connect(AddButton("btnZoomIn", "확대", "확대 (+)"), &QToolButton::clicked, this,
            [this] { SetZoom(zoom_ * 1.25); });
    connect(AddButton("btnZoomOut", "축소", "축소 (-)"), &QToolButton::clicked, this,
            [this] { SetZoom(zoom_ / 1.25); });
    connect(AddButton("btnFirst", "|◀", "첫 쪽 (Home)"), &QToolButton::clicked, this,
            [this] { SetPage(0); });
    connect(AddButton("btnPrior", "◀", "앞 쪽 (PgUp)"), &QToolButton::clicked, this,
            [this] { SetPage(page_ - 1); });
    // The page label is added between the Prior and Next buttons, so it sits in the middle of the
    // navigation group.
    pageLabel_ = new QLabel(bar_);
    pageLabel_->setObjectName(QStringLiteral("lblPage"));
    pageLabel_->setMinimumWidth(70);
    pageLabel_->setAlignment(Qt::AlignCenter);
    row->addWidget(pageLabel_);
    connect(AddButton("btnNext", "▶", "다음 쪽 (PgDn)"), &QToolButton::clicked, this,
            [this] { SetPage(page_ + 1); });
    connect(AddButton("btnLast", "▶|", "마지막 쪽 (End)"), &QToolButton::clicked, this,
            [this] { SetPage(doc_->PageCount() - 1); });
    connect(AddButton("btnPrint", "인쇄", "인쇄"), &QToolButton::clicked, this,
            [this] { Print(); });
    connect(AddButton("btnSavePdf", "PDF 저장", "PDF 파일로 저장"), &QToolButton::clicked, this,
            [this] { SavePdf(); });
    row->addStretch(1);
    connect(AddButton("btnClose", "닫기", "닫기 (Esc)"), &QToolButton::clicked, this,
            &QDialog::accept);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("PageArea"));
    scroll_->setAlignment(Qt::AlignCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    view_ = new TPageView(*this);
    scroll_->setWidget(view_);
    // The buttons and the scroll area take no focus, so key presses reach the dialog's
    // keyPressEvent instead of scrolling the area.
    scroll_->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(scroll_, 1);
    // The filter on the viewport lets a fitted zoom follow the page area's size (see eventFilter).
    scroll_->viewport()->installEventFilter(this);
    resize(900, 1000);
    // The starting fit_ is Width, so this first Update computes the starting zoom.
    Update();
}

TVyReportPreview::~TVyReportPreview() = default;

QToolButton *TVyReportPreview::AddButton(const QString &name, const QString &text,
                                         const QString &tip)
{
    auto *b = new QToolButton(bar_);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(tip);
    b->setFocusPolicy(Qt::NoFocus);
    bar_->layout()->addWidget(b);
    return b;
}

void TVyReportPreview::SetPage(int page)
{
    // Keeping the upper bound at least 0 keeps std::clamp valid when the document has no pages;
    // page_ then stays 0.
    page_ = std::clamp(page, 0, std::max(0, doc_->PageCount() - 1));
    Update();
}

void TVyReportPreview::SetZoom(double zoom)
{
    zoom_ = std::clamp(zoom, kMinZoom, kMaxZoom);
    // Any explicit zoom ends fitting, so later resizes no longer change it.
    fit_ = TFit::None;
    Update();
}

void TVyReportPreview::SetFit(TFit fit)
{
    fit_ = fit;
    Update();
}

void TVyReportPreview::Update()
{
    if (fit_ != TFit::None) {
        const QSizeF mm = doc_->PaperMm();
        const double dpmm = view_->logicalDpiX() / 25.4;
        const QSize room = scroll_->viewport()->size() - QSize(2 * kPaperGap, 2 * kPaperGap);
        // Fitting the width leaves room for the vertical scroll bar.
        const int bar = scroll_->verticalScrollBar()->sizeHint().width();
        // Example: an 876-pixel wide room (a 900-pixel viewport minus two 12-pixel gaps), a
        // 17-pixel scroll bar and a 96 dpi screen (3.78 px per mm). An A4 page 210 mm wide gives
        // (876 − 17) / 793.7 ≈ 1.08. Page fit instead takes the smaller of the width ratio and the
        // height ratio, for example 926 / 1122.5 ≈ 0.82 for 297 mm.
        double z = (room.width() - (fit_ == TFit::Width ? bar : 0)) / (mm.width() * dpmm);
        if (fit_ == TFit::Page) z = std::min(z, room.height() / (mm.height() * dpmm));
        zoom_ = std::clamp(z, kMinZoom, kMaxZoom);
    }
    view_->Resize();
    view_->update();
    pageLabel_->setText(QStringLiteral("%1 / %2").arg(page_ + 1).arg(doc_->PageCount()));
    // Looked up by object name, so renaming a button in the constructor silently leaves it always
    // enabled.
    for (const char *name : {"btnFirst", "btnPrior"})
        if (auto *b = bar_->findChild<QToolButton *>(QString::fromLatin1(name)))
            b->setEnabled(page_ > 0);
    for (const char *name : {"btnNext", "btnLast"})
        if (auto *b = bar_->findChild<QToolButton *>(QString::fromLatin1(name)))
            b->setEnabled(page_ + 1 < doc_->PageCount());
}

void TVyReportPreview::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_PageDown: SetPage(page_ + 1); return;
    case Qt::Key_PageUp: SetPage(page_ - 1); return;
    case Qt::Key_Home: SetPage(0); return;
    case Qt::Key_End: SetPage(doc_->PageCount() - 1); return;
    case Qt::Key_Plus:
    // "=" zooms in as well as "+".
    case Qt::Key_Equal: SetZoom(zoom_ * 1.25); return;
    case Qt::Key_Minus: SetZoom(zoom_ / 1.25); return;
    // Other keys go to QDialog, which closes the dialog on Esc.
    default: QDialog::keyPressEvent(event);
    }
}

// A fitted page follows the size of the page area.
bool TVyReportPreview::eventFilter(QObject *watched, QEvent *event)
{
    // Only a fitted zoom depends on the viewport's size; the event is still passed on.
    if (watched == scroll_->viewport() && event->type() == QEvent::Resize && fit_ != TFit::None)
        Update();
    return QDialog::eventFilter(watched, event);
}

bool TVyReportPreview::WritePdfAsked()
{
    const TVyReportForm &form = doc_->Form();
    // The file name is suggested from the caption, or from the form's name when there is no
    // caption. An empty answer means the user cancelled, and nothing is written.
    const QString name = VyAskPdfFileName(form.Caption.isEmpty() ? form.Name : form.Caption);
    if (name.isEmpty()) return false;
    QString error;
    if (!VyWriteReportPdf(*doc_, name, &error)) {
        ShowMessageBox(error, QStringLiteral("Error"), MB_OK | MB_ICONERROR);
        return false;
    }
    return true;
}

void TVyReportPreview::SavePdf()
{
    WritePdfAsked();
}

void TVyReportPreview::Print()
{
    // With no printer installed, the user is offered a PDF file instead of a print dialog.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        if (VyAskPrintToPdf()) WritePdfAsked();
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    VySetPrinterPage(*doc_, printer);
    // The dialog starts with every page selected and cannot offer pages outside 1..PageCount.
    printer.setFromTo(1, doc_->PageCount());
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, doc_->PageCount());
    if (dialog.exec() != QDialog::Accepted) return;
    QString error;
    // VyPrintReport reads a from or to page of 0 as the start or end of the report.
    if (!VyPrintReport(*doc_, printer, &error, printer.fromPage(), printer.toPage()))
        ShowMessageBox(error, QStringLiteral("Error"), MB_OK | MB_ICONERROR);
}

void VyShowReportPreview(std::shared_ptr<const TVyReportDocument> doc, QWidget *parent)
{
    // The dialog lives on the stack, so exec blocks until it is closed. The shared pointer keeps
    // the document alive for that whole time.
    TVyReportPreview preview(std::move(doc), parent);
    preview.setWindowModality(Qt::ApplicationModal);
    preview.exec();
}
