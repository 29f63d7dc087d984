// The data grid of the work windows: a row-select table over a query model,
// the declared column widths, hidden key columns, the current row in step
// with the model both ways, a key released in the grid refreshes it (the
// query is read again, the current row kept), and a double click on a row
// reports that row.
#pragma once

#include <QTableView>

#include <functional>

class TQueryTableModel;

class TDataGrid : public QTableView {
public:
    explicit TDataGrid(QWidget *Parent = nullptr);
    void SetQueryModel(TQueryTableModel *Model);
    TQueryTableModel *QueryModel() const { return model_; }
    // Applies the columns' widths and hidden flags (after SetColumns).
    void ApplyColumns();
    // A failing refresh (the text of the error).
    std::function<void(const QString &)> OnError;

    // A double click on a row.
    std::function<void(int Row)> OnRowDoubleClick;

protected:
    void keyReleaseEvent(QKeyEvent *Event) override;
    void mouseDoubleClickEvent(QMouseEvent *Event) override;

private:
    void ShowCurrent(int Row);

    TQueryTableModel *model_ = nullptr;
    bool syncing_ = false;
};
