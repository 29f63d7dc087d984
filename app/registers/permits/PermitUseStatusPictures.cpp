/*
 * Implements the picture window for the three permit document kinds on top of TDrawingListWindow.
 * A fixed table gives each kind its window name, caption and FILENAME pattern. The constructor
 * hands the base the APPROVAL_DRAW list query, the image folder and the extension. List binds the
 * river, the kind's pattern and the serial, then opens the list. ShowFile reads the chosen file
 * into picture_, which a private frame paints stretched, and PrintShown prints that same image.
 * Because the frame holds a reference to picture_, a new image only needs a frame update.
 */
#include "app/registers/permits/PermitUseStatusPictures.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include "framework/model/pictures/VyCheckedPicture.h"
#include "app/shell/kit/WindowMessages.h"

namespace {

struct TKindInfo {
    const char *Name;
    const char *Caption;
    const char *Mask;
};

// The masks are LIKE patterns. "%H%P%" matches any file name with an H somewhere before a P.
const TKindInfo kKinds[3] = {{"frmCA2_IMG1", "인허가대장 - 영구점용용지조서", "%H%P%"},
                             {"frmCA2_IMG2", "인허가대장 - 일시점용용지조서", "%H%T%"},
                             {"frmCA2_IMG3", " 인허가대장 - 용지도", "%H%J%"}};

// Out-of-range kinds are clamped rather than rejected: 0 or less gives kind 1, and 4 or more gives
// kind 3.
const TKindInfo &Info(int Kind)
{
    return kKinds[std::clamp(Kind, 1, 3) - 1];
}

// The picture stretched over the whole area.
class TPictureFrame : public QWidget {
public:
    TPictureFrame(const QImage &Picture, QWidget *Parent) : QWidget(Parent), picture_(Picture)
    {
        setObjectName(QStringLiteral("imgApp"));
        setMinimumSize(200, 160);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        if (!picture_.isNull()) p.drawImage(rect(), picture_);
    }

private:
    // A reference to the window's picture_, so each paint shows whatever ShowFile last loaded.
    const QImage &picture_;
};

}  // namespace

QString TPermitPictureWindow::NameOf(int Kind)
{
    return QString::fromLatin1(Info(Kind).Name);
}

TPermitPictureWindow::TPermitPictureWindow(TWorkContext &Context, int Kind, QWidget *Parent)
    : TDrawingListWindow(
          Context, NameOf(Kind), QString::fromUtf8(Info(Kind).Caption),
          QStringLiteral("SELECT * FROM APPROVAL_DRAW WHERE R_STREAM = :VR_STREAM AND "
                         "FILENAME LIKE :VFILE AND S_SCODE LIKE :VS_SCODE ORDER BY Int(SEQ)"),
          QStringLiteral("IMAGE/인허가"), QStringLiteral(".JPG"), Parent),
      kind_(Kind)
{
    frame_ = new TPictureFrame(picture_, this);
    SetClient(frame_);
}

void TPermitPictureWindow::List(const QString &River, const QString &Serial)
{
    // The query is closed before its parameters change; OpenList then reopens it with the new
    // values.
    Query().Close();
    Query().SetParam(QStringLiteral("VR_STREAM"), River);
    Query().SetParam(QStringLiteral("VFILE"), QString::fromLatin1(Info(kind_).Mask));
    Query().SetParam(QStringLiteral("VS_SCODE"), Serial);
    OpenList();
}

bool TPermitPictureWindow::ShowFile(const QString &Path)
{
    QString why;
    picture_ = ReadCheckedPicture(Path, TPictureFormat::Jpeg, &why);
    // The frame is repainted before the check, so a failed read leaves it plain white instead of
    // showing the previous picture.
    frame_->update();
    if (picture_.isNull()) {
        ShowWindowError(&Context(), QStringLiteral("%1: %2").arg(Path, why));
        return false;
    }
    return true;
}

void TPermitPictureWindow::PrintShown()
{
    // With no picture loaded, no print dialog appears.
    if (picture_.isNull()) return;
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted) {
        // At its own size, 100 printer pixels from the page's corner.
        QPainter p(&printer);
        p.drawImage(QPoint(100, 100), picture_);
    }
    frame_->update();
}
