/*
 * Builds the AccuDraw toolbox over a command line's AccuDraw state and keeps the two in step both
 * ways. The command line's OnAccuDrawChange is chained to Refresh, which writes the deltas and
 * locks into the fields, while Typed, LockSwitched and LockKey write the fields back as locks. The
 * refreshing_ flag stops the widgets' own change signals, raised while code sets them, from being
 * read as user input. The command line is held by QPointer, so once it is destroyed the methods
 * that check it do nothing.
 */
#include "framework/ui/drawaids/VyAccuDrawForm.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>

#include <cmath>
#include <tuple>

#include "framework/ui/controls/VyNumEd.h"
#include "framework/view/accudraw/VyAccuDraw.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/control/VyBaseDrawBox.h"

namespace {

// Radians per degree: the form shows angles in degrees and stores them in radians, so 90 becomes
// about 1.5708.
constexpr double kDegree = M_PI / 180.0;

}  // namespace

TfrmAccuDraw::TfrmAccuDraw(TVyCmdLine *cmdLine, QWidget *parent)
    : QWidget(parent, Qt::Tool), cmdLine_(cmdLine)
{
    setWindowTitle(QStringLiteral("AccuDraw"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setHorizontalSpacing(4);
    auto *modes = new QHBoxLayout;
    rectButton_ = new QToolButton(this);
    rectButton_->setText(QStringLiteral("XY"));
    rectButton_->setToolTip(QStringLiteral("Rectangular"));
    polarButton_ = new QToolButton(this);
    polarButton_->setText(QStringLiteral("R<"));
    polarButton_->setToolTip(QStringLiteral("Polar"));
    for (QToolButton *b : {rectButton_, polarButton_}) {
        b->setCheckable(true);
        b->setAutoExclusive(true);
        b->setFocusPolicy(Qt::NoFocus);
        modes->addWidget(b);
    }
    modes->addStretch(1);
    grid->addLayout(modes, 0, 0, 1, 3);
    label1_ = new QLabel(QString::fromLatin1(SDeltaXCaption), this);
    label2_ = new QLabel(QString::fromLatin1(SDeltaYCaption), this);
    edit1_ = new TVyNumEd(this);
    edit2_ = new TVyNumEd(this);
    lock1_ = new QCheckBox(this);
    lock2_ = new QCheckBox(this);
    int row = 1;
    using TRow = std::tuple<QLabel *, TVyNumEd *, QCheckBox *>;
    for (auto [label, edit, lock] :
         {TRow{label1_, edit1_, lock1_}, TRow{label2_, edit2_, lock2_}}) {
        edit->SetDecimals(4);
        edit->SetDigits(10);
        edit->setMinimumWidth(110);
        lock->setFocusPolicy(Qt::NoFocus);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        grid->addWidget(lock, row, 2);
        // The filter lets the lock keys work while a number field has focus, instead of being
        // typed into it.
        edit->installEventFilter(this);
        ++row;
    }
    rectButton_->setChecked(!AccuDraw().PolarMode());
    polarButton_->setChecked(AccuDraw().PolarMode());
    SetPolar(AccuDraw().PolarMode());

    edit1_->OnChange = [this](QObject *) { Typed(1); };
    edit2_->OnChange = [this](QObject *) { Typed(2); };
    connect(lock1_, &QCheckBox::toggled, this, [this](bool on) { LockSwitched(1, on); });
    connect(lock2_, &QCheckBox::toggled, this, [this](bool on) { LockSwitched(2, on); });
    connect(rectButton_, &QToolButton::clicked, this, [this] { SetPolar(false); });
    connect(polarButton_, &QToolButton::clicked, this, [this] { SetPolar(true); });

    // The previous handler is kept so it runs first and so the destructor can put it back.
    previousOnChange_ = cmdLine_->OnAccuDrawChange;
    cmdLine_->OnAccuDrawChange = [this](void *sender) {
        if (previousOnChange_) previousOnChange_(sender);
        Refresh();
    };
    Refresh();
}

TfrmAccuDraw::~TfrmAccuDraw()
{
    if (cmdLine_) cmdLine_->OnAccuDrawChange = previousOnChange_;
}

TVyAccuDraw &TfrmAccuDraw::AccuDraw() const
{
    return cmdLine_->AccuDraw();
}

void TfrmAccuDraw::Refresh()
{
    if (!cmdLine_) return;
    TVyAccuDraw &a = AccuDraw();
    double d1 = 0, d2 = 0;
    a.GetDeltas(d1, d2);
    refreshing_ = true;
    // The mode may have been switched elsewhere (an action, a script).
    label1_->setText(QString::fromLatin1(a.PolarMode() ? SDistanceCaption : SDeltaXCaption));
    label2_->setText(QString::fromLatin1(a.PolarMode() ? SAngleCaption : SDeltaYCaption));
    rectButton_->setChecked(!a.PolarMode());
    polarButton_->setChecked(a.PolarMode());
    // A locked value shows its lock; a field being typed into keeps what
    // the user typed.
    if (a.XLocked) d1 = a.XLock;
    if (a.YLocked) d2 = a.YLock;
    // Polar angles arrive in radians and show in degrees, so a lock of pi/4 shows as 45.
    if (a.PolarMode()) d2 /= kDegree;
    if (!edit1_->Editing()) edit1_->SetNumericValue(d1);
    if (!edit2_->Editing()) edit2_->SetNumericValue(d2);
    lock1_->setChecked(a.XLocked);
    lock2_->setChecked(a.YLocked);
    refreshing_ = false;
}

void TfrmAccuDraw::Typed(int which)
{
    if (refreshing_ || !cmdLine_) return;
    TVyAccuDraw &a = AccuDraw();
    refreshing_ = true;
    if (which == 1) {
        a.XLock = edit1_->NumericValue();
        a.XLocked = true;
        // refreshing_ is set so this setChecked does not reach LockSwitched and store the value a
        // second time.
        lock1_->setChecked(true);
    } else {
        a.YLock = a.PolarMode() ? edit2_->NumericValue() * kDegree : edit2_->NumericValue();
        a.YLocked = true;
        lock2_->setChecked(true);
    }
    refreshing_ = false;
}

void TfrmAccuDraw::LockSwitched(int which, bool on)
{
    if (refreshing_ || !cmdLine_) return;
    TVyAccuDraw &a = AccuDraw();
    if (which == 1) {
        a.XLocked = on;
        // The field's value is stored whether the lock is being set or cleared.
        a.XLock = edit1_->NumericValue();
    } else {
        a.YLocked = on;
        a.YLock = a.PolarMode() ? edit2_->NumericValue() * kDegree : edit2_->NumericValue();
    }
}

void TfrmAccuDraw::SetPolar(bool polar)
{
    if (!cmdLine_) return;
    AccuDraw().SetPolarMode(polar);
    label1_->setText(QString::fromLatin1(polar ? SDistanceCaption : SDeltaXCaption));
    label2_->setText(QString::fromLatin1(polar ? SAngleCaption : SDeltaYCaption));
    // Switching mode zeroes both fields and unticks both boxes with refreshing_ set, so these
    // changes write nothing back to the AccuDraw.
    refreshing_ = true;
    edit1_->SetNumericValue(0);
    edit2_->SetNumericValue(0);
    lock1_->setChecked(false);
    lock2_->setChecked(false);
    refreshing_ = false;
    rectButton_->setChecked(!polar);
    polarButton_->setChecked(polar);
    // Repaints the active view so the compass is drawn in the new mode.
    if (TVyBaseDrawBox *view = cmdLine_->ActiveDrawBox()) view->update();
}

bool TfrmAccuDraw::LockKey(int key)
{
    QCheckBox *box = nullptr;
    if (key == Qt::Key_D || key == Qt::Key_X) box = lock1_;
    if (key == Qt::Key_A || key == Qt::Key_Y) box = lock2_;
    if (!box) return false;
    // A ticked box emits no toggled signal on setChecked(true), so the field's value is stored
    // directly. An unticked box is ticked instead, and its toggled signal stores the value.
    if (box->isChecked())
        LockSwitched(box == lock1_ ? 1 : 2, true);  // the field's value again
    else
        box->setChecked(true);
    return true;
}

bool TfrmAccuDraw::eventFilter(QObject *watched, QEvent *event)
{
    // Lock keys are consumed and never reach the number field; other events get the default
    // handling.
    if (event->type() == QEvent::KeyPress && LockKey(static_cast<QKeyEvent *>(event)->key()))
        return true;
    return QWidget::eventFilter(watched, event);
}

void TfrmAccuDraw::keyPressEvent(QKeyEvent *event)
{
    if (LockKey(event->key())) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TfrmAccuDraw::closeEvent(QCloseEvent *event)
{
    // Hides the compass; without the command line, only the window closes.
    if (cmdLine_) AccuDraw().SetShowing(false);
    QWidget::closeEvent(event);
}
