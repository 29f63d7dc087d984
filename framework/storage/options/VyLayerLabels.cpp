// The label generator of the layer options: label texts computed from an
// expression per record, placed on the entity (its centre or its box) or
// along its segments, with a shadow on layers that ask for one.
#include "framework/storage/options/VyLayerOptions.h"

#include "framework/languages/expr/Expression.h"
#include "framework/languages/gis/VyMainExpr.h"
#include "framework/model/core/VyGeometry.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/core/VyVectorGeometry.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/entities/VyEntityList.h"
#include "framework/model/entities/VyLabelText.h"
#include "framework/model/entities/VyOpenedEntity.h"
#include "framework/model/entities/VySplineText.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayerInfo.h"
#include "framework/model/map/VyBaseGIS.h"
#include "framework/model/system/VyPreferences.h"

namespace {

TVyPoint Moved(const TVyPoint &p, double dx, double dy)
{
    return {p.X + dx, p.Y + dy};
}

// A label and its shadow enter the list when the label can be seen in
// clip, the shadow first so that it is drawn underneath.
void Keep(TVyEntityList &list, std::unique_ptr<TVyEntity> label, std::unique_ptr<TVyEntity> shadow,
          const TVyRect &clip)
{
    if (!label) return;
    if (!IsBoxVisible(label->Extent(), clip, GlobalPreferences().MinVisiblePermille)) return;
    if (shadow) list.Add(std::move(shadow));
    list.Add(std::move(label));
}

// Fills path with the points a curved label follows: the entity's drawn
// points, or, when the entity reaches outside clip, its drawn segments
// clipped to clip and joined again into one polyline. Empty when nothing
// is left.
void CurvedLabelPath(const TVyEntity &entity, const TVyRect &clip, TVyVector &path)
{
    const TVyVector &drawn = entity.DrawPoints();
    const TVyRect &box = entity.Extent();
    if (box.X1 >= clip.X1 && box.X2 <= clip.X2 && box.Y1 >= clip.Y1 && box.Y2 <= clip.Y2) {
        for (int32_t i = 0; i < drawn.Count(); ++i) path.AddPoint(drawn.GetPoint(i));
        return;
    }
    TVyVector pieces;
    ClipVectorSegments(drawn, clip, IdentityMatrix, {}, &pieces);
    // The pieces are two-point parts: drop each repeated joint point.
    const int32_t count = pieces.Count();
    for (int32_t i = 0; i < count; ++i)
        if (i < 2 || (count - i) % 2 != 0) path.AddPoint(pieces.GetPoint(i));
}

// A label along path: the whole text set character by character on the
// path taken as a polyline, moved by (dx, dy) for a shadow.
std::unique_ptr<TVyEntity> CurvedLabel(const TVyVector &path, const QString &text,
                                       const TVyFontTool &font, bool trueType, double dx, double dy)
{
    auto label = std::make_unique<TVySplineText>(trueType, text);
    label->FontTool()->Assign(font);
    label->SetAlongPoints(true);
    label->SetFittedToLen(false);
    for (int32_t i = 0; i < path.Count(); ++i)
        label->Points().AddPoint(Moved(path.GetPoint(i), dx, dy));
    label->UpdateExtension();
    return label;
}

}  // namespace

void TVyLayerOptions::CompileLabelExpr(TVyBaseLayer *layer)
{
    LabelCompiled.reset();
    if (LabelExpr.trimmed().isEmpty() || !layer) return;
    auto expr = std::make_unique<TVyMainExpr>(dynamic_cast<TVyBaseGIS *>(layer->GIS()), layer);
    expr->ParseExpression(LabelExpr);
    LabelCompiled = std::move(expr);
}

bool TVyLayerOptions::LabelsActive() const
{
    return ShowLabels && LabelCompiled && LabelCompiled->Expression() &&
           GlobalPreferences().ShowTexts;
}

void TVyLayerOptions::PrepareLabels(TVyBaseLayer *, TVyGrapher &grapher)
{
    if (!LabelsActive()) return;
    const TVyPreferences &prefs = GlobalPreferences();
    labelFont_ = std::make_unique<TVyFontTool>();
    labelFont_->Assign(prefs.DefaultFont);
    lines_ = std::make_unique<QStringList>();
    const double x = grapher.ScreenDistToWorldX(prefs.ShadowOffset);
    const double y = grapher.ScreenDistToWorldY(prefs.ShadowOffset);
    switch (prefs.ShadowDirection) {
    case 1: shadowDX_ = x, shadowDY_ = y; break;
    case 2: shadowDX_ = -x, shadowDY_ = -y; break;
    case 3: shadowDX_ = -x, shadowDY_ = y; break;
    default: shadowDX_ = x, shadowDY_ = -y; break;
    }
}

