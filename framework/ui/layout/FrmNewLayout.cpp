/*
 * Builds the New Design dialog with a units list, a paper list left empty for the editor to fill,
 * and the map-placing check box above OK and Cancel. Those buttons only accept or reject, so the
 * caller reads the three choices back afterwards.
 */
#include "framework/ui/layout/FrmNewLayout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QVBoxLayout>

TfrmNewLayout::TfrmNewLayout(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmNewLayout"));
    setWindowTitle(QStringLiteral("New Design"));
    cboUnits = new QComboBox(this);
    cboUnits->addItems({QStringLiteral("Inches"), QStringLiteral("Millimeters")});
    cboSize = new QComboBox(this);
    cboSize->setMinimumWidth(260);
    check1 = new QCheckBox(this);
    // Placing the map starts switched on.
    check1->setChecked(true);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Paper Units :"), cboUnits);
    form->addRow(QStringLiteral("P&aper Size :"), cboSize);
    form->addRow(QStringLiteral("&Auto Place Map :"), check1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addWidget(buttons);
}
