/*
 * An interactive command that draws a link between two nodes of the current layer. The constructor
 * narrows picking to nodes and snapping to the current layer, saving both settings for the
 * destructor to restore, and installs mouse, key and paint handlers. The first click must land on
 * a node; later clicks add vertices until one lands on a node, which ends the link, and Enter can
 * also end it. LinkNodes then adds the link unless one already joins the two nodes, and records
 * its number in both nodes' link lists.
 */
#include "framework/view/creation/VyAddNodeLinkAction.h"

#include <QPainter>

#include "framework/model/core/VyIntegerList.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/entities/VyNetwork.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/map/VyBaseGIS.h"
#include "framework/model/system/VyCursors.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/commandtable/VyAddEntityAction.h"
#include "framework/view/commandtable/VyCommandTable.h"
#include "framework/view/control/VyBaseDrawBox.h"
#include "framework/view/snapping/VyAccuSnap.h"

namespace {

TVyBaseLayer *CurrentLayerOf(TVyCmdLine *cmdLine)
{
    // Any missing link in the chain (command line, view or map) gives null.
    TVyBaseDrawBox *view = cmdLine ? cmdLine->ActiveDrawBox() : nullptr;
    TVyBaseGIS *map = view ? view->GIS() : nullptr;
    return map ? map->CurrentLayer() : nullptr;
}

}  // namespace

TAddNodeLinkAction::TAddNodeLinkAction(TVyCmdLine *cmdLine)
    : TVyAction(cmdLine), link_(std::make_unique<TVyNodeLink>(1, true))
{
    // The point list is emptied so that count_, starting at 0, indexes the next fixed vertex.
    link_->Points().Clear();
    if (TVyPenTool *pen = link_->PenTool()) pen->Width = GlobalPreferences().DefaultPen.Width;
    // The framework gets a raw pointer; it is cleared before link_ gives up the entity or is
    // destroyed.
    SetEntityUnderConstruction(link_.get());
    CanDoOsnap = true;
    if (cmdLine && cmdLine->AccuSnap()) {
        savedSnapLayer_ = cmdLine->AccuSnap()->SnapLayerName;
        TVyBaseLayer *layer = CurrentLayerOf(cmdLine);
        cmdLine->AccuSnap()->SnapLayerName = layer ? layer->Name() : QString();
    }
    view_ = cmdLine ? cmdLine->ActiveDrawBox() : nullptr;
    if (view_) {
        savedNoPick_ = view_->NoPickFilter;
        TVyEntityIDs others;
        // Every entity kind except idNode goes into the no-pick filter, so PickNode can only find
        // nodes.
        for (int k = 0; k < EntityIDCount; ++k)
            if (TVyEntityID(k) != idNode) others.Include(TVyEntityID(k));
        view_->NoPickFilter = others;
    }
    Cursor = crCross;
    WaitingForPoint = true;
    Caption = QStringLiteral("First point : ");
    if (view_) view_->update();

    OnMouseDown = [this](void *, Qt::MouseButton button, Qt::KeyboardModifiers, int, int, double,
                         double) {
        if (!link_) return;
        if (button == Qt::RightButton) {
            Enter();
            return;
        }
        // Disarmed until mouse-up, so a move between press and release cannot shift the point just
        // fixed.
        armed_ = false;
        const TVyPoint p = PointerPoint();
        const int32_t node = PickNode(p);
        if (count_ == 0) {
            // A first click off a node leaves count_ at 0 and waits for another click.
            if (node == 0) {
                CmdLine->StatusMessage(QStringLiteral("Node was not clicked"));
                Refresh();
                armed_ = true;
                return;
            }
            link_->SetFromNode(node);
        } else if (node != 0) {
            link_->SetToNode(node);
            // The end vertex goes at index count_, and SetCount(count_ + 1) drops any rubber point
            // after it. Example: from node, then a click on a node with count_ 1 leaves two
            // points.
            Place(p);
            link_->Points().SetCount(count_ + 1);
            LinkNodes();
            Finished = true;
            Refresh();
            return;
        }
        // A fixed vertex at count_; the next mouse move writes the rubber point at the new count_.
        Place(p);
        ++count_;
        SetCaption(QStringLiteral("Next point : "));
        CmdLine->StatusMessage(QString());
        Refresh();
    };
    OnMouseUp = [this](void *, Qt::MouseButton, Qt::KeyboardModifiers, int, int, double, double) {
        armed_ = true;
    };
    OnMouseMove = [this](void *, Qt::KeyboardModifiers, int, int, double, double) {
        if (!armed_ || !link_) return;
        Place(PointerPoint());
        Refresh();
    };
    OnKeyPress = [this](void *, QChar &key) {
        if (key == QChar(u'\r')) {
            Enter();
            // The key is cleared so it is not handled again after this action.
            key = QChar();
        } else if (key == QChar(0x1B)) {
            key = QChar();
            // Escape with no fixed vertex cancels the whole command: the link is dropped and the
            // action finishes.
            if (!link_ || count_ == 0) {
                if (EntityUnderConstruction() == link_.get()) SetEntityUnderConstruction(nullptr);
                link_.reset();
                Finished = true;
            } else {
                --count_;
                // SetCount(count_) drops the last fixed vertex and the rubber point. Place then
                // puts a rubber point back at the pointer when vertices remain.
                link_->Points().SetCount(count_);
                if (count_ == 0) SetCaption(QStringLiteral("First point : "));
                if (count_ > 0) Place(PointerPoint());
            }
            Refresh();
        }
    };
    OnPaint = [this](void *sender, QPainter &canvas) {
        // The rubber link is drawn only while armed and with at least two points.
        if (armed_ && link_ && !Finished && link_->Points().Count() > 1)
            DrawRubberEntityOn(*static_cast<TVyBaseDrawBox *>(sender), canvas, *link_);
    };
}

