/*
 * Changing a layer's visibility or selectability clears that layer's entities from the selection
 * of each view its host reports. The new value is not stored here.
 */
#include "framework/model/VyBaseLayerInfo.h"

#include "framework/model/VyBaseLayer.h"
#include "framework/model/VyLayerHost.h"
#include "framework/model/VySelection.h"

void TVyBaseLayerInfo::UnselectInViews() {
  TVyLayerHost* gis = Layer ? Layer->GIS() : nullptr;
  // This does nothing when there is no layer or the layer has no host. Null selections are
  // skipped.
  if (!gis) return;
  for (TVySelection* selection : gis->ViewSelections())
    if (selection) selection->UnselectLayer(Layer);
}

void TVyBaseLayerInfo::SetSelectable(bool /*value*/) { UnselectInViews(); }

void TVyBaseLayerInfo::SetVisible(bool /*value*/) { UnselectInViews(); }
