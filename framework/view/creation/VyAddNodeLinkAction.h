// TAddNodeLinkAction ("NODELINK"): a link of the current layer's network
// from one node to another, through optional bend points. Only nodes can
// be picked while it runs. The link is stored and listed in both nodes;
// when the two nodes are linked already, that link is kept (turned to run
// from the first node to the second) and nothing is added.
#pragma once

#include <QPointer>
#include <QString>

#include <memory>

#include "framework/model/core/VyTypes.h"
#include "framework/view/cmdline/VyAction.h"

class TVyBaseDrawBox;
class TVyBaseLayer;
class TVyNodeLink;

class TAddNodeLinkAction : public TVyAction {
public:
    explicit TAddNodeLinkAction(TVyCmdLine *cmdLine);
    ~TAddNodeLinkAction() override;

    TVyNodeLink *Link() const { return link_.get(); }
    int Count() const { return count_; }

private:
    TVyPoint PointerPoint();
    void Place(const TVyPoint &p);
    // The record number of the node under p on the current layer (0: none).
    int32_t PickNode(const TVyPoint &p);
    void Enter();
    void LinkNodes();
    // Looks through the links listed by node for one joining first and
    // second (either way); one found the other way round is turned.
    bool FindLink(TVyBaseLayer &layer, int32_t node, int32_t first, int32_t second);
    void Refresh();

    std::unique_ptr<TVyNodeLink> link_;
    int count_ = 0;
    bool armed_ = false;
    QString savedSnapLayer_;
    QPointer<TVyBaseDrawBox> view_;
    TVyEntityIDs savedNoPick_;
};
