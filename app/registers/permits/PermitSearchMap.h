// The permit map search (frmCA1_2, "인허가 부도 검색"): the area of the
// permit areas (STV021, F_CODE "H08") against the river district (STV017)
// over the whole map or inside a drawn area, and the check for permit
// areas recorded twice with the same geometry.
#pragma once

#include "app/registers/analyses/AnalysisWindow.h"

class QLabel;
class QListWidget;
class QRadioButton;
class QToolButton;

// The share label: the permit area in percent of the district area,
// rounded (halves to even) and followed by "%"; with no district area the
// share is undefined and the label holds "%" alone.
QString PermitShareText(double PermitArea, double DistrictArea);

class TfrmCA1_2 : public TAnalysisWindow {
public:
    explicit TfrmCA1_2(TWorkContext &Context);

    void RunClick();
    void LineClick();
    void DuplicateClick();
    // The totals inside the drawn area held by the named layer (SELTEMP).
    void ComputeDrawnArea(const QString &LayerName);
    double PermitArea() const { return permit_; }
    double DistrictArea() const { return district_; }

protected:
    void closeEvent(QCloseEvent *Event) override;

private:
    void ClearLabels();
    void ShowTotals();
    void WholeMap();

    QRadioButton *rbtnAll = nullptr;
    QRadioButton *rbtnArea = nullptr;
    QToolButton *btnLine = nullptr;
    QLabel *lblH08 = nullptr;
    QLabel *lblTotal = nullptr;
    QLabel *lblPer = nullptr;
    QListWidget *lbxResult = nullptr;
    QListWidget *lbxNo1 = nullptr;
    QListWidget *lbxNo2 = nullptr;
    double permit_ = 0;
    double district_ = 0;
};
