// TfrmPrintPreview ("Print Preview"): the page preview of a page view. It
// shows the sheet printer page by printer page, moves between the pages,
// zooms, and prints the current page or all pages. Opened modally for one
// use through Enter.
#pragma once

#include <QDialog>

#include <functional>

class QPrinter;
class QToolButton;
class QPushButton;
class TVyActualPreviewBox;
class TVyPreviewBox;

class TfrmPrintPreview : public QDialog {
public:
    explicit TfrmPrintPreview(QWidget *parent = nullptr);
    ~TfrmPrintPreview() override;

    // Binds the preview to box (not owned), sets the page buttons and shows
    // the window modally; the modal result.
    int Enter(TVyPreviewBox *box);

    // Readies the printer of a print command (the installed printer, else
    // a PDF file the user names); false cancels the command.
    std::function<bool(QPrinter &)> PreparePrinter;

    QToolButton *SpeedButton1;  // print the current page
    QToolButton *SpeedButton2;  // zoom to the current page
    QToolButton *SpeedButton3;  // fit the paper
    QToolButton *SpeedButton4;  // zoom in
    QToolButton *SpeedButton5;  // zoom out
    QToolButton *btnFirst;
    QToolButton *BtnPrior;
    QToolButton *BtnNext;
    QToolButton *btnLast;
    QPushButton *BtnPrintAll;
    QPushButton *btnClose;
    TVyActualPreviewBox *DrawBox1;

    void UpdatePageButtons();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void PrintWith(const std::function<void(QPrinter &)> &print);
    bool shown_ = false;
};
