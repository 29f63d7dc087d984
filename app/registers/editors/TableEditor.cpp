/*
 * A generic register table editor driven by a TEditorDecl. TableSql builds the query and its
 * filter from decl_.Rows. The constructor derives grid columns, look-up fields and editable fields
 * from decl_.Columns, wires a grid that writes rows through TRowWriter on decl_.Key, and builds a
 * panel of edits for the fields that are not keys. SetEditMode switches between browsing and
 * editing and refreshes every panel edit through showValues_. River-filtered editors reopen
 * whenever the river combo changes. Parent-filtered editors are modal and stay closed until
 * OpenWithKeys supplies a river and a parent.
 */
#include "app/registers/editors/TableEditor.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/registers/editors/CodeCombo.h"
#include "app/shell/database/DM.h"
#include "app/shell/kit/DataEdits.h"
#include "app/shell/kit/EditableGrid.h"
#include "app/shell/kit/QueryTableModel.h"
#include "app/shell/kit/RowWriter.h"
#include "app/shell/kit/WindowMessages.h"
#include "app/shell/kit/WindowRegistry.h"
#include "app/shell/kit/WorkContext.h"
#include "app/shell/state/AppState.h"
#include "framework/model/core/VyErrors.h"
#include "framework/model/system/VyDialogs.h"

