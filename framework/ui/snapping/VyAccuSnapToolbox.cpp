/*
 * Provides a tool window with an AccuSnap on/off toggle, one checkable button per snap kind, and a
 * picture of the kind in force. Button presses write to the command line's AccuSnap. Sync reads
 * the state back into the buttons, guarded by syncing_ so its own setChecked calls do not write
 * again. The window chains itself into OnAccuSnapChange so changes made elsewhere also reach Sync,
 * and restores the earlier handler when destroyed.
 */
#include "framework/ui/snapping/VyAccuSnapToolbox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QToolButton>

#include "framework/view/snapping/VyAccuSnap.h"

TfrmAccuSnap::TfrmAccuSnap(TVyCmdLine *cmdLine, QWidget *parent)
    : QWidget(parent, Qt::Tool), cmdLine_(cmdLine)
{
    setWindowTitle(QStringLiteral("AccuSnap"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(1);
    toggle_ = new QToolButton(this);
    toggle_->setCheckable(true);
    toggle_->setIcon(QPixmap::fromImage(SnapGlyphImage(TVySnapGlyph::Focused)));
    toggle_->setToolTip(QStringLiteral("AccuSnap"));
    layout->addWidget(toggle_);
    QObject::connect(toggle_, &QToolButton::toggled, this, [this](bool on) {
        // setChecked inside Sync emits toggled too; the syncing_ check stops that from being
        // written back to AccuSnap.
        if (syncing_ || !cmdLine_) return;
        cmdLine_->AccuSnap()->SetEnabled(on);
    });
    for (int i = 0; i < OsnapSettingCount; ++i) {
        const auto kind = TVyOSNAPSetting(i);
        auto *b = new QToolButton(this);
        b->setCheckable(true);
        b->setIcon(QPixmap::fromImage(SnapKindImage(kind)));
        b->setToolTip(QString::fromLatin1(OsnapCaptions[i]));
        layout->addWidget(b);
        kinds_[i] = b;
        QObject::connect(b, &QToolButton::toggled, this,
                         [this, kind](bool down) { KindClicked(kind, down); });
    }
    picture_ = new QLabel(this);
    layout->addWidget(picture_);
    if (cmdLine_) {
        // The earlier handler is kept and called after Sync, so other listeners still hear of each
        // change.
        previous_ = cmdLine_->OnAccuSnapChange;
        cmdLine_->OnAccuSnapChange = [this](void *sender) {
            Sync();
            if (previous_) previous_(sender);
        };
    }
    Sync();
}

TfrmAccuSnap::~TfrmAccuSnap()
{
    // Puts the chained handler back, so the command line no longer calls into this destroyed
    // window.
    if (cmdLine_) cmdLine_->OnAccuSnapChange = previous_;
}

void TfrmAccuSnap::KindClicked(TVyOSNAPSetting kind, bool down)
{
    if (syncing_ || !cmdLine_) return;
    TVyAccuSnap *snap = cmdLine_->AccuSnap();
    snap->SetOverrideOsnapSetting(kind);
    // Sync afterwards unchecks the other kind buttons, keeping them exclusive. It also unchecks
    // the pressed one again when the override did not take effect.
    snap->SetOverrideActive(down);
    Sync();
}

void TfrmAccuSnap::Sync()
{
    if (!cmdLine_) return;
    syncing_ = true;
    const TVyAccuSnap *snap = cmdLine_->AccuSnap();
    toggle_->setChecked(snap->Enabled());
    // One kind button is down at most: the one-shot kind while it is in
    // force.
    for (int i = 0; i < OsnapSettingCount; ++i)
        kinds_[i]->setChecked(snap->OverrideActive() && snap->OverrideOsnapSetting() == i);
    // The picture shows the kind currently in force, which may be the one-shot override rather
    // than the saved setting.
    picture_->setPixmap(QPixmap::fromImage(SnapKindImage(snap->CurrentOsnapSetting())));
    syncing_ = false;
}
