"""Geometry of the sample river map "금강": the river's course, the surveyed
reach along it and the layer records built on them, written as one JSON file
that tools/samplemap/make_sample_layers turns into the map's native layers.

Coordinates are Korea 2000 central belt (EPSG:5186), metres, as the
boundaries of the statistics office. The course follows the real river
loosely (a few dozen points read off a small-scale map, smoothed); the
surveyed reach of 10 km (stations 0 to 20, 500 m apart, numbered downstream)
lies at Gongju, where the database's levees, zones, parcels and structures
are. Everything is computed, nothing is random except the seeded jitter of
the buildings, so every run writes the same file.
"""
import json
import math
import os
import random

from osgeo import gdal, ogr, osr

MAIN = "300100000"
STATION_STEP = 500.0
STATIONS = 21

# The main river, source to mouth (longitude, latitude).
COURSE = [
    (127.52, 35.63), (127.47, 35.75), (127.50, 35.84), (127.52, 35.93), (127.58, 35.98),
    (127.64, 36.01), (127.60, 36.07), (127.55, 36.10), (127.62, 36.13), (127.68, 36.15),
    (127.66, 36.21), (127.62, 36.26), (127.58, 36.32), (127.53, 36.38), (127.49, 36.44),
    (127.45, 36.46), (127.40, 36.48), (127.35, 36.50), (127.29, 36.49), (127.22, 36.47),
    (127.16, 36.47), (127.12, 36.465), (127.07, 36.44), (127.01, 36.40), (126.96, 36.34),
    (126.91, 36.28), (126.93, 36.22), (126.98, 36.17), (126.96, 36.12), (126.89, 36.08),
    (126.81, 36.04), (126.74, 36.02), (126.66, 36.00),
]
# Tributaries, source to their mouth on the main river.
TRIBUTARIES = [
    ("300120000", "갑천", [(127.28, 36.22), (127.33, 36.30), (127.36, 36.36), (127.38, 36.41),
                          (127.41, 36.46), (127.43, 36.47)]),
    ("300130010", "미호천", [(127.47, 36.86), (127.44, 36.78), (127.40, 36.72), (127.37, 36.66)]),
    ("300130020", "미호천", [(127.37, 36.66), (127.33, 36.60), (127.30, 36.55), (127.30, 36.50)]),
    ("300150000", "논산천", [(127.15, 36.10), (127.10, 36.14), (127.05, 36.17), (126.99, 36.17)]),
]
LAKES = [("용담호", 3.0, 3.9, 1400.0), ("대청호", 13.6, 14.6, 1800.0)]  # course points, width
GAUGES = [("대청", 14.2), ("공주", 21.0), ("규암", 25.0), ("강경", 27.4), ("금강하구둑", 31.0)]
RAIN = [("진안", 127.43, 35.79), ("무주", 127.66, 36.01), ("금산", 127.49, 36.11),
        ("영동", 127.78, 36.17), ("옥천", 127.57, 36.30), ("대전", 127.38, 36.35),
        ("청주", 127.45, 36.64), ("공주", 127.12, 36.45), ("부여", 126.91, 36.27), ("논산", 127.10, 36.19)]
PLACES = [("공주", 127.12, 36.455), ("부여", 126.91, 36.275), ("세종", 127.29, 36.48),
          ("대전", 127.38, 36.35), ("군산", 126.71, 35.97), ("강경", 127.01, 36.16)]


def rgb(r, g, b):
    """A Windows RGB value (0x00BBGGRR)."""
    return r | (g << 8) | (b << 16)


def projector():
    src, dst = osr.SpatialReference(), osr.SpatialReference()
    src.ImportFromEPSG(4326)
    dst.ImportFromEPSG(5186)
    for s in (src, dst):
        s.SetAxisMappingStrategy(osr.OAMS_TRADITIONAL_GIS_ORDER)
    t = osr.CoordinateTransformation(src, dst)
    return lambda lon, lat: tuple(round(v, 3) for v in t.TransformPoint(lon, lat)[:2])