void TVyLayerOptions::FreeLabelResources()
{
    if (!LabelsActive()) return;
    labelFont_.reset();
    lines_.reset();
}

std::unique_ptr<TVyEntityList> DrawLayerLabels(TVyLayerOptions &entry, TVyBaseLayer *layer,
                                               int32_t recno, const TVyRect &clip,
                                               TVyGrapher &grapher, TVyEntity *entity)
{
    if (!entry.LabelsActive() || !layer || !entity) return nullptr;
    // Labels asked for without PrepareLabels get the resources it makes.
    if (!entry.labelFont_ || !entry.lines_) entry.PrepareLabels(layer, grapher);
    layer->SetRecno(recno);
    layer->Synchronize();
    const QString value = entry.LabelCompiled->Expression()->AsString();
    QString normalised = value;
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    *entry.lines_ = normalised.split(QLatin1Char('\n'));
    const QString whole = entry.lines_->join(QString());
    if (whole.isEmpty()) return nullptr;

    TVyFontTool &font = *entry.labelFont_;
    font.Assign(entry.LabelFont);
    if (entry.LabelHeightInPoints) font.Height = grapher.PointsToWorld(entry.LabelFont.Height);

    auto list = std::make_unique<TVyEntityList>();
    const bool trueType = entry.LabelTrueType != 0;
    const bool shadowed = trueType && layer->LayerInfo() && layer->LayerInfo()->GetTextShadow();
    const TColor shadowColor = GlobalPreferences().ShadowColor;
    const double dx = entry.shadowDX_, dy = entry.shadowDY_;
    const uint8_t position = entry.LabelPosition;

    // One label from p1 to p2 at angle, with its shadow when asked for.
    auto place = [&](const QString &text, const TVyPoint &p1, const TVyPoint &p2, double angle) {
        std::unique_ptr<TVyEntity> label =
            CreateTextEntity(text, position, p1, angle, p2, font, trueType);
        std::unique_ptr<TVyEntity> shadow;
        if (label && shadowed) {
            shadow = CreateTextEntity(text, position, Moved(p1, dx, dy), angle, Moved(p2, dx, dy),
                                      font, trueType);
            if (shadow && shadow->FontTool()) shadow->FontTool()->Color = shadowColor;
        }
        Keep(*list, std::move(label), std::move(shadow), clip);
    };

    if (entry.LabelAlongLine && dynamic_cast<TVyOpenedEntity *>(entity)) {
        if (entry.LabelCurved) {
            TVyVector path;
            CurvedLabelPath(*entity, clip, path);
            if (path.Count() < 2) return list;
            std::unique_ptr<TVyEntity> label = CurvedLabel(path, whole, font, trueType, 0, 0);
            std::unique_ptr<TVyEntity> shadow;
            if (shadowed) {
                shadow = CurvedLabel(path, whole, font, trueType, dx, dy);
                shadow->FontTool()->Color = shadowColor;
            }
            Keep(*list, std::move(label), std::move(shadow), clip);
            return list;
        }
        const TVyVector &points = entity->Points();
        int line = 0;
        for (int32_t part = 0; part < points.PartCount(); ++part) {
            int32_t first = 0, last = 0;
            points.PartRange(part, first, last);
            for (int32_t i = first; i + 1 < last; ++i) {
                const TVyPoint p1 = points.GetPoint(i), p2 = points.GetPoint(i + 1);
                if (entry.LabelEachSegment) {
                    place(entry.lines_->value(line++), p1, p2, Angle2D(p1, p2));
                } else {
                    place(whole, p1, p2, Angle2D(p1, p2));
                    return list;
                }
            }
        }
        return list;
    }

    TVyPoint p1, p2;
    if (entity->EntityID() == idPlace || position == 0) {
        p1 = p2 = entity->Centroid();
    } else {
        const TVyRect &box = entity->Extent();
        p1 = {box.X1, box.Y1};
        p2 = {box.X2, box.Y2};
    }
    place(whole, p1, p2, 0);
    return list;
}
