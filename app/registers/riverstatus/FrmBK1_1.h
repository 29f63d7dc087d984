// The river-status register "하천현황대장조서": the register window with the
// seven pages of RiverStatusPages.h, the levee page's "제방상세대장" button,
// the appurtenance view of one structure, and printing on the official
// forms of RiverStatusForms.h.
//
// The levee detail is opened as the registered window "frmBK7" through
// OpenWindowWithKeys with the key of the selected levee's BANK row, in this
// order: { R_STREAM (river code), F_CODE (levee kind), S_CODE (levee code,
// BANK_DETAIL.BANK_CODE) }.
//
// Search windows hand over through TRegisterWindow::SetRecordKeys and
// SearchAndShowPage; a hand-over with the link property "LinkMode" set on a
// register the hand-over itself opened clears the show-overview flag (the
// print button then stays disabled); a hand-over in link mode "2" without
// a page shows the appurtenance records of the preset kind and serial
// (ShowStructure with the bank code "%").
#pragma once

#include "app/shell/kit/RegisterWindow.h"
#include "framework/storage/database/VyDatabase.h"

class TfrmBK1_1 : public TRegisterWindow {
public:
    explicit TfrmBK1_1(TWorkContext &Context);
    ~TfrmBK1_1() override;

    // Mode "1" or "2" from the appurtenance search (only the flag counts):
    // with ShowOverview false on a register just opened, the first showing
    // queries nothing more and printing is disabled for the window's life.
    void SetLinkMode(const QString &Mode, bool ShowOverview);
    // The appurtenance records of one kind and serial of a river (and of a
    // levee code, "%" for any, or of none) without a levee.
    void ShowStructure(const QString &BankCode, const QString &Kind, const QString &Serial,
                       const QString &River);
    void SearchPresetKeys() override;

    QToolButton *BankDetailButton() const { return bankDetail_; }
    // M_DATE of the first overview row of the current levee's river (empty
    // until the levee page has had a row).
    QString DateValue() const { return date_; }

protected:
    bool event(QEvent *Event) override;
    void PageSearched(int Index, bool Open) override;
    void CloseQueries() override;

private:
    void OpenBankDetail();
    void FollowLevee(int Row);

    QToolButton *bankDetail_ = nullptr;
    TVyQuery qryDate_;
    QString date_;
    bool fresh_ = true;           // not yet through the event loop: a hand-over opened it
    bool structureView_ = false;  // the appurtenance detail shows one structure
};
