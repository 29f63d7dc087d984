// TfrmAccuSnap: the AccuSnap toolbox of a command line. A toggle switches
// snapping on and off; eleven snap-kind buttons choose a one-shot kind for
// the next click (down: the kind is in force; up: the standing kind is
// back); a picture shows the kind in force. The toolbox follows the
// command line's OnAccuSnapChange (and passes it on to the handler that
// was there before it).
#pragma once

#include <QPointer>
#include <QWidget>

#include <array>

#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/snapping/VyOsnapSetting.h"

class QLabel;
class QToolButton;

class TfrmAccuSnap : public QWidget {
public:
    explicit TfrmAccuSnap(TVyCmdLine *cmdLine, QWidget *parent = nullptr);
    ~TfrmAccuSnap() override;

    QToolButton *ToggleButton() const { return toggle_; }
    QToolButton *KindButton(TVyOSNAPSetting kind) const { return kinds_[kind]; }
    QLabel *KindPicture() const { return picture_; }
    // Shows the command line's AccuSnap state.
    void Sync();

private:
    void KindClicked(TVyOSNAPSetting kind, bool down);

    QPointer<TVyCmdLine> cmdLine_;
    TVyCmdNotifyEvent previous_;
    QToolButton *toggle_ = nullptr;
    std::array<QToolButton *, OsnapSettingCount> kinds_{};
    QLabel *picture_ = nullptr;
    bool syncing_ = false;
};
