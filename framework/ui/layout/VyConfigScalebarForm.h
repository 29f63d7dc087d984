// TfrmConfigSB ("Configure Scalebar"): edits the settings of a page scale
// bar (colours, appearance, pen and brushes, intervals, labels, font). OK
// writes every setting back; Cancel leaves the bar unchanged.
#pragma once

#include <QDialog>
#include <QFont>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class TVyColorBox;
class TVyFlatComboBox;
class TVyNumEd;
class TVyPreviewScalebar;

class TfrmConfigSB : public QDialog {
public:
    explicit TfrmConfigSB(QWidget *parent = nullptr);

    // Fills the dialog from bar and shows it modally; on OK the bar takes
    // the dialog's values. The modal result.
    int Enter(TVyPreviewScalebar &bar);

    // Asks for a font starting from the given one; false when cancelled.
    std::function<bool(QFont &)> ChooseFont;

    TVyColorBox *ClrColor;
    TVyFlatComboBox *cboApp;
    TVyColorBox *cboPenColor;
    TVyFlatComboBox *cboPenStyle;
    TVyNumEd *EdWidth;
    TVyColorBox *clrMBColor;
    TVyFlatComboBox *cboMBStyle;
    TVyColorBox *ClrMaBColor;
    TVyFlatComboBox *cboMaBStyle;
    TVyNumEd *VyNumEd1;
    TVyNumEd *VyNumEd2;
    TVyFlatComboBox *cboScaleUnits;
    TVyNumEd *VyNumEd3;
    TVyNumEd *VyNumEd4;
    TVyFlatComboBox *cboUnits;
    QCheckBox *CheckBox1;
    QLabel *Label16;
    QPushButton *btnFont;
    TVyNumEd *VyNumEd5;
    QPushButton *OKBtn;
    QPushButton *CancelBtn;

    // The font the label shows (taken by the bar on OK).
    const QFont &ChosenFont() const { return font_; }

private:
    void Fill(const TVyPreviewScalebar &bar);
    void WriteTo(TVyPreviewScalebar &bar) const;
    void ShowFont();

    QFont font_;
};
