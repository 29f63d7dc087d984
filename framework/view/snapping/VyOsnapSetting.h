// The captions under which the settings list the snap kinds of AccuSnap
// (TVyOSNAPSetting of the model's types, one byte each, in this order).
#pragma once

#include "framework/model/core/VyTypes.h"

inline constexpr int OsnapSettingCount = 11;

inline constexpr const char *OsnapCaptions[OsnapSettingCount] = {
    "End Point",     "Mid Point",    "Center",   "Intersection", "Perpendicular", "Tangent",
    "Nearest Point", "Origin Point", "Parallel", "KeyPoint",     "Bisector"};

// A point other than InvalidPoint (the mark of "no point").
inline bool IsSnapPointValid(const TVyPoint &p)
{
    return !(p.X == InvalidPoint.X && p.Y == InvalidPoint.Y);
}
