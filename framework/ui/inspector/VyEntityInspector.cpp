/*
 * Hosts a tool window that shows the properties of one clicked entity and writes edited rows back.
 * Start begins a tracked entity click on the command line, and each click reaches LoadEntity
 * through Launcher1, which fills the inspector and the script text. Apply writes the marked rows
 * into the loaded entity and then into every selected entity of the same kind, inside one undo
 * step, and repaints the merged extent. The window is deleted either by the tracker's OnFinished,
 * when the tracked action ends, or directly by closeEvent.
 */
#include "framework/ui/inspector/VyEntityInspector.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <vector>

#include "framework/languages/gis/VyEntityClassNames.h"
#include "framework/model/core/VyGeometry.h"
#include "framework/model/edit/VyUndoPool.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VySelection.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/model/tables/VyBaseTable.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/control/VyBaseDrawBox.h"
#include "framework/ui/inspector/VyEntityRows.h"
#include "framework/ui/inspector/VyFormsLayout.h"
#include "framework/ui/inspector/VyInspector.h"
#include "framework/ui/inspector/VyTableColumnsProperty.h"

namespace {
// Action id of the tracked click; closeEvent compares the command line's current action against it
// to decide who ends the window.
const QString kTrackID = QStringLiteral("GRAPH_INFO");

// The attribute record at the layer's current record, for the script text.
std::vector<TVyScriptField> ScriptFields(TVyBaseTable &table)
{
    // Builds the field list that AsScript adds to the script text, read from whatever record the
    // table is currently positioned on.
    std::vector<TVyScriptField> fields;
    const int n = table.FieldCount();
    // Fields are numbered from 1 to FieldCount inclusive, so an empty table gives an empty list.
    for (int f = 1; f <= n; ++f) {
        TVyScriptField field;
        field.Name = table.Field(f);
        const QString type = table.FieldType(f);
        // Only the first character of the field type is kept; a field with an empty type is
        // treated as 'C'.
        field.Type = type.isEmpty() ? 'C' : type[0].toLatin1();
        field.Value = table.FieldGetN(f);
        fields.push_back(field);
    }
    return fields;
}
}  // namespace

TfrmInspector::TfrmInspector(QWidget *owner) : QWidget(owner, Qt::Tool)
{
    setObjectName(QStringLiteral("frmInspector"));
    setWindowTitle(QStringLiteral("Entity attributes"));
    // The window is not deleted by Qt on close; closeEvent and Launcher1.OnFinished delete it with
    // deleteLater instead.
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(366, 503);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    auto *panel1 = new QHBoxLayout;
    BtnApply = new QToolButton(this);
    BtnApply->setText(QStringLiteral("&Apply"));
    BtnApply->setAutoRaise(true);
    LblLayer = new QLabel(QStringLiteral("Layer / Recno"), this);
    LblLayer->setStyleSheet(QStringLiteral("color: navy"));
    panel1->addWidget(BtnApply);
    panel1->addWidget(LblLayer, 1);
    layout->addLayout(panel1);

    PageControl1 = new QTabWidget(this);
    auto *tab1 = new QWidget;
    auto *tab1Layout = new QVBoxLayout(tab1);
    tab1Layout->setContentsMargins(0, 0, 0, 0);
    tab1Layout->setSpacing(3);
    Inspector1 = new TVyInspector(tab1);
    Inspector1->setObjectName(QStringLiteral("Inspector1"));
    Inspector1->SetItemHeight(30);
    Inspector1->ColorBorder = 0x99A8AC;
    Inspector1->FixedColor = 0xE1E1E1;
    Inspector1->SetButtonWidth(21);
    Inspector1->FontReadOnly = Inspector1->font();
    Inspector1->FontModified = Inspector1->font();
    // The inspector and its hint panel stay hidden until an entity is loaded, and ClearEntity
    // hides them again.
    Inspector1->hide();
    Panel2 = new QWidget(tab1);
    Panel2->setAutoFillBackground(true);
    Panel2->setStyleSheet(QStringLiteral("background: #FFFFAE"));
    Panel2->setFixedHeight(47);
    auto *hint = new QVBoxLayout(Panel2);
    hint->setContentsMargins(4, 2, 4, 2);
    LblProperty = new QLabel(Panel2);
    QFont bold = LblProperty->font();
    bold.setBold(true);
    bold.setPixelSize(12);
    LblProperty->setFont(bold);
    LblDesc = new QLabel(Panel2);
    LblDesc->setWordWrap(true);
    hint->addWidget(LblProperty);
    hint->addWidget(LblDesc, 1);
    Panel2->hide();
    tab1Layout->addWidget(Inspector1, 1);
    tab1Layout->addWidget(Panel2);
    PageControl1->addTab(tab1, QStringLiteral("Inspector"));
    Memo1 = new QPlainTextEdit;
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    PageControl1->addTab(Memo1, QStringLiteral("Raw Info"));
    layout->addWidget(PageControl1, 1);

    connect(BtnApply, &QToolButton::clicked, this, [this] { Apply(); });
    // Both callbacks capture this; the destructor resets them so the inspector cannot call into a
    // destroyed window.
    Inspector1->OnPropertyHint = [this](QObject *, const QString &name) { PropertyHint(name); };
    Inspector1->OnPropertyChange = [this](QObject *, const QString &name) { PropertyChange(name); };

    Launcher1.Cursor = crHandPoint;
    Launcher1.CanDoOsnap = false;
    Launcher1.CanDoAccuDraw = false;
    Launcher1.MouseDrawElements = TVyMouseDrawElements{mdCursor, mdCursorFrame};
    Launcher1.OnTrackedEntityClick = [this](void *, const QString &, Qt::MouseButton,
                                            Qt::KeyboardModifiers, int, int, double, double,
                                            TVyBaseLayer *layer, int32_t recno, bool &) {
        // A click that hits no entity arrives with a null layer and empties the window.
        if (layer)
            LoadEntity(layer, recno);
        else
            ClearEntity();
    };
    // The tracked action ended: the window goes with it.
    Launcher1.OnFinished = [this](void *) { deleteLater(); };
}

