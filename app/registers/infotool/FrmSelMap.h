// The info tool's object-kind chooser (frmSelMap, "객체 선택"): a list of
// the kinds a click on the map reports on. Choosing a kind makes only its
// layer selectable and sets the info selection map mode; while the window
// lives, the main view's selections in that mode go to the dispatch.
// Closing it ends the tool and closes the information windows.
#pragma once

#include <QWidget>

class QTreeWidget;
class QTreeWidgetItem;
struct TWorkContext;

class TfrmSelMap : public QWidget {
public:
    explicit TfrmSelMap(TWorkContext &Context);
    ~TfrmSelMap() override;

    QTreeWidget *Tree() const { return tree_; }
    // A click on an entry: chooses its kind.
    void ChooseKind(QTreeWidgetItem *Item);

protected:
    void closeEvent(QCloseEvent *Event) override;

private:
    TWorkContext &context_;
    QTreeWidget *tree_ = nullptr;
    bool ended_ = false;
};
