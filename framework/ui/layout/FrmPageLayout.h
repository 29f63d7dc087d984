// TfrmPageLayout ("Page Layout & Rulers"): edits the paper of a page view
// while open: the printer's paper, a row of its paper list or a custom size,
// the measurement units, snapping to the grid and the grid snap. The editor
// rebuilds the paper shapes and repaints after it closes.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QRadioButton;
class TVyNumEd;
class TVyPreviewBox;

class TfrmPageLayout : public QDialog {
public:
    // box none: the current layout editor's page view.
    explicit TfrmPageLayout(TVyPreviewBox *box = nullptr, QWidget *parent = nullptr);

    // Shows the paper's size in the paper units and the radio button of its kind.
    void ShowPaper();

    QRadioButton *RadioButton1 = nullptr;
    QRadioButton *RadioButton2 = nullptr;
    QRadioButton *RadioButton3 = nullptr;
    QComboBox *cboPaperList = nullptr;
    TVyNumEd *NumEdit1 = nullptr;
    TVyNumEd *NumEdit2 = nullptr;
    QComboBox *cboMeas = nullptr;
    QCheckBox *chkSnap = nullptr;
    TVyNumEd *NumEdit3 = nullptr;
    TVyNumEd *NumEdit4 = nullptr;

private:
    void UnitsChosen(int index);
    void SizeEdited(bool width);
    void SnapEdited(bool x);
    void UseCustomSize();

    TVyPreviewBox *box_;
    bool filling_ = false;
    bool rowChosen_ = false;  // a row of the list names the paper or was chosen
};