TfrmInspector::~TfrmInspector()
{
    // Cleared first so neither the tracker nor the inspector reaches this object while its members
    // are being destroyed.
    Launcher1.OnFinished = nullptr;
    Launcher1.OnTrackedEntityClick = nullptr;
    Inspector1->OnPropertyHint = nullptr;
    Inspector1->OnPropertyChange = nullptr;
}

void TfrmInspector::Start(TVyCmdLine *cmdLine)
{
    // Stays -1 when no column width is stored, and the inspector then keeps its own split
    // position.
    int col0 = -1;
    RestoreDialogLayout(*this, objectName(), col0);
    if (col0 >= 0) Inspector1->SetSplitPosition(col0);
    cmdLine_ = cmdLine;
    Launcher1.SetCmdLine(cmdLine);
    // The window is shown only after tracking starts, so the first click can already load an
    // entity.
    Launcher1.TrackEntityClick(kTrackID, QString(), true);
    show();
}

void TfrmInspector::ClearEntity()
{
    Inspector1->ClearProperties();
    Inspector1->hide();
    Panel2->hide();
    layer_ = nullptr;
    recno_ = 0;
}

void TfrmInspector::LoadEntity(TVyBaseLayer *layer, int32_t recno)
{
    // The layer and record are stored even when loading fails, so Apply still targets them; in
    // that case the earlier rows stay shown and only the view is repainted.
    layer_ = layer;
    recno_ = recno;
    std::unique_ptr<TVyEntity> entity = layer ? layer->LoadEntityWithRecno(recno) : nullptr;
    if (!entity) {
        if (cmdLine_)
            if (TVyBaseDrawBox *view = cmdLine_->ActiveDrawBox()) view->PaintNow();
        return;
    }
    // BeginUpdate and EndUpdate bracket the rebuild so the rows are cleared and added as one
    // change.
    Inspector1->BeginUpdate();
    if (TVyBaseTable *table = layer->GetDBTable()) {
        // ScriptFields reads the current record, so the table must be moved to this record first.
        table->SetRecNo(recno);
        const std::vector<TVyScriptField> fields = ScriptFields(*table);
        Memo1->setPlainText(entity->AsScript(true, true, &fields));
    } else {
        Memo1->setPlainText(entity->AsScript(true, false, nullptr));
    }
    QString kind = EntityClassName(uint8_t(entity->EntityID()));
    // The title uses the entity class name without its first three characters.
    setWindowTitle(QStringLiteral("%1 attributes").arg(kind.mid(3)));
    LblLayer->setText(QStringLiteral("%1 / %2 ").arg(layer->Name()).arg(recno));
    Inspector1->ClearProperties();
    Inspector1->show();
    Panel2->show();
    AddEntityRows(*Inspector1, *entity);
    Inspector1->EndUpdate();
}

