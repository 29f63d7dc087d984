// TfrmNewLayout ("New Design"): the paper units, a paper of the list and
// whether to place the map; the editor fills the paper list and reads the
// choices back.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;

class TfrmNewLayout : public QDialog {
public:
    explicit TfrmNewLayout(QWidget *parent = nullptr);

    QComboBox *cboUnits = nullptr;  // item index = the paper units
    QComboBox *cboSize = nullptr;
    QCheckBox *check1 = nullptr;  // "&Auto Place Map :"
};
