// TfrmMemoEditor: the "String List Editor" dialog of the long-text and
// points rows: a memo with both scroll bars, its line count, OK and Cancel.
#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;

class TfrmMemoEditor : public QDialog {
public:
    explicit TfrmMemoEditor(QWidget *parent = nullptr);

    QPlainTextEdit *Memo1;
    QLabel *Label1;
    // The memo was changed since the text was loaded.
    bool MemoModified() const;
    void SetText(const QString &text);
    QString Text() const;

private:
    void ShowLineCount();
    QString loaded_;
};
