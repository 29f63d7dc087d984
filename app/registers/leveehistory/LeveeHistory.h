// The levee map history's pick: the hidden menu item "제방이력저장" asks
// for a levee and arms the levee-history map mode with only the levee
// layer selectable; the levee picked in that mode is confirmed, the main
// view saved as "SaveMap.JPG" in the user's private temporary folder and
// the history window shown for it.
#pragma once

#include <QString>

class TVyBaseLayer;
struct TWorkContext;

// The scratch image of the map ("SaveMap.JPG" in the private temporary
// folder); empty when the folder cannot be made.
QString LeveeMapImageFile();

// The menu item's command.
void StartLeveeHistoryPick(TWorkContext &Context);

// The selection handler of the levee-history map mode: the picked record
// of the layer.
void SaveLeveeHistory(TWorkContext &Context, TVyBaseLayer *Layer, int RecNo);
