// The scanned documents of a permit: "인허가대장 - 영구점용용지조서"
// (frmCA2_IMG1, file names like "%H%P%"), "인허가대장 - 일시점용용지조서"
// (frmCA2_IMG2, "%H%T%") and " 인허가대장 - 용지도" (frmCA2_IMG3,
// "%H%J%"): APPROVAL_DRAW rows of the permit, the chosen JPEG picture from
// the map's "IMAGE/인허가" folder stretched over the client area. A
// picture that is not a sound JPEG leaves the frame empty and says why.
#pragma once

#include <QImage>

#include "app/registers/common/DrawingListWindow.h"

class TPermitPictureWindow : public TDrawingListWindow {
public:
    // Kind 1 permanent occupation, 2 temporary occupation, 3 site plan.
    TPermitPictureWindow(TWorkContext &Context, int Kind, QWidget *Parent);

    static QString NameOf(int Kind);
    // Lists the permit's pictures (the river exact, the serial a pattern).
    void List(const QString &River, const QString &Serial);
    const QImage &Picture() const { return picture_; }

protected:
    bool ShowFile(const QString &Path) override;
    void PrintShown() override;

private:
    int kind_;
    QImage picture_;
    QWidget *frame_ = nullptr;
};
