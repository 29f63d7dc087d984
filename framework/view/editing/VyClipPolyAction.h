// TClipPolyAction ("CLIP"): the user draws a clipping polygon; at Enter
// the selected closed entities are clipped by it with the map's polygon
// clip settings and the results are added to the current layer. Open
// entities and the kinds that cannot be clipped (symbols, pictures,
// tables, vector texts) are left out of the selection and stay as they
// are; the clipped originals are deleted (undoably) unless the settings
// preserve them.
#pragma once

#include <memory>
#include <vector>

#include "framework/view/cmdline/VyAction.h"

class TVyEntity;
class TVyPolygon;

// ::PolygonClip on two entity lists, refusing an entity that is not
// closed ("Entity is not closed. Cannot clip") before anything is clipped.
void PolygonClipClosed(int op, const std::vector<TVyEntity *> &subject,
                       const std::vector<TVyEntity *> &clip,
                       std::vector<std::unique_ptr<TVyEntity>> &result);

class TClipPolyAction : public TVyAction {
public:
    explicit TClipPolyAction(TVyCmdLine *cmdLine);
    ~TClipPolyAction() override;

    void UndoOperation() override;

    int Count() const { return count_; }
    TVyPolygon &Polygon() const { return *polygon_; }

private:
    void Place(const TVyPoint &p);
    void Enter();
    void Clip();
    void Prompt();
    void Refresh();

    std::unique_ptr<TVyPolygon> polygon_;
    int count_ = 0;
};
