// The levee drawing windows: "제방상세도면 - 표준단면도" (frmBK7_IMG1, the
// drawings whose file name matches "%B%C%") and "제방상세도면 - 용지도"
// (frmBK7_IMG2, "%B%B%"), listing BANK_DRAW rows of one work and showing
// the chosen DXF drawing from the map's "Image/제방상세" folder.
#pragma once

#include "app/registers/common/DrawingListWindow.h"

class TCadDrawingView;

class TLeveeDrawingWindow : public TDrawingListWindow {
public:
    TLeveeDrawingWindow(TWorkContext &Context, bool SitePlan, QWidget *Parent);

    // The window's name ("frmBK7_IMG1" or "frmBK7_IMG2").
    static QString NameOf(bool SitePlan);
    // Lists the work's drawings; false when there is none.
    bool List(const QString &River, const QString &Work);
    TCadDrawingView *View() const { return view_; }

protected:
    bool ShowFile(const QString &Path) override;
    void PrintShown() override;

private:
    bool sitePlan_;
    TCadDrawingView *view_ = nullptr;
};
