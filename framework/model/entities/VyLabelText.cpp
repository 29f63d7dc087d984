/*
 * Builds the text entity that labels a segment, and lets another module take over making and
 * placing vector labels through two installed function pointers. CreateTextEntity orders the
 * segment's ends by X and makes a TrueType text, the maker's entity or a fitted vector text. It
 * then measures that entity's extent and picks an anchor from the alignment. Finally it places the
 * entity through the matching path: the TrueType points, the installed placer, or a cast to fitted
 * vector text.
 */
#include "framework/model/entities/VyLabelText.h"

#include "framework/model/core/VyGeometry.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/entities/VyFittedVectorText.h"
#include "framework/model/entities/VyTrueTypeText.h"
#include "framework/model/core/VyVector.h"

namespace {
// Both stay null until installed; while null, CreateTextEntity makes a TVyFittedVectorText itself
// or places the label through a cast to that type.
TVyVectorLabelMaker gMaker = nullptr;
TVyVectorLabelPlacer gPlacer = nullptr;
}  // namespace

void SetVectorLabelMaker(TVyVectorLabelMaker maker)
{
    gMaker = maker;
}
void SetVectorLabelPlacer(TVyVectorLabelPlacer placer)
{
    gPlacer = placer;
}

std::unique_ptr<TVyEntity> CreateTextEntity(const QString &text, uint8_t alignment,
                                            const TVyPoint &p1, double angle, const TVyPoint &p2,
                                            const TVyBaseFontTool &fontStyle, bool isTrueType)
{
    // a is the end with the smaller X (p2 when both X are equal), so the text always runs from
    // left to right.
    TVyPoint a = p1.X < p2.X ? p1 : p2;
    TVyPoint b = p1.X < p2.X ? p2 : p1;
    if (angle == 0) {
        // A level label sits at the mean height, e.g. ends at Y 2 and Y 6 both become Y 4.
        a.Y = b.Y = (a.Y + b.Y) / 2;
    } else {
        angle = Angle2D(a, b);
    }
    // b is set on a's level line at the segment's full length, e.g. ends (0,0) and (3,4) give b.X
    // = 5.
    b.X = a.X + Dist2D(p1, p2);

    std::unique_ptr<TVyEntity> label;
    if (isTrueType) {
        auto t = std::make_unique<TVyTrueTypeText>(a, text, fontStyle.GetHeight(), 0);
        t->FontTool()->Assign(fontStyle);
        t->UpdateExtension();
        label = std::move(t);
    } else if (gMaker) {
        label = gMaker(a, text, fontStyle.GetHeight(), fontStyle.GetColor());
        // A maker that returns no entity makes the whole call return null.
        if (!label) return nullptr;
    } else {
        auto t = std::make_unique<TVyFittedVectorText>(a, text, fontStyle.GetHeight(), -1, 0);
        t->SetColor(fontStyle.GetColor());
        label = std::move(t);
    }

    const double w = label->Extent().X2 - label->Extent().X1;
    const double h = label->Extent().Y2 - label->Extent().Y1;
    const double xc = (a.X + b.X) / 2 - w / 2;
    // For a.Y 0 and text height 10: above 11.5, on 5, below -1.5.
    const double above = a.Y + 1.15 * h, on = a.Y + h / 2, below = a.Y - 0.15 * h;
    TVyPoint anchor;
    switch (alignment) {
    case 1: anchor = {xc, above}; break;
    case 2: anchor = {a.X, above}; break;
    case 3: anchor = {b.X - w, above}; break;
    case 4: anchor = {a.X, on}; break;
    case 5: anchor = {b.X - w, on}; break;
    case 6: anchor = {a.X, below}; break;
    case 7: anchor = {xc, below}; break;
    case 8: anchor = {b.X - w, below}; break;
    default: anchor = {xc, on}; break;
    }
    // The anchor is worked out on the level line, then turned about a by the segment's angle.
    if (angle != 0) anchor = TransformPoint2D(anchor, RotateMatrix2D(angle, a));

    if (isTrueType) {
        auto &t = static_cast<TVyTrueTypeText &>(*label);
        t.BeginUpdate();
        t.GetBasePoint();
        // Point 0 holds the base point of the TrueType text; the update bracket groups the point
        // and angle change before the extent is rebuilt.
        t.Points().PutPoint(0, anchor);
        if (angle != 0) t.FontTool()->Angle = float(angle);
        t.EndUpdate();
        t.UpdateExtension();
    } else if (gPlacer) {
        gPlacer(*label, anchor, angle);
    } else if (auto *t = dynamic_cast<TVyFittedVectorText *>(label.get())) {
        t->SetBasePoint(anchor);
        if (angle != 0) t->SetAngle(angle);
    }
    return label;
}
