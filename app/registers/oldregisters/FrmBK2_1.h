// The old river-status register "하천현황대장조서 조회": the register window
// with the eleven sections of OldRiverPages.h, one tab each. Finding a row
// on the map minimises the window (it comes back when nothing is found);
// printing shows the section's official form "<별지 제5호 서식(n)>" of
// OldRiverForms.h in the preview.
#pragma once

#include "app/shell/kit/RegisterWindow.h"

class TfrmBK2_1 : public TRegisterWindow {
public:
    explicit TfrmBK2_1(TWorkContext &Context);
    ~TfrmBK2_1() override;
};
