/*
 * Keeps the map header in memory as a TVyMapHeader and converts it to and from its fixed stored
 * form. ToBytes and FromBytes go through the fields in one fixed order on a memory stream, storing
 * each name as a length byte followed by a 60-byte buffer. Each setter except the colour setter
 * changes one field and then marks the GIS modified through Mark. The two names are held as CP949
 * bytes cut by CutMapHeaderName, and the getters turn them back into strings.
 */
#include "framework/storage/map/VyMapInfo.h"

#include "framework/model/core/VyCodec.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/drawing/VyColor.h"
#include "framework/model/map/VyBaseGIS.h"

namespace {

void WriteRect(TVyStream &s, const TVyRect &r)
{
    // Four doubles, 32 bytes, in X1 Y1 X2 Y2 order; ReadRect must read them in the same order.
    s.WriteDouble(r.X1);
    s.WriteDouble(r.Y1);
    s.WriteDouble(r.X2);
    s.WriteDouble(r.Y2);
}

TVyRect ReadRect(TVyStream &s)
{
    TVyRect r;
    r.X1 = s.ReadDouble();
    r.Y1 = s.ReadDouble();
    r.X2 = s.ReadDouble();
    r.Y2 = s.ReadDouble();
    return r;
}

void WriteName(TVyStream &s, const QByteArray &name)
{
    // Always writes 61 bytes: the length byte, then the name padded with zeros to 60; longer input
    // is cut at 60 bytes.
    uint8_t buf[1 + TVyMapHeader::NameCapacity] = {};
    const int n = std::min<int>(int(name.size()), TVyMapHeader::NameCapacity);
    buf[0] = uint8_t(n);
    std::memcpy(buf + 1, name.constData(), size_t(n));
    s.WriteBuffer(buf, sizeof buf);
}

QByteArray ReadName(TVyStream &s)
{
    uint8_t buf[1 + TVyMapHeader::NameCapacity];
    s.ReadBuffer(buf, sizeof buf);
    // A length byte above 60 is clamped, so the copy stays inside the buffer; the unused tail
    // bytes are still consumed.
    const int n = std::min<int>(buf[0], TVyMapHeader::NameCapacity);
    return QByteArray(reinterpret_cast<const char *>(buf + 1), n);
}

}  // namespace

// Steps one character at a time, where a lead byte followed by another byte counts as two, and
// stops before a character that would pass 60 bytes. For example, 59 single-byte characters
// followed by a double-byte one give 59 bytes, not 60. A lead byte at the very end counts as one
// byte.
QByteArray CutMapHeaderName(const QString &name)
{
    const QByteArray bytes = StringToCp949(name);
    int i = 0;
    while (i < bytes.size()) {
        const int step = IsCp949LeadByte(uint8_t(bytes[i])) && i + 1 < bytes.size() ? 2 : 1;
        if (i + step > TVyMapHeader::NameCapacity) break;
        i += step;
    }
    return bytes.left(i);
}

TVyMapHeader TVyMapHeader::Initial()
{
    // The fields not set here keep their zero defaults: no layers, empty names, coordinate system
    // 0 and no clip area.
    TVyMapHeader h;
    h.FileID = MapFileID;
    h.Version = MapVersion;
    h.Extension = {0, 0, 100, 100};
    h.LastView = {0, 0, 100, 100};
    h.DrawBoxColor = clWindow;
    return h;
}

QByteArray TVyMapHeader::ToBytes() const
{
    TVyMemoryStream s;
    // The widths add up to Size: 3×2 + 32 + 61 + 61 + 32 + 3×1 + 32 + 1 + 4 = 232.
    s.WriteInt16(FileID);
    s.WriteInt16(Version);
    s.WriteInt16(NumLayers);
    WriteRect(s, Extension);
    WriteName(s, CurrentLayer);
    WriteName(s, AerialViewLayer);
    WriteRect(s, LastView);
    s.WriteByte(CoordSystem);
    s.WriteByte(CoordsUnits);
    s.WriteByte(IsAreaClipped);
    WriteRect(s, AreaClipped);
    s.WriteByte(ClipAreaKind);
    s.WriteInt32(DrawBoxColor);
    return s.ToByteArray();
}

