/*
 * Runs the info tool's kind chooser. A click on a kind ticks it, limits map selection to that
 * kind's layer and starts an info pick whose selections go to ShowInfoForEntity. The chosen layer
 * code is kept in AppState's InfoLayerCode, which the dispatch reads for each selection. The pick
 * handle stays in pick_ until the next pick replaces it or closing resets it. Closing also makes
 * no layer selectable and closes every visible info window.
 */
#include "app/registers/infotool/FrmSelMap.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/registers/infotool/InfoDispatch.h"
#include "app/registers/infotool/InfoWindows.h"
#include "app/shell/common/CommonFunctions.h"
#include "app/shell/database/DbFunctions.h"
#include "app/shell/kit/WindowRegistry.h"
#include "app/shell/kit/WorkContext.h"
#include "app/shell/kit/WorkWindowBase.h"
#include "app/shell/maplinks/MapLinks.h"
#include "app/shell/state/AppState.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/layers/VySelection.h"
#include "framework/storage/map/VyGIS.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/views/VyDrawBox.h"

namespace {

// The kinds the delivered list offers; "부속물" (appurtenances) is known
// to ChooseKind but not listed.
const char *const kKinds[] = {"하천제방", "하천구역", "폐천부지", "지적", "횡단측점"};
// ChooseKind compares the clicked entry's caption against this text.
const QString SAppurtenances = QStringLiteral("부속물");

// The entries' images: a check box, ticked for the chosen kind.
QIcon CheckImage(bool Checked)
{
    // Draws a 14×14 transparent image holding an 11×11 box; the checked image adds a green tick.
    QPixmap p(14, 14);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(64, 64, 64), 1));
    g.setBrush(Qt::white);
    g.drawRect(QRectF(1.5, 1.5, 11, 11));
    if (Checked) {
        g.setPen(QPen(QColor(0, 110, 0), 2));
        g.drawPolyline(QPolygonF({QPointF(3.5, 7), QPointF(6, 10), QPointF(11, 4)}));
    }
    return QIcon(p);
}

}  // namespace

TfrmSelMap::TfrmSelMap(TWorkContext &Context)
    : QWidget(Context.Host, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                                Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                Qt::WindowCloseButtonHint),
      context_(Context)
{
    setObjectName(QStringLiteral("frmSelMap"));
    setWindowTitle(QStringLiteral("객체 선택"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    tree_ = new QTreeWidget(this);
    tree_->setObjectName(QStringLiteral("tViewSel"));
    tree_->setHeaderHidden(true);
    tree_->setRootIsDecorated(false);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Every kind starts unticked; ChooseKind ticks the one clicked.
    for (const char *k : kKinds) {
        auto *item = new QTreeWidgetItem(tree_, {QString::fromUtf8(k)});
        item->setIcon(0, CheckImage(false));
    }
    layout->addWidget(tree_, 1);
    auto *buttons = new QHBoxLayout;
    auto *select = new QPushButton(QStringLiteral("선택"), this);
    select->setObjectName(QStringLiteral("btnSelect"));
    auto *quit = new QPushButton(QStringLiteral("종료"), this);
    quit->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(select);
    buttons->addWidget(quit);
    layout->addLayout(buttons);
    connect(tree_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item, int) { ChooseKind(item); });
    // "선택" restarts the pick without changing the chosen layer code or which layers are
    // selectable.
    connect(select, &QPushButton::clicked, this, [this] {
        if (context_.CmdLine) context_.CmdLine->Clear();
        StartInfoPick();
    });
    connect(quit, &QPushButton::clicked, this, [this] { close(); });
    resize(170, 190);

    PlaceOverMap(Context, *this);
}

TfrmSelMap::~TfrmSelMap() = default;

void TfrmSelMap::StartInfoPick()
{
    // Without a pick service nothing starts, and pick_ keeps its previous handle.
    if (!context_.Pick) return;
    TWorkContext *c = &context_;
    TPickRequest pick;
    pick.MapMode = mmInfoSelect;
    // The callback holds a pointer to the context, not to the window.
    pick.Selected = [c](TVyBaseLayer *layer, int recno) { ShowInfoForEntity(*c, layer, recno); };
    pick_ = context_.Pick->Start(std::move(pick));
}

void TfrmSelMap::ChooseKind(QTreeWidgetItem *Item)
{
    if (!Item) return;
    // Every entry's icon is redrawn, so only the clicked entry shows a tick.
    for (int i = 0; i < tree_->topLevelItemCount(); ++i)
        tree_->topLevelItem(i)->setIcon(0, CheckImage(tree_->topLevelItem(i) == Item));
    if (!context_.Map || !context_.Links) return;
    // All layers are made unselectable and any selection is cleared before the new kind's layer is
    // enabled.
    context_.Links->SetAllLayersSelectable(false);
    if (context_.CmdLine) context_.CmdLine->Clear();
    if (context_.View) context_.View->Selection().ClearAndRepaint();

    const QString caption = Item->text(0);
    TAppState &state = AppState();
    // Appurtenances span two layers. Both are made selectable, and STV014 becomes the info code,
    // which WindowFor maps to the same window as STV016.
    if (caption == SAppurtenances) {
        context_.Links->SetLayerSelectable(QStringLiteral("STV014"), true);
        context_.Links->SetLayerSelectable(QStringLiteral("STV016"), true);
        state.InfoLayerCode = QStringLiteral("STV014");
    } else {
        state.InfoLayerCode = LayerCodeByName(caption);
        TVyBaseLayers *layers = context_.Map->Layers();
        // A kind whose layer is not on the map shows a message and returns with no layer
        // selectable and no new pick started.
        if (!layers || !layers->LayerByName(state.InfoLayerCode)) {
            if (context_.Reporter)
                context_.Reporter->Info(u'[' + caption +
                                        QStringLiteral("]레이어가 지도상에 없습니다."));
            return;
        }
        context_.Links->SetLayerSelectable(state.InfoLayerCode, true);
    }
    if (context_.RefreshLayerPanel) context_.RefreshLayerPanel();
    if (context_.SetStatusText) context_.SetStatusText(caption + QStringLiteral("선택모드"));
    StartInfoPick();
}

void TfrmSelMap::closeEvent(QCloseEvent *Event)
{
    // ended_ makes the teardown run only once, even if closing is requested again.
    if (!ended_) {
        ended_ = true;
        pick_.reset();
        if (context_.Links) context_.Links->SetAllLayersSelectable(false);
        if (context_.CmdLine) context_.CmdLine->Clear();
        if (context_.RefreshLayerPanel) context_.RefreshLayerPanel();
        for (const QString &name : InfoWindowNames())
            if (QWidget *w = FindForm(name); w && w->isVisible()) w->close();
    }
    QWidget::closeEvent(Event);
}

// Registers the form name with a factory so the window registry can create this window.
USTRAVI_REGISTER_WINDOW("frmSelMap", [](TWorkContext &c) -> QWidget * { return new TfrmSelMap(c); })
