// TVyThematicBuilder: restyles the entities of one layer while it is
// painted. Each painted entity takes the styles of the first range whose
// expression is true for its record; nothing is written to the layer.
//
// The builder hooks itself into the layer's before-paint-entity hook. The
// hook holds only a weak reference to the builder, so a builder that is
// destroyed leaves a hook that does nothing; a layer clears its hook when
// it closes, so no hook outlives its layer's open state.
#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <vector>

#include "framework/model/drawing/VyStyleTools.h"
#include "framework/storage/thematic/VyThematicRanges.h"

class TVyBaseLayer;
class TVyEntity;
class TVyMainExpr;

class TVyThematicBuilder {
public:
    TVyThematicBuilder();
    ~TVyThematicBuilder();
    TVyThematicBuilder(const TVyThematicBuilder &) = delete;
    TVyThematicBuilder &operator=(const TVyThematicBuilder &) = delete;

    QString LayerName;
    TVyThematicRanges &ThematicRanges() { return ranges_; }
    void SetThematicRanges(const TVyThematicRanges &ranges) { ranges_.Assign(ranges); }
    QString Title;
    bool ShowThematic = true;
    bool ApplyPen = false;
    bool ApplyBrush = false;
    bool ApplyColor = true;
    bool ApplySymbol = false;
    bool ApplyFont = false;

    bool Prepared() const { return prepared_; }

    // LayerName, the ranges, Title, ShowThematic and the four Apply switches.
    void Assign(const TVyThematicBuilder &other);
    // Hooks the builder into the layer when ShowThematic is on and the
    // layer's name is LayerName (case-insensitively); Prepared := Prepare.
    void ApplyToLayer(TVyBaseLayer *layer);
    // Compiles the ranges' expressions in the map's query language, each
    // bound to the layer's map and to the layer (field names, entity
    // measurements, map functions); false for no ranges or a missing
    // or closed layer (the compiled list then stays). A range that is empty,
    // not Boolean or does not compile raises EExpression, turns
    // ShowThematic off and leaves nothing compiled.
    bool Prepare(TVyBaseLayer *layer);
    // Styles one painted entity of record recno (the paint hook's work);
    // answers whether a range matched.
    bool StyleEntity(TVyBaseLayer &layer, int32_t recno, TVyEntity &entity);

private:
    TVyThematicRanges ranges_{this};
    std::vector<std::unique_ptr<TVyMainExpr>> compiled_;
    bool prepared_ = false;
    TVyPenTool pen_;
    TVyBrushTool brush_;
    TVySymbolTool symbol_;
    TVyFontTool font_;
    // The hooks' weak reference to this builder.
    std::shared_ptr<TVyThematicBuilder *> self_;
};
