// The permit use status register "인허가 사용현황": the permits (APPROVAL)
// of one river, the chosen permit's record on two tabs, its permit area
// found on the map (STV021), a location sketch with the main view's
// picture, the permit register printed for the permit or the whole river,
// and the permit's scanned documents in three picture windows.
#pragma once

#include "app/shell/kit/RegisterWindow.h"

class QTabWidget;
class TPermitPictureWindow;

class TfrmCA2 : public TRegisterWindow {
public:
    explicit TfrmCA2(TWorkContext &Context);

    QTabWidget *RecordTabs() const { return recordTabs_; }
    QToolButton *SketchButton() const { return sketch_; }
    QToolButton *PictureButton(int Kind) const { return pictures_[Kind - 1]; }
    bool Sketching() const { return sketching_; }

    // "약도생성".
    void PrintSketch();
    // "영구점용" (1), "일시점용" (2), "용지도" (3): the window of that kind.
    TPermitPictureWindow *OpenPictures(int Kind);

private:
    QTabWidget *recordTabs_ = nullptr;
    QToolButton *sketch_ = nullptr;
    QToolButton *pictures_[3] = {};
    bool sketching_ = false;
};