void TfrmInspector::Apply()
{
    if (!layer_ || !cmdLine_) return;
    TVyBaseDrawBox *view = cmdLine_->ActiveDrawBox();
    if (!view) return;
    // Reset so the rect holds only the extents written by this Apply.
    repaint_ = EmptyRect;
    TVyUndoPool &undo = view->UndoPool();
    undo.BeginUndo(uaRestore);
    // Ends the undo step when Apply returns, on every path after BeginUndo, including exceptions
    // that the catch below does not handle.
    struct CloseStep {
        TVyUndoPool &pool;
        ~CloseStep() { pool.EndUndo(); }
    } close{undo};
    try {
        // The record is stored for undo before it is written, and the loop below does the same for
        // each selected record.
        undo.AddToUndo(*layer_, recno_, uaRestore);
        // Runs first with first set to true so firstKind_ is known before any selected entity is
        // checked against it.
        ApplyTo(*layer_, recno_, true);
        TVySelection &selection = view->Selection();
        for (int i = 0; i < selection.Count(); ++i) {
            TVySelectionLayer *sl = selection.Items(i);
            for (int k = 0; k < sl->Recnos.Count(); ++k) {
                const int32_t recno = sl->Recnos[k];
                // Skipped because the loaded entity was already written, and writing it again
                // would store a second undo record.
                if (sl->Layer == layer_ && recno == recno_) continue;  // written first
                undo.AddToUndo(*sl->Layer, recno, uaRestore);
                ApplyTo(*sl->Layer, recno, false);
            }
        }
    } catch (const std::exception &e) {
        ShowErrorBox(e);  // the step holds what was written so far
    }
    // Clears the marks so a second Apply without new edits writes nothing.
    Inspector1->SetModified(false);
    // Only a rect with X1 <= X2 is repainted, meaning at least one written extent was merged in.
    if (repaint_.X1 <= repaint_.X2) view->RepaintRect(repaint_);
    view->PaintNow();
}

void TfrmInspector::ApplyTo(TVyBaseLayer &layer, int32_t recno, bool first)
{
    std::unique_ptr<TVyEntity> entity = layer.LoadEntityWithRecno(recno);
    if (!entity) return;
    // The low seven bits of the entity id select the kind, the same mask AddEntityRows and
    // WriteEntityRows switch on.
    const uint8_t kind = uint8_t(entity->EntityID()) & 0x7F;
    if (first)
        firstKind_ = kind;
    else if (kind != firstKind_)
        return;
    entity->BeginUpdate();
    WriteEntityRows(*Inspector1, *entity);
    entity->EndUpdate();
    entity->UpdateExtension();
    TVyGrapher *grapher = nullptr;
    if (cmdLine_)
        if (TVyBaseDrawBox *view = cmdLine_->ActiveDrawBox()) grapher = &view->Grapher();
    // Passes the active view's grapher when there is one, otherwise null.
    layer.UpdateEntity(recno, entity.get(), grapher);
    // Grows the repaint rect by the entity's extent after the update.
    repaint_ = UnionRect2D(repaint_, entity->Extent());
    Inspector1->update();
}

void TfrmInspector::PropertyHint(const QString &name)
{
    if (name.isEmpty()) {
        LblProperty->clear();
        LblDesc->clear();
        return;
    }
    LblProperty->setText(name);
    if (const TVyBaseProperty *row = Inspector1->PropertyByName(name)) LblDesc->setText(row->Hint);
}

void TfrmInspector::PropertyChange(const QString &name)
{
    // Only the RowCount row matters here: the TableColumns row keeps its own RowCount, which must
    // follow the edited value.
    if (name.compare(QStringLiteral("RowCount"), Qt::CaseInsensitive) != 0) return;
    auto *columns = dynamic_cast<TVyTableColumnsProperty *>(
        Inspector1->PropertyByName(QStringLiteral("TableColumns")));
    const TVyBaseProperty *rows = Inspector1->PropertyByName(name);
    if (columns && rows) columns->RowCount = rows->ValueInteger;
}

void TfrmInspector::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TfrmInspector::closeEvent(QCloseEvent *event)
{
    SaveDialogLayout(*this, objectName(), Inspector1->SplitPosition());
    // When the tracked click is still the current action, popping it ends the action and
    // OnFinished deletes the window; otherwise the window deletes itself here.
    if (cmdLine_ && cmdLine_->GetCurrentActionID() == kTrackID) {
        cmdLine_->Pop();  // its end releases the window
    } else {
        deleteLater();
    }
    event->accept();
}
