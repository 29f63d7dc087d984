/*
 * Wires a TDataGrid to a TRowWriter. The model's BeforeRowChange hook calls Save, so leaving a row
 * writes it, and a false result keeps the model on that row. Every writer result is kept in
 * lastError_, and any error text is shown in the window's error box.
 */
#include "app/shell/kit/EditableGrid.h"

#include "app/shell/kit/QueryTableModel.h"
#include "app/shell/kit/WindowMessages.h"

TEditableGrid::TEditableGrid(TQueryTableModel *Model, TRowWriter Writer,
                             const TWorkContext *Context, QWidget *Parent)
    : TDataGrid(Parent), writer_(std::move(Writer)), context_(Context)
{
    SetQueryModel(Model);
    Model->BeforeRowChange = [this] { return Save(); };
}

bool TEditableGrid::Save()
{
    // An open cell editor's text is committed first so the writer sees it.
    if (state() == QAbstractItemView::EditingState)
        if (QWidget *editor = indexWidget(currentIndex())) commitData(editor);
    const TRowWriteResult result = writer_.Save(*QueryModel());
    lastError_ = result.Error;
    if (!result.Ok) {
        ShowWindowError(context_, result.Error);
        return false;
    }
    // A save can succeed and still carry a message; it is shown but does not block the row change.
    if (!result.Error.isEmpty()) ShowWindowError(context_, result.Error);
    return true;
}

void TEditableGrid::Cancel()
{
    QueryModel()->ClearPending();
}

bool TEditableGrid::DeleteCurrent()
{
    const TRowWriteResult result = writer_.Delete(*QueryModel());
    lastError_ = result.Error;
    if (!result.Error.isEmpty()) ShowWindowError(context_, result.Error);
    return result.Ok;
}
