// The buffer analysis (frmAL9, "버퍼링 연산(인접시설물 찾기)"): the
// structures within a distance of a levee, chosen by name or picked on the
// main map, counted by kind.
#pragma once

#include "app/registers/analyses/AnalysisWindow.h"
#include "app/registers/analyses/StructureTally.h"

class QComboBox;
class QLabel;
class QLineEdit;
class TStructureCountPanel;

class TfrmAL9 : public TAnalysisWindow {
public:
    explicit TfrmAL9(TWorkContext &Context);
    ~TfrmAL9() override;

    // Takes the levee selected on the main map; false when the selection
    // holds no levee of BANK.
    bool SelectBank();
    // The analysis (the "버퍼계산" button).
    void BufferClick();
    const TStructureTally &Tally() const { return tally_; }

protected:
    void closeEvent(QCloseEvent *Event) override;

private:
    void DirectSelectClick();
    void FillBanks();

    QComboBox *cbxBank = nullptr;
    QLineEdit *txtBank = nullptr;
    QLineEdit *edtDist = nullptr;
    QLabel *aniBuffer = nullptr;
    TStructureCountPanel *panel_ = nullptr;
    TStructureTally tally_;
};
