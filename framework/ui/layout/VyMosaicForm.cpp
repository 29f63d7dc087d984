/*
 * Builds the mosaic tool window: a row of tool buttons above a TVyMosaicView, plus a hidden
 * command line that runs the zoom and pan commands on that view. Each button handler either calls
 * the view directly or sends a named command, and all of them run inside VyShowingFailures. While
 * the view repaints, the window puts its own timer handler on the preview map (BeginRepaint and
 * EndRepaint) and watches input over the view through eventFilter. That input sets stopWaiting_,
 * which the next timer tick turns into a cancel. The destructor removes these hooks before the
 * members are destroyed.
 */
#include "framework/ui/layout/VyMosaicForm.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPrinter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/model/map/VyBaseGIS.h"
#include "framework/ui/layout/VyLayoutPrinter.h"
#include "framework/ui/layout/VyLayoutToolButton.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/layout/VyMosaicDefaultAction.h"
#include "framework/view/layout/VyMosaicView.h"
#include "framework/view/layout/VyPreviewBox.h"
#include "framework/view/layout/VySheetPrinting.h"

TfrmMosaic::TfrmMosaic(QWidget *owner) : QWidget(owner, Qt::Tool)
{
    setObjectName(QStringLiteral("frmMosaic"));
    setWindowTitle(QStringLiteral("Mosaic Printing"));
    // Defaults to VyPrepareLayoutPrinter; callers may replace it, and if it is cleared, printing
    // goes ahead on the default-constructed printer.
    PreparePrinter = [](QPrinter &p) { return VyPrepareLayoutPrinter(p); };
    auto *bar = new QWidget(this);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(1);
    const QString resetZoom = QStringLiteral("Reset zoom extension");
    btnRefresh = VyLayoutToolButton(bar, "btnRefresh", {}, QStringLiteral("Refresh"),
                                    QStyle::SP_BrowserReload);
    btnLeft =
        VyLayoutToolButton(bar, "btnLeft", {}, QStringLiteral("Left page"), QStyle::SP_ArrowLeft);
    btnRight = VyLayoutToolButton(bar, "btnRight", {}, QStringLiteral("Right page"),
                                  QStyle::SP_ArrowRight);
    btnDown = VyLayoutToolButton(bar, "btnDown", {}, QStringLiteral("Up page"), QStyle::SP_ArrowUp);
    btnUp = VyLayoutToolButton(bar, "btnUp", {}, QStringLiteral("Down page"), QStyle::SP_ArrowDown);
    btnReset = VyLayoutToolButton(bar, "btnReset", {}, QStringLiteral("Reset print list"),
                                  QStyle::SP_DialogResetButton);
    BtnPrint = VyLayoutToolButton(bar, "BtnPrint", {}, QStringLiteral("Print drawing"),
                                  QStyle::SP_DialogSaveButton);
    btnResetZoom = VyLayoutToolButton(bar, "btnResetZoom", {}, resetZoom, QStyle::SP_DesktopIcon);
    // These four buttons show text, so their empty pixmap argument is never used as an icon.
    SpeedButton1 = VyLayoutToolButton(bar, "SpeedButton1", QStringLiteral("+"), resetZoom, {});
    SpeedButton2 = VyLayoutToolButton(bar, "SpeedButton2", QStringLiteral("-"), resetZoom, {});
    SpeedButton3 = VyLayoutToolButton(bar, "SpeedButton3", QStringLiteral("[ ]"), resetZoom, {});
    SpeedButton4 = VyLayoutToolButton(bar, "SpeedButton4", QStringLiteral("±"), resetZoom, {});
    BtnHand =
        VyLayoutToolButton(bar, "BtnHand", {}, QStringLiteral("Dynamic pan"), QStyle::SP_ArrowBack);
    for (QToolButton *b :
         {btnRefresh, btnLeft, btnRight, btnDown, btnUp, btnReset, BtnPrint, btnResetZoom,
          SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4, BtnHand})
        row->addWidget(b);
    row->addStretch(1);
    MosaicView1 = new TVyMosaicView(this);
    MosaicView1->setObjectName(QStringLiteral("MosaicView1"));
    MosaicView1->SetColor(0xFFFFFF);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(MosaicView1, 1);
    // Never shown; it runs the named commands of the zoom and pan buttons on MosaicView1, with
    // TMosaicDefaultAction as its default action.
    CmdLine1 = new TVyCmdLine(this);
    CmdLine1->hide();
    CmdLine1->AddDrawBox(MosaicView1);
    CmdLine1->SetDefaultAction(std::make_unique<TMosaicDefaultAction>(CmdLine1, MosaicView1));
    // The filter lets eventFilter see the view's keys, clicks and wheel turns during a repaint;
    // the two hooks bracket each repaint with BeginRepaint and EndRepaint.
    MosaicView1->installEventFilter(this);
    MosaicView1->OnBeginRepaint = [this](void *) { BeginRepaint(); };
    MosaicView1->OnEndRepaint = [this](void *) { EndRepaint(); };

    connect(btnRefresh, &QToolButton::clicked, this,
            [this] { VyShowingFailures([this] { MosaicView1->PaintNow(); }); });
    // Shared by the four page buttons, so each tile move runs under the same failure guard.
    auto move = [this](int direction) {
        VyShowingFailures([this, direction] { MosaicView1->MoveTile(direction); });
    };
    connect(btnLeft, &QToolButton::clicked, this, [move] { move(tsLeft); });
    connect(btnRight, &QToolButton::clicked, this, [move] { move(tsRight); });
    connect(btnDown, &QToolButton::clicked, this, [move] { move(tsUp); });
    connect(btnUp, &QToolButton::clicked, this, [move] { move(tsDown); });
    connect(btnReset, &QToolButton::clicked, this,
            [this] { VyShowingFailures([this] { MosaicView1->ResetPrinted(); }); });
    connect(BtnPrint, &QToolButton::clicked, this, [this] {
        VyShowingFailures([this] {
            // Nothing happens without a parent view or while a print job is busy. The tile is
            // marked only after sheet->Print returns, so a refused printer setup or a thrown
            // failure leaves it unmarked.
            TVyPreviewBox *sheet = MosaicView1->ParentView();
            if (!sheet || TVyPrintJob::Busy()) return;
            QPrinter printer(QPrinter::HighResolution);
            if (PreparePrinter && !PreparePrinter(printer)) return;
            sheet->Print(printer);
            MosaicView1->MarkPrinted();
        });
    });
    connect(btnResetZoom, &QToolButton::clicked, this,
            [this] { VyShowingFailures([this] { MosaicView1->ZoomToExtension(); }); });
    connect(SpeedButton1, &QToolButton::clicked, this,
            [this] { Command(QStringLiteral("ZOOMIN")); });
    connect(SpeedButton2, &QToolButton::clicked, this,
            [this] { Command(QStringLiteral("ZOOMOUT")); });
    connect(SpeedButton3, &QToolButton::clicked, this,
            [this] { Command(QStringLiteral("ZOOMWIN")); });
    connect(SpeedButton4, &QToolButton::clicked, this,
            [this] { Command(QStringLiteral("REALTIMEZOOM")); });
    connect(BtnHand, &QToolButton::clicked, this, [this] { Command(QStringLiteral("SCROLL")); });
    resize(420, 360);
}

