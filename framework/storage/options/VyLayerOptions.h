// TVyLayerOptions: the display and label options of one layer of a map:
// display and label scale ranges, font overrides for its texts, an entity
// filter and automatic labels. Fields the program only keeps are read and
// written all the same, so that a file round-trips unchanged.
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>

#include "framework/model/drawing/VyStyleTools.h"

class TVyBaseLayer;
class TVyEntity;
class TVyEntityList;
class TVyGrapher;
class TVyMainExpr;
class TVyStream;
class TVyLayersOptions;
struct TVyRect;

class TVyLayerOptions {
public:
    // The entry with the defaults (the styles copy the preferences').
    explicit TVyLayerOptions(TVyLayersOptions *owner);
    ~TVyLayerOptions();
    TVyLayerOptions(const TVyLayerOptions &) = delete;
    TVyLayerOptions &operator=(const TVyLayerOptions &) = delete;

    TVyLayersOptions *Owner() const { return owner_; }

    QString LayerName;
    uint8_t UseAuxExpr1 = 0;
    QString AuxExpr1;
    TVyPenTool Pen;
    std::array<uint8_t, 5> PenSwitches{};
    TVyBrushTool Brush;
    std::array<uint8_t, 4> BrushSwitches{};
    TVySymbolTool Symbol;
    std::array<uint8_t, 5> SymbolSwitches{};
    TVyFontTool Font;
    // 1 ApplyFont, 2 ApplyFontName, 4 ApplyFontHeight, 5 ApplyFontColor,
    // 6 ApplyFontStyle, 7 FontHeightInPoints (index = number - 1).
    std::array<uint8_t, 9> FontSwitches{};
    TVyPenTool Pen2;
    TVyBrushTool Brush2;
    uint8_t SpareFlag = 0;
    uint8_t UseDisplayRange = 0;
    double DisplayMinScale = 0;
    double DisplayMaxScale = 0;
    uint8_t UseLabelRange = 0;
    double LabelMinScale = 0;
    double LabelMaxScale = 0;
    // Bit k set: entity kind k (0..28) is in the set.
    uint32_t EntityKinds = (1u << 29) - 1;
    uint8_t UseAuxExpr2 = 0;
    QString AuxExpr2;
    uint8_t UseFilter = 0;
    QString FilterExpr;
    uint8_t ShowLabels = 0;
    QString LabelExpr;
    uint8_t LabelAlongLine = 0;
    uint8_t LabelEachSegment = 0;
    uint8_t LabelCurved = 0;
    TVyFontTool LabelFont;
    uint8_t LabelTrueType = 1;
    uint8_t LabelPosition = 0;
    uint8_t LabelHeightInPoints = 0;
    uint8_t ExtraFlag = 0;
    std::array<QString, 4> ExtraTexts;

    bool ApplyFont() const { return FontSwitches[0] != 0; }
    bool ApplyFontName() const { return FontSwitches[1] != 0; }
    bool ApplyFontHeight() const { return FontSwitches[3] != 0; }
    bool ApplyFontColor() const { return FontSwitches[4] != 0; }
    bool ApplyFontStyle() const { return FontSwitches[5] != 0; }
    bool FontHeightInPoints() const { return FontSwitches[6] != 0; }

    // The display range decides at view scale s (ignored when off or when
    // its maximum does not exceed its minimum; both bounds included).
    bool ShownAtScale(double s) const;
    // Likewise the label range for the layer's text entities.
    bool LabelsShownAtScale(double s) const;

    // Reading frees the compiled forms of the four expressions.
    void LoadFromStream(TVyStream &stream);
    void SaveToStream(TVyStream &stream) const;

    // The compiled forms of AuxExpr1, AuxExpr2, FilterExpr and LabelExpr,
    // owned by the entry; none until compiled.
    std::unique_ptr<TVyMainExpr> AuxExpr1Compiled;
    std::unique_ptr<TVyMainExpr> AuxExpr2Compiled;
    std::unique_ptr<TVyMainExpr> FilterCompiled;
    std::unique_ptr<TVyMainExpr> LabelCompiled;
    // Compiles LabelExpr against the layer and its map into LabelCompiled
    // (none for an empty text); a compile error passes on and leaves none.
    void CompileLabelExpr(TVyBaseLayer *layer);

    // ShowLabels is on, the label expression is compiled and the
    // preferences show texts.
    bool LabelsActive() const;
    // Before a layer is painted: the working label font, the line list and
    // the shadow offsets for the grapher's view.
    void PrepareLabels(TVyBaseLayer *layer, TVyGrapher &grapher);
    // After the layer: frees what PrepareLabels made.
    void FreeLabelResources();
    double ShadowDX() const { return shadowDX_; }
    double ShadowDY() const { return shadowDY_; }

private:
    friend class TVyLayersOptions;
    friend std::unique_ptr<TVyEntityList> DrawLayerLabels(TVyLayerOptions &, TVyBaseLayer *,
                                                          int32_t, const TVyRect &, TVyGrapher &,
                                                          TVyEntity *);
    TVyLayersOptions *owner_;
    std::unique_ptr<TVyFontTool> labelFont_;
    std::unique_ptr<QStringList> lines_;
    double shadowDX_ = 0;
    double shadowDY_ = 0;
};

// The label entities of one painted entity of record recno (clip is the
// painted world window): none unless the entry's labels are active or when
// the label text is empty; else a list, possibly empty, each label after
// its shadow. The list and its entities belong to the caller.
std::unique_ptr<TVyEntityList> DrawLayerLabels(TVyLayerOptions &entry, TVyBaseLayer *layer,
                                               int32_t recno, const TVyRect &clip,
                                               TVyGrapher &grapher, TVyEntity *entity);
