/*
 * Maps the settings of a native layer onto bytes of a header it holds by reference, so each change
 * lands in the header the layer writes. Most setters compare first and return early when the value
 * is already stored; otherwise they call Mark, which flags both the layer and its map. The style
 * tools are built once in the constructor and owned here. Coordinate system 1 forces the geodetic
 * units byte.
 */
#include "framework/storage/layers/VyLayerInfo.h"

#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyLayerHost.h"
#include "framework/model/spatial/RTree.h"
#include "framework/storage/layers/VyLayerHeader.h"
#include "framework/storage/layers/VyLayerStyleTools.h"

using H = TVyLayerHeader;

namespace {
constexpr uint8_t GeodeticUnits = 21;  // cudeg
}

void MarkLayerModified(TVyBaseLayer *layer)
{
    // A null layer is ignored; a layer without a map marks only itself.
    if (!layer) return;
    layer->SetModified(true);
    if (TVyLayerHost *gis = layer->GIS()) gis->SetModified(true);
}

TVyLayerInfo::TVyLayerInfo(TVyBaseLayer *layer, TVyLayerHeader &header)
    : TVyBaseLayerInfo(layer), header_(header),
      symbolTool_(std::make_unique<TVyLayerSymbolTool>(layer, header)),
      penTool_(std::make_unique<TVyLayerPenTool>(layer, header)),
      brushTool_(std::make_unique<TVyLayerBrushTool>(layer, header)),
      fontTool_(std::make_unique<TVyLayerFontTool>(layer, header)),
      vectorFontTool_(std::make_unique<TVyLayerFontTool>(layer, header))
{}

TVyLayerInfo::~TVyLayerInfo() = default;

TVyBaseBrushTool *TVyLayerInfo::GetBrushTool()
{
    return brushTool_.get();
}

TVyBaseFontTool *TVyLayerInfo::GetVectorFontTool()
{
    return vectorFontTool_.get();
}

TVyBaseFontTool *TVyLayerInfo::GetFontTool()
{
    return fontTool_.get();
}

TVyBasePenTool *TVyLayerInfo::GetPenTool()
{
    return penTool_.get();
}

TVyBaseSymbolTool *TVyLayerInfo::GetSymbolTool()
{
    return symbolTool_.get();
}

void TVyLayerInfo::Mark()
{
    MarkLayerModified(Layer);
}

bool TVyLayerInfo::SetFlag(int offset, uint8_t value)
{
    // Returning false without Mark keeps a write of the same value from flagging the map modified.
    if (header_.Byte(offset) == value) return false;
    header_.SetByte(offset, value);
    Mark();
    return true;
}

TVyCoordsUnits TVyLayerInfo::GetCoordsUnits()
{
    return TVyCoordsUnits(header_.Byte(H::oCoordsUnits));
}

uint8_t TVyLayerInfo::GetCoordSystem()
{
    return header_.Byte(H::oCoordSystem);
}

void TVyLayerInfo::GetExtension(TVyRect &rect)
{
    rect = header_.Extension();
}

int32_t TVyLayerInfo::GetIDCounter()
{
    return header_.LastEntityID();
}

bool TVyLayerInfo::GetIsVariant()
{
    return header_.Byte(H::oDirectPaint) != 0;
}

bool TVyLayerInfo::GetIsMemory()
{
    return header_.Byte(H::oInMemory) != 0;
}

bool TVyLayerInfo::GetUseRTree()
{
    // The header flag alone is not enough: the layer must also have a tree loaded, so a flagged
    // layer without one reports false.
    return header_.Byte(H::oHasRTree) != 0 && Layer && Layer->RTree;
}

bool TVyLayerInfo::GetLocked()
{
    return LockedOr(header_.Byte(H::oLocked) != 0);
}

bool TVyLayerInfo::GetSelectable()
{
    return header_.Byte(H::oSelectable) != 0;
}

uint8_t TVyLayerInfo::GetTextFixedSize()
{
    // Only the low byte of the stored 32-bit size is returned; SetTextFixedSize stores at most
    // 255, so 300 becomes 44.
    return uint8_t(header_.TextScreenSize() & 0xFF);
}

bool TVyLayerInfo::GetTextShadow()
{
    return header_.Byte(H::oTextShadow) != 0;
}

