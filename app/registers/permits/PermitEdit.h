// The permit area editor (frmCA3, "인허가 편집"): draws new permit areas on
// STV021, selects permit areas for the main window's attribute and edit
// commands, deletes the selected objects (the view's undo gives them back).
#pragma once

#include "app/registers/analyses/AnalysisWindow.h"

class TfrmCA3 : public TAnalysisWindow {
public:
    explicit TfrmCA3(TWorkContext &Context);

    // Makes STV021 the only selectable layer, unlocked and current.
    void PreparePermitLayer();
    void InputClick();
    void SelectClick();
    void DeleteClick();
    void ExitClick();

protected:
    void closeEvent(QCloseEvent *Event) override;

private:
    // Enables the main map menu's "객체속성보기" and "객체편집".
    void EnableObjectCommands(bool Enabled);
};
