// TfrmPath: the folder dialog ("위치 지정"): a title, a drive list bound to
// a folder list, and the buttons "설 정" (set) and "종 료(나가기)" (close).
// "설 정" asks "해당 위치가 맞습니까?"; on Yes, when a map is open and the
// chosen folder already holds "<map>.gmp", it asks whether to overwrite.
// Nothing is written.
#pragma once

#include <QDialog>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QPushButton;
class QTreeView;

class TfrmPath : public QDialog {
public:
    explicit TfrmPath(QWidget *parent = nullptr);
    void SetTitle(const QString &Title);
    QString Title() const;
    // The chosen folder.
    QString Folder() const { return folder_; }
    void SetFolder(const QString &Folder);
    QPushButton *SetButton() const { return set_; }
    QPushButton *CloseButton() const { return close_; }

private:
    void Confirm();

    QLabel *title_ = nullptr;
    QComboBox *drives_ = nullptr;
    QTreeView *folders_ = nullptr;
    QFileSystemModel *model_ = nullptr;
    QPushButton *set_ = nullptr;
    QPushButton *close_ = nullptr;
    QString folder_;
};
