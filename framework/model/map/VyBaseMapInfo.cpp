/*
 * Forwards current-layer changes to the owning map's event, and names the map's coordinate units
 * from the shared units table.
 */
#include "framework/model/map/VyBaseMapInfo.h"

#include "framework/model/map/VyBaseGIS.h"

void TVyBaseMapInfo::SetCurrentLayer(const QString &value)
{
    if (gis_ && gis_->OnCurrentLayerChange) gis_->OnCurrentLayerChange(gis_, value);
}

QString TVyBaseMapInfo::CoordsUnitsShortName()
{
    const int units = int(GetCoordsUnits()) & 0x7F;
    // Units outside the table give an empty name instead of indexing past it.
    if (!IsValidCoordsUnits(units)) return {};
    return QString::fromLatin1(CoordsUnitsTable[units].ShortName);
}
