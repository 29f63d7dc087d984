// The style tools of a layer header: pen, brush, symbol and font tools
// that keep no values of their own; every getter reads its field of the
// header and every setter writes it. A setter that changes a value marks
// the layer and its map modified (MarkLayerModified), so that the change
// reaches the file when the map is saved. New tools copy the matching
// default tool of the global preferences into the header (the brush then
// takes fill factor 1.0 and fill direction 1) without marking anything.
#pragma once

#include "framework/model/drawing/VyStyleTools.h"

class TVyBaseLayer;
class TVyLayerHeader;

// The header and the layer it belongs to, shared by the four tools.
class TVyLayerStyleField {
public:
    TVyLayerStyleField(TVyBaseLayer *layer, TVyLayerHeader &header) : layer_(layer), header_(header)
    {}

protected:
    template <typename T> T Get(int offset) const;
    // Stores value at offset; marks the layer and the map when it changed.
    template <typename T> void Set(int offset, T value);
    void Mark();

    TVyBaseLayer *layer_;
    TVyLayerHeader &header_;
    bool quiet_ = false;  // while the constructor copies the defaults
};

class TVyLayerSymbolTool final : public TVyBaseSymbolTool, private TVyLayerStyleField {
public:
    TVyLayerSymbolTool(TVyBaseLayer *layer, TVyLayerHeader &header);
    int GetIndex() const override;
    void SetIndex(int value) override;
    float GetRotangle() const override;
    void SetRotangle(float value) override;
    double GetHeight() const override;
    void SetHeight(double value) override;
};

class TVyLayerPenTool final : public TVyBasePenTool, private TVyLayerStyleField {
public:
    TVyLayerPenTool(TVyBaseLayer *layer, TVyLayerHeader &header);
    bool GetFlow() const override;
    void SetFlow(bool value) override;
    int8_t GetStyle() const override;
    void SetStyle(int8_t value) override;
    TColor GetColor() const override;
    void SetColor(TColor value) override;
    double GetWidth() const override;
    void SetWidth(double value) override;
};

class TVyLayerBrushTool final : public TVyBaseBrushTool, private TVyLayerStyleField {
public:
    TVyLayerBrushTool(TVyBaseLayer *layer, TVyLayerHeader &header);
    int8_t GetPattern() const override;
    void SetPattern(int8_t value) override;
    TColor GetBackColor() const override;
    TColor GetForeColor() const override;
    void SetBackColor(TColor value) override;
    void SetForeColor(TColor value) override;
    TVyFillDirection GetFillDirection() const override;
    void SetFillDirection(TVyFillDirection value) override;
    float GetFillFactor() const override;
    void SetFillFactor(float value) override;
    bool GetGradientFill() const override;
    void SetGradientFill(bool value) override;
    TVyFillDirection GetGradientDirection() const override;
    void SetGradientDirection(TVyFillDirection value) override;
};

// The font record at offset 161 (both font tools of a layer share it).
// The name is stored as CP949 bytes after a length byte, at most 31 bytes
// (a double-byte character that does not fit whole is left out).
class TVyLayerFontTool final : public TVyBaseFontTool, private TVyLayerStyleField {
public:
    TVyLayerFontTool(TVyBaseLayer *layer, TVyLayerHeader &header);
    QString GetName() const override;
    void SetName(const QString &value) override;
    TColor GetColor() const override;
    void SetColor(TColor value) override;
    float GetAngle() const override;
    void SetAngle(float value) override;
    double GetHeight() const override;
    void SetHeight(double value) override;
    uint8_t GetStyle() const override;
    void SetStyle(uint8_t value) override;
    uint8_t GetCharSet() const override;
    void SetCharSet(uint8_t value) override;
};
