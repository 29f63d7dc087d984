// TfrmSymbolStyle: edits a symbol style (symbol of the library and its
// size, in world units or in points) of the selected places, or the
// preferences' default symbol.
#pragma once

#include "framework/model/drawing/VyStyleTools.h"
#include "framework/ui/dialogs/VyStyleDialogSupport.h"

class QCheckBox;
class TVyNumEd;
class TVySymbolsListBox;

class TfrmSymbolStyle : public TVyStyleDialog {
public:
    explicit TfrmSymbolStyle(QWidget *parent = nullptr);

    TVySymbolsListBox *symList1;
    TVyNumEd *Edit1;
    QCheckBox *chkSameSize;

    const TVySymbolTool &WorkingTool() const { return tool_; }

protected:
    void DoStart() override;
    void Apply() override;

private:
    TVySymbolTool tool_;
    bool symbolChanged_ = false;
    bool sizeChanged_ = false;
};
