// The structure drawing viewer ("구조물도 조회"): the drawings of
// STRUCTURE_DRAWING for the chosen river and structure kind, listed by
// "조     회" (SBton_SearchClick) and on show; after a load, and on
// "위치검색", the row's structure is found on the map (STV014 for the
// kinds S01 to S06, else STV016).
//
// Hand-over keys (OpenWithKeys, window "frmBK5_3"), the arguments of
// SetSearchKeys in their order:
//   0 river name (the river combo's text, e.g. "금강"),
//   1 structure kind code (F_SCODE, e.g. "S05"),
//   2 structure serial (S_SCODE),
// then the drawings of that structure are listed once.
#pragma once

#include "app/registers/drawingviewers/DrawingViewer.h"
#include "app/shell/kit/HandOver.h"

class QComboBox;

class TfrmBK5_3 : public TDrawingViewer, public TKeyedWindow {
public:
    explicit TfrmBK5_3(TWorkContext &Context);

    QComboBox *KindList() const { return kinds_; }
    // Chooses the river of that name and the kind-list item numbered by
    // the kind code's second and third characters ("S05": item 5) and keeps
    // the kind and the serial for the next listing. A kind code without a
    // number there is an error (shown) and nothing is kept.
    bool SetSearchKeys(const QString &RiverName, const QString &KindCode, const QString &Serial);
    bool OpenWithKeys(const QStringList &Keys) override;
    void SBton_SearchClick();
    void List() override { SBton_SearchClick(); }
    void spbLocationClick() override;

protected:
    void AfterLoad() override { spbLocationClick(); }
    void showEvent(QShowEvent *Event) override;
    void closeEvent(QCloseEvent *Event) override;

private:
    void FillKinds();

    QComboBox *kinds_ = nullptr;
    QString pendingKind_, pendingSerial_;  // empty: none pending
};
