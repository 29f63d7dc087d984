/*
 * Copies style values between tools through their virtual accessors, and reads and writes the
 * concrete tools' fixed binary records in the field order given in the header. Each load checks
 * that the whole record is available before changing any field.
 */
#include "framework/model/drawing/VyStyleTools.h"

#include "framework/model/core/VyCodec.h"
#include "framework/model/core/VyCp949Cut.h"
#include "framework/model/drawing/VyMessageFont.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/core/VyStreamStrings.h"

void TVyBasePenTool::Assign(const TVyBasePenTool &source)
{
    // Values pass through the target's setters, so a TVySymbolTool target keeps only 16 bits of an
    // index.
    SetStyle(source.GetStyle());
    SetColor(source.GetColor());
    SetWidth(source.GetWidth());
    SetFlow(source.GetFlow());
}

void TVyBaseBrushTool::Assign(const TVyBaseBrushTool &source)
{
    SetPattern(source.GetPattern());
    SetForeColor(source.GetForeColor());
    SetBackColor(source.GetBackColor());
    SetFillFactor(source.GetFillFactor());
    SetFillDirection(source.GetFillDirection());
    SetGradientFill(source.GetGradientFill());
    SetGradientDirection(source.GetGradientDirection());
}

void TVyBaseFontTool::Assign(const TVyBaseFontTool &source)
{
    SetName(source.GetName());
    SetAngle(source.GetAngle());
    SetHeight(source.GetHeight());
    SetColor(source.GetColor());
    SetStyle(source.GetStyle());
    SetCharSet(source.GetCharSet());
}

void TVyBaseSymbolTool::Assign(const TVyBaseSymbolTool &source)
{
    SetIndex(source.GetIndex());
    SetRotangle(source.GetRotangle());
    SetHeight(source.GetHeight());
}

// ---------------------------------------------------------------------------
// Records. Each is checked whole before anything is taken from it, so a
// short stream leaves the tool as it was.

void TVyPenTool::LoadFromStream(TVyStream &stream)
{
    // 14 bytes = style 1 + colour 4 + width 8 + flow 1.
    stream.CheckAvailable(PenRecordSize);
    // The byte is read as signed: 0xFF gives style -1, a line type of the line-type library.
    Style = static_cast<int8_t>(stream.ReadByte());
    Color = stream.ReadInt32();
    Width = stream.ReadDouble();
    // The raw byte is kept: 2 stays 2 and is written back as 2, while GetFlow reports true.
    Flow = stream.ReadByte();
}

void TVyPenTool::SaveToStream(TVyStream &stream) const
{
    stream.WriteByte(static_cast<uint8_t>(Style));
    stream.WriteInt32(Color);
    stream.WriteDouble(Width);
    stream.WriteByte(Flow);
}

void TVyBrushTool::LoadFromStream(TVyStream &stream)
{
    // 16 bytes = pattern 1 + two colours 8 + three direction and flag bytes 3 + factor 4.
    stream.CheckAvailable(BrushRecordSize);
    Pattern = static_cast<int8_t>(stream.ReadByte());
    ForeColor = stream.ReadInt32();
    BackColor = stream.ReadInt32();
    GradientFill = stream.ReadByte();
    GradientDirection = stream.ReadByte();
    // The fields follow the record's order, which differs from the order in Assign.
    FillDirection = stream.ReadByte();
    FillFactor = stream.ReadSingle();
}

void TVyBrushTool::SaveToStream(TVyStream &stream) const
{
    stream.WriteByte(static_cast<uint8_t>(Pattern));
    stream.WriteInt32(ForeColor);
    stream.WriteInt32(BackColor);
    stream.WriteByte(GradientFill);
    stream.WriteByte(GradientDirection);
    stream.WriteByte(FillDirection);
    stream.WriteSingle(FillFactor);
}

void TVySymbolTool::LoadFromStream(TVyStream &stream)
{
    // 14 bytes = index 2 + angle 4 + height 8.
    stream.CheckAvailable(SymbolRecordSize);
    Index = stream.ReadInt16();
    Rotangle = stream.ReadSingle();
    Height = stream.ReadDouble();
}

void TVySymbolTool::SaveToStream(TVyStream &stream) const
{
    stream.WriteInt16(Index);
    stream.WriteSingle(Rotangle);
    stream.WriteDouble(Height);
}

// ---------------------------------------------------------------------------
// Font

TVyFontTool::TVyFontTool() : Name(DefaultFontName()) {}

void TVyFontTool::LoadFromStream(TVyStream &stream)
{
    const QByteArray name = ReadRawStrFromStream(stream);
    // The fixed tail (charset, style, colour, angle, height = 18 bytes) is checked before Name is
    // assigned, so a short tail leaves every field unchanged, although the name bytes have already
    // been consumed.
    stream.CheckAvailable(1 + 1 + 4 + 4 + 8);
    // The raw bytes are cut to MaxFontNameBytes before decoding.
    Name = Cp949ToString(Cp949Left(name, MaxFontNameBytes));
    CharSet = stream.ReadByte();
    Style = stream.ReadByte();
    Color = stream.ReadInt32();
    Angle = stream.ReadSingle();
    Height = stream.ReadDouble();
}

void TVyFontTool::SaveToStream(TVyStream &stream) const
{
    // Written whole, so a name longer than 31 bytes comes back shorter when read.
    WriteRawStrToStream(StringToCp949(Name), stream);
    stream.WriteByte(CharSet);
    stream.WriteByte(Style);
    stream.WriteInt32(Color);
    stream.WriteSingle(Angle);
    stream.WriteDouble(Height);
}
