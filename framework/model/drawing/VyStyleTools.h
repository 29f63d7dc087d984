// Pen, brush, symbol and font styles. Each comes as an abstract base with
// virtual accessors (a layer offers the same interface over its own header)
// and a concrete tool that holds the values and reads and writes them as a
// fixed binary record inside entity records and other files.
//
// Records (little-endian, packed):
//   pen    14 bytes: Style i8, Color i32, Width f64, Flow u8
//   brush  16 bytes: Pattern i8, ForeColor i32, BackColor i32, GradientFill u8,
//                    GradientDirection u8, FillDirection u8, FillFactor f32
//   symbol 14 bytes: Index i16, Rotangle f32, Height f64
//   font   Name (i32 length + CP949 bytes, read back cut to 31 bytes),
//          CharSet u8, Style u8, Color i32, Angle f32, Height f64
// Boolean and enumeration bytes are kept as read so that records round-trip
// byte for byte.
#pragma once

#include <cstdint>

#include <QString>

#include "framework/model/core/VyTypes.h"

class TVyStream;

inline constexpr int PenRecordSize = 14;
inline constexpr int BrushRecordSize = 16;
inline constexpr int SymbolRecordSize = 14;
inline constexpr int MaxFontNameBytes = 31;

// Pen Style: 0 no line, 1 solid, >= 2 raster line type Style - 2, < 0 line
// type -Style - 1 of the line-type library. Width >= 0 is world units,
// below 0 points.
class TVyBasePenTool {
public:
    virtual ~TVyBasePenTool() = default;
    virtual bool GetFlow() const = 0;
    virtual void SetFlow(bool value) = 0;
    virtual int8_t GetStyle() const = 0;
    virtual void SetStyle(int8_t value) = 0;
    virtual TColor GetColor() const = 0;
    virtual void SetColor(TColor value) = 0;
    virtual double GetWidth() const = 0;
    virtual void SetWidth(double value) = 0;
    // Copies Style, Color, Width, Flow through the accessors.
    void Assign(const TVyBasePenTool &source);
};

// Brush Pattern: 0 hollow, 1 solid, 2..89 hatch bitmap "#" + (Pattern + 98).
// BackColor clNone is a transparent background.
class TVyBaseBrushTool {
public:
    virtual ~TVyBaseBrushTool() = default;
    virtual int8_t GetPattern() const = 0;
    virtual void SetPattern(int8_t value) = 0;
    virtual TColor GetBackColor() const = 0;
    virtual TColor GetForeColor() const = 0;
    virtual void SetBackColor(TColor value) = 0;
    virtual void SetForeColor(TColor value) = 0;
    virtual TVyFillDirection GetFillDirection() const = 0;
    virtual void SetFillDirection(TVyFillDirection value) = 0;
    virtual float GetFillFactor() const = 0;
    virtual void SetFillFactor(float value) = 0;
    virtual bool GetGradientFill() const = 0;
    virtual void SetGradientFill(bool value) = 0;
    virtual TVyFillDirection GetGradientDirection() const = 0;
    virtual void SetGradientDirection(TVyFillDirection value) = 0;
    // Copies Pattern, ForeColor, BackColor, FillFactor, FillDirection,
    // GradientFill, GradientDirection.
    void Assign(const TVyBaseBrushTool &source);
};

// Font Style bits: 0 bold, 1 italic, 2 underline, 3 strike-out. Height >= 0
// is world units, below 0 points.
class TVyBaseFontTool {
public:
    virtual ~TVyBaseFontTool() = default;
    virtual QString GetName() const = 0;
    virtual void SetName(const QString &value) = 0;
    virtual TColor GetColor() const = 0;
    virtual void SetColor(TColor value) = 0;
    virtual float GetAngle() const = 0;
    virtual void SetAngle(float value) = 0;
    virtual double GetHeight() const = 0;
    virtual void SetHeight(double value) = 0;
    virtual uint8_t GetStyle() const = 0;
    virtual void SetStyle(uint8_t value) = 0;
    virtual uint8_t GetCharSet() const = 0;
    virtual void SetCharSet(uint8_t value) = 0;
    // Copies Name, Angle, Height, Color, Style, CharSet.
    void Assign(const TVyBaseFontTool &source);
};

