// The spatial editing window "공간DB편집": choosing a kind of river-facility
// object makes its layer the only selectable, unlocked and current layer
// and sets the map mode of that kind; "선택" returns the map to plain
// selection; "삭제" deletes the selected objects (with their attribute
// rows, recorded for undo). Closing only hides the window, so it keeps its
// last choice (and the map its mode) while the map is open; when another
// pick or a map command ends the kind's map mode, the choice is cleared.
#pragma once

#include <QWidget>

#include "app/shell/kit/WorkContext.h"

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class TfrmET1 : public QWidget {
public:
    static constexpr int NumberRole = Qt::UserRole;     // the kind's number, 1 to 13
    static constexpr int ImageRole = Qt::UserRole + 1;  // 1 chosen, else 0

    explicit TfrmET1(TWorkContext &Context, QWidget *Parent = nullptr);

    QTreeWidget *Tree() const { return tree_; }
    QPushButton *SelectButton() const { return select_; }
    QPushButton *DeleteButton() const { return delete_; }
    // The layer and map mode of a kind's number; empty layer for none.
    static QString LayerOf(int Number);
    static int MapModeOf(int Number);

    void tViewLayerClick(QTreeWidgetItem *Item);
    void btnSelectClick();
    void btnDeleteClick();

protected:
    void showEvent(QShowEvent *Event) override;
    void closeEvent(QCloseEvent *Event) override;
    // The kind's pick was ended by another pick or the main window.
    void PickEnded();

private:
    TWorkContext &context_;
    QTreeWidget *tree_ = nullptr;
    QPushButton *select_ = nullptr;
    QPushButton *delete_ = nullptr;
    TPickHandle pick_;  // the chosen kind's map mode, kept while hidden
};
