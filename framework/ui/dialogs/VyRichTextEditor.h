// TfrmRichTextEditor ("Rich Text Editor"): edits the lines of a rich-text
// block. The tool buttons show the bold, italic, underline, alignment and
// bullet state of the selection and change it; with no selection a change
// sets the attributes of new typing. EditRichText runs it on an entity and
// replaces the entity's lines only on OK.
#pragma once

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QPushButton;
class QSpinBox;
class QTextCharFormat;
class QTextEdit;
class QToolButton;
class TVyRtfText;

class TfrmRichTextEditor : public QDialog {
public:
    explicit TfrmRichTextEditor(QWidget *parent = nullptr);

    QTextEdit *Editor;
    QToolButton *SpeedButton1;  // open an RTF file
    QToolButton *BoldButton;
    QToolButton *ItalicButton;
    QToolButton *UnderlineButton;
    QToolButton *BtnColor;  // the font dialog
    QToolButton *LeftAlign;
    QToolButton *CenterAlign;
    QToolButton *RightAlign;
    QToolButton *BulletsButton;
    QComboBox *FontName;
    QSpinBox *FontSize;
    QPushButton *BtnOk;
    QPushButton *Button2;  // "Cancel"

    // Loads the RTF text of a file into the editor (the box of a failure).
    void OpenFile(const QString &fileName);

private:
    void SelectionChange();
    void MergeFormat(const QTextCharFormat &format);
    void FontDialog();
    void Open();
    void Bullets(bool on);

    bool updating_ = false;
    QButtonGroup *alignGroup_;
};

// Shows the editor on the entity's lines; returns the modal result (1 =
// OK), the entity's lines replaced only on OK.
int EditRichText(TVyRtfText &entity, QWidget *parent = nullptr);

// Puts the picture definition dialog and the rich text editor behind the
// picture and rich-text commands of the command table.
void InstallPictureAndRichTextDialogs();
