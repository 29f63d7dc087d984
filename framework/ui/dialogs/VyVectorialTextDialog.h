// TfrmVectorialText: the text, spacings, height and alignments of a new
// vector-font text, asked for by the add-vector-text action after the
// user drew the text's frame or base line.
#pragma once

#include <QDialog>
#include <QStringList>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TfrmVectorialText : public QDialog {
public:
    explicit TfrmVectorialText(QWidget *parent = nullptr);

    QPlainTextEdit *Memo1;
    QGroupBox *rgb1;  // "&Horizontal Align": left, centre, right
    QGroupBox *rgb2;  // "&Vertical Align": top, centre, bottom
    QLabel *Label3;
    QLineEdit *NumEd3;  // line height
    QLabel *Label1;
    QLineEdit *NumEd1;  // inter-line spacing (times the height)
    QLabel *Label4;
    QLabel *Label2;
    QLineEdit *NumEd2;  // inter-character spacing (times the height)
    QLabel *Label5;
    QPushButton *OKBtn;
    QPushButton *CancelBtn;

    // The item index of each group (0 when none is checked).
    int HorizontalAlign() const;
    int VerticalAlign() const;
    // The memo's lines.
    QStringList Lines() const;
    // For a fitted text only the text and the character spacing are
    // edited: the alignments, the line spacing and the height are disabled.
    void DisableForFittedText();

    // A decimal number of an edit field read as the action reads it; text
    // that is no number raises EVyError("'<text>' is not a valid floating
    // point value").
    static double NumberOf(const QString &text);

private:
    QButtonGroup *hGroup_;
    QButtonGroup *vGroup_;
};
