// The attribute editing window "속성 DB 편집": the register tables in a
// tree; a click on a table closes the open table editor and opens that
// table's editor (one at a time). Closing the window closes the editor.
#pragma once

#include <QWidget>

class QTreeWidget;
class QTreeWidgetItem;
struct TWorkContext;

class TfrmET2 : public QWidget {
public:
    // The node's number (100, 101 ...) and its image (0 table, 1 chosen
    // table, 2 closed group, 3 open group), as item data roles.
    static constexpr int NumberRole = Qt::UserRole;
    static constexpr int ImageRole = Qt::UserRole + 1;

    explicit TfrmET2(TWorkContext &Context, QWidget *Parent = nullptr);

    QTreeWidget *Tree() const { return tree_; }
    // The editor window of a node's number; empty for groups and nodes
    // that open nothing.
    static QString EditorOf(int Number);

    void tviewTableClick(QTreeWidgetItem *Item);

protected:
    void showEvent(QShowEvent *Event) override;
    void closeEvent(QCloseEvent *Event) override;

private:
    void SetImage(QTreeWidgetItem *Item, int Image);
    void CloseEditors();

    TWorkContext &context_;
    QTreeWidget *tree_ = nullptr;
};
