// TfrmPict1 ("Picture"): chooses the image file of a new picture entity of
// kind 8 (picture reference), 9 (stored bitmap) or 10 (band bitmap) with a
// preview; the picture command takes the file and the image size from it.
#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class QPushButton;
class TVyGraphicLink;

class TfrmPict1 : public QDialog {
public:
    explicit TfrmPict1(QWidget *parent = nullptr);
    ~TfrmPict1() override;

    // Shows the dialog for a picture of Kind, starting with FileName (full
    // path) and the common files' Folder; answers the modal result (1 =
    // OK). Afterwards FileName(), ImageWidth() and ImageHeight() hold the
    // choice.
    int Enter(int kind, const QString &fileName, const QString &folder);

    QWidget *PaintBox1;
    QPushButton *Button1;  // "&Define..."
    QPushButton *Button2;  // "&Clear"
    QPushButton *OKBtn;
    QPushButton *CancelBtn;

    int Kind() const { return kind_; }
    const QString &Folder() const { return folder_; }
    const QString &FileName() const { return fileName_; }
    int ImageWidth() const { return width_; }
    int ImageHeight() const { return height_; }
    const TVyGraphicLink &Link() const { return *link_; }

    // Draws the preview into Box.
    void PaintPreview(QPainter &canvas, const QRect &box) const;

private:
    void LoadPreview();
    void Define();
    void Clear();
    void OKBtnClick();

    int kind_ = 8;
    QString folder_;
    QString fileName_;
    int width_ = 0;
    int height_ = 0;
    std::unique_ptr<TVyGraphicLink> link_;
};