namespace {

const int PanelColumns = 3;  // label and edit pairs per line of the panel

// For example, caption "X" gives "XCode", used both as the look-up field and as the grid column
// that shows it.
QString LookUpName(const TEditorColumn &C)
{
    return C.Caption + QStringLiteral("Code");
}

// The context's reporter answers when present; otherwise only a Yes in the message box confirms.
bool Confirm(TWorkContext &Context, const QString &Text)
{
    if (Context.Reporter) return Context.Reporter->Confirm(Text);
    return ShowMessageBox(Text, QStringLiteral("확인"), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// River and district codes: ten digits.
bool WideColumn(const QString &Field)
{
    // For example, "DCODE1" is wide (96 pixels rather than 80), while "DCODE_S" and "DCODESAN" are
    // not.
    return Field == QLatin1String("R_STREAM") ||
           (Field.startsWith(QLatin1String("DCODE")) && !Field.endsWith(QLatin1String("_S")) &&
            !Field.endsWith(QLatin1String("SAN")));
}

// The river code, kind code and serial (and any other key) are never edited.
bool InPanel(const TEditorDecl &D, const TEditorColumn &C)
{
    // Matched without regard to case, so "r_stream" is kept out of the panel too.
    for (const char *k : {"R_STREAM", "F_CODE", "S_CODE"})
        if (C.Field.compare(QLatin1String(k), Qt::CaseInsensitive) == 0) return false;
    return !D.Key.contains(C.Field, Qt::CaseInsensitive);
}

QString TableSql(const TEditorDecl &D)
{
    // The table name is bracketed; parameters are bound later in OpenTable.
    QString sql = QStringLiteral("SELECT * FROM [%1]").arg(D.Table);
    switch (D.Rows) {
    case TEditorRows::All: break;
    case TEditorRows::River:
    case TEditorRows::ApprovalRiver:
        // The river filter uses LIKE on the bound value, while parent-filtered rows need an exact
        // river and parent.
        sql += QStringLiteral(" WHERE R_STREAM LIKE :VR_STREAM");
        break;
    case TEditorRows::UseParent:
    case TEditorRows::DamParent:
        sql +=
            QStringLiteral(" WHERE R_STREAM = :VR_STREAM AND [%1] = :VPARENT").arg(D.ParentField);
        break;
    }
    return sql;
}

}  // namespace

TTableEditor::TTableEditor(TWorkContext &Context, const TEditorDecl &Decl, QWidget *Parent)
    : TWorkWindowBase(Context, Decl.Name, Decl.Caption, Parent ? Parent : Context.Host),
      decl_(Decl), query_(Context.Data ? &Context.Data->dBase : nullptr)
{
    query_.SetSQL(TableSql(decl_));
    model_ = new TQueryTableModel(this);
    model_->SetDataModule(Context.Data);
    model_->SetQuery(&query_);
    std::vector<TGridColumn> columns;
    std::vector<TLookUpField> lookUps;
    QStringList editable;
    for (const TEditorColumn &c : decl_.Columns) {
        // A coded field is shown in the grid through its look-up column, not the raw code.
        if (c.CodeList.isEmpty()) {
            columns.emplace_back(c.Field, c.Caption, WideColumn(c.Field) ? 96 : 80);
        } else {
            lookUps.emplace_back(LookUpName(c), c.Field, c.CodeList);
            columns.emplace_back(LookUpName(c), c.Caption, 80);
        }
        // The editable list always holds the raw field names, including the coded ones.
        if (InPanel(decl_, c)) editable << c.Field;
    }
    model_->SetColumns(std::move(columns));
    model_->SetLookUps(std::move(lookUps));
    model_->SetEditableFields(editable);
    // The model starts read-only; only SetEditMode(true) makes it editable.
    model_->SetEditable(false);
    grid_ = new TEditableGrid(model_, TRowWriter(query_.Database(), decl_.Table, decl_.Key),
                              &Context, this);
    grid_->setObjectName(QStringLiteral("dbgrdTable"));
    grid_->OnError = [this](const QString &text) { ReportError(text); };

    const bool byRiver =
        decl_.Rows == TEditorRows::River || decl_.Rows == TEditorRows::ApprovalRiver;
    // The top strip's widgets are shown only for river-filtered editors; the stretch is added
    // after, so it is not hidden.
    for (int i = 0; i < TopStrip()->count(); ++i)
        if (QWidget *w = TopStrip()->itemAt(i)->widget()) w->setVisible(byRiver);
    TopStrip()->addStretch(1);

    auto *split = new QSplitter(Qt::Vertical, this);
    split->addWidget(grid_);
    BuildPanel();
    split->addWidget(panel_);
    split->setStretchFactor(0, 1);
    SetBody(split);

    edit_ = AddToolButton(QStringLiteral("btnEdit"), QStringLiteral("편집"));
    save_ = AddToolButton(QStringLiteral("btnSave"), QStringLiteral("저장"));
    cancel_ = AddToolButton(QStringLiteral("btnCancel"), QStringLiteral("취소"));
    delete_ = AddToolButton(QStringLiteral("btnDelete"), QStringLiteral("삭제"));
    if (!decl_.SubEditor.isEmpty()) {
        sub_ = AddToolButton(QStringLiteral("btnS_UseChange"), QStringLiteral("부속대장"));
        connect(sub_, &QToolButton::clicked, this, &TTableEditor::btnS_UseChangeClick);
    }
    AddCloseButton(QStringLiteral("btnClose"), QStringLiteral("종료"));
    connect(edit_, &QToolButton::clicked, this, &TTableEditor::btnEditClick);
    connect(save_, &QToolButton::clicked, this, &TTableEditor::btnSaveClick);
    connect(cancel_, &QToolButton::clicked, this, &TTableEditor::btnCancelClick);
    connect(delete_, &QToolButton::clicked, this, &TTableEditor::btnDeleteClick);

    if (!decl_.StayOnTop) SetStayOnTop(false);
    // Editors filtered by a parent block the rest of the program and do not open their rows here.
    const bool sub = decl_.Rows == TEditorRows::UseParent || decl_.Rows == TEditorRows::DamParent;
    if (sub) setWindowModality(Qt::ApplicationModal);
    resize(760, 560);
    if (Context.Host) move(Context.Host->geometry().center() - rect().center());

    if (byRiver) {
        FillRivers();
        // The river the program has chosen, when it names one.
        const QString chosen = decl_.Rows == TEditorRows::River
                                   ? (Context.State ? Context.State->CurrentRiverCode : QString())
                                   : (Context.State ? Context.State->ApprovalRiverCode : QString());
        // The combo index is one past the code's place in RiverCodes(): a chosen code at 0 selects
        // entry 1; an unlisted code leaves the combo as filled.
        const int at = RiverCodes().indexOf(chosen);
        if (at >= 0) RiverCombo()->setCurrentIndex(at + 1);
        // Connected after the chosen river is set, so that setting does not open the table an
        // extra time.
        connect(RiverCombo(), &QComboBox::currentIndexChanged, this, [this] {
            SetEditMode(false);
            OpenTable();
        });
    }
    // SetEditMode uses the buttons and the panel, so it must come after they are created.
    SetEditMode(false);
    if (!sub) OpenTable();
}

TTableEditor::~TTableEditor() = default;

void TTableEditor::BuildPanel()
{
    panel_ = new QWidget(this);
    panel_->setObjectName(QStringLiteral("pnlEdit"));
    auto *outer = new QVBoxLayout(panel_);
    outer->setContentsMargins(0, 0, 0, 0);
    std::vector<QGridLayout *> grids;
    auto addGrid = [&grids](QWidget *Host) {
        auto *g = new QGridLayout(Host);
        g->setContentsMargins(4, 4, 4, 4);
        g->setHorizontalSpacing(6);
        g->setVerticalSpacing(3);
        grids.push_back(g);
        return g;
    };
    auto *first = new QWidget(panel_);
    QGridLayout *firstGrid = addGrid(first);
    outer->addWidget(first);
    std::vector<QGridLayout *> pageGrids;
    if (!decl_.Pages.isEmpty()) {
        pages_ = new QTabWidget(panel_);
        pages_->setObjectName(QStringLiteral("pgcEdit"));
        for (const QString &p : decl_.Pages) {
            auto *page = new QWidget;
            pageGrids.push_back(addGrid(page));
            pages_->addTab(page, p);
        }
        outer->addWidget(pages_, 1);
    }
    std::vector<int> used(1 + pageGrids.size(), 0);
    for (const TEditorColumn &c : decl_.Columns) {
        if (!InPanel(decl_, c)) continue;  // keys are shown in the grid only
        // A field whose Page is not in decl_.Pages gives indexOf -1, plus 1, so it falls to the
        // first grid.
        const int page = c.Page.isEmpty() ? 0 : int(decl_.Pages.indexOf(c.Page)) + 1;
        QGridLayout *g = page == 0 ? firstGrid : pageGrids[size_t(page - 1)];
        QWidget *host = g->parentWidget();
        const int at = used[size_t(page)]++;
        // Fields fill three pairs to a row: the fifth field (at 4) lands on row 1, label in column
        // 2 and edit in column 3.
        const int row = at / PanelColumns, col = (at % PanelColumns) * 2;
        auto *label = new QLabel(c.Caption, host);
        g->addWidget(label, row, col, Qt::AlignRight);
        QWidget *edit = nullptr;
        if (!c.CodeList.isEmpty()) {
            TDbCodeCombo *combo = nullptr;
            try {
                combo = new TDbCodeCombo(model_, c.Field, Context().Data, c.CodeList, host);
            } catch (const EVyError &e) {
                ReportError(QString::fromUtf8(e.what()));
                continue;
            }
            // Each edit adds a callback that SetEditMode runs to refresh its shown value.
            showValues_.push_back([combo] { combo->ShowValue(); });
            edit = combo;
        } else {
            auto *line = new TDbEdit(model_, c.Field, {}, host);
            showValues_.push_back([line] { line->ShowValue(); });
            edit = line;
        }
        edit->setMinimumWidth(110);
        label->setBuddy(edit);
        g->addWidget(edit, row, col + 1);
    }
    // The extra last row takes the spare height, and only the edit columns (1, 3, 5) widen.
    for (QGridLayout *g : grids) {
        g->setRowStretch(g->rowCount(), 1);
        for (int c = 0; c < PanelColumns; ++c) g->setColumnStretch(c * 2 + 1, 1);
    }
}

QString TTableEditor::ListedRiver() const
{
    return ComboRiver();
}

void TTableEditor::OpenTable()
{
    // Errors are reported rather than passed on, so a failed open leaves the window up.
    try {
        switch (decl_.Rows) {
        case TEditorRows::All: break;
        case TEditorRows::River:
        case TEditorRows::ApprovalRiver:
            query_.SetParam(QStringLiteral("VR_STREAM"), ListedRiver());
            break;
        case TEditorRows::UseParent:
        case TEditorRows::DamParent:
            // With fewer than two keys, value() gives empty strings rather than failing.
            query_.SetParam(QStringLiteral("VR_STREAM"), parentKeys_.value(0));
            query_.SetParam(QStringLiteral("VPARENT"), parentKeys_.value(1));
            break;
        }
        // Pending edits are dropped before reopening, so they cannot carry over to other rows.
        model_->ClearPending();
        model_->Open();
    } catch (const EVyError &e) {
        ReportError(QString::fromUtf8(e.what()));
    }
}

bool TTableEditor::OpenWithKeys(const QStringList &Keys)
{
    // Always returns true; edit mode is ended before the rows are reloaded.
    parentKeys_ = Keys;
    SetEditMode(false);
    OpenTable();
    return true;
}

void TTableEditor::SetEditMode(bool Editing)
{
    editing_ = Editing;
    model_->SetEditable(Editing);
    save_->setEnabled(Editing);
    cancel_->setEnabled(Editing);
    delete_->setEnabled(Editing);
    panel_->setEnabled(Editing);
    for (const auto &show : showValues_) show();
}

void TTableEditor::btnEditClick()
{
    // Editing needs a current row.
    if (model_->CurrentRow() < 0) return;
    SetEditMode(true);
}

void TTableEditor::btnSaveClick()
{
    if (!editing_) return;
    if (!grid_->Save()) return;  // the grid has said why; the edit stays
    SetEditMode(false);
    ShowWindowInfo(&Context(), QStringLiteral("저장 되었습니다!"));
}

void TTableEditor::btnCancelClick()
{
    grid_->Cancel();
    SetEditMode(false);
}

void TTableEditor::btnDeleteClick()
{
    // Deleting needs edit mode and a current row, then a second confirmation.
    if (!editing_ || model_->CurrentRow() < 0) return;
    if (!Confirm(Context(), QStringLiteral("해당 자료를 삭제하시겠습니까?, 다시한번 확인하세요!")))
        return;
    if (!grid_->DeleteCurrent()) return;
    SetEditMode(false);
    ShowWindowInfo(&Context(), QStringLiteral("삭제되었습니다!"));
}

void TTableEditor::btnS_UseChangeClick()
{
    const int row = model_->CurrentRow();
    if (row < 0 || decl_.SubEditor.isEmpty()) return;
    // The keys go in the order OpenTable binds parentKeys_: VR_STREAM first, then VPARENT.
    OpenWindowWithKeys(Context(), decl_.SubEditor,
                       {model_->StoredValue(row, QStringLiteral("R_STREAM")).toString(),
                        model_->StoredValue(row, QStringLiteral("S_CODE")).toString()});
}

void TTableEditor::CloseQueries()
{
    // Pending grid edits are discarded before the model closes.
    grid_->Cancel();
    model_->Close();
}

QWidget *MakeTableEditor(TWorkContext &Context, const QString &Name)
{
    const TEditorDecl *d = FindTableEditor(Name);
    // An unknown name gives nullptr.
    return d ? new TTableEditor(Context, *d) : nullptr;
}

namespace {

// Each editor is a row of the window table of its own (no menu entry; the
// attribute editing window opens it).
struct TEditorRegistrar {
    // Built at static start-up: each declared editor gets a hidden window entry under its own
    // name.
    TEditorRegistrar()
    {
        for (const TEditorDecl &d : TableEditors()) {
            TWindowEntry e;
            e.Name = d.Name;
            e.Hidden = true;
            const QString name = d.Name;
            // The name is captured by value, so the factory looks the declaration up when the
            // window is opened.
            e.Factory = [name](TWorkContext &c) { return MakeTableEditor(c, name); };
            RegisterWindow(std::move(e));
        }
    }
};
const TEditorRegistrar registrar;

}  // namespace