TAddNodeLinkAction::~TAddNodeLinkAction()
{
    if (EntityUnderConstruction() == link_.get()) SetEntityUnderConstruction(nullptr);
    if (CmdLine && CmdLine->AccuSnap()) CmdLine->AccuSnap()->SnapLayerName = savedSnapLayer_;
    if (view_) {
        view_->NoPickFilter = savedNoPick_;
        view_->update();
    }
}

TVyPoint TAddNodeLinkAction::PointerPoint()
{
    TVyPoint p = CmdLine->CurrentPoint;
    // When snapping is on, the snapped point replaces the raw pointer point.
    if (CmdLine->IsSnapping()) CmdLine->GetSnappedPoint(p);
    return p;
}

void TAddNodeLinkAction::Place(const TVyPoint &p)
{
    TVyVector &v = link_->Points();
    const int n = v.Count();
    // The point is written at count_ and at every later index up to the old count, so leftover
    // rubber points collapse onto it.
    v.PutPoint(count_, p);
    for (int i = count_ + 1; i < n; ++i) v.PutPoint(i, p);
    if (count_ == 0) WaitingForPoint = false;
}

int32_t TAddNodeLinkAction::PickNode(const TVyPoint &p)
{
    TVyBaseDrawBox *view = CmdLine->ActiveDrawBox();
    TVyBaseLayer *current = CurrentLayerOf(CmdLine);
    if (!view || !current) return 0;
    TVyBaseLayer *layer = nullptr;
    int32_t recno = 0;
    int code = 0;
    if (!view->PickEntity(GlobalPreferences().Aperture, current->Name(), p.X, p.Y, layer, recno,
                          code))
        return 0;
    // Only a pick on the current layer counts. 0 means no node.
    return layer == current ? recno : 0;
}

void TAddNodeLinkAction::Enter()
{
    if (!link_ || !link_->Points().CanGrow) return;
    // Ending by Enter needs more than one fixed vertex and both ends set. SetCount(count_) drops
    // the rubber point first.
    if (count_ > 1 && link_->FromNode() != 0 && link_->ToNode() != 0) {
        link_->Points().SetCount(count_);
        LinkNodes();
        Finished = true;
        Refresh();
        return;
    }
    ShowErrorBox(QString::fromLatin1(SNeedMorePoints));
}

