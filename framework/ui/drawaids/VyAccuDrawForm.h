// TfrmAccuDraw: the AccuDraw toolbox of a command line. It shows the
// compass's deltas for the cursor (delta X / delta Y along the compass
// axes, or distance / angle in degrees in polar mode) and writes what the
// user types as locks: typing a value checks its lock box and stores it
// (the angle converted to radians); a lock box switches its lock and
// stores its field's value again; the keys D or X and A or Y lock the first
// or the second value. The two mode buttons switch between rectangular and
// polar input. Closing the toolbox hides the compass.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QToolButton;
class TVyAccuDraw;
#include "framework/view/cmdline/VyCmdLine.h"
class TVyNumEd;

inline constexpr const char *SDeltaXCaption = "Delta X : ";
inline constexpr const char *SDeltaYCaption = "Delta Y : ";
inline constexpr const char *SDistanceCaption = "Distance : ";
inline constexpr const char *SAngleCaption = "Angle : ";

class TfrmAccuDraw : public QWidget {
public:
    // Follows cmdLine's OnAccuDrawChange (the handler already there still
    // runs) until the toolbox is destroyed.
    explicit TfrmAccuDraw(TVyCmdLine *cmdLine, QWidget *parent = nullptr);
    ~TfrmAccuDraw() override;

    // Shows the deltas of the present snapped point (a locked value shows
    // its lock).
    void Refresh();
    // The mode buttons' action.
    void SetPolar(bool polar);

    TVyNumEd *Edit1() const { return edit1_; }
    TVyNumEd *Edit2() const { return edit2_; }
    QCheckBox *Lock1() const { return lock1_; }
    QCheckBox *Lock2() const { return lock2_; }
    QLabel *Label1() const { return label1_; }
    QLabel *Label2() const { return label2_; }
    QToolButton *RectangularButton() const { return rectButton_; }
    QToolButton *PolarButton() const { return polarButton_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    TVyAccuDraw &AccuDraw() const;
    void Typed(int which);
    void LockSwitched(int which, bool on);
    // D/X and A/Y: true when the key was one of them.
    bool LockKey(int key);

    QPointer<TVyCmdLine> cmdLine_;
    std::function<void(void *)> previousOnChange_;
    TVyNumEd *edit1_ = nullptr;
    TVyNumEd *edit2_ = nullptr;
    QCheckBox *lock1_ = nullptr;
    QCheckBox *lock2_ = nullptr;
    QLabel *label1_ = nullptr;
    QLabel *label2_ = nullptr;
    QToolButton *rectButton_ = nullptr;
    QToolButton *polarButton_ = nullptr;
    bool refreshing_ = false;
};
