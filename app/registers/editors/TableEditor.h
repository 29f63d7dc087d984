// One table editor of the attribute editing window: every listed row of
// its table in a grid, the selected row's columns in an edit panel below,
// and "편집", "저장", "취소", "삭제" and "종료". The panel and the last three
// buttons work only while a row is being edited. A save writes the row's
// changed columns by the table's whole key in one transaction; a delete,
// after confirmation, removes that one row the same way; the editors never
// add rows. A failure leaves the table as it was and says so.
//
// Sub-editors (the water-use change register, the dam's attached
// facilities) open from their parent's "부속대장" with the keys
// {river code, parent serial}.
#pragma once

#include <QStringList>

#include <vector>

#include "app/registers/editors/EditorDecl.h"
#include "app/shell/kit/HandOver.h"
#include "app/shell/kit/WorkWindowBase.h"
#include "framework/storage/database/VyDatabase.h"

class QTabWidget;
class QToolButton;
class TEditableGrid;
class TQueryTableModel;

class TTableEditor : public TWorkWindowBase, public TKeyedWindow {
public:
    TTableEditor(TWorkContext &Context, const TEditorDecl &Decl, QWidget *Parent = nullptr);
    ~TTableEditor() override;

    const TEditorDecl &Decl() const { return decl_; }
    TEditableGrid *Grid() const { return grid_; }
    TQueryTableModel *Model() const { return model_; }
    QWidget *EditPanel() const { return panel_; }
    QTabWidget *Pages() const { return pages_; }
    QToolButton *EditButton() const { return edit_; }
    QToolButton *SaveButton() const { return save_; }
    QToolButton *CancelButton() const { return cancel_; }
    QToolButton *DeleteButton() const { return delete_; }
    QToolButton *SubButton() const { return sub_; }
    bool Editing() const { return editing_; }

    // Lists the rows again (the rows of the chosen river for river editors).
    void OpenTable();
    // Sub-editors: {river code, parent serial}.
    bool OpenWithKeys(const QStringList &Keys) override;

    void btnEditClick();
    void btnSaveClick();
    void btnCancelClick();
    void btnDeleteClick();
    void btnS_UseChangeClick();
    void SetEditMode(bool Editing);

protected:
    void CloseQueries() override;

private:
    void BuildPanel();
    QString ListedRiver() const;

    TEditorDecl decl_;
    TVyQuery query_;
    TQueryTableModel *model_ = nullptr;
    TEditableGrid *grid_ = nullptr;
    QWidget *panel_ = nullptr;
    QTabWidget *pages_ = nullptr;
    std::vector<std::function<void()>> showValues_;
    QToolButton *edit_ = nullptr;
    QToolButton *save_ = nullptr;
    QToolButton *cancel_ = nullptr;
    QToolButton *delete_ = nullptr;
    QToolButton *sub_ = nullptr;
    bool editing_ = false;
    QStringList parentKeys_;
};

// Makes the editor of a declaration's name; none for an unknown name.
QWidget *MakeTableEditor(TWorkContext &Context, const QString &Name);
