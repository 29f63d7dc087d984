/*
 * Shows a small tool window of river trees for moving the map to a river. The constructor builds
 * one QTreeWidget per office from OfficeTrees, with group nodes holding river nodes, and shows
 * only the tree of the current office. Each node keeps its image index and kind in item data
 * roles, and SetImage updates the role and the icon together, so ImageOf always matches what is
 * drawn. A click on a river marks it as chosen and calls GoToRiver, and expanding or collapsing a
 * group swaps its folder icon.
 */
#include "app/registers/navigation/FrmIndex1.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QShowEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/registers/navigation/GoToRiver.h"
#include "app/registers/navigation/RiverTrees.h"
#include "app/shell/kit/WindowRegistry.h"
#include "app/shell/kit/WorkContext.h"
#include "app/shell/state/AppState.h"

namespace {

constexpr int kImageRole = Qt::UserRole + 1;  // the node's image index
constexpr int kStateRole = Qt::UserRole + 2;  // -1 group, else the river's number

// The node images: a closed and an open folder, a marked and a plain river.
QIcon NodeIcon(int Image)
{
    // The icon is drawn on a transparent 16×16 pixmap, so no image files are needed; any value
    // other than the two folder kinds draws a river.
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    switch (Image) {
    case TfrmIndex1::niClosedGroup:
    case TfrmIndex1::niOpenGroup:
        g.setPen(QColor(150, 110, 20));
        g.setBrush(Image == TfrmIndex1::niOpenGroup ? QColor(255, 230, 140) : QColor(230, 190, 80));
        g.drawRect(QRectF(1.5, 4.5, 13, 9));
        g.drawRect(QRectF(1.5, 2.5, 5, 2));
        break;
    default:
        g.setPen(
            QPen(Image == TfrmIndex1::niChosenRiver ? QColor(200, 0, 0) : QColor(30, 80, 180), 2));
        g.drawPath([] {
            QPainterPath river;
            river.moveTo(2, 12);
            river.cubicTo(6, 2, 10, 14, 14, 4);
            return river;
        }());
        if (Image == TfrmIndex1::niChosenRiver) {
            g.setPen(Qt::NoPen);
            g.setBrush(QColor(200, 0, 0));
            g.drawEllipse(QPointF(12, 12), 2.5, 2.5);
        }
        break;
    }
    return QIcon(p);
}

void SetImage(QTreeWidgetItem *Node, int Image)
{
    Node->setData(0, kImageRole, Image);
    Node->setIcon(0, NodeIcon(Image));
}

}  // namespace

TfrmIndex1::TfrmIndex1(TWorkContext &Context)
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                           Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint),
      context_(Context)
{
    setObjectName(QStringLiteral("frmIndex1"));
    setWindowTitle(QStringLiteral("하천이동"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    int number = 0;
    for (const TOfficeTree &t : OfficeTrees()) {
        auto *tree = new QTreeWidget(this);
        tree->setObjectName(t.Name);
        tree->setHeaderHidden(true);
        tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
        for (const TRiverGroup &g : t.Groups) {
            auto *group = new QTreeWidgetItem(tree, {g.Name});
            // -1 marks a group. Rivers get a running number that does not restart per tree, so
            // each river node's number is unique across all offices.
            group->setData(0, kStateRole, -1);
            SetImage(group, niClosedGroup);
            for (const QString &r : g.Rivers) {
                auto *river = new QTreeWidgetItem(group, {r});
                river->setData(0, kStateRole, ++number);
                SetImage(river, niRiver);
            }
        }
        // Every tree starts hidden and only the current office's tree is put in the layout. The
        // others remain hidden child widgets, still connected.
        tree->hide();
        connect(tree, &QTreeWidget::itemClicked, this,
                [this, tree](QTreeWidgetItem *node, int) { NodeClicked(tree, node); });
        connect(tree, &QTreeWidget::itemExpanded, this,
                [this, tree](QTreeWidgetItem *node) { GroupToggled(tree, node, true); });
        connect(tree, &QTreeWidget::itemCollapsed, this,
                [this, tree](QTreeWidgetItem *node) { GroupToggled(tree, node, false); });
        trees_.push_back(tree);
    }
    // The tree is picked once, at construction, from the office code, so a later office change
    // does not switch trees in an open window.
    shown_ = trees_[size_t(OfficeTreeIndex(AppState().OfficeCode))];
    layout->addWidget(shown_);
    shown_->show();
}

int TfrmIndex1::ImageOf(const QTreeWidgetItem *Node)
{
    return Node ? Node->data(0, kImageRole).toInt() : -1;
}

void TfrmIndex1::showEvent(QShowEvent *Event)
{
    QWidget::showEvent(Event);
    // The size is set on every show, and the window is centred on the primary screen by
    // subtracting half of 162×400.
    resize(162, 400);
    if (const QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - QPoint(81, 200));
}

void TfrmIndex1::NodeClicked(QTreeWidget *Tree, QTreeWidgetItem *Node)
{
    // Group nodes and null nodes do nothing.
    if (!Node || Node->data(0, kStateRole).toInt() == -1) return;
    // The next image is worked out before the reset below: clicking the chosen river makes it
    // plain, and clicking any other river makes it the chosen one.
    const int next = ImageOf(Node) == niChosenRiver ? niRiver : niChosenRiver;
    for (int g = 0; g < Tree->topLevelItemCount(); ++g)
        for (int r = 0; r < Tree->topLevelItem(g)->childCount(); ++r)
            SetImage(Tree->topLevelItem(g)->child(r), niRiver);
    SetImage(Node, next);
    GoToRiver(context_, Node->text(0));
}

void TfrmIndex1::GroupToggled(QTreeWidget *Tree, QTreeWidgetItem *Node, bool Expanded)
{
    // The tree named "tviewWonJu" keeps its group icons and current item as they are.
    if (!Node || Tree->objectName() == QLatin1String("tviewWonJu")) return;
    Tree->setCurrentItem(Node);
    SetImage(Node, Expanded ? niOpenGroup : niClosedGroup);
}

USTRAVI_REGISTER_WINDOW("frmIndex1", [](TWorkContext &c) -> QWidget * { return new TfrmIndex1(c); })
