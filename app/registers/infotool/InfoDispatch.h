// What the info tool does with an entity the main view selected while the
// map mode is the info selection: reads the object's keys from its
// attribute row and shows the information window of the chosen kind (or,
// for a parcel without register data, offers the parcel entry window).
#pragma once

#include <QStringList>

class TVyBaseLayer;
struct TWorkContext;

// The keys of the record by the layer code: R_STREAM, S_CODE, BON_BUN on
// STV023; R_STREAM, ST_BON, ST_BU on STV029 (a blank sub-number is 0);
// R_STREAM, F_CODE, S_CODE elsewhere; each trimmed.
QStringList InfoKeys(TVyBaseLayer &Layer, int RecNo, const QString &LayerCode);

// Locks the layer, reads the keys and dispatches by the application
// state's InfoLayerCode.
void ShowInfoForEntity(TWorkContext &Context, TVyBaseLayer *Layer, int RecNo);
