/*
 * Implements the virtual layer and its settings object over the layer's header_, which the
 * settings object holds by reference. On close, only the span from the record count up to the
 * visible flag is written back, and only when Modified; the projection text is written whenever
 * the map is writable.
 */
#include "framework/storage/layers/VyVirtualLayer.h"

#include "framework/model/system/VyReporter.h"

using H = TVyLayerHeader;

TVyVirtualLayer::TVyVirtualLayer(TVyBaseLayers *layers, const QString &fileName)
    : TVyHeaderLayer(layers, fileName)
{
    SetLayerInfo(std::make_unique<TVyVirtualLayerInfo>(this, header_));
}

TVyVirtualLayer::~TVyVirtualLayer()
{
    // Closing writes the header and ".VP2"; a failure cannot be raised
    // from a destructor and goes to the reporter.
    try {
        Teardown();
    } catch (const std::exception &e) {
        ReportFailure(QString::fromUtf8(e.what()));
    }
}

void TVyVirtualLayer::DoClose()
{
    if (!GetActive()) return;
    TVyBaseLayer::DoClose();
    const bool readOnly = MapReadOnly();
    // The span runs from oRecordCount up to but not including oVisible, so the bytes from oVisible
    // on, the visible flag among them, are left as they are on disk.
    if (Modified() && !readOnly) WriteHeaderRange(H::oRecordCount, H::oVisible - H::oRecordCount);
    if (!readOnly) WriteProjectionText();
    SetModified(false);
    SetActiveFlag(false);
}

TVyVirtualLayerInfo::TVyVirtualLayerInfo(TVyBaseLayer *layer, TVyLayerHeader &header)
    : TVyBaseLayerInfo(layer), header_(header), symbol_(header), pen_(header), brush_(header),
      font_(header), vectorFont_(header)
{}

bool TVyVirtualLayerInfo::GetSelectable()
{
    return Byte(H::oSelectable) != 0;
}

uint8_t TVyVirtualLayerInfo::GetTextFixedSize()
{
    return Byte(H::oTextScreenSize);
}

bool TVyVirtualLayerInfo::GetTextShadow()
{
    return Byte(H::oTextShadow) != 0;
}

bool TVyVirtualLayerInfo::GetVisible()
{
    return Byte(H::oVisible) != 0;
}

void TVyVirtualLayerInfo::SetSelectable(bool value)
{
    SetByte(H::oSelectable, value ? 1 : 0);
}

// Only the low byte is stored, so 256 becomes 0.
void TVyVirtualLayerInfo::SetTextFixedSize(int32_t value)
{
    header_.SetTextScreenSize(int32_t(uint8_t(value)));
}

void TVyVirtualLayerInfo::SetTextShadow(bool value)
{
    SetByte(H::oTextShadow, value ? 1 : 0);
}

void TVyVirtualLayerInfo::SetVisible(bool value)
{
    SetByte(H::oVisible, value ? 1 : 0);
}

double TVyVirtualLayerInfo::GetFloatSetting()
{
    return header_.LayerValue217();
}

void TVyVirtualLayerInfo::SetFloatSetting(double value)
{
    header_.SetLayerValue217(value);
}
