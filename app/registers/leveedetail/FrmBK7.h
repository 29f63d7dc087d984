// The levee detail register "제방상세 조회" ("제방 상세 내역 대장 조서"):
// the works records of the levees (BANK_DETAIL) of a river, and of one
// levee when opened from it; the work's record on four tabs; the levee
// found on the map (STV012); the works record printed per work; a location
// sketch of the levee; the standard cross-section and site-plan drawings.
//
// Opened by the river-status register through the hand-over
//     OpenWindowWithKeys(Context, "frmBK7", {R_STREAM, F_CODE, S_CODE})
// with the levee row's key of BANK in that order: the river code, the
// levee kind and the levee's serial (BANK.S_CODE, which BANK_DETAIL holds
// as BANK_CODE). {R_STREAM, S_CODE} is taken as well: the levee's serial
// is always the last key. The river is chosen in the river combo; the
// levee stays the filter of every later listing until the window closes,
// also when another river is chosen.
#pragma once

#include "app/shell/kit/HandOver.h"
#include "app/shell/kit/RegisterWindow.h"

class QTabWidget;

class TfrmBK7 : public TRegisterWindow, public TKeyedWindow {
public:
    explicit TfrmBK7(TWorkContext &Context);

    bool OpenWithKeys(const QStringList &Keys) override;
    // The levee and river presets (SetLeveeKeys of the register).
    void SetLeveeKeys(const QString &Levee, const QString &River);
    const QString &LeveeKey() const { return levee_; }

    QTabWidget *DetailTabs() const { return detailTabs_; }
    QToolButton *SketchButton() const { return sketch_; }
    QToolButton *SectionButton() const { return section_; }
    QToolButton *SitePlanButton() const { return sitePlan_; }
    bool Sketching() const { return sketching_; }

    // "약도출력": the levee's location sketch.
    void PrintSketch();
    // "표준단면도" (SitePlan false) or "용지도" (true).
    void OpenDrawings(bool SitePlan);

private:
    QTabWidget *detailTabs_ = nullptr;
    QToolButton *sketch_ = nullptr;
    QToolButton *section_ = nullptr;
    QToolButton *sitePlan_ = nullptr;
    QString levee_;
    bool sketching_ = false;
};
