// Data-aware edits bound to one field of a query model: they show the
// current row's value in the field's format and follow the current row.
// Read-only edits only show; an editable edit hands what the user types to
// the model as a pending edit of the current row (written by a row writer).
#pragma once

#include <QLineEdit>
#include <QPlainTextEdit>

#include "app/shell/kit/DisplayFormat.h"

class TQueryTableModel;

class TDbEdit : public QLineEdit {
public:
    TDbEdit(TQueryTableModel *Model, const QString &Field, const TDisplayFormat &Format = {},
            QWidget *Parent = nullptr);
    const QString &Field() const { return field_; }
    // Shows the current row's value again.
    void ShowValue();

private:
    TQueryTableModel *model_;
    QString field_;
    TDisplayFormat format_;
    bool showing_ = false;
};

// A several-line field (memo).
class TDbMemo : public QPlainTextEdit {
public:
    TDbMemo(TQueryTableModel *Model, const QString &Field, QWidget *Parent = nullptr);
    const QString &Field() const { return field_; }
    void ShowValue();

private:
    TQueryTableModel *model_;
    QString field_;
    bool showing_ = false;
};
