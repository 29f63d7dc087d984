// An editable data grid: cells of the editable columns (and editable
// data-aware edits over the same model) change the current row; the row is
// saved by its table's whole key when the user leaves it or presses Save,
// one transaction per row (TRowWriter). A failed save keeps the user on
// the row with the edits, and says why in the "Error" box.
#pragma once

#include "app/shell/kit/DataGrid.h"
#include "app/shell/kit/RowWriter.h"

struct TWorkContext;

class TEditableGrid : public TDataGrid {
public:
    // The model must be editable (SetEditable) before it is set here.
    TEditableGrid(TQueryTableModel *Model, TRowWriter Writer, const TWorkContext *Context,
                  QWidget *Parent = nullptr);
    // Saves the current row's edits; false (after the message) on failure.
    bool Save();
    // Drops the current row's edits.
    void Cancel();
    // Deletes the current row by the table's whole key (its edits dropped);
    // false (after the message) on failure.
    bool DeleteCurrent();
    const QString &LastError() const { return lastError_; }

private:
    TRowWriter writer_;
    const TWorkContext *context_;
    QString lastError_;
};