// Searches the node's link list for a link joining first and second. One in the reverse direction
// is rewritten in place with its ends swapped and points reversed, and is then treated as found.
// Link numbers outside the layer's record range are skipped.
bool TAddNodeLinkAction::FindLink(TVyBaseLayer &layer, int32_t node, int32_t first, int32_t second)
{
    std::unique_ptr<TVyEntity> owner = layer.LoadEntityWithRecno(node);
    auto *n = dynamic_cast<TVyNode *>(owner.get());
    if (!n) return false;
    const TVyIntegerList &links = n->GetLinkList();
    for (int i = 0; i < links.Count(); ++i) {
        const int32_t recno = links[i];
        if (recno < 1 || recno > layer.GetRecordCount()) continue;
        std::unique_ptr<TVyEntity> e = layer.LoadEntityWithRecno(recno);
        auto *link = dynamic_cast<TVyNodeLink *>(e.get());
        if (!link) continue;
        if (link->FromNode() == first && link->ToNode() == second) return true;
        if (link->FromNode() == second && link->ToNode() == first) {
            link->SetFromNode(first);
            link->SetToNode(second);
            link->Points().Reverse();
            TVyBaseDrawBox *view = CmdLine->ActiveDrawBox();
            layer.UpdateEntity(recno, link, view ? &view->Grapher() : nullptr);
            return true;
        }
    }
    return false;
}

void TAddNodeLinkAction::LinkNodes()
{
    const int32_t first = link_->FromNode(), second = link_->ToNode();
    // A link from a node to itself is rejected before any layer access.
    if (first == second) {
        ShowErrorBox(QStringLiteral("Cannot link to same node"));
        return;
    }
    TVyBaseLayer *layer = CurrentLayerOf(CmdLine);
    if (!layer) return;
    // Returns null for an out-of-range record number or an entity that is not a node. Ownership
    // moves to the TVyNode pointer only after the type check.
    auto loadNode = [layer](int32_t recno) -> std::unique_ptr<TVyNode> {
        if (recno < 1 || recno > layer->GetRecordCount()) return nullptr;
        std::unique_ptr<TVyEntity> e = layer->LoadEntityWithRecno(recno);
        if (!dynamic_cast<TVyNode *>(e.get())) return nullptr;
        return std::unique_ptr<TVyNode>(static_cast<TVyNode *>(e.release()));
    };
    std::unique_ptr<TVyNode> a = loadNode(first), b = loadNode(second);
    if (!a || !b) return;
    // Both nodes' lists are searched; a link found in either direction stops the add.
    if (FindLink(*layer, first, first, second) || FindLink(*layer, second, first, second)) return;
    TVyEntity *raw = link_.get();
    // From here link_ is null, which the handlers check; raw is kept to compare with the entity
    // under construction.
    std::unique_ptr<TVyEntity> entity = std::move(link_);
    const int32_t recno = AddEntityToCurrentLayer(*CmdLine, entity);
    if (EntityUnderConstruction() == raw) SetEntityUnderConstruction(nullptr);
    // A record number of 0 or less means nothing was added, and the nodes are left unchanged.
    if (recno <= 0) return;
    TVyBaseDrawBox *view = CmdLine->ActiveDrawBox();
    TVyGrapher *grapher = view ? &view->Grapher() : nullptr;
    // The new record number is appended to both nodes' link lists, and each node is written back
    // to the layer.
    a->GetLinkList().Add(recno);
    b->GetLinkList().Add(recno);
    layer->UpdateEntity(first, a.get(), grapher);
    layer->UpdateEntity(second, b.get(), grapher);
}

void TAddNodeLinkAction::Refresh()
{
    if (CmdLine) CmdLine->RefreshDrawBoxes();
}
