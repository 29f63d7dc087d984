/*
 * Holds one map layer's display and label settings and reads and writes them in one fixed binary
 * order. It also decides from the scale ranges whether the layer and its labels are drawn.
 * SaveToStream must mirror LoadFromStream step for step: several switch arrays are split across
 * the record, so moving or resizing a field in one method and not the other shifts every later
 * field. Loading discards the four compiled expressions so they can be rebuilt from the texts just
 * read.
 */
#include "framework/storage/options/VyLayerOptions.h"

#include "framework/languages/gis/VyMainExpr.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/core/VyStreamStrings.h"
#include "framework/model/system/VyPreferences.h"

// The owner is stored as given. Pen, Brush, Symbol and Font start as the global preference
// defaults; Pen2, Brush2 and LabelFont keep their own default construction.
TVyLayerOptions::TVyLayerOptions(TVyLayersOptions *owner) : owner_(owner)
{
    const TVyPreferences &p = GlobalPreferences();
    Pen = p.DefaultPen;
    Brush = p.DefaultBrush;
    Symbol = p.DefaultSymbol;
    Font = p.DefaultFont;
}

TVyLayerOptions::~TVyLayerOptions() = default;

bool TVyLayerOptions::ShownAtScale(double s) const
{
    // A range that is off, or whose maximum does not exceed its minimum (such as the 0 to 0
    // default), hides nothing.
    if (!UseDisplayRange || !(DisplayMaxScale > DisplayMinScale)) return true;
    // With the range 1000 to 50000, s = 50000 is shown and s = 50001 is not.
    return DisplayMinScale <= s && s <= DisplayMaxScale;
}

bool TVyLayerOptions::LabelsShownAtScale(double s) const
{
    if (!UseLabelRange || !(LabelMaxScale > LabelMinScale)) return true;
    return LabelMinScale <= s && s <= LabelMaxScale;
}

void TVyLayerOptions::LoadFromStream(TVyStream &s)
{
    auto bytes = [&s](uint8_t *b, int n) {
        for (int i = 0; i < n; ++i) b[i] = s.ReadByte();
    };
    LayerName = ReadStrFromStream(s);
    UseAuxExpr1 = s.ReadByte();
    AuxExpr1 = ReadStrFromStream(s);
    Pen.LoadFromStream(s);
    // Only the first four pen switches are stored here; the fifth comes after the filter
    // expression.
    bytes(PenSwitches.data(), 4);
    Brush.LoadFromStream(s);
    bytes(BrushSwitches.data(), 4);
    Symbol.LoadFromStream(s);
    bytes(SymbolSwitches.data(), 4);
    Font.LoadFromStream(s);
    // Index 6, FontHeightInPoints, is skipped here and read after the filter expression.
    bytes(FontSwitches.data(), 6);      // 1..6
    bytes(FontSwitches.data() + 7, 2);  // 8, 9
    Pen2.LoadFromStream(s);
    Brush2.LoadFromStream(s);
    SpareFlag = s.ReadByte();
    UseDisplayRange = s.ReadByte();
    DisplayMinScale = s.ReadDouble();
    DisplayMaxScale = s.ReadDouble();
    UseLabelRange = s.ReadByte();
    LabelMinScale = s.ReadDouble();
    LabelMaxScale = s.ReadDouble();
    UseAuxExpr2 = s.ReadByte();
    AuxExpr2 = ReadStrFromStream(s);
    UseFilter = s.ReadByte();
    FilterExpr = ReadStrFromStream(s);
    PenSwitches[4] = s.ReadByte();
    SymbolSwitches[4] = s.ReadByte();
    FontSwitches[6] = s.ReadByte();
    UseAuxExpr1 = s.ReadByte();  // written twice; the later one counts
    ShowLabels = s.ReadByte();
    LabelAlongLine = s.ReadByte();
    LabelEachSegment = s.ReadByte();
    LabelCurved = s.ReadByte();
    LabelFont.LoadFromStream(s);
    LabelTrueType = s.ReadByte();
    LabelPosition = s.ReadByte();
    LabelHeightInPoints = s.ReadByte();
    LabelExpr = ReadStrFromStream(s);
    ExtraFlag = s.ReadByte();
    s.ReadByte();  // reserved
    for (QString &t : ExtraTexts) t = ReadStrFromStream(s);
    // The value is read as a signed int32 and taken bit for bit as the kind set.
    EntityKinds = uint32_t(s.ReadInt32());
    // The compiled forms belong to the previous texts. Clearing them leaves LabelsActive false
    // until CompileLabelExpr runs again.
    AuxExpr1Compiled.reset();
    AuxExpr2Compiled.reset();
    FilterCompiled.reset();
    LabelCompiled.reset();
}

void TVyLayerOptions::SaveToStream(TVyStream &s) const
{
    auto bytes = [&s](const uint8_t *b, int n) {
        for (int i = 0; i < n; ++i) s.WriteByte(b[i]);
    };
    WriteStrToStream(LayerName, s);
    s.WriteByte(UseAuxExpr1);
    WriteStrToStream(AuxExpr1, s);
    Pen.SaveToStream(s);
    bytes(PenSwitches.data(), 4);
    Brush.SaveToStream(s);
    bytes(BrushSwitches.data(), 4);
    Symbol.SaveToStream(s);
    bytes(SymbolSwitches.data(), 4);
    Font.SaveToStream(s);
    bytes(FontSwitches.data(), 6);
    bytes(FontSwitches.data() + 7, 2);
    Pen2.SaveToStream(s);
    Brush2.SaveToStream(s);
    s.WriteByte(SpareFlag);
    s.WriteByte(UseDisplayRange);
    s.WriteDouble(DisplayMinScale);
    s.WriteDouble(DisplayMaxScale);
    s.WriteByte(UseLabelRange);
    s.WriteDouble(LabelMinScale);
    s.WriteDouble(LabelMaxScale);
    s.WriteByte(UseAuxExpr2);
    WriteStrToStream(AuxExpr2, s);
    s.WriteByte(UseFilter);
    WriteStrToStream(FilterExpr, s);
    s.WriteByte(PenSwitches[4]);
    s.WriteByte(SymbolSwitches[4]);
    s.WriteByte(FontSwitches[6]);
    s.WriteByte(UseAuxExpr1);
    s.WriteByte(ShowLabels);
    s.WriteByte(LabelAlongLine);
    s.WriteByte(LabelEachSegment);
    s.WriteByte(LabelCurved);
    LabelFont.SaveToStream(s);
    s.WriteByte(LabelTrueType);
    s.WriteByte(LabelPosition);
    s.WriteByte(LabelHeightInPoints);
    WriteStrToStream(LabelExpr, s);
    s.WriteByte(ExtraFlag);
    // Keeps the byte that LoadFromStream skips, whatever value was read there.
    s.WriteByte(0);
    for (const QString &t : ExtraTexts) WriteStrToStream(t, s);
    // Bits above kind 28 are dropped, so an all-ones set is stored as 0x1FFFFFFF.
    s.WriteInt32(int32_t(EntityKinds & ((1u << 29) - 1)));
}
