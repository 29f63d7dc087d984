// The levee map-history window (frmET3, "지도이력저장"): shows the map
// image just saved for a picked levee and stores it with the levee's
// river, code, the next serial and a description as a new row of IMAGE_.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
struct TWorkContext;

class TfrmET3 : public QDialog {
public:
    // ImageFile: the saved map image the window shows and stores.
    TfrmET3(TWorkContext &Context, const QString &ImageFile);

    // The picked levee's keys (its F_CODE and S_CODE) and its river.
    void Setup(const QString &FCode, const QString &SCode, const QString &RiverCode);

    // "저장": appends the row; true when it was stored (the window closes).
    bool Save();

    QLabel *Panel(const QString &Name) const;
    QLineEdit *Description() const { return discript_; }
    QPushButton *SaveButton() const { return save_; }

private:
    TWorkContext &context_;
    QString imageFile_;
    QLabel *image_ = nullptr;
    QLineEdit *discript_ = nullptr;
    QPushButton *save_ = nullptr;
};
