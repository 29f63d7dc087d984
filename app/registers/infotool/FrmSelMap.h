// The info tool's object-kind chooser (frmSelMap, "객체 선택"): a list of
// the kinds a click on the map reports on. Choosing a kind makes only its
// layer selectable and starts the window's info pick (the info selection
// map mode): while it lasts, the main view's selections go to the dispatch.
// Closing the window ends the tool and closes the information windows.
#pragma once

#include <QWidget>

#include "app/shell/kit/WorkContext.h"

class QTreeWidget;
class QTreeWidgetItem;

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
    // Starts the info pick (again): selections go to the dispatch.
    void StartInfoPick();

    bool ended_ = false;
    TPickHandle pick_;
};
