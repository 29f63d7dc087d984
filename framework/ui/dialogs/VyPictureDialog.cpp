/*
 * A modal dialog for choosing one picture file, showing a preview and refusing OK until the chosen
 * file exists. Enter stores the kind and folder and loads any existing file before showing the
 * dialog. Kind 10 only reads the image size by file extension and previews the file name. Other
 * kinds load the image through a TVyGraphicLink and preview the bitmap. Define, Clear and
 * LoadPreview update fileName_, the bitmap and the size, and the preview widget repaints from that
 * shared state.
 */
#include "framework/ui/dialogs/VyPictureDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QPushButton>
#include <qdrawutil.h>

#include "framework/model/core/VyErrors.h"
#include "framework/model/drawing/VyGraphicLink.h"
#include "framework/model/drawing/VyMessageFont.h"
#include "framework/model/raster/VyBILReader.h"
#include "framework/model/raster/VyBitmapEx.h"
#include "framework/model/raster/VyTiffEx.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/view/commandtable/VyCommandTable.h"

namespace {

// Forwards painting to the owner's PaintPreview, so the dialog holds all the drawing logic.
class TPreviewBox : public QWidget {
public:
    TPreviewBox(TfrmPict1 *owner) : QWidget(owner), owner_(owner) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        owner_->PaintPreview(p, rect());
    }

private:
    TfrmPict1 *owner_;
};

}  // namespace

// The dialog owns its graphic link for its whole lifetime.
TfrmPict1::TfrmPict1(QWidget *parent) : QDialog(parent), link_(std::make_unique<TVyGraphicLink>())
{
    setWindowTitle(QStringLiteral("Picture"));
    setFixedSize(305, 207);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    PaintBox1 = new TPreviewBox(this);
    PaintBox1->setGeometry(6, 6, 216, 196);
    Button1 = new QPushButton(QStringLiteral("&Define..."), this);
    Button1->setGeometry(228, 6, 72, 25);
    Button2 = new QPushButton(QStringLiteral("&Clear"), this);
    Button2->setGeometry(228, 36, 72, 25);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setGeometry(228, 146, 72, 25);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setGeometry(228, 177, 72, 25);
    connect(Button1, &QPushButton::clicked, this, [this] { Define(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Clear(); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmPict1::~TfrmPict1() = default;

// Answers the exec() result. A folder without a trailing separator gets one, so "C:/pics" becomes
// "C:/pics/". An existing file is preloaded for every kind except 10.
int TfrmPict1::Enter(int kind, const QString &fileName, const QString &folder)
{
    kind_ = kind;
    folder_ = folder;
    if (!folder_.isEmpty() && !folder_.endsWith(QLatin1Char('/')) &&
        !folder_.endsWith(QLatin1Char('\\')))
        folder_ += QLatin1Char('/');
    fileName_ = fileName;
    if (kind_ != 10 && !fileName_.isEmpty() && QFileInfo::exists(fileName_)) LoadPreview();
    return exec();
}

// A file that cannot be read shows its message and leaves no picture.
void TfrmPict1::LoadPreview()
{
    if (!QFileInfo::exists(fileName_)) return;
    try {
        // For kind 10 the size is read by extension from BMP, TIF or BIL files. Any other
        // extension, or a failed read, leaves the previous width and height.
        if (kind_ == 10) {
            const QString ext = QFileInfo(fileName_).suffix().toUpper();
            int w = 0, h = 0;
            bool rle = false;
            bool ok = false;
            if (ext == QLatin1String("BMP"))
                ok = GetBMPImageSize(fileName_, nullptr, w, h, rle);
            else if (ext == QLatin1String("TIF"))
                ok = GetTIFFImageSize(fileName_, nullptr, w, h, rle);
            else if (ext == QLatin1String("BIL"))
                ok = GetBILImageSize(fileName_, w, h);
            if (ok) {
                width_ = w;
                height_ = h;
            }
        } else {
            link_->LoadFromFile(fileName_);
            width_ = link_->Bitmap().width();
            height_ = link_->Bitmap().height();
        }
    } catch (const std::exception &e) {
        // On any failure the bitmap and size are cleared before the error is shown, so the preview
        // falls back to "(No Picture)".
        link_->Bitmap() = QImage();
        width_ = height_ = 0;
        ShowErrorBox(e);
    }
    PaintBox1->update();
}

void TfrmPict1::Define()
{
    // Kinds 8 and 10 use the picture file dialog, starting in the folder; other kinds use a
    // generic dialog with bitmap, JPEG, metafile and icon filters.
    if (kind_ == 8 || kind_ == 10) {
        // A cancelled dialog keeps the file chosen before.
        const QString chosen = OpenPictureFileDialog(folder_, QString(), kind_ == 10 ? 0 : 2);
        if (chosen.isEmpty()) return;
        fileName_ = chosen;
        LoadPreview();
        PaintBox1->update();
        return;
    }
    const QString filter = QStringList{QStringLiteral("Windows Bitmap (*.BMP)|*.BMP"),
                                       QStringLiteral("Jpeg (*.JPG) |*.JPG"),
                                       QStringLiteral("Windows Metafile (*.WMF)|*.WMF|Windows "
                                                      "Enhanced Metafile (*.EMF)|*.EMF"),
                                       QStringLiteral("Windows ICON files (*.ICO)|*.ICO")}
                               .join(QLatin1Char('|'));
    const QString chosen =
        Dialogs().OpenFileName(QStringLiteral("Define image"), fileName_, filter);
    // A cancelled dialog or a name that does not exist keeps the previous file.
    if (chosen.isEmpty() || !QFileInfo::exists(chosen)) return;
    fileName_ = chosen;
    LoadPreview();
}

void TfrmPict1::Clear()
{
    // Only the bitmap and file name are cleared; the stored width and height stay as they were.
    link_->Bitmap() = QImage();
    fileName_.clear();
    PaintBox1->update();
}

void TfrmPict1::OKBtnClick()
{
    // An empty or missing file keeps the dialog open with a message.
    if (fileName_.isEmpty() || !QFileInfo::exists(fileName_)) {
        ShowErrorBox(QStringLiteral("Image not already defined !"));
        return;
    }
    accept();
}

void TfrmPict1::PaintPreview(QPainter &canvas, const QRect &box) const
{
    canvas.fillRect(box, palette().window());
    qDrawShadePanel(&canvas, box, palette(), false, 1);
    const QRect inner = box.adjusted(2, 2, -2, -2);
    // Text is centred and elided in the middle to fit the inner width, so long paths keep both
    // ends.
    auto text = [&](const QString &s) {
        canvas.setFont(NewMessageFont());
        canvas.setPen(palette().color(QPalette::WindowText));
        const QString shown = canvas.fontMetrics().elidedText(s, Qt::ElideMiddle, inner.width());
        canvas.drawText(inner, Qt::AlignCenter | Qt::TextSingleLine, shown);
    };
    // Kind 10 never loads a bitmap, so only its file name is shown, or nothing when no file is
    // set.
    if (kind_ == 10) {
        if (!fileName_.isEmpty()) text(fileName_);
        return;
    }
    if (link_->Bitmap().isNull()) {
        text(QStringLiteral("(No Picture)"));
        return;
    }
    // drawImage into a rectangle scales the bitmap to fill the inner area, without keeping its
    // aspect ratio.
    canvas.drawImage(inner, link_->Bitmap());
}
