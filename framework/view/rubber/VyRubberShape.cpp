/*
 * Keeps one temporary entity that the command line draws on its views: Draw and Erase set the
 * shown flag and ask the command line to redraw, and Paint, called for each view being painted,
 * draws the entity only while that flag is set. SetPointFrom moves the trailing points so the
 * shape follows the cursor.
 */
#include "framework/view/rubber/VyRubberShape.h"

#include "framework/model/core/VyVector.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/commandtable/VyAddEntityAction.h"
#include "framework/view/control/VyBaseDrawBox.h"

TVyRubberShape::TVyRubberShape(TVyCmdLine *cmdLine, std::unique_ptr<TVyEntity> entity)
    : cmdLine_(cmdLine), entity_(std::move(entity))
{}

TVyRubberShape::~TVyRubberShape() = default;

TVyVector &TVyRubberShape::Points() const
{
    return entity_->Points();
}

void TVyRubberShape::Draw()
{
    shown_ = true;
    if (cmdLine_) cmdLine_->DrawRubberEntity(entity_.get());
}

void TVyRubberShape::Erase()
{
    if (!shown_) return;
    shown_ = false;
    if (cmdLine_) cmdLine_->DrawRubberEntity(entity_.get());
}

// Example: with 3 points and k = 5, points 3, 4 and 5 become p and points 0 to 2 keep their
// values; with k = 1, points 1 and 2 become p. A negative k changes nothing.
void TVyRubberShape::SetPointFrom(int k, const TVyPoint &p)
{
    if (k < 0) return;
    TVyVector &v = entity_->Points();
    const int n = v.Count();
    if (k >= n) {
        for (int i = n; i <= k; ++i) v.PutPoint(i, p);
        return;
    }
    for (int i = k; i < n; ++i) v.PutPoint(i, p);
}

void TVyRubberShape::Paint(void *sender, QPainter &canvas) const
{
    if (!shown_ || !sender) return;
    // The extent is brought up to date before drawing, since SetPointFrom may have moved points
    // since the last paint.
    entity_->UpdateExtension();
    DrawRubberEntityOn(*static_cast<TVyBaseDrawBox *>(sender), canvas, *entity_);
}
