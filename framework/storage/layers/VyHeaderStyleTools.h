// Style tools that live in a layer header: each reads and writes its
// record of the header directly (symbol at 67, pen at 81, brush at 95, font
// at 111) and marks nothing modified. Virtual and user layers each have
// their own family (the Family tag); Assign between tools of one family
// copies the whole record, from any other tool it goes through the
// properties.
#pragma once

#include <QString>

#include "framework/model/drawing/VyStyleTools.h"
#include "framework/storage/layers/VyLayerHeader.h"

namespace VyHeaderTools {
// The font record's name: a length byte and at most 31 CP949 bytes.
QString ReadFontName(const TVyLayerHeader &h, int offset);
// Zeroes the whole 32-byte field, then stores the name's length in the byte at offset and its
// CP949 bytes after it. Any character that would pass 31 bytes is dropped.
void WriteFontName(TVyLayerHeader &h, int offset, const QString &name);
}  // namespace VyHeaderTools

// The tool holds no values of its own: every getter and setter reads or writes the header's bytes
// through the reference. A change therefore shows at once to everything sharing that header, which
// must outlive the tool. Family only makes distinct types, so the cast in Assign matches tools of
// the same family alone.
template <typename Family> class TVyHeaderSymbolTool final : public TVyBaseSymbolTool {
public:
    // 14 bytes: index at 0, rotation as float at +2 and height as double at +6 (2 + 4 + 8).
    static constexpr int Offset = TVyLayerHeader::oSymbol, RecordSize = 14;
    explicit TVyHeaderSymbolTool(TVyLayerHeader &h) : h_(h) {}
    // The index is kept as unsigned 16 bits: SetIndex(70000) stores 4464, and SetIndex(-1) reads
    // back as 65535.
    int GetIndex() const override { return h_.Get<uint16_t>(Offset); }
    void SetIndex(int v) override { h_.Put<uint16_t>(Offset, uint16_t(v)); }
    float GetRotangle() const override { return h_.Get<float>(Offset + 2); }
    void SetRotangle(float v) override { h_.Put(Offset + 2, v); }
    double GetHeight() const override { return h_.Get<double>(Offset + 6); }
    void SetHeight(double v) override { h_.Put(Offset + 6, v); }
    void Assign(const TVyBaseSymbolTool &source)
    {
        // Within the same family the record's bytes are copied raw; any other tool is copied
        // through the properties by the base Assign.
        if (auto *same = dynamic_cast<const TVyHeaderSymbolTool *>(&source))
            std::memcpy(h_.Bytes.data() + Offset, same->h_.Bytes.data() + Offset, RecordSize);
        else
            TVyBaseSymbolTool::Assign(source);
    }

private:
    // A reference member binds the tool to one header for its whole life.
    TVyLayerHeader &h_;
};

template <typename Family> class TVyHeaderPenTool final : public TVyBasePenTool {
public:
    // 14 bytes: style byte, int32 colour at +1, double width at +5 and flow byte at +13.
    static constexpr int Offset = TVyLayerHeader::oPen, RecordSize = 14;
    explicit TVyHeaderPenTool(TVyLayerHeader &h) : h_(h) {}
    // Any nonzero byte reads as true; the setter writes only 0 or 1.
    bool GetFlow() const override { return h_.Byte(Offset + 13) != 0; }
    void SetFlow(bool v) override { h_.SetByte(Offset + 13, v ? 1 : 0); }
    // The style byte is read as signed, so a stored 200 comes back as -56.
    int8_t GetStyle() const override { return int8_t(h_.Byte(Offset)); }
    void SetStyle(int8_t v) override { h_.SetByte(Offset, uint8_t(v)); }
    TColor GetColor() const override { return h_.Get<int32_t>(Offset + 1); }
    void SetColor(TColor v) override { h_.Put<int32_t>(Offset + 1, v); }
    double GetWidth() const override { return h_.Get<double>(Offset + 5); }
    void SetWidth(double v) override { h_.Put(Offset + 5, v); }
    void Assign(const TVyBasePenTool &source)
    {
        if (auto *same = dynamic_cast<const TVyHeaderPenTool *>(&source))
            std::memcpy(h_.Bytes.data() + Offset, same->h_.Bytes.data() + Offset, RecordSize);
        else
            TVyBasePenTool::Assign(source);
    }

private:
    TVyLayerHeader &h_;
};

