// The object attribute window (frmSelObjectList, "객체속성보기"), opened
// from the map's pop-up menu for the first selected entity: the layer's
// name and record number, then one row per attribute field with the
// field's name and the record's value.
#pragma once

#include <QWidget>

class QTableWidget;
struct TWorkContext;

class TfrmSelObjectList : public QWidget {
public:
    explicit TfrmSelObjectList(TWorkContext &Context);

    // Shows the record RecNo of the map's layer at LayerIndex.
    void ShowObject(int LayerIndex, int RecNo);
    QTableWidget *Grid() const { return grid_; }

private:
    TWorkContext &context_;
    QTableWidget *grid_ = nullptr;
};
