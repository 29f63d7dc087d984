// The projections a user may choose (description and PROJ operation name)
// and the ellipsoids of the PROJ library (major axis, second parameter,
// name), built once on first use.
#pragma once

#include <QString>
#include <vector>

struct TVyProjectionEntry {
    QString Description;
    QString Operation;  // "tmerc", "lcc", ...
};

struct TVyEllipsoidEntry {
    QString Id;      // "WGS84"
    QString Major;   // "a=6378137.0"
    QString Second;  // "rf=298.257223563" or "b=..."
    QString Name;    // "WGS 84"
};

const std::vector<TVyProjectionEntry> &ProjectionList();
const std::vector<TVyEllipsoidEntry> &EllipsoidList();
