/*
 * Keeps a QTableView and a TQueryTableModel on the same current row both ways. A selection change
 * asks the model to move, and a model row change moves the selection; syncing_ stops each side
 * from triggering the other again. Column widths and hidden flags are applied again after every
 * model reset. A released key refreshes the model when no edits are pending, and a double click
 * reports its row through a callback.
 */
#include "app/shell/kit/DataGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

#include "app/shell/kit/QueryTableModel.h"
#include "framework/model/core/VyErrors.h"

TDataGrid::TDataGrid(QWidget *Parent) : QTableView(Parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(false);
    verticalHeader()->setDefaultSectionSize(20);
    verticalHeader()->setFixedWidth(12);
    horizontalHeader()->setHighlightSections(false);
    setWordWrap(false);
}

void TDataGrid::SetQueryModel(TQueryTableModel *Model)
{
    model_ = Model;
    setModel(Model);
    // Editability is read once here; otherwise the constructor's NoEditTriggers stays.
    if (Model->Editable())
        setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                        QAbstractItemView::AnyKeyPressed);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &now) {
                if (syncing_ || !now.isValid()) return;
                // When the model refuses the move (for example because TEditableGrid's save
                // fails), the selection goes back to the model's current row.
                if (!model_->SetCurrentRow(now.row())) ShowCurrent(model_->CurrentRow());
            });
    Model->WhenCurrentRowChanged(this, [this](int row) { ShowCurrent(row); });
    connect(Model, &TQueryTableModel::modelReset, this, [this] {
        ApplyColumns();
        ShowCurrent(model_->CurrentRow());
    });
    ApplyColumns();
    ShowCurrent(Model->CurrentRow());
}

void TDataGrid::ApplyColumns()
{
    if (!model_) return;
    const auto &columns = model_->Columns();
    for (int i = 0; i < int(columns.size()); ++i) {
        setColumnHidden(i, columns[size_t(i)].Hidden);
        setColumnWidth(i, columns[size_t(i)].Width);
    }
}

void TDataGrid::ShowCurrent(int Row)
{
    // A call during a selection change the grid itself made is ignored, which breaks the loop with
    // the currentRowChanged handler.
    if (!model_ || syncing_) return;
    syncing_ = true;
    if (Row < 0) {
        selectionModel()->clearSelection();
    } else {
        int column = 0;
        while (column < model_->columnCount() && isColumnHidden(column)) ++column;
        const QModelIndex at = model_->index(Row, column);
        selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect |
                                                  QItemSelectionModel::Rows);
    }
    syncing_ = false;
}

void TDataGrid::keyReleaseEvent(QKeyEvent *Event)
{
    QTableView::keyReleaseEvent(Event);
    // The base handler runs first. The refresh is skipped while edits are pending so unsaved
    // typing is kept, and on auto-repeat so holding a key reads the query only once, on release.
    if (!model_ || !model_->Active() || model_->HasPending() || Event->isAutoRepeat()) return;
    try {
        model_->Refresh();
    } catch (const EVyError &e) {
        // Only EVyError is caught; without an OnError handler, the failure passes silently.
        if (OnError) OnError(QString::fromUtf8(e.what()));
    }
}

void TDataGrid::mouseDoubleClickEvent(QMouseEvent *Event)
{
    // Only a double click on a cell is reported; one on empty space reports nothing.
    const QModelIndex at = indexAt(Event->position().toPoint());
    QTableView::mouseDoubleClickEvent(Event);
    if (at.isValid() && OnRowDoubleClick) OnRowDoubleClick(at.row());
}