// The hooks are cleared first so no repaint callback reaches a window being destroyed. EndRepaint
// then gives the map back its own timer handler if a repaint was still under way.
TfrmMosaic::~TfrmMosaic()
{
    MosaicView1->removeEventFilter(this);
    MosaicView1->OnBeginRepaint = nullptr;
    MosaicView1->OnEndRepaint = nullptr;
    EndRepaint();
    // The command line's hook goes before the view does.
    delete CmdLine1;
    CmdLine1 = nullptr;
}

void TfrmMosaic::SetParentView(TVyPreviewBox *view)
{
    VyShowingFailures([this, view] { MosaicView1->SetParentView(view); });
}

// Clears the command line before each command. name is captured by reference, which holds because
// VyShowingFailures runs the body before it returns.
void TfrmMosaic::Command(const QString &name)
{
    VyShowingFailures([this, &name] {
        CmdLine1->Clear();
        CmdLine1->DoCommand(name);
    });
}

// ---------------------------------------------------------------- painting

void TfrmMosaic::BeginRepaint()
{
    // EndRepaint runs first so that a repeated begin puts back the handler it swapped before
    // saving the current one. Resetting stopWaiting_ means input from before this repaint cannot
    // cancel it.
    EndRepaint();
    stopWaiting_ = false;
    timedMap_ = MosaicView1->PreviewGIS();
    // With no preview map, no handler is swapped and the repaint cannot be cancelled.
    if (!timedMap_) return;
    savedTimer_ = timedMap_->OnGisTimer;
    timedMap_->OnGisTimer = [this](void *, bool &cancel) { CancelPaintingTest(cancel); };
}

void TfrmMosaic::EndRepaint()
{
    // Has no effect unless BeginRepaint swapped a handler, so a second call or the destructor's
    // call does nothing.
    if (!timedMap_) return;
    timedMap_->OnGisTimer = std::move(savedTimer_);
    // A moved-from std::function is valid but in an unspecified state, so it is cleared
    // explicitly.
    savedTimer_ = nullptr;
    timedMap_ = nullptr;
}

void TfrmMosaic::CancelPaintingTest(bool &cancel)
{
    cancel = StopPaintingTest(MosaicView1);
}

// Painting now brings partial output to the screen. The flag is read and then cleared, so one
// burst of input cancels at most one test.
bool TfrmMosaic::StopPaintingTest(TVyBaseDrawBox *view)
{
    if (view) view->PaintNow();
    const bool stop = stopWaiting_;
    stopWaiting_ = false;
    return stop;
}

bool TfrmMosaic::eventFilter(QObject *watched, QEvent *event)
{
    // Input that arrives over the view while it repaints stops the repaint;
    // the Escape ends there, a click or a wheel turn is still handled.
    if (watched == MosaicView1 && MosaicView1->Painting()) {
        // Escape is consumed by returning true. A click or wheel turn only sets the flag and falls
        // through to the base filter, so the view still receives it.
        switch (event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
                stopWaiting_ = true;
                return true;
            }
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel: stopWaiting_ = true; break;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
