// TfrmFontStyle: edits the vector-font style (name, height, colour) of
// vector texts and the TrueType style (name, height, colour, bold, italic,
// underline, character set) of TrueType texts, or the two default text
// styles of the preferences.
#pragma once

#include "framework/model/drawing/VyStyleTools.h"
#include "framework/ui/dialogs/VyStyleDialogSupport.h"

class QCheckBox;
class QLineEdit;
class QTabWidget;
class TVyColorBox;
class TVyFlatComboBox;
class TVyFlatListBox;
class TVyNumEd;

struct TVyCharSetName {
    const char *Name;
    uint8_t Value;
};
extern const TVyCharSetName VyCharSets[19];

class TfrmFontStyle : public TVyStyleDialog {
public:
    explicit TfrmFontStyle(QWidget *parent = nullptr);

    QTabWidget *PageControl1;
    QWidget *TabSheet1;
    QWidget *TabSheet2;
    TVyFlatListBox *LstFonts;
    TVyFlatListBox *LstTTFonts;
    TVyFlatComboBox *cboCharSet;
    QCheckBox *ChkBold;
    QCheckBox *ChkItalic;
    QCheckBox *ChkUnderline;
    TVyColorBox *cboColor;
    TVyNumEd *CboSize;
    QLineEdit *Edit1;
    QWidget *PaintBox1;

    const TVyFontTool &VectorTool() const { return vectorTool_; }
    const TVyFontTool &TrueTypeTool() const { return ttTool_; }
    void PaintPreview(QPainter &canvas, const QRect &client);

protected:
    void DoStart() override;
    void Apply() override;

private:
    void Changed(bool &flag);
    uint8_t StyleFromChecks() const;

    TVyFontTool vectorTool_;
    TVyFontTool ttTool_;
    bool styleChanged_ = false;
    bool charSetChanged_ = false;
    bool ttNameChanged_ = false;
    bool vectorNameChanged_ = false;
    bool colorChanged_ = false;
    bool sizeChanged_ = false;
    bool startedOnVectorText_ = false;
};
