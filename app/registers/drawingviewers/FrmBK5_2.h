// The cadastral drawing viewer ("무제부 지적도 조회"): the drawings of
// JIJUK_DRAWING for the chosen river (listed again on every change of the
// river); after a load, and on "위치검색", the row's sheet frame on layer
// STV003 is found on the map.
//
// Hand-over keys (OpenWithKeys, window "frmBK5_2"), the arguments of
// SetSearchKeys in their order:
//   0 river name (the river combo's text, e.g. "금강"),
//   1 sheet serial (S_CODE of JIJUK_DRAWING), listed once.
#pragma once

#include "app/registers/drawingviewers/DrawingViewer.h"
#include "app/shell/kit/HandOver.h"

class TfrmBK5_2 : public TDrawingViewer, public TKeyedWindow {
public:
    explicit TfrmBK5_2(TWorkContext &Context);

    // Chooses the river of that name (none when the combo lacks it: every
    // river is listed then) and keeps the sheet serial for the next listing.
    void SetSearchKeys(const QString &RiverName, const QString &SheetSerial);
    bool OpenWithKeys(const QStringList &Keys) override;
    void List() override;
    void spbLocationClick() override;

protected:
    void AfterLoad() override { spbLocationClick(); }

private:
    QString pendingSerial_;
};
