/*
 * Implements the user layer and its settings object over one layer header. The constructor hands
 * the settings object a reference to the layer's header_, so the getters and setters of
 * TVyUserLayerInfo read and write that same header in place, and the style tools are built on it
 * too. Nothing reaches the disk until WriteHeaders, which writes only when Modified, or DoClose,
 * which writes whenever the map is writable; both then clear the modified mark.
 */
#include "framework/storage/layers/VyUserLayer.h"

#include <QFile>

#include "framework/model/system/VyReporter.h"

using H = TVyLayerHeader;

// The settings object keeps a reference to header_, so it must not outlive this layer.
TVyUserLayer::TVyUserLayer(TVyBaseLayers *layers, const QString &fileName)
    : TVyHeaderLayer(layers, fileName)
{
    SetLayerInfo(std::make_unique<TVyUserLayerInfo>(this, header_));
}

TVyUserLayer::~TVyUserLayer()
{
    // Closing writes the header and ".VP2"; a failure cannot be raised
    // from a destructor and goes to the reporter.
    try {
        Teardown();
    } catch (const std::exception &e) {
        ReportFailure(QString::fromUtf8(e.what()));
    }
}

// Any other layer kind is refused with false and the header is left untouched. The local
// LastEntityID is saved before the copy and put back after, so identifiers keep counting from this
// layer's own value: with 40 here and 95 in the source, the result still holds 40.
bool TVyUserLayer::AssignHeader(TVyBaseLayer &source)
{
    auto *other = dynamic_cast<TVyUserLayer *>(&source);
    if (!other) return false;
    const int32_t lastID = header_.LastEntityID();
    header_ = other->Header();
    header_.SetLastEntityID(lastID);
    return true;
}

// The flush flag is ignored. The modified mark is cleared even in a read-only map, where nothing
// is written, so a later call does not try again.
void TVyUserLayer::WriteHeaders(bool)
{
    if (!MapReadOnly() && Modified()) WriteHeaderRange(0, H::Size);
    SetModified(false);
}

// An inactive layer returns at once, so a second close writes nothing. The base close runs first;
// then, unlike WriteHeaders, the header is written whether or not it was modified, followed by the
// projection text.
void TVyUserLayer::DoClose()
{
    if (!GetActive()) return;
    TVyBaseLayer::DoClose();
    if (!MapReadOnly()) {
        WriteHeaderRange(0, H::Size);
        WriteProjectionText();
    }
    SetModified(false);
    SetActiveFlag(false);
}

// All five style tools share the same header reference, so a style change made through any of them
// is what DoClose writes.
TVyUserLayerInfo::TVyUserLayerInfo(TVyBaseLayer *layer, TVyLayerHeader &header)
    : TVyBaseLayerInfo(layer), header_(header), symbol_(header), pen_(header), brush_(header),
      font_(header), vectorFont_(header)
{}

// The stored byte is converted straight to TVyCoordsUnits, with no range check.
TVyCoordsUnits TVyUserLayerInfo::GetCoordsUnits()
{
    return TVyCoordsUnits(header_.Byte(H::oCoordsUnits));
}
uint8_t TVyUserLayerInfo::GetCoordSystem()
{
    return header_.Byte(H::oCoordSystem);
}
void TVyUserLayerInfo::GetExtension(TVyRect &rect)
{
    rect = header_.Extension();
}
int32_t TVyUserLayerInfo::GetIDCounter()
{
    return header_.LastEntityID();
}
// The variant flag is kept in the direct-paint byte; any non-zero byte reads as true.
bool TVyUserLayerInfo::GetIsVariant()
{
    return header_.Byte(H::oDirectPaint) != 0;
}
bool TVyUserLayerInfo::GetIsMemory()
{
    return header_.Byte(H::oInMemory) != 0;
}
bool TVyUserLayerInfo::GetUseRTree()
{
    return header_.Byte(H::oHasRTree) != 0;
}
// Unlike the other flags, the stored lock byte is passed through LockedOr rather than returned
// directly.
bool TVyUserLayerInfo::GetLocked()
{
    return LockedOr(header_.Byte(H::oLocked) != 0);
}
bool TVyUserLayerInfo::GetSelectable()
{
    return header_.Byte(H::oSelectable) != 0;
}
uint8_t TVyUserLayerInfo::GetTextFixedSize()
{
    return header_.Byte(H::oTextScreenSize);
}
bool TVyUserLayerInfo::GetTextShadow()
{
    return header_.Byte(H::oTextShadow) != 0;
}
bool TVyUserLayerInfo::GetHasTable()
{
    return header_.Byte(H::oHasTable) != 0;
}
bool TVyUserLayerInfo::GetVisible()
{
    return header_.Byte(H::oVisible) != 0;
}

void TVyUserLayerInfo::SetCoordsUnits(TVyCoordsUnits value)
{
    header_.SetByte(H::oCoordsUnits, uint8_t(value));
}
void TVyUserLayerInfo::SetCoordSystem(uint8_t value)
{
    header_.SetByte(H::oCoordSystem, value);
}
void TVyUserLayerInfo::SetExtension(const TVyRect &rect)
{
    header_.SetExtension(rect);
}
void TVyUserLayerInfo::SetIDCounter(int32_t value)
{
    header_.SetLastEntityID(value);
}
// Flag setters store exactly 1 or 0, so the getters, which test for non-zero, read back the same
// bool.
void TVyUserLayerInfo::SetIsVariant(bool value)
{
    header_.SetByte(H::oDirectPaint, value ? 1 : 0);
}
void TVyUserLayerInfo::SetIsMemory(bool value)
{
    header_.SetByte(H::oInMemory, value ? 1 : 0);
}
void TVyUserLayerInfo::SetUseRTree(bool value)
{
    header_.SetByte(H::oHasRTree, value ? 1 : 0);
}
// EndSessionLock runs before the byte is stored, on every call, whether locking or unlocking.
void TVyUserLayerInfo::SetLocked(bool value)
{
    EndSessionLock();
    header_.SetByte(H::oLocked, value ? 1 : 0);
}
void TVyUserLayerInfo::SetSelectable(bool value)
{
    header_.SetByte(H::oSelectable, value ? 1 : 0);
}
// The value is cut to its low byte before it is stored, so 300 becomes 44 and -1 becomes 255;
// GetTextFixedSize then answers that byte.
void TVyUserLayerInfo::SetTextFixedSize(int32_t value)
{
    header_.SetTextScreenSize(int32_t(uint8_t(value)));
}
void TVyUserLayerInfo::SetTextShadow(bool value)
{
    header_.SetByte(H::oTextShadow, value ? 1 : 0);
}
void TVyUserLayerInfo::SetHasTable(bool value)
{
    header_.SetByte(H::oHasTable, value ? 1 : 0);
}
void TVyUserLayerInfo::SetVisible(bool value)
{
    header_.SetByte(H::oVisible, value ? 1 : 0);
}
// The float setting has its own header field, reached through LayerValue217 rather than a byte
// offset.
double TVyUserLayerInfo::GetFloatSetting()
{
    return header_.LayerValue217();
}
void TVyUserLayerInfo::SetFloatSetting(double value)
{
    header_.SetLayerValue217(value);
}