template <typename Family> class TVyHeaderBrushTool final : public TVyBaseBrushTool {
public:
    // 16 bytes: pattern, fore colour at +1, back colour at +5, three single bytes at +9 to +11 and
    // a float fill factor at +12.
    static constexpr int Offset = TVyLayerHeader::oBrush, RecordSize = 16;
    explicit TVyHeaderBrushTool(TVyLayerHeader &h) : h_(h) {}
    int8_t GetPattern() const override { return int8_t(h_.Byte(Offset)); }
    void SetPattern(int8_t v) override { h_.SetByte(Offset, uint8_t(v)); }
    TColor GetForeColor() const override { return h_.Get<int32_t>(Offset + 1); }
    void SetForeColor(TColor v) override { h_.Put<int32_t>(Offset + 1, v); }
    TColor GetBackColor() const override { return h_.Get<int32_t>(Offset + 5); }
    void SetBackColor(TColor v) override { h_.Put<int32_t>(Offset + 5, v); }
    bool GetGradientFill() const override { return h_.Byte(Offset + 9) != 0; }
    void SetGradientFill(bool v) override { h_.SetByte(Offset + 9, v ? 1 : 0); }
    TVyFillDirection GetGradientDirection() const override
    {
        return TVyFillDirection(h_.Byte(Offset + 10));
    }
    void SetGradientDirection(TVyFillDirection v) override { h_.SetByte(Offset + 10, uint8_t(v)); }
    TVyFillDirection GetFillDirection() const override
    {
        return TVyFillDirection(h_.Byte(Offset + 11));
    }
    void SetFillDirection(TVyFillDirection v) override { h_.SetByte(Offset + 11, uint8_t(v)); }
    float GetFillFactor() const override { return h_.Get<float>(Offset + 12); }
    void SetFillFactor(float v) override { h_.Put(Offset + 12, v); }
    void Assign(const TVyBaseBrushTool &source)
    {
        if (auto *same = dynamic_cast<const TVyHeaderBrushTool *>(&source))
            std::memcpy(h_.Bytes.data() + Offset, same->h_.Bytes.data() + Offset, RecordSize);
        else
            TVyBaseBrushTool::Assign(source);
    }

private:
    TVyLayerHeader &h_;
};

// Both font tools of a layer work on the record at offset 111.
template <typename Family> class TVyHeaderFontTool final : public TVyBaseFontTool {
public:
    // 50 bytes: a 32-byte name field, charset at +32, style at +33, int32 colour at +34, float
    // angle at +38 and double height at +42.
    static constexpr int Offset = TVyLayerHeader::oSecondFont, RecordSize = 50;
    explicit TVyHeaderFontTool(TVyLayerHeader &h) : h_(h) {}
    QString GetName() const override { return VyHeaderTools::ReadFontName(h_, Offset); }
    // WriteFontName cuts a name longer than 31 bytes at a character boundary.
    void SetName(const QString &v) override { VyHeaderTools::WriteFontName(h_, Offset, v); }
    uint8_t GetCharSet() const override { return h_.Byte(Offset + 32); }
    void SetCharSet(uint8_t v) override { h_.SetByte(Offset + 32, v); }
    uint8_t GetStyle() const override { return h_.Byte(Offset + 33); }
    void SetStyle(uint8_t v) override { h_.SetByte(Offset + 33, v); }
    TColor GetColor() const override { return h_.Get<int32_t>(Offset + 34); }
    void SetColor(TColor v) override { h_.Put<int32_t>(Offset + 34, v); }
    float GetAngle() const override { return h_.Get<float>(Offset + 38); }
    void SetAngle(float v) override { h_.Put(Offset + 38, v); }
    double GetHeight() const override { return h_.Get<double>(Offset + 42); }
    void SetHeight(double v) override { h_.Put(Offset + 42, v); }
    void Assign(const TVyBaseFontTool &source)
    {
        // The 50 bytes include the name field's zero padding, so the copy matches the source's
        // record exactly.
        if (auto *same = dynamic_cast<const TVyHeaderFontTool *>(&source))
            std::memcpy(h_.Bytes.data() + Offset, same->h_.Bytes.data() + Offset, RecordSize);
        else
            TVyBaseFontTool::Assign(source);
    }

private:
    TVyLayerHeader &h_;
};
