// TfrmLineType: edits a pen style (line type, colour, width or scale, flow)
// of the selected opened entities, or the preferences' default pen.
#pragma once

#include "framework/model/drawing/VyStyleTools.h"
#include "framework/ui/dialogs/VyStyleDialogSupport.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class TVyColorBox;
class TVyLinetypeListBox;
class TVyNumEd;

class TfrmLineType : public TVyStyleDialog {
public:
    explicit TfrmLineType(QWidget *parent = nullptr);

    TVyLinetypeListBox *ltlist1;
    TVyColorBox *cboColor;
    TVyNumEd *EdScale;
    QLabel *Label3;
    QGroupBox *GroupBox1;
    QWidget *PBox1;
    TVyNumEd *Edit1;
    QPushButton *btnCalc;
    QCheckBox *chkFlow;
    QPushButton *Button1;

    const TVyPenTool &WorkingTool() const { return tool_; }
    // Paints the sample into the preview's rectangle.
    void PaintPreview(QPainter &canvas, const QRect &client);

protected:
    void DoStart() override;
    void Apply() override;

private:
    void Calculate();
    void AddLineTypeFromBitmap();
    void LineTypeChosen();

    TVyPenTool tool_;
    bool lineTypeChanged_ = false;
    bool colorChanged_ = false;
    bool widthChanged_ = false;
    bool flowChanged_ = false;
};
