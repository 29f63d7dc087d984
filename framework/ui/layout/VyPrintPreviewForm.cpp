#include "framework/ui/layout/VyPrintPreviewForm.h"

#include <QHBoxLayout>
#include <QPrinter>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

#include "framework/model/drawing/VyColor.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/ui/layout/VyLayoutPrinter.h"
#include "framework/view/layout/VyActualPreviewBox.h"
#include "framework/view/layout/VyPreviewBox.h"

namespace {
QToolButton *SpeedButton(QWidget *parent, const char *name, QStyle::StandardPixmap icon,
                         const QString &tip)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(parent->style()->standardIcon(icon));
    b->setToolTip(tip);
    b->setAutoRaise(true);
    b->setFixedSize(28, 26);
    return b;
}
}  // namespace

template <typename F> void TfrmPrintPreview::Guarded(F &&f)
{
    try {
        f();
    } catch (const std::exception &e) {
        ShowErrorBox(e);
    }
}

TfrmPrintPreview::TfrmPrintPreview(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPrintPreview"));
    setWindowTitle(QStringLiteral("Print Preview"));
    PreparePrinter = [](QPrinter &p) { return VyPrepareLayoutPrinter(p); };
    auto *top = new QWidget(this);
    top->setObjectName(QStringLiteral("Panel1"));
    auto *row = new QHBoxLayout(top);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(2);
    SpeedButton1 = SpeedButton(top, "SpeedButton1", QStyle::SP_DialogSaveButton, QString());
    SpeedButton2 = SpeedButton(top, "SpeedButton2", QStyle::SP_FileDialogDetailedView, QString());
    SpeedButton3 = SpeedButton(top, "SpeedButton3", QStyle::SP_FileDialogListView, QString());
    SpeedButton4 = SpeedButton(top, "SpeedButton4", QStyle::SP_ArrowUp, QString());
    SpeedButton5 = SpeedButton(top, "SpeedButton5", QStyle::SP_ArrowDown, QString());
    btnFirst = SpeedButton(top, "btnFirst", QStyle::SP_MediaSkipBackward, QString());
    BtnPrior = SpeedButton(top, "BtnPrior", QStyle::SP_MediaSeekBackward, QString());
    BtnNext = SpeedButton(top, "BtnNext", QStyle::SP_MediaSeekForward, QString());
    btnLast = SpeedButton(top, "btnLast", QStyle::SP_MediaSkipForward, QString());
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
            [this] { Guarded([this] { DrawBox1->ZoomToCurrentPage(); }); });
    connect(SpeedButton3, &QToolButton::clicked, this,
            [this] { Guarded([this] { DrawBox1->FitPaper(); }); });
    auto zoom = [this](double factor) {
        Guarded([this, factor] {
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
    connect(btnFirst, &QToolButton::clicked, this, [this] {
        Guarded([this] { DrawBox1->FirstPage(); });
        UpdatePageButtons();
    });
    connect(btnLast, &QToolButton::clicked, this, [this] {
        Guarded([this] { DrawBox1->LastPage(); });
        UpdatePageButtons();
    });
    connect(BtnNext, &QToolButton::clicked, this, [this] {
        if (DrawBox1->CurrentPage() >= DrawBox1->PageCount() - 1) return;
        Guarded([this] { DrawBox1->GotoPage(DrawBox1->CurrentPage() + 1); });
        UpdatePageButtons();
    });
    connect(BtnPrior, &QToolButton::clicked, this, [this] {
        if (DrawBox1->CurrentPage() <= 0) return;
        Guarded([this] { DrawBox1->GotoPage(DrawBox1->CurrentPage() - 1); });
        UpdatePageButtons();
    });
    connect(BtnPrintAll, &QPushButton::clicked, this,
            [this] { PrintWith([this](QPrinter &p) { DrawBox1->PrintAll(p); }); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    resize(900, 700);
}

TfrmPrintPreview::~TfrmPrintPreview() = default;

void TfrmPrintPreview::PrintWith(const std::function<void(QPrinter &)> &print)
{
    Guarded([&] {
        QPrinter printer(QPrinter::HighResolution);
        if (PreparePrinter && !PreparePrinter(printer)) return;
        print(printer);
    });
}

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
    if (shown_) return;
    shown_ = true;
    Guarded([this] {
        DrawBox1->CancelUpdate();
        DrawBox1->FitPaper();
    });
}

void TfrmPrintPreview::UpdatePageButtons()
{
    const int count = DrawBox1->PageCount(), page = DrawBox1->CurrentPage();
    const bool several = count > 1;
    btnFirst->setEnabled(several && page != 0);
    BtnPrior->setEnabled(several && page != 0);
    btnLast->setEnabled(several && page != count - 1);
    BtnNext->setEnabled(several && page != count - 1);
}
