/*
 * Changing a layer's selectability or visibility removes that layer from every view selection of
 * its map; the value itself is not stored here.
 */
#include "framework/model/layers/VyBaseLayerInfo.h"

#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyLayerHost.h"
#include "framework/model/layers/VySelection.h"

void TVyBaseLayerInfo::UnselectInViews()
{
    TVyLayerHost *gis = Layer ? Layer->GIS() : nullptr;
    if (!gis) return;
    for (TVySelection *selection : gis->ViewSelections())
        if (selection) selection->UnselectLayer(Layer);
}

void TVyBaseLayerInfo::SetSelectable(bool /*value*/)
{
    UnselectInViews();
}

void TVyBaseLayerInfo::SetVisible(bool /*value*/)
{
    UnselectInViews();
}
