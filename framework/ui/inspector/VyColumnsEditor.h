// TfrmColumnsEditor: the "Columns Editor" dialog of a table entity's
// columns. It edits a working copy of the column list: columns are added,
// deleted and moved, and the selected column's settings, font, title and
// cells are edited in an inspector. The caller copies the working list back
// when the dialog ends with OK.
#pragma once

#include <QDialog>

#include <memory>

#include "framework/model/entities/VyTableEntity.h"

class QPushButton;
class QToolButton;
class TVyFlatListBox;
class TVyInspector;

class TfrmColumnsEditor : public QDialog {
public:
    explicit TfrmColumnsEditor(QWidget *parent = nullptr);
    ~TfrmColumnsEditor() override;

    // Makes the working copy, shows the dialog modally and returns its
    // result (QDialog::Accepted for OK).
    int Enter(int rowCount, const TVyColumnList &columns);
    // Prepares the dialog as Enter does, without showing it.
    void Load(int rowCount, const TVyColumnList &columns);
    TVyColumnList &Columns() { return columns_; }
    int ShownColumn() const { return shown_; }

    QToolButton *btnAdd;
    QToolButton *btnDelete;
    QToolButton *BtnUP;
    QToolButton *BtnDOWN;
    QPushButton *Button1;
    QPushButton *Button2;
    TVyFlatListBox *ListBox1;
    TVyInspector *Inspector1;

    void AddColumn();
    void DeleteColumn();
    void MoveColumn(bool up);

protected:
    void done(int result) override;

private:
    void ListBox1Click();
    void ShowColumn(int index);
    void SaveShownColumn();
    void ReplaceCellRows(int columnType);
    void PropertyChange(const QString &name);

    TVyColumnList columns_;
    int rowCount_ = 0;
    int shown_ = -1;
    bool closed_ = false;
};
