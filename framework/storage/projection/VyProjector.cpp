/*
 * Keeps a projector's parameter lines and owns a converter whose own list is separate; CheckParams
 * fills gaps only in params_.
 */
#include "framework/storage/projection/VyProjector.h"

TVyProjector::TVyProjector() : convert_(std::make_unique<TVyGeoConvert>())
{
    CheckParams();
}

QString TVyProjector::About() const
{
    return QStringLiteral("ustravi GIS framework 1.0");
}

bool TVyProjector::CheckParams()
{
    bool unchanged = true;
    // Each prepend goes to the front, so an empty list ends as proj=utm, ellps=WGS84, units=m,
    // zone=12.
    if (!HasParam(params_, QStringLiteral("units"))) {
        params_.prepend(QStringLiteral("units=m"));
        unchanged = false;
    }
    if (!HasParam(params_, QStringLiteral("ellps"))) {
        params_.prepend(QStringLiteral("ellps=WGS84"));
        unchanged = false;
    }
    if (!HasParam(params_, QStringLiteral("proj"))) {
        params_.prepend(QStringLiteral("proj=utm"));
        if (!HasParam(params_, QStringLiteral("zone"))) params_.append(QStringLiteral("zone=12"));
        unchanged = false;
    }
    return unchanged;
}
