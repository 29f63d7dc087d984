/*
 * Wraps a PROJ context and one normalized transformation between two coordinate systems; both are
 * created in the constructor and released in the destructor. Forward and Inverse run the same
 * in-place batch conversion in opposite directions.
 */
#include "framework/storage/projection/VyCoordTransform.h"

#include "framework/model/core/VyErrors.h"

#include <proj.h>

#include <cmath>
#include <string>

TVyCoordTransform::TVyCoordTransform(const QString &source, const QString &target)
    : context_(proj_context_create())
{
    proj_log_level(context_, PJ_LOG_NONE);
    PJ *raw = proj_create_crs_to_crs(context_, source.toUtf8().constData(),
                                     target.toUtf8().constData(), nullptr);
    if (raw) {
        // Normalizing puts longitude or easting first, whatever axis order each system declares;
        // the raw operation is no longer needed after that.
        transform_ = proj_normalize_for_visualization(context_, raw);
        proj_destroy(raw);
    }
    if (!transform_) {
        const std::string message =
            proj_context_errno_string(context_, proj_context_errno(context_));
        // The destructor does not run for a constructor that throws, so the context is freed here.
        proj_context_destroy(context_);
        throw EVyError("Cannot convert from " + source.toStdString() + " to " +
                       target.toStdString() + ": " + message);
    }
}

TVyCoordTransform::~TVyCoordTransform()
{
    proj_destroy(transform_);
    proj_context_destroy(context_);
}

size_t TVyCoordTransform::Forward(double *x, double *y, size_t count, size_t stride) const
{
    return Run(PJ_FWD, x, y, count, stride);
}

size_t TVyCoordTransform::Inverse(double *x, double *y, size_t count, size_t stride) const
{
    return Run(PJ_INV, x, y, count, stride);
}

size_t TVyCoordTransform::Run(int direction, double *x, double *y, size_t count,
                              size_t stride) const
{
    if (count == 0) return 0;
    // PROJ takes strides in bytes. With stride 2 and count 3, it visits x[0], x[2] and x[4], and
    // the same positions of y.
    const size_t bytes = stride * sizeof(double);
    proj_trans_generic(transform_, PJ_DIRECTION(direction), x, bytes, count, y, bytes, count,
                       nullptr, 0, 0, nullptr, 0, 0);
    size_t converted = 0;
    for (size_t i = 0; i < count; ++i) {
        // PROJ marks a failed point with HUGE_VAL, which these checks leave out of the count.
        if (std::isfinite(x[i * stride]) && std::isfinite(y[i * stride]) &&
            x[i * stride] != HUGE_VAL)
            ++converted;
    }
    return converted;
}
