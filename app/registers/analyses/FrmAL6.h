// The circle analysis (frmAL6, "부속물 위치현황"): the structures within a
// radius around a point clicked on the main map, counted by kind.
#pragma once

#include "app/registers/analyses/AnalysisWindow.h"
#include "app/registers/analyses/StructureTally.h"

class QComboBox;
class QLabel;
class QLineEdit;
class TStructureCountPanel;

class TfrmAL6 : public TAnalysisWindow {
public:
    explicit TfrmAL6(TWorkContext &Context);
    ~TfrmAL6() override;

    // The analysis around the world point: the circle drawn on SELTEMP, the
    // structures meeting it counted. False when a structure layer is missing.
    bool SelectCircle(double X, double Y);
    const TStructureTally &Tally() const { return tally_; }

protected:
    void closeEvent(QCloseEvent *Event) override;

private:
    void SelectClick();

    QLineEdit *edtDist = nullptr;
    QLabel *txtX = nullptr;
    QLabel *txtY = nullptr;
    QLabel *aniCircle = nullptr;
    TStructureCountPanel *panel_ = nullptr;
    TStructureTally tally_;
};
