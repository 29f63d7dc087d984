// The measure action's balloon over the view: an information balloon
// titled "측정" (TBalloonControl) that follows the measured line.
#pragma once

#include <memory>

class TBalloonControl;
class TVyMeasureBalloon;

// Every measure action started afterwards owns such a balloon.
void InstallMeasureBalloon();
// The balloon control behind a measure action's balloon (null for
// another kind of balloon).
TBalloonControl *MeasureBalloonControl(TVyMeasureBalloon *balloon);
