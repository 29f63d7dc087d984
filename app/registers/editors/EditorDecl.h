// The attribute editors as data: one declaration per table editor (the
// window's name and caption, the table and its whole key, the columns in
// grid order with their captions and code lists, the pages of the edit
// panel and which rows are listed). One window class shows any of them
// (TTableEditor); each declaration is registered under its window name.
#pragma once

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// Which rows an editor lists.
enum class TEditorRows {
    All,            // every row of the table
    River,          // the rows of the river chosen in the window (all for "전체")
    ApprovalRiver,  // the same, for the permit editors
    UseParent,      // the rows of one water-use facility (keys: river, use serial)
    DamParent,      // the rows of one dam (keys: river, dam serial)
};

struct TEditorColumn {
    TEditorColumn(QString Field_, QString Caption_, QString CodeList_ = {}, QString Page_ = {})
        : Field(std::move(Field_)), Caption(std::move(Caption_)), CodeList(std::move(CodeList_)),
          Page(std::move(Page_))
    {}
    QString Field;
    QString Caption;
    QString CodeList;  // the data module's code list of a coded column ("qryLR_CODE"), else empty
    QString Page;      // the edit panel's page, empty for the panel's first part
};

struct TEditorDecl {
    TEditorDecl(QString Name_, QString Caption_, QString Table_, QStringList Key_)
        : Name(std::move(Name_)), Caption(std::move(Caption_)), Table(std::move(Table_)),
          Key(std::move(Key_))
    {}
    QString Name;     // window name, "frmBank"
    QString Caption;  // "개수현황(제방) 수정"
    QString Table;
    QStringList Key;  // the table's whole key; shown in the grid, never edited
    std::vector<TEditorColumn> Columns;
    QStringList Pages;  // page captions in order
    TEditorRows Rows = TEditorRows::All;
    bool StayOnTop = true;
    QString SubEditor;    // window opened by "부속대장", empty for none
    QString ParentField;  // sub-editors: the column holding the parent's serial
};

// Every table editor, in the order of the attribute editing window's tree.
const std::vector<TEditorDecl> &TableEditors();
const TEditorDecl *FindTableEditor(const QString &Name);
