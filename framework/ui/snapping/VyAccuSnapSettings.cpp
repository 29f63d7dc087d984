/*
 * Edits the command line's AccuSnap settings in a form dialog. The constructor builds the fields
 * and fills them from cmdLine_->AccuSnap() when there is a command line. OK calls Apply and then
 * accept, and Apply writes every field back. Because cmdLine_ is a QPointer, both steps do nothing
 * once it is null.
 */
#include "framework/ui/snapping/VyAccuSnapSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>

#include <algorithm>
#include <cmath>

#include "framework/view/snapping/VyAccuSnap.h"

TfrmAccuSnapSetts::TfrmAccuSnapSetts(TVyCmdLine *cmdLine, QWidget *parent)
    : QDialog(parent), cmdLine_(cmdLine)
{
    setWindowTitle(QStringLiteral("AccuSnap Settings"));
    auto *form = new QFormLayout(this);
    enabled_ = new QCheckBox(QStringLiteral("Enabled"), this);
    sensitivity_ = new QSpinBox(this);
    // The spin box offers 1 to 255, the range of the byte it fills, shown with a percent suffix.
    sensitivity_->setRange(1, 255);
    sensitivity_->setSuffix(QStringLiteral(" %"));
    kind_ = new QComboBox(this);
    for (int i = 0; i < OsnapSettingCount; ++i)
        kind_->addItem(QString::fromLatin1(OsnapCaptions[i]));
    divisor_ = new QLineEdit(this);
    vertexSnap_ = new QCheckBox(QStringLiteral("Vertex snap"), this);
    form->addRow(enabled_);
    form->addRow(QStringLiteral("Sensitivity"), sensitivity_);
    form->addRow(QStringLiteral("Snap"), kind_);
    form->addRow(QStringLiteral("Divisor"), divisor_);
    form->addRow(vertexSnap_);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        Apply();
        accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Without a command line the fields keep their widget defaults.
    if (!cmdLine_) return;
    const TVyAccuSnap *snap = cmdLine_->AccuSnap();
    enabled_->setChecked(snap->Enabled());
    sensitivity_->setValue(snap->Sensitivity);
    kind_->setCurrentIndex(snap->OsnapSetting());
    divisor_->setText(QString::number(snap->SnapDivisor));
    vertexSnap_->setChecked(snap->VertexSnapEnabled);
}

void TfrmAccuSnapSetts::Apply()
{
    if (!cmdLine_) return;
    TVyAccuSnap *snap = cmdLine_->AccuSnap();
    snap->SetEnabled(enabled_->isChecked());
    // The clamp keeps the value inside uint8_t before the conversion.
    snap->Sensitivity = uint8_t(std::clamp(sensitivity_->value(), 0, 255));
    // currentIndex is −1 when nothing is selected; the clamp turns that into kind 0.
    snap->SetOsnapSetting(
        TVyOSNAPSetting(std::clamp(kind_->currentIndex(), 0, OsnapSettingCount - 1)));
    // The divisor is read as a number and rounded; text that is no number
    // leaves it as it was.
    bool ok = false;
    const double d = divisor_->text().trimmed().toDouble(&ok);
    if (ok && std::isfinite(d))
        snap->SnapDivisor = uint8_t(std::clamp<long>(std::lround(d), 1, 255));
    snap->VertexSnapEnabled = vertexSnap_->isChecked();
    // Turning vertex snap off also removes the tracking lines and the vertex references already
    // gathered.
    if (!snap->VertexSnapEnabled) {
        snap->EraseSnapEntities();
        snap->ClearSnap();
    }
}
