/*
 * Builds the print preview dialog: a button row above a TVyActualPreviewBox that shows the pages
 * of a given page view. Enter hands the page view to the box with updates held, and the first
 * showEvent releases them and fits the paper once the dialog is maximized. The zoom buttons and
 * the wheel scale the box's grapher. The page buttons move between pages and then refresh their
 * own enabled state through UpdatePageButtons. Both print buttons go through PrintWith, which gets
 * a printer from the PreparePrinter hook.
 */
#include "framework/ui/layout/VyPrintPreviewForm.h"

#include <QHBoxLayout>
#include <QPrinter>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/model/drawing/VyColor.h"
#include "framework/ui/layout/VyLayoutPrinter.h"
#include "framework/ui/layout/VyLayoutToolButton.h"
#include "framework/view/layout/VyActualPreviewBox.h"
#include "framework/view/layout/VyPreviewBox.h"

TfrmPrintPreview::TfrmPrintPreview(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPrintPreview"));
    setWindowTitle(QStringLiteral("Print Preview"));
    // Defaults to VyPrepareLayoutPrinter; if the hook is cleared, PrintWith prints on the
    // default-constructed printer.
    PreparePrinter = [](QPrinter &p) { return VyPrepareLayoutPrinter(p); };
    auto *top = new QWidget(this);
    top->setObjectName(QStringLiteral("Panel1"));
    auto *row = new QHBoxLayout(top);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(2);
    // Text and hint are empty, so each button shows only its style icon.
    SpeedButton1 =
        VyLayoutToolButton(top, "SpeedButton1", QString(), QString(), QStyle::SP_DialogSaveButton);
    SpeedButton2 = VyLayoutToolButton(top, "SpeedButton2", QString(), QString(),
                                      QStyle::SP_FileDialogDetailedView);
    SpeedButton3 = VyLayoutToolButton(top, "SpeedButton3", QString(), QString(),
                                      QStyle::SP_FileDialogListView);
    SpeedButton4 =
        VyLayoutToolButton(top, "SpeedButton4", QString(), QString(), QStyle::SP_ArrowUp);
    SpeedButton5 =
        VyLayoutToolButton(top, "SpeedButton5", QString(), QString(), QStyle::SP_ArrowDown);
    btnFirst =
        VyLayoutToolButton(top, "btnFirst", QString(), QString(), QStyle::SP_MediaSkipBackward);
    BtnPrior =
        VyLayoutToolButton(top, "BtnPrior", QString(), QString(), QStyle::SP_MediaSeekBackward);
    BtnNext = VyLayoutToolButton(top, "BtnNext", QString(), QString(), QStyle::SP_MediaSeekForward);
    btnLast = VyLayoutToolButton(top, "btnLast", QString(), QString(), QStyle::SP_MediaSkipForward);
    BtnPrintAll = new QPushButton(QStringLiteral("Print &All Pages"), top);
    BtnPrintAll->setObjectName(QStringLiteral("BtnPrintAll"));
    btnClose = new QPushButton(QStringLiteral("Close"), top);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    for (QWidget *w : {static_cast<QWidget *>(SpeedButton1), static_cast<QWidget *>(SpeedButton2),
                       static_cast<QWidget *>(SpeedButton3), static_cast<QWidget *>(SpeedButton4),
                       static_cast<QWidget *>(SpeedButton5)})
        row->addWidget(w);
    row->addSpacing(12);
    for (QWidget *w : {static_cast<QWidget *>(btnFirst), static_cast<QWidget *>(BtnPrior),
                       static_cast<QWidget *>(BtnNext), static_cast<QWidget *>(btnLast)})
        row->addWidget(w);
    row->addSpacing(12);
    row->addWidget(BtnPrintAll);
    row->addWidget(btnClose);
    row->addStretch(1);
    DrawBox1 = new TVyActualPreviewBox(this);
    DrawBox1->setObjectName(QStringLiteral("DrawBox1"));
    DrawBox1->SetColor(clAppWorkSpace);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(top);
    layout->addWidget(DrawBox1, 1);

    connect(SpeedButton1, &QToolButton::clicked, this,
            [this] { PrintWith([this](QPrinter &p) { DrawBox1->PrintCurrentPage(p); }); });
    connect(SpeedButton2, &QToolButton::clicked, this,
            [this] { VyShowingFailures([this] { DrawBox1->ZoomToCurrentPage(); }); });
    connect(SpeedButton3, &QToolButton::clicked, this,
            [this] { VyShowingFailures([this] { DrawBox1->FitPaper(); }); });
    // Each step scales by 0.85 or by 1/0.85, and one step each way returns to the same scale: 0.85
    // x 1.1765 is about 1. The box is repainted after every step.
    auto zoom = [this](double factor) {
        VyShowingFailures([this, factor] {
            DrawBox1->Grapher().Zoom(factor);
            DrawBox1->Repaint();
        });
    };
    connect(SpeedButton4, &QToolButton::clicked, this, [zoom] { zoom(0.85); });
    connect(SpeedButton5, &QToolButton::clicked, this, [zoom] { zoom(1 / 0.85); });
    // The wheel zooms about the window's centre, not the pointer.
    DrawBox1->OnMouseWheelDown = [zoom](void *, Qt::KeyboardModifiers, bool &handled,
                                        const QPoint &) {
        zoom(0.85);
        handled = true;
    };
    DrawBox1->OnMouseWheelUp = [zoom](void *, Qt::KeyboardModifiers, bool &handled,
                                      const QPoint &) {
        zoom(1 / 0.85);
        handled = true;
    };
    // UpdatePageButtons runs outside the guard, so the buttons match the current page even when
    // the move throws.
    connect(btnFirst, &QToolButton::clicked, this, [this] {
        VyShowingFailures([this] { DrawBox1->FirstPage(); });
        UpdatePageButtons();
    });
    connect(btnLast, &QToolButton::clicked, this, [this] {
        VyShowingFailures([this] { DrawBox1->LastPage(); });
        UpdatePageButtons();
    });
    connect(BtnNext, &QToolButton::clicked, this, [this] {
        // The bound is checked before moving: on the last page (for example page 2 of 3) Next does
        // nothing.
        if (DrawBox1->CurrentPage() >= DrawBox1->PageCount() - 1) return;
        VyShowingFailures([this] { DrawBox1->GotoPage(DrawBox1->CurrentPage() + 1); });
        UpdatePageButtons();
    });
    connect(BtnPrior, &QToolButton::clicked, this, [this] {
        // On page 0 Prior does nothing, so GotoPage is never asked for page -1.
        if (DrawBox1->CurrentPage() <= 0) return;
        VyShowingFailures([this] { DrawBox1->GotoPage(DrawBox1->CurrentPage() - 1); });
        UpdatePageButtons();
    });
    connect(BtnPrintAll, &QPushButton::clicked, this,
            [this] { PrintWith([this](QPrinter &p) { DrawBox1->PrintAll(p); }); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    resize(900, 700);
}

TfrmPrintPreview::~TfrmPrintPreview() = default;

// A new high-resolution printer is made for each print; print runs only when the hook agrees or is
// unset. The lambda captures by reference because VyShowingFailures runs it before returning.
void TfrmPrintPreview::PrintWith(const std::function<void(QPrinter &)> &print)
{
    VyShowingFailures([&] {
        QPrinter printer(QPrinter::HighResolution);
        if (PreparePrinter && !PreparePrinter(printer)) return;
        print(printer);
    });
}

// BeginUpdate comes before SetDrawBox so painting is held until showEvent calls CancelUpdate.
// shown_ is reset so every Enter gets that first-show handling. The window is maximized before
// exec so that FitPaper fits the full-size window.
int TfrmPrintPreview::Enter(TVyPreviewBox *box)
{
    DrawBox1->BeginUpdate();
    DrawBox1->SetDrawBox(box);
    UpdatePageButtons();
    shown_ = false;
    setWindowState(windowState() | Qt::WindowMaximized);
    return exec();
}

void TfrmPrintPreview::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first show after Enter releases the hold and fits the paper; later shows keep the
    // user's zoom.
    if (shown_) return;
    shown_ = true;
    VyShowingFailures([this] {
        DrawBox1->CancelUpdate();
        DrawBox1->FitPaper();
    });
}

// With one page or none, all four buttons are disabled. With 3 pages on page 0, First and Prior
// are disabled while Last and Next are enabled.
void TfrmPrintPreview::UpdatePageButtons()
{
    const int count = DrawBox1->PageCount(), page = DrawBox1->CurrentPage();
    const bool several = count > 1;
    btnFirst->setEnabled(several && page != 0);
    BtnPrior->setEnabled(several && page != 0);
    btnLast->setEnabled(several && page != count - 1);
    BtnNext->setEnabled(several && page != count - 1);
}
