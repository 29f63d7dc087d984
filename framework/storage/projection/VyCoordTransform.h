// TVyCoordTransform: converts coordinates between two coordinate reference
// systems through the PROJ library ("EPSG:5186", "EPSG:4326", or a PROJ
// string such as "+proj=tmerc ..."). Geographic coordinates are longitude,
// latitude in degrees (x = longitude), whatever the system's axis order.
#pragma once

#include <QString>

#include <cstddef>

struct pj_ctx;
struct PJconsts;

class TVyCoordTransform {
public:
    // Raises EVyError with PROJ's message when either system is unknown.
    TVyCoordTransform(const QString &source, const QString &target);
    ~TVyCoordTransform();
    TVyCoordTransform(const TVyCoordTransform &) = delete;
    TVyCoordTransform &operator=(const TVyCoordTransform &) = delete;

    // Converts count points in place (x and y advance by stride doubles).
    // Points that cannot be converted become infinite; answers how many
    // converted.
    size_t Forward(double *x, double *y, size_t count, size_t stride = 1) const;
    size_t Inverse(double *x, double *y, size_t count, size_t stride = 1) const;

private:
    size_t Run(int direction, double *x, double *y, size_t count, size_t stride) const;
    pj_ctx *context_ = nullptr;
    PJconsts *transform_ = nullptr;
};
