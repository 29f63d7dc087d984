/*
 * Restyles a layer's entities while they are painted. ApplyToLayer checks the layer's name,
 * compiles every range through Prepare and installs a before-paint hook. The hook calls
 * StyleEntity for each painted entity; StyleEntity moves the layer to that entity's record, tests
 * the compiled expressions in range order and copies the styles of the first match into the
 * entity. The hooks reach the builder only through self_, a shared pointer to a pointer that the
 * destructor sets to null, so a hook that outlives its builder returns without doing anything.
 */
#include "framework/storage/thematic/VyThematicBuilder.h"

#include "framework/languages/gis/VyMainExpr.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/entities/VyPointEntities.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/map/VyBaseGIS.h"

namespace {

constexpr const char *SNotBoolean = "Expression is not of boolean type !";

// True for the kinds from idPoint through idEllipse in the enum's order, plus idSpline; entities
// of any other kind are painted with their own styles.
bool IsStyledKind(TVyEntityID kind)
{
    return (kind >= idPoint && kind <= idEllipse) || kind == idSpline;
}

}  // namespace

TVyThematicBuilder::TVyThematicBuilder() : self_(std::make_shared<TVyThematicBuilder *>(this)) {}

TVyThematicBuilder::~TVyThematicBuilder()
{
    // Hooks still installed on layers find the builder gone.
    *self_ = nullptr;
}

void TVyThematicBuilder::Assign(const TVyThematicBuilder &other)
{
    LayerName = other.LayerName;
    // The ranges are copied item by item; compiled_ and prepared_ are not copied, so the copy
    // styles nothing until ApplyToLayer prepares it.
    ranges_.Assign(other.ranges_);
    Title = other.Title;
    ShowThematic = other.ShowThematic;
    ApplyPen = other.ApplyPen;
    ApplyBrush = other.ApplyBrush;
    ApplySymbol = other.ApplySymbol;
    ApplyFont = other.ApplyFont;
}

bool TVyThematicBuilder::Prepare(TVyBaseLayer *layer)
{
    if (ranges_.Count() == 0 || !layer || !layer->GetActive()) return false;
    compiled_.clear();
    try {
        for (int i = 0; i < ranges_.Count(); ++i) {
            const QString &text = ranges_.Items(i)->Expression;
            // Blank text is refused with the same message as a non-Boolean expression, before any
            // parser is built for it.
            if (text.trimmed().isEmpty()) throw EExpression(SNotBoolean);
            auto e = std::make_unique<TVyMainExpr>(dynamic_cast<TVyBaseGIS *>(layer->GIS()), layer);
            e->ParseExpression(text);
            if (!e->Expression() || e->Expression()->ExprType() != ttBoolean)
                throw EExpression(SNotBoolean);
            compiled_.push_back(std::move(e));
        }
    } catch (...) {
        // A failed range disables the whole theme, so a later ApplyToLayer returns at once until
        // ShowThematic is turned on again.
        ShowThematic = false;
        compiled_.clear();
        throw;
    }
    return true;
}

void TVyThematicBuilder::ApplyToLayer(TVyBaseLayer *layer)
{
    if (!ShowThematic || !layer || layer->Name().compare(LayerName, Qt::CaseInsensitive) != 0)
        return;
    // Cleared before the call so that when Prepare throws, prepared_ stays false and a hook
    // installed earlier styles nothing.
    prepared_ = false;
    prepared_ = Prepare(layer);
    if (!prepared_) return;
    // The hook keeps only this weak pointer; it locks it for each entity, and it sees null both
    // when self_ is gone and when the destructor has set the pointed-to builder to null.
    std::weak_ptr<TVyThematicBuilder *> weak = self_;
    layer->BeforePaintEntityHook = [weak](void *, TVyBaseLayer *l, int32_t recno, TVyEntity *entity,
                                          TVyGrapher &, QPainter &, const TVyRect &, TVyDrawMode,
                                          bool &canShow, TVyEntityList *&, bool &) {
        const std::shared_ptr<TVyThematicBuilder *> self = weak.lock();
        if (!self || !*self || !canShow || !l || !entity) return;
        (*self)->StyleEntity(*l, recno, *entity);
    };
}

bool TVyThematicBuilder::StyleEntity(TVyBaseLayer &layer, int32_t recno, TVyEntity &entity)
{
    if (!prepared_ || !IsStyledKind(entity.EntityID())) return false;
    // The compiled expressions are bound to the layer, so the layer must sit on the entity's
    // record before they are evaluated.
    if (layer.GetRecno() != recno) layer.SetRecno(recno);
    layer.Synchronize();
    const TVyThematicItem *range = nullptr;
    // Ranges are tested in collection order and the loop stops at the first true one; with ranges
    // "A>5" and "A>0" and A = 7, only the first range's styles apply.
    for (size_t i = 0; i < compiled_.size() && !range; ++i)
        if (compiled_[i]->Expression()->AsBoolean()) range = ranges_.Items(int(i));
    if (!range) return false;
    pen_ = range->PenStyle;
    brush_ = range->BrushStyle;
    symbol_ = range->SymbolStyle;
    font_ = range->FontStyle;
    if (ApplyPen)
        if (TVyPenTool *p = entity.PenTool()) *p = pen_;
    if (ApplyBrush)
        if (TVyBrushTool *b = entity.BrushTool()) *b = brush_;
    // A point takes its colour from the pen as well, since copying the pen tool alone does not set
    // the colour a point is drawn with.
    if (ApplyPen && entity.EntityID() == idPoint)
        static_cast<TVyPointEntity &>(entity).SetColor(pen_.Color);
    if (ApplySymbol)
        if (TVySymbolTool *s = entity.SymbolTool()) *s = symbol_;
    if (ApplyFont)
        if (TVyFontTool *f = entity.FontTool()) *f = font_;
    return true;
}
