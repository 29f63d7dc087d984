// TVyLayerInfo: the settings object of native layers, reading and writing
// the fields of the layer header in place. Setters mark the layer and its
// map modified when the value changes (SetLocked always); the display
// options and the float setting are stored without a mark. GetLocked
// answers the session lock while there is one (SetSessionLocked), which
// never reaches the header. The style
// tools read and write the header's style records (VyLayerStyleTools.h).
#pragma once

#include "framework/model/layers/VyBaseLayerInfo.h"

#include <memory>

class TVyLayerHeader;
class TVyLayerSymbolTool;
class TVyLayerPenTool;
class TVyLayerBrushTool;
class TVyLayerFontTool;

class TVyLayerInfo : public TVyBaseLayerInfo {
public:
    // Creates the symbol, pen, brush and two font tools over header (both
    // font tools share the font record).
    TVyLayerInfo(TVyBaseLayer *layer, TVyLayerHeader &header);
    ~TVyLayerInfo() override;

    TVyCoordsUnits GetCoordsUnits() override;
    uint8_t GetCoordSystem() override;
    TVyBaseBrushTool *GetBrushTool() override;
    TVyBaseFontTool *GetVectorFontTool() override;
    TVyBaseFontTool *GetFontTool() override;
    TVyBasePenTool *GetPenTool() override;
    TVyBaseSymbolTool *GetSymbolTool() override;
    void GetExtension(TVyRect &rect) override;
    int32_t GetIDCounter() override;
    bool GetIsVariant() override;
    bool GetIsMemory() override;
    bool GetUseRTree() override;
    bool GetLocked() override;
    bool GetSelectable() override;
    uint8_t GetTextFixedSize() override;
    bool GetTextShadow() override;
    bool GetHasTable() override;
    bool GetVisible() override;
    uint8_t GetDisplayOption1() override { return Option(0); }
    uint8_t GetDisplayOption2() override { return Option(1); }
    uint8_t GetDisplayOption3() override { return Option(2); }
    uint8_t GetDisplayOption4() override { return Option(3); }
    uint8_t GetDisplayOption5() override { return Option(4); }
    uint8_t GetDisplayOption6() override { return Option(5); }

    void SetCoordsUnits(TVyCoordsUnits value) override;
    void SetCoordSystem(uint8_t value) override;
    void SetExtension(const TVyRect &rect) override;
    void SetIDCounter(int32_t value) override;
    void SetIsVariant(bool value) override;
    void SetIsMemory(bool value) override;
    void SetUseRTree(bool value) override;
    void SetLocked(bool value) override;
    void SetSelectable(bool value) override;
    void SetTextFixedSize(int32_t value) override;
    void SetTextShadow(bool value) override;
    void SetHasTable(bool value) override;
    void SetVisible(bool value) override;
    void SetDisplayOption1(uint8_t v) override { SetOption(0, v); }
    void SetDisplayOption2(uint8_t v) override { SetOption(1, v); }
    void SetDisplayOption3(uint8_t v) override { SetOption(2, v); }
    void SetDisplayOption4(uint8_t v) override { SetOption(3, v); }
    void SetDisplayOption5(uint8_t v) override { SetOption(4, v); }
    void SetDisplayOption6(uint8_t v) override { SetOption(5, v); }

    double GetFloatSetting() override;
    void SetFloatSetting(double value) override;

private:
    uint8_t Option(int i);
    void SetOption(int i, uint8_t v);
    // Stores a byte when it differs and marks; true when it changed.
    bool SetFlag(int offset, uint8_t value);
    void Mark();

    TVyLayerHeader &header_;
    std::unique_ptr<TVyLayerSymbolTool> symbolTool_;
    std::unique_ptr<TVyLayerPenTool> penTool_;
    std::unique_ptr<TVyLayerBrushTool> brushTool_;
    std::unique_ptr<TVyLayerFontTool> fontTool_;
    std::unique_ptr<TVyLayerFontTool> vectorFontTool_;
};

// Sets the layer's Modified flag and the modified state of its map.
void MarkLayerModified(TVyBaseLayer *layer);