def smooth(points, steps=8):
    """Catmull-Rom through the points."""
    out = []
    ext = [points[0]] + points + [points[-1]]
    for i in range(1, len(ext) - 2):
        p0, p1, p2, p3 = ext[i - 1], ext[i], ext[i + 1], ext[i + 2]
        for s in range(steps):
            t = s / steps
            t2, t3 = t * t, t * t * t
            out.append(tuple(0.5 * (2 * p1[j] + (-p0[j] + p2[j]) * t + (2 * p0[j] - 5 * p1[j] + 4 * p2[j] - p3[j]) * t2
                                    + (-p0[j] + 3 * p1[j] - 3 * p2[j] + p3[j]) * t3) for j in range(2)))
    out.append(points[-1])
    return out


class Line:
    """A polyline measured by length, with points and normals at any length."""

    def __init__(self, points):
        self.p = points
        self.s = [0.0]
        for a, b in zip(points, points[1:]):
            self.s.append(self.s[-1] + math.dist(a, b))

    @property
    def length(self):
        return self.s[-1]

    def at(self, s):
        """Point and left unit normal at length s."""
        s = min(max(s, 0.0), self.length)
        i = 1
        while i < len(self.s) - 1 and self.s[i] < s:
            i += 1
        a, b = self.p[i - 1], self.p[i]
        seg = self.s[i] - self.s[i - 1] or 1.0
        t = (s - self.s[i - 1]) / seg
        dx, dy = (b[0] - a[0]) / seg, (b[1] - a[1]) / seg
        return (a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1])), (-dy, dx)

    def nearest(self, q):
        best = min(range(len(self.p)), key=lambda i: math.dist(self.p[i], q))
        return self.s[best]


def r3(v):
    return round(v, 3)


class Reach:
    """The surveyed reach: station k lies at length start + 500 k of the course."""

    def __init__(self, course, start):
        self.course, self.start = course, start

    def half_width(self, st):
        return (420.0 + 10.0 * st) / 2

    def point(self, st, d):
        """The point at station st (fractional) and offset d (left positive;
        d is scaled by the half width when rel)."""
        (x, y), (nx, ny) = self.course.at(self.start + STATION_STEP * st)
        return (r3(x + d * nx), r3(y + d * ny))

    def offset(self, a, b, d, rel=0.0, step=0.1):
        """The line from station a to b at offset d (+ rel half widths)."""
        n = max(1, int(round(abs(b - a) / step)))
        pts = []
        for i in range(n + 1):
            st = a + (b - a) * i / n
            pts.append(self.point(st, d + (rel * self.half_width(st) if rel else 0.0)))
        return pts

    def band(self, a, b, d1, d2, rel1=0.0, rel2=0.0):
        ring = self.offset(a, b, d1, rel1) + self.offset(b, a, d2, rel2)
        return ring + [ring[0]]


def flat(points):
    return [c for p in points for c in p]


def rec(kind, parts, attrs, pen=(1, 0, 0.0), brush=None, **extra):
    r = {"k": kind, "parts": [flat(p) for p in parts], "a": attrs, "pen": list(pen)}
    if brush:
        r["brush"] = list(brush)
    r.update(extra)
    return r


def polygons_of(geom):
    """The polygons of a polygon, multipolygon or collection."""
    name = geom.GetGeometryName()
    if name == "POLYGON":
        return [geom]
    if name in ("MULTIPOLYGON", "GEOMETRYCOLLECTION"):
        return [p for i in range(geom.GetGeometryCount()) for p in polygons_of(geom.GetGeometryRef(i))]
    return []


def ogr_rings(geom, simplify=0.0):
    if simplify:
        geom = geom.SimplifyPreserveTopology(simplify)
    rings = []
    for poly in polygons_of(geom):
        for j in range(poly.GetGeometryCount()):
            ring = poly.GetGeometryRef(j)
            rings.append([(r3(ring.GetX(i)), r3(ring.GetY(i))) for i in range(ring.GetPointCount())])
    return rings


def read_shapes(path, prefixes):
    """Name and geometry by code of the features whose code starts with one
    of the prefixes; invalid rings (the boundaries have a few) are made valid."""
    gdal.PushErrorHandler("CPLQuietErrorHandler")
    try:
        ds = ogr.Open(path)
        layer = ds.GetLayer()
        layer.SetAttributeFilter(" OR ".join("code LIKE '%s%%'" % p for p in sorted(set(prefixes))))
        out = {}
        for f in layer:
            g = f.GetGeometryRef()
            if g is not None:
                g = g.Clone()
                if not g.IsValid():
                    g = g.MakeValid()
                out[f.GetField("code")] = (f.GetField("name"), g)
        return out
    finally:
        gdal.PopErrorHandler()
