// TfrmBrushStyle: edits a fill style (pattern, fore and back colours,
// gradient and its direction, fill factor and fill direction) of the
// selected closed entities, or the preferences' default brush.
#pragma once

#include "framework/model/drawing/VyStyleTools.h"
#include "framework/ui/dialogs/VyStyleDialogSupport.h"

class QCheckBox;
class TVyBrushPatternGridBox;
class TVyColorBox;
class TVyFlatComboBox;
class TVyNumEd;

class TfrmBrushStyle : public TVyStyleDialog {
public:
    explicit TfrmBrushStyle(QWidget *parent = nullptr);

    TVyBrushPatternGridBox *BrushList1;
    TVyColorBox *cboForeColor;
    TVyColorBox *cboBackColor;
    TVyNumEd *NumEd1;
    TVyFlatComboBox *cboFillDir;
    TVyFlatComboBox *cboGradientDir;
    QCheckBox *chkGradient;
    QWidget *Paintbox1;

    const TVyBrushTool &WorkingTool() const { return tool_; }
    void PaintPreview(QPainter &canvas, const QRect &area);

protected:
    void DoStart() override;
    void Apply() override;

private:
    void Changed(bool &flag);

    TVyBrushTool tool_;
    bool patternChanged_ = false;
    bool foreChanged_ = false;
    bool backChanged_ = false;
    bool gradientChanged_ = false;
    bool gradientDirChanged_ = false;
    bool fillFactorChanged_ = false;
    bool fillDirChanged_ = false;
};
