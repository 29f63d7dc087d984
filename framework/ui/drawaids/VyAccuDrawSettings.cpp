/*
 * Edits a TVyAccuDraw's drawing and snapping settings in a form of check boxes, spin boxes and
 * colour boxes filled from its current values. Nothing is written until OK: the accept override
 * copies every control into the settings through WriteSettings and then closes, while Cancel
 * leaves them untouched.
 */
#include "framework/ui/drawaids/VyAccuDrawSettings.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>
#include <QVBoxLayout>

#include "framework/ui/controls/VyColorBox.h"
#include "framework/view/accudraw/VyAccuDraw.h"

TfrmAccuDrawSetts::TfrmAccuDrawSetts(TVyAccuDraw &accuDraw, QWidget *parent)
    : QDialog(parent), accuDraw_(accuDraw)
{
    setWindowTitle(QStringLiteral("AccuDraw Settings"));
    auto *form = new QFormLayout;
    // The helpers capture the form by reference and are used only inside the constructor. Rows
    // appear in the order of the calls below.
    auto check = [&](const char *caption, bool value) {
        auto *box = new QCheckBox(this);
        box->setChecked(value);
        form->addRow(QString::fromLatin1(caption), box);
        return box;
    };
    auto colour = [&](const char *caption, TColor value) {
        auto *box = new TVyColorBox(this);
        box->SetSelectionColor(value);
        form->addRow(QString::fromLatin1(caption), box);
        return box;
    };
    auto number = [&](const char *caption, int value, int lo, int hi) {
        auto *edit = new QSpinBox(this);
        // The range is set before the value, so an out-of-range setting is clamped when shown and
        // written back clamped on OK: a Width of 5 shows and saves as 10.
        edit->setRange(lo, hi);
        edit->setValue(value);
        form->addRow(QString::fromLatin1(caption), edit);
        return edit;
    };
    EnabledBox = check("&Enabled :", accuDraw.Enabled);
    SnapToAxisBox = check("Snap To &Axis :", accuDraw.SnapToAxis);
    SnapUnRotatedBox = check("Snap &Unrotated :", accuDraw.SnapUnRotated);
    RotateToSegmentsBox = check("&Rotate To Segments :", accuDraw.RotateToSegments);
    SnapSameDistanceBox = check("Snap Same &Distance :", accuDraw.SnapSameDistance);
    CtrlAltSuspendBox = check("&Ctrl+Alt Suspends :", accuDraw.CtrlAltSuspend);
    ReshapeAdvanceBox = check("Skip One When Reshaping :", accuDraw.ReshapeAdvance);
    WidthEdit = number("&Width :", accuDraw.Width, 10, 1000);
    // The range of 1 to 255 keeps the uint8_t cast in WriteSettings lossless.
    ToleranceEdit = number("&Tolerance :", accuDraw.Tolerance, 1, 255);
    PenWidthEdit = number("&Pen width (Pixels ) :", accuDraw.PenWidth, 0, 99);
    XAxisColorBox = colour("&X axis :", accuDraw.XAxisColor);
    YAxisColorBox = colour("&Y axis :", accuDraw.YAxisColor);
    HiliteColorBox = colour("&Opposite axis :", accuDraw.HiliteColor);
    FrameColorBox = colour("&Frame :", accuDraw.FrameColor);
    SnapColorBox = colour("&Snap lines :", accuDraw.SnapColor);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // accept is virtual, so this connection reaches the override that writes the settings.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void TfrmAccuDrawSetts::WriteSettings()
{
    TVyAccuDraw &a = accuDraw_;
    a.Enabled = EnabledBox->isChecked();
    a.SnapToAxis = SnapToAxisBox->isChecked();
    a.SnapUnRotated = SnapUnRotatedBox->isChecked();
    a.RotateToSegments = RotateToSegmentsBox->isChecked();
    a.SnapSameDistance = SnapSameDistanceBox->isChecked();
    a.CtrlAltSuspend = CtrlAltSuspendBox->isChecked();
    a.ReshapeAdvance = ReshapeAdvanceBox->isChecked();
    a.Width = WidthEdit->value();
    a.Tolerance = uint8_t(ToleranceEdit->value());
    a.PenWidth = PenWidthEdit->value();
    a.XAxisColor = XAxisColorBox->SelectionColor();
    a.YAxisColor = YAxisColorBox->SelectionColor();
    a.HiliteColor = HiliteColorBox->SelectionColor();
    a.FrameColor = FrameColorBox->SelectionColor();
    a.SnapColor = SnapColorBox->SelectionColor();
}

void TfrmAccuDrawSetts::accept()
{
    // The settings are written before the dialog closes, so a caller that checks exec() for
    // Accepted sees them already applied.
    WriteSettings();
    QDialog::accept();
}