// Symbol Index into the symbol library; Height >= 0 world units, below 0
// points.
class TVyBaseSymbolTool {
public:
    virtual ~TVyBaseSymbolTool() = default;
    virtual int GetIndex() const = 0;
    virtual void SetIndex(int value) = 0;
    virtual float GetRotangle() const = 0;
    virtual void SetRotangle(float value) = 0;
    virtual double GetHeight() const = 0;
    virtual void SetHeight(double value) = 0;
    // Copies Index, Rotangle, Height.
    void Assign(const TVyBaseSymbolTool &source);
};

class TVyPenTool final : public TVyBasePenTool {
public:
    int8_t Style = 0;
    TColor Color = 0;
    double Width = 0.0;
    uint8_t Flow = 0;

    bool GetFlow() const override { return Flow != 0; }
    void SetFlow(bool value) override { Flow = value ? 1 : 0; }
    int8_t GetStyle() const override { return Style; }
    void SetStyle(int8_t value) override { Style = value; }
    TColor GetColor() const override { return Color; }
    void SetColor(TColor value) override { Color = value; }
    double GetWidth() const override { return Width; }
    void SetWidth(double value) override { Width = value; }

    void LoadFromStream(TVyStream &stream);
    void SaveToStream(TVyStream &stream) const;
};

class TVyBrushTool final : public TVyBaseBrushTool {
public:
    int8_t Pattern = 0;
    TColor ForeColor = 0;
    TColor BackColor = 0;
    uint8_t GradientFill = 0;
    uint8_t GradientDirection = 0;
    uint8_t FillDirection = fdBottomTop;
    float FillFactor = 1.0f;

    int8_t GetPattern() const override { return Pattern; }
    void SetPattern(int8_t value) override { Pattern = value; }
    TColor GetBackColor() const override { return BackColor; }
    TColor GetForeColor() const override { return ForeColor; }
    void SetBackColor(TColor value) override { BackColor = value; }
    void SetForeColor(TColor value) override { ForeColor = value; }
    TVyFillDirection GetFillDirection() const override { return TVyFillDirection(FillDirection); }
    void SetFillDirection(TVyFillDirection value) override { FillDirection = value; }
    float GetFillFactor() const override { return FillFactor; }
    void SetFillFactor(float value) override { FillFactor = value; }
    bool GetGradientFill() const override { return GradientFill != 0; }
    void SetGradientFill(bool value) override { GradientFill = value ? 1 : 0; }
    TVyFillDirection GetGradientDirection() const override
    {
        return TVyFillDirection(GradientDirection);
    }
    void SetGradientDirection(TVyFillDirection value) override { GradientDirection = value; }

    void LoadFromStream(TVyStream &stream);
    void SaveToStream(TVyStream &stream) const;
};

class TVySymbolTool final : public TVyBaseSymbolTool {
public:
    int16_t Index = 0;  // published as an integer, stored in 16 bits
    float Rotangle = 0.0f;
    double Height = 0.0;

    int GetIndex() const override { return Index; }
    void SetIndex(int value) override { Index = static_cast<int16_t>(value); }
    float GetRotangle() const override { return Rotangle; }
    void SetRotangle(float value) override { Rotangle = value; }
    double GetHeight() const override { return Height; }
    void SetHeight(double value) override { Height = value; }

    void LoadFromStream(TVyStream &stream);
    void SaveToStream(TVyStream &stream) const;
};

class TVyFontTool final : public TVyBaseFontTool {
public:
    // Name = the message font's name (DefaultFontName), CharSet 1 (default),
    // Height 1.0.
    TVyFontTool();

    QString Name;
    uint8_t CharSet = 1;
    uint8_t Style = 0;
    TColor Color = 0;
    float Angle = 0.0f;
    double Height = 1.0;

    QString GetName() const override { return Name; }
    void SetName(const QString &value) override { Name = value; }
    TColor GetColor() const override { return Color; }
    void SetColor(TColor value) override { Color = value; }
    float GetAngle() const override { return Angle; }
    void SetAngle(float value) override { Angle = value; }
    double GetHeight() const override { return Height; }
    void SetHeight(double value) override { Height = value; }
    uint8_t GetStyle() const override { return Style; }
    void SetStyle(uint8_t value) override { Style = value; }
    uint8_t GetCharSet() const override { return CharSet; }
    void SetCharSet(uint8_t value) override { CharSet = value; }

    // The name is written whole; reading keeps its first 31 bytes (never
    // half a double-byte character).
    void LoadFromStream(TVyStream &stream);
    void SaveToStream(TVyStream &stream) const;
};