bool TVyLayerInfo::GetHasTable()
{
    return header_.Byte(H::oHasTable) != 0;
}

bool TVyLayerInfo::GetVisible()
{
    return header_.Byte(H::oVisible) != 0;
}

uint8_t TVyLayerInfo::Option(int i)
{
    // i must be 0 to 5 to stay within the six option bytes; these are stored without Mark, so
    // changing them alone leaves the layer unmodified.
    return header_.Byte(H::oLayerFlag211 + i);
}

void TVyLayerInfo::SetOption(int i, uint8_t v)
{
    header_.SetByte(H::oLayerFlag211 + i, v);
}

void TVyLayerInfo::SetCoordsUnits(TVyCoordsUnits value)
{
    // The early return compares against the requested value, but under coordinate system 1 the
    // stored byte becomes GeodeticUnits whatever is asked; asking for units 3 stores 21.
    if (header_.Byte(H::oCoordsUnits) == value) return;
    header_.SetByte(H::oCoordsUnits,
                    header_.Byte(H::oCoordSystem) == 1 ? GeodeticUnits : uint8_t(value));
    Mark();
}

void TVyLayerInfo::SetCoordSystem(uint8_t value)
{
    if (header_.Byte(H::oCoordSystem) == value) return;
    header_.SetByte(H::oCoordSystem, value);
    // Switching to system 1 rewrites the units byte; switching away keeps the old units.
    if (value == 1) header_.SetByte(H::oCoordsUnits, GeodeticUnits);
    Mark();
}

void TVyLayerInfo::SetExtension(const TVyRect &rect)
{
    if (header_.Extension() == rect) return;
    header_.SetExtension(rect);
    Mark();
}

void TVyLayerInfo::SetIDCounter(int32_t value)
{
    if (header_.LastEntityID() == value) return;
    header_.SetLastEntityID(value);
    Mark();
}

void TVyLayerInfo::SetIsVariant(bool value)
{
    SetFlag(H::oDirectPaint, value ? 1 : 0);
}

void TVyLayerInfo::SetIsMemory(bool value)
{
    SetFlag(H::oInMemory, value ? 1 : 0);
}

void TVyLayerInfo::SetUseRTree(bool value)
{
    SetFlag(H::oHasRTree, value ? 1 : 0);
}

void TVyLayerInfo::SetLocked(bool value)
{
    // Any session lock is ended before the byte is stored, and the layer is marked even when the
    // value is unchanged.
    EndSessionLock();
    header_.SetByte(H::oLocked, value ? 1 : 0);
    Mark();
}

void TVyLayerInfo::SetSelectable(bool value)
{
    if (header_.Byte(H::oSelectable) == uint8_t(value ? 1 : 0)) return;
    // The base class is updated first, then the header byte, then the map is told with the layer's
    // name; a layer without a map skips the notice.
    TVyBaseLayerInfo::SetSelectable(value);
    header_.SetByte(H::oSelectable, value ? 1 : 0);
    if (TVyLayerHost *gis = Layer ? Layer->GIS() : nullptr)
        gis->DoSelectableLayerChange(this, Layer->Name());
    Mark();
}

void TVyLayerInfo::SetVisible(bool value)
{
    if (header_.Byte(H::oVisible) == uint8_t(value ? 1 : 0)) return;
    TVyBaseLayerInfo::SetVisible(value);
    header_.SetByte(H::oVisible, value ? 1 : 0);
    if (TVyLayerHost *gis = Layer ? Layer->GIS() : nullptr)
        gis->DoVisibleLayerChange(this, Layer->Name());
    Mark();
}

void TVyLayerInfo::SetTextFixedSize(int32_t value)
{
    const int32_t v = uint8_t(value);
    if (header_.TextScreenSize() == v) return;
    header_.SetTextScreenSize(v);
    Mark();
}

void TVyLayerInfo::SetTextShadow(bool value)
{
    SetFlag(H::oTextShadow, value ? 1 : 0);
}

void TVyLayerInfo::SetHasTable(bool value)
{
    SetFlag(H::oHasTable, value ? 1 : 0);
}

double TVyLayerInfo::GetFloatSetting()
{
    return header_.LayerValue217();
}

void TVyLayerInfo::SetFloatSetting(double value)
{
    // Stored without Mark, so this change alone does not make the layer or map modified.
    header_.SetLayerValue217(value);
}
