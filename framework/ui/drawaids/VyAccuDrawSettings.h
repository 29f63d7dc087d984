// TfrmAccuDrawSetts: the AccuDraw settings dialog. It shows the published
// settings of a command line's compass (colours, Width, Tolerance, PenWidth, Enabled
// and the switches); OK writes them back (Accept), Cancel leaves them.
#pragma once

#include <QDialog>

class QCheckBox;
class QSpinBox;
class TVyAccuDraw;
class TVyColorBox;

class TfrmAccuDrawSetts : public QDialog {
public:
    explicit TfrmAccuDrawSetts(TVyAccuDraw &accuDraw, QWidget *parent = nullptr);
    // Writes the dialog's values into the compass (OK does it).
    void WriteSettings();

    QCheckBox *EnabledBox = nullptr;
    QCheckBox *SnapToAxisBox = nullptr;
    QCheckBox *SnapUnRotatedBox = nullptr;
    QCheckBox *RotateToSegmentsBox = nullptr;
    QCheckBox *SnapSameDistanceBox = nullptr;
    QCheckBox *CtrlAltSuspendBox = nullptr;
    QCheckBox *ReshapeAdvanceBox = nullptr;
    QSpinBox *WidthEdit = nullptr;
    QSpinBox *ToleranceEdit = nullptr;
    QSpinBox *PenWidthEdit = nullptr;  // the compass's pen, two digits
    TVyColorBox *XAxisColorBox = nullptr;
    TVyColorBox *YAxisColorBox = nullptr;
    TVyColorBox *HiliteColorBox = nullptr;
    TVyColorBox *FrameColorBox = nullptr;
    TVyColorBox *SnapColorBox = nullptr;

    void accept() override;

private:
    TVyAccuDraw &accuDraw_;
};
