/*
 * Converts between multi-part vectors and plain point arrays. PartArrays walks each part's range
 * through a matrix, PartsFromArrays wraps each array in its own vector, and SplitParts chains the
 * two. TransformedCopy keeps the part starts instead of splitting, and JoinRings packs arrays back
 * into one vector.
 */
#include "framework/model/entities/VyEntityParts.h"

#include "framework/model/core/VyGeometry.h"
#include "framework/model/core/VyVector.h"

std::vector<TVyPointArray> PartArrays(const TVyVector &v, const TVyMatrix &m)
{
    std::vector<TVyPointArray> out;
    // Checking for the identity once skips the multiplication for every point.
    const bool identity = m == IdentityMatrix;
    for (int32_t k = 0; k < v.PartCount(); ++k) {
        int32_t first = 0, last = 0;
        v.PartRange(k, first, last);
        TVyPointArray pts;
        pts.reserve(size_t(std::max(0, last - first)));
        // last is exclusive, so a part whose last is not above first gives an empty array.
        for (int32_t i = first; i < last; ++i)
            pts.push_back(identity ? v.GetPoint(i) : TransformPoint2D(v.GetPoint(i), m));
        out.push_back(std::move(pts));
    }
    return out;
}

TVyPartList PartsFromArrays(const std::vector<TVyPointArray> &rings)
{
    TVyPartList out;
    for (const TVyPointArray &r : rings) {
        // An empty ring still gets a vector built with size 1.
        auto v = std::make_unique<TVyVector>(int32_t(std::max<size_t>(1, r.size())));
        v->AddPoints(r);
        out.push_back(std::move(v));
    }
    return out;
}

TVyPartList SplitParts(const TVyVector &v, const TVyMatrix &m)
{
    return PartsFromArrays(PartArrays(v, m));
}

std::unique_ptr<TVyVector> TransformedCopy(const TVyVector &v, const TVyMatrix &m)
{
    auto out = std::make_unique<TVyVector>(std::max(1, v.Count()));
    for (int32_t i = 0; i < v.Count(); ++i) out->AddPoint(TransformPoint2D(v.GetPoint(i), m));
    // The part starts are copied unchanged; they still match because the points were added in the
    // same order.
    for (int32_t k = 0; k < v.Parts().Count(); ++k) out->Parts().Add(v.Parts()[k]);
    return out;
}

std::unique_ptr<TVyVector> JoinRings(const std::vector<TVyPointArray> &rings)
{
    auto out = std::make_unique<TVyVector>(8);
    for (const TVyPointArray &r : rings) {
        // A single ring is added without StartNewPart and stays one plain part; with two or more
        // rings, each one opens a new part.
        if (rings.size() > 1) out->StartNewPart();
        out->AddPoints(r);
    }
    return out;
}
