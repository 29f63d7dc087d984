// The river navigation window (frmIndex1, "하천이동"): the rivers of the
// user's regional office as a tree of river systems; a click on a river
// moves the main map to it. The window holds the five office trees and
// shows only the one of the application state's office code.
#pragma once

#include <QWidget>

#include <vector>

class QTreeWidget;
class QTreeWidgetItem;
struct TWorkContext;

class TfrmIndex1 : public QWidget {
public:
    // The images of the tree nodes.
    enum TNodeImage { niClosedGroup = 0, niOpenGroup = 1, niChosenRiver = 2, niRiver = 3 };

    explicit TfrmIndex1(TWorkContext &Context);

    // The five trees (offices 01 to 04, then every other office) and the shown one.
    const std::vector<QTreeWidget *> &Trees() const { return trees_; }
    QTreeWidget *ShownTree() const { return shown_; }
    static int ImageOf(const QTreeWidgetItem *Node);

    // A click on a node of a tree.
    void NodeClicked(QTreeWidget *Tree, QTreeWidgetItem *Node);
    // A group node collapsed or expanded.
    void GroupToggled(QTreeWidget *Tree, QTreeWidgetItem *Node, bool Expanded);

protected:
    void showEvent(QShowEvent *Event) override;

private:
    TWorkContext &context_;
    std::vector<QTreeWidget *> trees_;
    QTreeWidget *shown_ = nullptr;
};
