/*
 * Gives a layer header's pen, brush, symbol and font settings through the base style-tool
 * interfaces by reading and writing typed values at fixed byte offsets in the header. Each getter
 * reads straight from the header's bytes. Each setter goes through Set, which writes only when the
 * stored bytes differ and then calls Mark. Mark calls MarkLayerModified unless quiet_ is set.
 * Constructors set quiet_ while they load the preference defaults, so building a tool never marks
 * its layer.
 */
#include "framework/storage/layers/VyLayerStyleTools.h"

#include "framework/model/core/VyCodec.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/storage/layers/VyLayerHeader.h"
#include "framework/storage/layers/VyLayerInfo.h"

namespace {
using H = TVyLayerHeader;
// Each group's offsets are packed with no padding: every field starts where the one before it
// ends. For example, the symbol index is a uint16_t at +0, so the float angle is at +2, and the
// double height is at +2 + 4 = +6.
constexpr int oSymIndex = H::oSymbol, oSymAngle = H::oSymbol + 2, oSymHeight = H::oSymbol + 6;
constexpr int oPenStyle = H::oPen, oPenColor = H::oPen + 1, oPenWidth = H::oPen + 5,
              oPenFlow = H::oPen + 13;
constexpr int oBrPattern = H::oBrush, oBrFore = H::oBrush + 1, oBrBack = H::oBrush + 5,
              oBrGradient = H::oBrush + 9, oBrGradientDir = H::oBrush + 10,
              oBrFillDir = H::oBrush + 11, oBrFactor = H::oBrush + 12;
// The name takes 32 bytes: a length byte followed by 31 bytes of text. The remaining fields start
// at +32: char set, then style, then the int32 colour at +34, the float angle at +38 and the
// double height at +42.
constexpr int oFnName = H::oFont, oFnCharSet = H::oFont + 32, oFnStyle = H::oFont + 33,
              oFnColor = H::oFont + 34, oFnAngle = H::oFont + 38, oFnHeight = H::oFont + 42;
constexpr int FontNameCapacity = 31;
}  // namespace

template <typename T> T TVyLayerStyleField::Get(int offset) const
{
    return header_.Get<T>(offset);
}

template <typename T> void TVyLayerStyleField::Set(int offset, T value)
{
    // Compares raw bytes, not values. Storing 0.0 over -0.0 therefore counts as a change, while an
    // identical NaN bit pattern does not.
    if (std::memcmp(header_.Bytes.data() + offset, &value, sizeof(T)) == 0) return;
    header_.Put(offset, value);
    Mark();
}

void TVyLayerStyleField::Mark()
{
    if (!quiet_) MarkLayerModified(layer_);
}

// ---- symbol

TVyLayerSymbolTool::TVyLayerSymbolTool(TVyBaseLayer *layer, TVyLayerHeader &header)
    : TVyLayerStyleField(layer, header)
{
    // Suppresses marking while Assign copies the defaults; otherwise merely creating a tool would
    // flag the layer as modified. The flag is cleared afterwards so that later setter calls mark
    // normally.
    quiet_ = true;
    Assign(GlobalPreferences().DefaultSymbol);
    quiet_ = false;
}

int TVyLayerSymbolTool::GetIndex() const
{
    return Get<uint16_t>(oSymIndex);
}

void TVyLayerSymbolTool::SetIndex(int value)
{
    Set(oSymIndex, uint16_t(value));
}

float TVyLayerSymbolTool::GetRotangle() const
{
    return Get<float>(oSymAngle);
}

void TVyLayerSymbolTool::SetRotangle(float value)
{
    Set(oSymAngle, value);
}

double TVyLayerSymbolTool::GetHeight() const
{
    return Get<double>(oSymHeight);
}

void TVyLayerSymbolTool::SetHeight(double value)
{
    Set(oSymHeight, value);
}

// ---- pen

TVyLayerPenTool::TVyLayerPenTool(TVyBaseLayer *layer, TVyLayerHeader &header)
    : TVyLayerStyleField(layer, header)
{
    quiet_ = true;
    Assign(GlobalPreferences().DefaultPen);
    quiet_ = false;
}

bool TVyLayerPenTool::GetFlow() const
{
    // Any nonzero byte reads as true, while the setter always stores exactly 0 or 1.
    return Get<uint8_t>(oPenFlow) != 0;
}

void TVyLayerPenTool::SetFlow(bool value)
{
    Set(oPenFlow, uint8_t(value ? 1 : 0));
}

int8_t TVyLayerPenTool::GetStyle() const
{
    return Get<int8_t>(oPenStyle);
}

void TVyLayerPenTool::SetStyle(int8_t value)
{
    Set(oPenStyle, value);
}

TColor TVyLayerPenTool::GetColor() const
{
    return Get<int32_t>(oPenColor);
}

void TVyLayerPenTool::SetColor(TColor value)
{
    Set(oPenColor, int32_t(value));
}

double TVyLayerPenTool::GetWidth() const
{
    return Get<double>(oPenWidth);
}

void TVyLayerPenTool::SetWidth(double value)
{
    Set(oPenWidth, value);
}

// ---- brush

