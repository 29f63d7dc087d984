// The old water-use register "수리대장조서 조회": the register window with
// the two pages of OldWaterUsePages.h (water-use permits, dams and
// reservoirs, each with its detail record), locating the selected facility
// on the map ("위치확인", or a double click on a grid), printing the selected
// record (or every record of its river with "전체") on the page's first or
// second official form ("대장출력 1", "대장출력 2"), and "구조물도보기".
//
// "구조물도보기" opens the structure drawing viewer, the registered window
// "frmBK5_3", through OpenWindowWithKeys with the keys of the current row
// in this order: { river display name ("하천명"), F_CODE, S_CODE }; with no
// rows it says "연결 데이터가 없습니다.!" and opens nothing.
#pragma once

#include "app/shell/kit/RegisterWindow.h"

class TfrmBK2_2 : public TRegisterWindow {
public:
    explicit TfrmBK2_2(TWorkContext &Context);

    QToolButton *SecondPrintButton() const { return print2_; }
    QToolButton *DrawingButton() const { return viewCad_; }
    // The second form of the page (the first is the page's report form).
    static QString SecondForm(int Index);
    void ViewDrawing();

private:
    QToolButton *print2_ = nullptr;
    QToolButton *viewCad_ = nullptr;
};
