// GEOS as the independent peer of the analysis tests: the same geometries
// as the map's entities (their drawn points; several parts become a
// collection of rings or lines), and GEOS's own distances and areas.
#pragma once

#include <geos_c.h>

#include <cmath>
#include <vector>

#include "framework/model/core/VyVector.h"
#include "framework/model/entities/VyEntity.h"

class TGeosPeer {
public:
    TGeosPeer() : h_(GEOS_init_r()) {}
    ~TGeosPeer()
    {
        for (GEOSGeometry *g : owned_) GEOSGeom_destroy_r(h_, g);
        GEOS_finish_r(h_);
    }
    TGeosPeer(const TGeosPeer &) = delete;
    TGeosPeer &operator=(const TGeosPeer &) = delete;

    // The entity as GEOS sees it (owned by the peer): a point, a line
    // string, or a polygon for a closed entity; several parts as a
    // collection of them.
    GEOSGeometry *Of(const TVyEntity &E)
    {
        const TVyVector &v = E.DrawPoints();
        std::vector<std::pair<int, int>> parts;
        const int n = v.Count();
        if (v.Parts().Count() < 2) {
            parts.push_back({0, n});
        } else {
            for (int i = 0; i < v.Parts().Count(); ++i) {
                const int s = v.Parts()[i];
                const int e = i + 1 < v.Parts().Count() ? v.Parts()[i + 1] : n;
                parts.push_back({s, e});
            }
        }
        std::vector<GEOSGeometry *> geoms;
        for (auto [s, e] : parts) geoms.push_back(Part(v, s, e, E.IsClosed()));
        if (geoms.size() == 1) return Own(geoms[0]);
        const int type = E.IsClosed() ? GEOS_MULTIPOLYGON : GEOS_MULTILINESTRING;
        return Own(GEOSGeom_createCollection_r(h_, type, geoms.data(), unsigned(geoms.size())));
    }
    GEOSGeometry *Point(double X, double Y) { return Own(GEOSGeom_createPointFromXY_r(h_, X, Y)); }

    double Distance(const GEOSGeometry *A, const GEOSGeometry *B)
    {
        double d = NAN;
        GEOSDistance_r(h_, A, B, &d);
        return d;
    }
    double Area(const GEOSGeometry *G)
    {
        double a = NAN;
        GEOSArea_r(h_, G, &a);
        return a;
    }
    double IntersectionArea(const GEOSGeometry *A, const GEOSGeometry *B)
    {
        GEOSGeometry *r = GEOSIntersection_r(h_, A, B);
        double a = NAN;
        if (r) GEOSArea_r(h_, r, &a);
        GEOSGeom_destroy_r(h_, r);
        return a;
    }
    bool Intersects(const GEOSGeometry *A, const GEOSGeometry *B)
    {
        return GEOSIntersects_r(h_, A, B) == 1;
    }

private:
    GEOSGeometry *Own(GEOSGeometry *G)
    {
        owned_.push_back(G);
        return G;
    }
    GEOSGeometry *Part(const TVyVector &V, int S, int E, bool Closed)
    {
        const int n = E - S;
        if (n == 1) return GEOSGeom_createPointFromXY_r(h_, V[S].X, V[S].Y);
        const bool shut = V[S].X == V[E - 1].X && V[S].Y == V[E - 1].Y;
        const int count = Closed && !shut ? n + 1 : n;
        GEOSCoordSequence *seq = GEOSCoordSeq_create_r(h_, unsigned(count), 2);
        for (int i = 0; i < count; ++i) {
            const TVyPoint &p = V[S + (i % n)];
            GEOSCoordSeq_setXY_r(h_, seq, unsigned(i), p.X, p.Y);
        }
        if (!Closed) return GEOSGeom_createLineString_r(h_, seq);
        return GEOSGeom_createPolygon_r(h_, GEOSGeom_createLinearRing_r(h_, seq), nullptr, 0);
    }

    GEOSContextHandle_t h_;
    std::vector<GEOSGeometry *> owned_;
};