TVyLayerBrushTool::TVyLayerBrushTool(TVyBaseLayer *layer, TVyLayerHeader &header)
    : TVyLayerStyleField(layer, header)
{
    quiet_ = true;
    Assign(GlobalPreferences().DefaultBrush);
    // Applied after Assign and while still quiet, so these two values override whatever the
    // default brush supplied, again without marking.
    SetFillFactor(1.0f);
    SetFillDirection(TVyFillDirection(1));
    quiet_ = false;
}

int8_t TVyLayerBrushTool::GetPattern() const
{
    return Get<int8_t>(oBrPattern);
}

void TVyLayerBrushTool::SetPattern(int8_t value)
{
    Set(oBrPattern, value);
}

TColor TVyLayerBrushTool::GetBackColor() const
{
    return Get<int32_t>(oBrBack);
}

TColor TVyLayerBrushTool::GetForeColor() const
{
    return Get<int32_t>(oBrFore);
}

void TVyLayerBrushTool::SetBackColor(TColor value)
{
    Set(oBrBack, int32_t(value));
}

void TVyLayerBrushTool::SetForeColor(TColor value)
{
    Set(oBrFore, int32_t(value));
}

TVyFillDirection TVyLayerBrushTool::GetFillDirection() const
{
    return TVyFillDirection(Get<uint8_t>(oBrFillDir));
}

void TVyLayerBrushTool::SetFillDirection(TVyFillDirection value)
{
    Set(oBrFillDir, uint8_t(value));
}

float TVyLayerBrushTool::GetFillFactor() const
{
    return Get<float>(oBrFactor);
}

void TVyLayerBrushTool::SetFillFactor(float value)
{
    Set(oBrFactor, value);
}

bool TVyLayerBrushTool::GetGradientFill() const
{
    return Get<uint8_t>(oBrGradient) != 0;
}

void TVyLayerBrushTool::SetGradientFill(bool value)
{
    Set(oBrGradient, uint8_t(value ? 1 : 0));
}

TVyFillDirection TVyLayerBrushTool::GetGradientDirection() const
{
    return TVyFillDirection(Get<uint8_t>(oBrGradientDir));
}

void TVyLayerBrushTool::SetGradientDirection(TVyFillDirection value)
{
    Set(oBrGradientDir, uint8_t(value));
}

// ---- font

TVyLayerFontTool::TVyLayerFontTool(TVyBaseLayer *layer, TVyLayerHeader &header)
    : TVyLayerStyleField(layer, header)
{
    quiet_ = true;
    Assign(GlobalPreferences().DefaultFont);
    quiet_ = false;
}

QString TVyLayerFontTool::GetName() const
{
    // Clamps the stored length byte to 31 so that a larger value cannot read past the 32-byte name
    // field.
    const int n = std::min<int>(header_.Byte(oFnName), FontNameCapacity);
    return Cp949ToString(
        QByteArray(reinterpret_cast<const char *>(header_.Bytes.data()) + oFnName + 1, n));
}

void TVyLayerFontTool::SetName(const QString &value)
{
    QByteArray bytes = StringToCp949(value);
    if (bytes.size() > FontNameCapacity) {
        // Cut at a character boundary.
        int keep = 0;
        for (int i = 0; i < bytes.size();) {
            // A lead byte in the final position has no trail byte and is counted as a single byte.
            // Example: 30 single-byte characters followed by a two-byte character give i = 30, len
            // = 2, and 32 > 31, so the loop stops with keep = 30.
            const int len = IsCp949LeadByte(uint8_t(bytes[i])) && i + 1 < bytes.size() ? 2 : 1;
            if (i + len > FontNameCapacity) break;
            i += len;
            keep = i;
        }
        bytes.truncate(keep);
    }
    // Zero-filled so that bytes after the name are always zero, which keeps the whole 32-byte
    // comparison below deterministic.
    uint8_t field[FontNameCapacity + 1] = {};
    field[0] = uint8_t(bytes.size());
    std::memcpy(field + 1, bytes.constData(), size_t(bytes.size()));
    // Compares the entire record, including the bytes past the length. A stored name with leftover
    // nonzero tail bytes is therefore rewritten and marked even when the text itself is the same.
    if (std::memcmp(header_.Bytes.data() + oFnName, field, sizeof field) == 0) return;
    std::memcpy(header_.Bytes.data() + oFnName, field, sizeof field);
    Mark();
}

TColor TVyLayerFontTool::GetColor() const
{
    return Get<int32_t>(oFnColor);
}

void TVyLayerFontTool::SetColor(TColor value)
{
    Set(oFnColor, int32_t(value));
}

float TVyLayerFontTool::GetAngle() const
{
    return Get<float>(oFnAngle);
}

void TVyLayerFontTool::SetAngle(float value)
{
    Set(oFnAngle, value);
}

double TVyLayerFontTool::GetHeight() const
{
    return Get<double>(oFnHeight);
}

void TVyLayerFontTool::SetHeight(double value)
{
    Set(oFnHeight, value);
}

uint8_t TVyLayerFontTool::GetStyle() const
{
    return Get<uint8_t>(oFnStyle);
}

void TVyLayerFontTool::SetStyle(uint8_t value)
{
    Set(oFnStyle, value);
}

uint8_t TVyLayerFontTool::GetCharSet() const
{
    return Get<uint8_t>(oFnCharSet);
}

void TVyLayerFontTool::SetCharSet(uint8_t value)
{
    Set(oFnCharSet, value);
}
