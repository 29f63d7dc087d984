/*
 * Builds an argument-free shape literal node by copying the points and part start indexes into the
 * node's own vector.
 */
#include "framework/languages/expr/VectorExpr.h"

TVyVectorExpr::TVyVectorExpr(const std::vector<TVyPoint> &points, const std::vector<int32_t> &parts,
                             int kind, double width)
    : TFunction(nullptr), vector_(static_cast<int32_t>(points.size())), kind_(kind), width_(width)
{
    vector_.AddPoints(points.data(), static_cast<int32_t>(points.size()));
    for (int32_t start : parts) vector_.Parts().Add(start);
}
