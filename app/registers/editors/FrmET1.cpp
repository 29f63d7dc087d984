/*
 * A floating tool window for picking which spatial layer to edit. Each click on a kind in the list
 * starts a pick through context_.Pick in that kind's map mode and marks that item alone as chosen.
 * It then makes the kind's layer the only selectable layer and the current layer, and unlocks it
 * after the layer panel is rebuilt. The pick handle in pick_ lives until the next click or the
 * final close. A pick ended from elsewhere only clears the marks through PickEnded. The delete
 * button asks first and then deletes the view's selection.
 */
#include "app/registers/editors/FrmET1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <iterator>

#include "app/shell/kit/WindowMessages.h"
#include "app/shell/kit/WindowRegistry.h"
#include "app/shell/kit/WorkContext.h"
#include "app/shell/maplinks/MapLinks.h"
#include "app/shell/state/AppState.h"
#include "framework/model/core/VyErrors.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayerInfo.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/storage/map/VyGIS.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/views/VyDrawBox.h"

namespace {

// Each kind's map mode is mmSpatialEditFirst + its number - 1.
struct TKind {
    int Number;
    const char *Caption;
    const char *Layer;
};

const TKind Kinds[] = {
    {1, "하천제방", "STV012"},   {2, "제방호안", "STV013"},      {3, "부속물(면)", "STV014"},
    {4, "부속물(점)", "STV016"}, {5, "하천구역", "STV017"},      {6, "하천예정지", "STV018"},
    {7, "폐천부지", "STV019"},   {8, "고수부지", "STV020"},      {9, "허가구역", "STV021"},
    {10, "금지구역", "STV021"},  {11, "홍수범람구역", "STV022"}, {12, "지적", "STV023"},
    {13, "표석", "STV031"},
};
// Ties the table length to the map mode range: with 13 rows, mmSpatialEditFirst + 12 must equal
// mmSpatialEditLast, so adding or removing a kind without widening the range fails to compile.
static_assert(mmSpatialEditFirst + int(std::size(Kinds)) - 1 == mmSpatialEditLast);

// This kind is still listed and still starts its pick, but the layer setup is skipped and an
// information message is shown instead of an error.
const int CadastralKind = 12;  // not ready for editing yet

// Linear search by number rather than by index, so a number outside the table (0, 14) gives
// nullptr.
const TKind *KindOf(int Number)
{
    for (const TKind &k : Kinds)
        if (k.Number == Number) return &k;
    return nullptr;
}

// The hourglass for the length of a scope.
struct TWaitCursor {
    // Scoped use of the override cursor: the destructor restores it even when an exception leaves
    // the scope.
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

QString TfrmET1::LayerOf(int Number)
{
    const TKind *k = KindOf(Number);
    return k ? QString::fromLatin1(k->Layer) : QString();
}

// For example, kind 4 gives mmSpatialEditFirst + 3; an unknown number gives -1.
int TfrmET1::MapModeOf(int Number)
{
    const TKind *k = KindOf(Number);
    return k ? mmSpatialEditFirst + k->Number - 1 : -1;
}

// Without a parent the window hangs off the context's host, as a tool window that stays above it.
TfrmET1::TfrmET1(TWorkContext &Context, QWidget *Parent)
    : QWidget(Parent ? Parent : Context.Host, Qt::Tool | Qt::WindowStaysOnTopHint),
      context_(Context)
{
    setObjectName(QStringLiteral("frmET1"));
    setWindowTitle(QStringLiteral("공간DB편집"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto *group = new QGroupBox(QStringLiteral("편집 레이어 선택"), this);
    auto *inGroup = new QVBoxLayout(group);
    tree_ = new QTreeWidget(group);
    tree_->setObjectName(QStringLiteral("tViewLayer"));
    tree_->setHeaderHidden(true);
    tree_->setRootIsDecorated(false);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (const TKind &k : Kinds) {
        auto *item = new QTreeWidgetItem(tree_);
        item->setText(0, QString::fromUtf8(k.Caption));
        // Items carry their kind's number, which the click handler reads back, and all start
        // unchosen.
        item->setData(0, NumberRole, k.Number);
        item->setData(0, ImageRole, 0);
        item->setIcon(0, style()->standardIcon(QStyle::SP_FileIcon));
    }
    inGroup->addWidget(tree_);
    layout->addWidget(group, 1);
    auto *buttons = new QHBoxLayout;
    select_ = new QPushButton(QStringLiteral("선택"), this);
    select_->setObjectName(QStringLiteral("btnSelect"));
    delete_ = new QPushButton(QStringLiteral("삭제"), this);
    delete_->setObjectName(QStringLiteral("btnDelete"));
    buttons->addWidget(select_);
    buttons->addWidget(delete_);
    layout->addLayout(buttons);
    // Click and double-click both run the same handler.
    connect(tree_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item, int) { tViewLayerClick(item); });
    connect(tree_, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item, int) { tViewLayerClick(item); });
    connect(select_, &QPushButton::clicked, this, &TfrmET1::btnSelectClick);
    connect(delete_, &QPushButton::clicked, this, &TfrmET1::btnDeleteClick);
    resize(220, 380);
}

void TfrmET1::tViewLayerClick(QTreeWidgetItem *Item)
{
    if (!Item) return;
    const TKind *kind = KindOf(Item->data(0, NumberRole).toInt());
    if (!kind) return;
    // Only the clicked item gets ImageRole 1 and the arrow icon; every other item is reset to 0
    // and the file icon.
    for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
        QTreeWidgetItem *it = tree_->topLevelItem(i);
        const bool chosen = it == Item;
        it->setData(0, ImageRole, chosen ? 1 : 0);
        it->setIcon(0, style()->standardIcon(chosen ? QStyle::SP_ArrowRight : QStyle::SP_FileIcon));
    }
    QString failure;
    {
        // The wait cursor's scope ends before any message box below is shown, so the box gets the
        // normal cursor.
        TWaitCursor wait;
        if (context_.Pick) {
            TPickRequest pick;
            pick.MapMode = MapModeOf(kind->Number);
            // The pick's callback may run after this window is gone; the guarded pointer turns
            // null then, and the callback does nothing.
            QPointer<TfrmET1> self(this);
            pick_.reset();  // the kind chosen before, ended untold
            pick.Ended = [self] {
                if (self) self->PickEnded();
            };
            pick_ = context_.Pick->Start(std::move(pick));
        }
        // The pick for kind 12 has already started at this point; only the layer changes are
        // skipped.
        if (kind->Number == CadastralKind) {
            failure = QStringLiteral("보완작업중입니다!");
        } else if (context_.Map && context_.Links) {
            try {
                const QString name = QString::fromLatin1(kind->Layer);
                // Order matters: every layer is made unselectable first, then the chosen one alone
                // is made selectable and current.
                const int at = context_.Map->Layers()->IndexOfName(name);
                context_.Links->SetAllLayersSelectable(false);
                TVyBaseLayer *layer = context_.Map->Layers()->Items(at);  // refuses a missing layer
                layer->LayerInfo()->SetSelectable(true);
                context_.Map->SetCurrentLayerByName(name);
                // Rebuilding the layer panel locks every layer, so the
                // chosen layer is unlocked after it, or it could not be edited.
                if (context_.RefreshLayerPanel) context_.RefreshLayerPanel();
                layer->LayerInfo()->SetSessionLocked(false);
            } catch (const EVyError &e) {
                failure = QString::fromUtf8(e.what());
                if (context_.RefreshLayerPanel) context_.RefreshLayerPanel();
            }
        }
    }
    // Nothing is shown on success, or when there is no map or links to change.
    if (failure.isEmpty()) return;
    if (kind->Number == CadastralKind)
        ShowWindowInfo(&context_, failure);
    else
        ShowWindowError(&context_, failure);
}

void TfrmET1::btnSelectClick()
{
    // Without a command line in the context the button does nothing.
    if (context_.CmdLine) context_.CmdLine->Clear();
}

void TfrmET1::btnDeleteClick()
{
    // Any answer other than OK leaves the selection untouched.
    if (ShowMessageBox(QStringLiteral("정말 삭제하시겠습니까?"), QStringLiteral("확인"),
                       MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    try {
        if (context_.View) context_.View->DeleteSelection();
    } catch (const EVyError &e) {
        ShowWindowError(&context_, QString::fromUtf8(e.what()));
        // Returning here keeps the success message from following the error.
        return;
    }
    ShowWindowInfo(&context_, QStringLiteral("삭제되었습니다!"));
}

void TfrmET1::showEvent(QShowEvent *Event)
{
    QWidget::showEvent(Event);
    // The window is re-centred on the host each time it is shown, not only the first time.
    if (context_.Host) move(context_.Host->geometry().center() - rect().center());
}

void TfrmET1::closeEvent(QCloseEvent *Event)
{
    // Hidden, not freed: the window keeps its choice while its map is open.
    // When the map goes (another map opens, the program quits) it closes
    // for good, and its pick ends with it.
    if (!ClosingWorkWindows()) {
        Event->ignore();
        hide();
        return;
    }
    // Only the final close releases the pick handle; hiding keeps it.
    pick_.reset();
    QWidget::closeEvent(Event);
}

// Only the marks are cleared; pick_ keeps the ended handle until the next click or the final
// close.
void TfrmET1::PickEnded()
{
    // Another pick or a map command took the map mode: no kind is chosen.
    for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
        QTreeWidgetItem *it = tree_->topLevelItem(i);
        it->setData(0, ImageRole, 0);
        it->setIcon(0, style()->standardIcon(QStyle::SP_FileIcon));
    }
}

// Registers the window's factory under the name "frmET1".
USTRAVI_REGISTER_WINDOW("frmET1", [](TWorkContext &c) -> QWidget * { return new TfrmET1(c); })