TVyMapHeader TVyMapHeader::FromBytes(const QByteArray &bytes)
{
    TVyMemoryStream s(bytes.constData(), bytes.size());
    // All 232 bytes are checked before any field is read, so no read fails partway; bytes after
    // the 232nd are ignored.
    s.CheckAvailable(Size);
    TVyMapHeader h;
    h.FileID = s.ReadInt16();
    h.Version = s.ReadInt16();
    h.NumLayers = s.ReadInt16();
    h.Extension = ReadRect(s);
    h.CurrentLayer = ReadName(s);
    h.AerialViewLayer = ReadName(s);
    h.LastView = ReadRect(s);
    h.CoordSystem = s.ReadByte();
    h.CoordsUnits = s.ReadByte();
    h.IsAreaClipped = s.ReadByte();
    h.AreaClipped = ReadRect(s);
    h.ClipAreaKind = s.ReadByte();
    h.DrawBoxColor = s.ReadInt32();
    return h;
}

TVyMapInfo::TVyMapInfo(TVyBaseGIS *gis) : TVyBaseMapInfo(gis), header_(TVyMapHeader::Initial()) {}

void TVyMapInfo::Mark()
{
    // Without a GIS the change is only stored.
    if (GIS()) GIS()->SetModified(true);
}

QString TVyMapInfo::GetAerialViewLayer()
{
    return Cp949ToString(header_.AerialViewLayer);
}

QString TVyMapInfo::GetCurrentLayer()
{
    return Cp949ToString(header_.CurrentLayer);
}

void TVyMapInfo::SetAerialViewLayer(const QString &value)
{
    header_.AerialViewLayer = CutMapHeaderName(value);
    Mark();
}

void TVyMapInfo::SetAreaClipped(const TVyRect &rect)
{
    header_.AreaClipped = rect;
    Mark();
}

void TVyMapInfo::SetClipAreaKind(uint8_t value)
{
    header_.ClipAreaKind = value;
    Mark();
}

void TVyMapInfo::SetCoordsUnits(TVyCoordsUnits value)
{
    // Under coordinate system 1 the given value is ignored and degrees are kept.
    header_.CoordsUnits = header_.CoordSystem == 1 ? uint8_t(cudeg) : uint8_t(value);
    Mark();
}

void TVyMapInfo::SetCoordSystem(uint8_t value)
{
    header_.CoordSystem = value;
    // Leaving system 1 keeps the units at degrees until SetCoordsUnits changes them.
    if (value == 1) header_.CoordsUnits = cudeg;
    Mark();
}

void TVyMapInfo::SetCurrentLayer(const QString &value)
{
    // A name that equals the stored one without regard to case returns before marking or
    // notifying.
    if (value.compare(GetCurrentLayer(), Qt::CaseInsensitive) == 0) return;
    header_.CurrentLayer = CutMapHeaderName(value);
    Mark();
    // The base class is called after the header holds the new name, so anything it triggers that
    // reads GetCurrentLayer sees that name.
    TVyBaseMapInfo::SetCurrentLayer(value);
}

void TVyMapInfo::SetExtension(const TVyRect &rect)
{
    header_.Extension = rect;
    Mark();
}

void TVyMapInfo::SetIsAreaClipped(bool value)
{
    // Stored as 0 or 1, though GetIsAreaClipped treats any nonzero byte read from a file as true.
    header_.IsAreaClipped = value ? 1 : 0;
    Mark();
}

void TVyMapInfo::SetLastView(const TVyRect &rect)
{
    header_.LastView = rect;
    Mark();
}

void TVyMapInfo::SetNumLayers(int32_t value)
{
    // The count is kept in 16 bits, so values outside -32768..32767 wrap: 40000 is stored as
    // -25536.
    header_.NumLayers = int16_t(value);
    Mark();
}
