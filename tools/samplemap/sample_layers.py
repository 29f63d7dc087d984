"""The layer records of the sample map, built from the course and reach of
sample_geometry and from the rows already written to the map database (so
codes, serials, stations and parcel numbers are the database's own)."""
import math
import random

from sample_geometry import (COURSE, GAUGES, LAKES, MAIN, PLACES, RAIN, STATIONS, TRIBUTARIES, Line,
                             Reach, ogr_rings, polygons_of, projector, r3, read_shapes, rec, rgb, smooth)
from osgeo import ogr

# Levee k: left bank (D01) for even k, right (D02) for odd k; stations a..b.
LEVEE_STATIONS = [(5 * (k // 2), 5 * (k // 2) + 5) for k in range(8)]
LEVEE_OFFSET = 170.0  # beyond the bank line
# Structure serial k stands at station k; which side and how it looks.
BENCHMARK_STATIONS = [2, 6, 10, 14, 18]

C = {"text": 20, "zone": 40}
F = lambda *specs: list(specs)  # noqa: E731
KEYS = F("R_STREAM;C;10;0", "F_CODE;C;3;0", "S_CODE;C;10;0")


def levee_side(k):
    return 1.0 if k % 2 == 0 else -1.0


class Geometry:
    def __init__(self, boundaries):
        self.boundaries = boundaries
        proj = projector()
        self.proj = proj
        self.course = Line(smooth([proj(*p) for p in COURSE]))
        gongju = proj(127.14, 36.468)
        self.reach = Reach(self.course, self.course.nearest(gongju))

    def benchmark(self, k):
        """Position of benchmark k (SURVEY X, Y): on the levee of its side."""
        side = 1.0 if k % 2 == 0 else -1.0
        st = BENCHMARK_STATIONS[k]
        return self.reach.point(st, side * (self.reach.half_width(st) + LEVEE_OFFSET + 15.0))


def layer(code, fields, records, visible=True):
    return {"code": code, "fields": fields, "records": records, "visible": visible}


def build(geo, db, municipalities, provinces):
    rv = geo.reach
    course = geo.course
    hw = rv.half_width
    rows = lambda sql: db.execute(sql).fetchall()  # noqa: E731
    L = []

    # Sheet frames: topographic (2), annexed (4), cadastral (those JIJUK_DRAWING names).
    def frames(code, spans, names, margin):
        recs = []
        for (a, b), name in zip(spans, names):
            pts = rv.offset(a, b, 0) + [rv.point(a, 0)]
            xs, ys = [p[0] for p in pts], [p[1] for p in pts]
            x1, y1, x2, y2 = min(xs) - margin, min(ys) - margin, max(xs) + margin, max(ys) + margin
            box = [(r3(x1), r3(y1)), (r3(x2), r3(y1)), (r3(x2), r3(y2)), (r3(x1), r3(y2)), (r3(x1), r3(y1))]
            recs.append(rec("polygon", [box], [MAIN, name], pen=(1, rgb(150, 150, 150), 0.0), brush=(0, 0)))
        return recs
    sheet_fields = F("R_STREAM;C;10;0", "DO_COUNT;C;20;0")
    L.append(layer("STV001", sheet_fields, frames("STV001", [(0, 10), (10, 20)], ["NI52-9-21", "NI52-9-22"],
                                                  2500), visible=False))
    L.append(layer("STV002", sheet_fields, frames("STV002", [(0, 5), (5, 10), (10, 15), (15, 20)],
                                                  ["부도-1", "부도-2", "부도-3", "부도-4"], 1200), visible=False))
    jijuk = [r[0] for r in rows("SELECT DISCRIPT FROM JIJUK_DRAWING ORDER BY CAST(SEQ AS INTEGER)")]
    L.append(layer("STV003", sheet_fields, frames("STV003", [(1, 4), (4, 7), (7, 10)][:len(jijuk)], jijuk, 700),
                   visible=False))

    # Districts: provinces (union of their municipalities), municipalities, towns.
    munis = read_shapes(geo.boundaries + "/municipalities-5186.shp", provinces)
    subs = read_shapes(geo.boundaries + "/submunicipalities-5186.shp", municipalities)
    line_pen = lambda c, w=0.0: (1, c, w)  # noqa: E731
    recs = []
    for p, name in sorted(provinces.items()):
        union = ogr.Geometry(ogr.wkbMultiPolygon)
        for code, (_, g) in sorted(munis.items()):
            if code.startswith(p):
                for part in polygons_of(g):
                    union.AddGeometry(part)
        union = union.UnionCascaded()
        recs.append(rec("polygon", ogr_rings(union, 150.0), [p + "00000000", name],
                        pen=line_pen(rgb(90, 90, 90), -1.5), brush=(1, rgb(248, 246, 238))))
    dfields = F("D_CODE;C;10;0", "NAME;C;40;0")
    L.append(layer("STV007", dfields, recs))
    recs = [rec("polygon", ogr_rings(munis[m][1], 30.0), [m + "00000", munis[m][0]],
                pen=line_pen(rgb(130, 130, 130)), brush=(1, rgb(240, 238, 225))) for m in municipalities]
    L.append(layer("STV008", dfields, recs))
    towns = [r for r in rows("SELECT D_CODE, UMD_NAME FROM DONG WHERE D_CODE LIKE '________00' "
                             "AND D_CODE NOT LIKE '_____00000' ORDER BY D_CODE")]
    recs = []
    for dcode, name in towns:
        sub = dcode[:5] + str(int(dcode[5:8])).rjust(2, "0")
        if sub in subs:
            recs.append(rec("polygon", ogr_rings(subs[sub][1], 10.0), [dcode, name],
                            pen=(4, rgb(170, 170, 170), 0.0), brush=(0, 0)))
    L.append(layer("STV009", dfields, recs))

    # The basin: every municipality the river crosses, generalised.
    basin = None
    for m in municipalities:
        g = munis[m][1].Simplify(200.0).Buffer(1500)
        basin = g if basin is None else basin.Union(g)
    basin = basin.Buffer(-1000)
    outer = max(ogr_rings(basin, 800.0), key=len)
    L.append(layer("STV028", F("R_STREAM;C;10;0", "NAME;C;20;0"),
                   [rec("polygon", [outer], [MAIN, "금강유역"], pen=(1, rgb(60, 120, 60), -2.0), brush=(0, 0))]))

    # Contours on both sides of the reach, climbing away from the river.
    recs = []
    for i, d in enumerate((900.0, 1500.0, 2300.0, 3200.0)):
        for side in (1.0, -1.0):
            pts = []
            for j in range(0, 201):
                st = j * (STATIONS - 1) / 200
                wob = 180.0 * math.sin(st * 1.3 + i + side) + 90.0 * math.sin(st * 3.1 + 2 * i)
                pts.append(rv.point(st, side * (hw(st) + d + wob)))
            recs.append(rec("line", [pts], [str(20 + 20 * (i + 1))], pen=(1, rgb(200, 160, 110), 0.0)))
    L.append(layer("STV024", F("EL;C;10;0"), recs))

    # Lakes of the dams upstream.
    recs = []
    for name, a, b, width in LAKES:
        s1, s2 = course.s[int(a * 8)], course.s[int(b * 8)]
        n = 40
        left, right = [], []
        for j in range(n + 1):
            s = s1 + (s2 - s1) * j / n
            (x, y), (nx, ny) = course.at(s)
            w = width * (0.3 + math.sin(math.pi * j / n)) * (1 + 0.25 * math.sin(j * 1.7))
            left.append((r3(x + w * nx), r3(y + w * ny)))
            right.append((r3(x - w * nx), r3(y - w * ny)))
        ring = left + right[::-1] + [left[0]]
        recs.append(rec("polygon", [ring], [name], pen=(1, rgb(70, 120, 200), 0.0), brush=(1, rgb(150, 200, 240))))
    L.append(layer("STV015", F("NAME;C;20;0"), recs))

    # Flood area (H11): the broad plain of the reach.
    zf = F("R_STREAM;C;10;0", "F_CODE;C;3;0", "S_CODE;C;10;0", "NAME;C;40;0")
    L.append(layer("STV022", zf, [rec("polygon", [rv.band(0, 20, 1400, -1300, 1.0, -1.0)],
                                      [MAIN, "H11", "1", "금강 홍수범람구역"],
                                      pen=(1, rgb(230, 180, 200), 0.0), brush=(1, rgb(252, 236, 242)))]))

    # The river's water area: the whole course and the tributaries.
    recs = []
    s0, s1 = rv.start, rv.start + (STATIONS - 1) * 500.0

    def water(line, w0, w1, attrs, reach=False):
        n = 400
        cuts = sorted({line.length * j / n for j in range(n + 1)} |
                      ({s0 + 100.0 * j for j in range(101)} if reach else set()))
        left, right = [], []
        for s in cuts:
            (x, y), (nx, ny) = line.at(s)
            w = w0 + (w1 - w0) * s / line.length
            if reach and s0 - 1500 <= s <= s1 + 1500:  # the surveyed channel, eased in and out
                t = min(1.0, (s - s0 + 1500) / 1500, (s1 + 1500 - s) / 1500)
                w = (1 - t) * w + t * hw(min(max((s - s0) / 500.0, 0), STATIONS - 1))
            left.append((r3(x + w * nx), r3(y + w * ny)))
            right.append((r3(x - w * nx), r3(y - w * ny)))
        ring = left + right[::-1] + [left[0]]
        return rec("polygon", [ring], attrs, pen=(1, rgb(60, 110, 190), 0.0), brush=(1, rgb(170, 210, 245)))
    recs.append(water(course, 60.0, 600.0, [MAIN, "금강"], reach=True))
    tribs = []
    for code, name, pts in TRIBUTARIES:
        line = Line(smooth([geo.proj(*p) for p in pts]))
        tribs.append((code, line))
        recs.append(water(line, 25.0, 90.0, [code, name]))
    L.append(layer("STV006", F("R_STREAM;C;10;0", "NAME;C;20;0"), recs))

    # Old river bed (H04), floodplains (H06 on the left, H07 on the right).
    L.append(layer("STV019", zf, [rec("polygon", [rv.band(6, 9, -(LEVEE_OFFSET + 260), -(LEVEE_OFFSET + 420),
                                                          -1.0, -1.0)], [MAIN, "H04", "1", "우성 폐천부지"],
                                      pen=(1, rgb(150, 120, 80), 0.0), brush=(1, rgb(225, 205, 170)))]))
    recs = []
    for j, (a, b, side, code) in enumerate([(1, 9, 1.0, "H06"), (11, 17, 1.0, "H06"), (3, 12, -1.0, "H07")]):
        recs.append(rec("polygon", [rv.band(a, b, side * 10, side * (LEVEE_OFFSET - 10), side, side)],
                        [MAIN, code, str(j + 1), "고수부지 %d" % (j + 1)],
                        pen=(1, rgb(110, 160, 80), 0.0), brush=(1, rgb(200, 230, 170))))
    L.append(layer("STV020", zf, recs))

    # Zones of the DISTRICT table: H01 and H02 on STV017, H03 on STV018,
    # H08 (with the permits), H09, H10, H99 on STV021.
    zone_shape = {
        ("H01", 0): lambda: rv.band(0, 10, LEVEE_OFFSET + 40, -(LEVEE_OFFSET + 40), 1.0, -1.0),
        ("H01", 1): lambda: rv.band(10, 20, LEVEE_OFFSET + 40, -(LEVEE_OFFSET + 40), 1.0, -1.0),
        ("H02", 0): lambda: rv.band(4, 9, LEVEE_OFFSET + 40, LEVEE_OFFSET + 300, 1.0, 1.0),
        ("H03", 0): lambda: rv.band(12, 17, -(LEVEE_OFFSET + 40), -(LEVEE_OFFSET + 330), -1.0, -1.0),
        ("H08", 0): lambda: rv.band(6.2, 6.8, 40, 120, 1.0, 1.0),
        ("H09", 0): lambda: rv.band(2.5, 4.0, 20, LEVEE_OFFSET - 30, -1.0, -1.0),
        ("H10", 0): lambda: rv.band(16.0, 16.8, 15, 140, 1.0, 1.0),
        ("H99", 0): lambda: rv.band(8.0, 8.6, 20, 130, -1.0, -1.0),
    }
    seen = {}
    s17, s18, s21 = [], [], []
    for code, serial, name in rows("SELECT F_CODE, S_CODE, NAME FROM DISTRICT ORDER BY CAST(S_CODE AS INTEGER)"):
        i = seen.get(code, 0)
        seen[code] = i + 1
        if code == "H08":
            continue  # the permit area of the same serial stands for it
        ring = zone_shape[(code, i)]()
        attrs = [MAIN, code, serial, name]
        if code in ("H01", "H02"):
            s17.append(rec("polygon", [ring], attrs, pen=(1, rgb(40, 140, 200), -1.0), brush=(1, rgb(210, 236, 226))))
        elif code == "H03":
            s18.append(rec("polygon", [ring], attrs, pen=(1, rgb(200, 120, 40), -1.0), brush=(1, rgb(250, 226, 190))))
        else:
            s21.append(rec("polygon", [ring], attrs, pen=(1, rgb(200, 60, 60), 0.0), brush=(1, rgb(250, 200, 200))))
    for serial, where in rows("SELECT S_CODE, WORK_CODE FROM APPROVAL WHERE F_CODE = 'H08' "
                              "ORDER BY CAST(S_CODE AS INTEGER)"):
        k = int(serial) - 1
        a = 1.4 + 1.6 * k
        ring = rv.band(a, a + 0.5, 30 if k % 2 == 0 else -30, (LEVEE_OFFSET - 30) * (1 if k % 2 == 0 else -1),
                       1.0 if k % 2 == 0 else -1.0, 1.0 if k % 2 == 0 else -1.0)
        s21.append(rec("polygon", [ring], [MAIN, "H08", serial, "허가 " + where],
                       pen=(1, rgb(180, 30, 120), 0.0), brush=(1, rgb(240, 190, 225))))
    L.append(layer("STV017", zf, s17))
    L.append(layer("STV018", zf, s18))
    L.append(layer("STV021", zf, s21))

    # Parcels of JIBUN: a row of lots on each bank inside the river zone.
    recs = []
    pf = F("R_STREAM;C;10;0", "S_CODE;C;10;0", "BON_BUN;C;8;0", "BU_BUN;C;8;0", "SAN_CODE;C;3;0",
           "CLASS_CODE;C;3;0", "D_CODE;C;10;0")
    for n, (serial, dcode, bon, bn, san, cls) in enumerate(rows(
            "SELECT S_CODE, DCODE, BON, BN, SAN_CODE, CLASS_CODE FROM JIBUN ORDER BY rowid")):
        side = 1.0 if n % 2 == 0 else -1.0
        a = 1.0 + 0.5 * (n // 2)
        ring = rv.band(a, a + 0.45, side * (LEVEE_OFFSET + 45), side * (LEVEE_OFFSET + 150), side, side)
        keys = [MAIN, serial, bon or "", bn or "", san, cls, dcode]
        recs.append(rec("polygon", [ring], keys, pen=(1, rgb(120, 80, 60), 0.0), brush=(1, rgb(245, 232, 200))))
        # The parcels' keys as the map database keeps them for the parcel search.
        db.execute('INSERT INTO "STV023_" (R_STREAM, S_CODE, BON_BUN, BU_BUN, SAN_CODE, CLASS_CODE, D_CODE) '
                   "VALUES (?, ?, ?, ?, ?, ?, ?)", keys)
    L.append(layer("STV023", pf, recs))

    # Roads: along the left levee and across the two bridges; the railway.
    recs = [rec("line", [rv.offset(-4, 24, LEVEE_OFFSET + 600, 1.0, 0.5)], ["국도 36호선"], pen=(1, rgb(230, 120, 40), -2.0))]
    for st, name in ((0, "곰나루로"), (1, "금빛로")):
        recs.append(rec("line", [[rv.point(st - 0.6 * (1 if st else -1), 4000), rv.point(st, 0),
                                  rv.point(st + 0.8, -4200)]], [name], pen=(1, rgb(230, 120, 40), -1.5)))
    L.append(layer("STV004", F("NAME;C;30;0"), recs))
    L.append(layer("STV005", F("NAME;C;30;0"),
                   [rec("line", [[rv.point(12, 6000), rv.point(13.5, 0), rv.point(16, -6000)]], ["호남선"],
                        pen=(1, rgb(60, 60, 60), -2.5))]))

    # Buildings of the town on the left bank (seeded jitter).
    rng = random.Random(2024)
    recs = []
    for i in range(10):
        for j in range(5):
            st = 0.5 + 0.5 * i + rng.uniform(-0.1, 0.1)
            cx, cy = rv.point(st, hw(st) + LEVEE_OFFSET + 750 + 150 * j + rng.uniform(-30, 30))
            w, h = rng.uniform(15, 40), rng.uniform(12, 30)
            box = [(r3(cx - w), r3(cy - h)), (r3(cx + w), r3(cy - h)), (r3(cx + w), r3(cy + h)),
                   (r3(cx - w), r3(cy + h)), (r3(cx - w), r3(cy - h))]
            recs.append(rec("polygon", [box], ["건물 %d" % (5 * i + j + 1)], pen=(1, rgb(90, 90, 90), 0.0),
                            brush=(1, rgb(200, 190, 185))))
    L.append(layer("STV010", F("NAME;C;30;0"), recs))

    # Revetments and levees (one levee stored as two records).
    recs = []
    for k, (serial, fcode, name) in enumerate(rows(
            "SELECT S_CODE, F_CODE, REVET_NAME FROM S_BANK_REVET ORDER BY CAST(S_CODE AS INTEGER)")):
        a, b = LEVEE_STATIONS[k]
        side = levee_side(k)
        recs.append(rec("line", [rv.offset(a, b, side * 12, side)], [MAIN, fcode, serial, name],
                        pen=(1, rgb(120, 120, 120), -1.5)))
    L.append(layer("STV013", KEYS + ["NAME;C;40;0"], recs))
    recs = []
    for k, (serial, fcode, name) in enumerate(rows(
            "SELECT S_CODE, F_CODE, NAME FROM BANK ORDER BY CAST(S_CODE AS INTEGER)")):
        a, b = LEVEE_STATIONS[k]
        side = levee_side(k)
        pieces = [(a, a + 2.5), (a + 2.5, b)] if k == 0 else [(a, b)]
        for p, q in pieces:
            recs.append(rec("line", [rv.offset(p, q, side * LEVEE_OFFSET, side)], [MAIN, fcode, serial, name],
                            pen=(1, rgb(160, 40, 40), -2.5)))
    L.append(layer("STV012", KEYS + ["STV012_NAM;C;40;0"], recs))

    # Bank lines (E02 left, E03 right) and the centre line, one piece per
    # station interval, keyed by the station that ends it (interval k runs
    # from station k - 1 to k); the rest of the course and the tributaries
    # whole.
    recs = []
    for st in range(STATIONS - 1):
        for side, code in ((1.0, "E02"), (-1.0, "E03")):
            recs.append(rec("line", [rv.offset(st, st + 1, 0, side)], [MAIN, code, str(st + 1)],
                            pen=(1, rgb(30, 80, 170), 0.0)))
    L.append(layer("STV030", F("R_STREAM;C;10;0", "F_CODE;C;3;0", "ST_BON;C;6;0"), recs))
    recs = [rec("line", [rv.offset(st, st + 1, 0)], [MAIN, str(st + 1)], pen=(-2, rgb(20, 60, 160), 0.0))
            for st in range(STATIONS - 1)]
    up = [p for p, s in zip(course.p, course.s) if s < s0] + [rv.point(0, 0)]
    down = [rv.point(STATIONS - 1, 0)] + [p for p, s in zip(course.p, course.s) if s > s1]
    for part in (up, down):
        recs.append(rec("line", [[(r3(x), r3(y)) for x, y in part]], [MAIN, ""], pen=(1, rgb(20, 60, 160), 0.0)))
    for code, line in tribs:
        recs.append(rec("line", [[(r3(x), r3(y)) for x, y in line.p]], [code, ""], pen=(1, rgb(20, 60, 160), 0.0)))
    L.append(layer("STV027", F("R_STREAM;C;10;0", "ST_BON;C;6;0"), recs))

    # Cross-section stations: two objects per station, the left and the
    # right half of the section line (the windows zoom between them), with
    # the main and sub number of the surveyed station ("7" and "0" for 7+0).
    stations = rows("SELECT BON, BU FROM HYD_PLAN WHERE R_STREAM = '%s' "
                    "ORDER BY CAST(BON AS INTEGER), CAST(BU AS INTEGER)" % MAIN)
    assert len(stations) == STATIONS
    L.append(layer("STV029", F("R_STREAM;C;10;0", "ST_BON;C;6;0", "ST_BU;C;6;0"),
                   [rec("line", [[rv.point(st, side * (hw(st) + 60)), rv.point(st, 0)]], [MAIN, bon, bu],
                        pen=(1, rgb(0, 0, 0), 0.0))
                    for st, (bon, bu) in enumerate(stations) for side in (1.0, -1.0)]))

    # Structures: S01 to S06 as areas across the river, the rest as points.
    areas, points = [], []
    for serial, fcode, name, st in rows("SELECT S_CODE, F_CODE, NAME, ST_1 FROM STRUCTURE "
                                         "ORDER BY CAST(S_CODE AS INTEGER)"):
        st = float(st)
        attrs = [MAIN, fcode, serial, name]
        up = fcode.upper()
        if up in ("S01", "S02", "S03", "S04", "S05", "S06"):
            thick = {"S01": 0.03, "S02": 0.03, "S03": 0.08, "S04": 0.08}.get(up, 0.04)
            reach = LEVEE_OFFSET + (60 if up in ("S01", "S02") else 0)
            ring = rv.band(st - thick, st + thick, reach, -reach, 1.0, -1.0)
            areas.append(rec("polygon", [ring], attrs, pen=(1, rgb(70, 70, 70), 0.0),
                             brush=(1, rgb(150, 150, 150) if up in ("S01", "S02") else rgb(110, 110, 130))))
        else:
            side = 1.0 if int(serial) % 2 else -1.0
            x, y = rv.point(st, side * (hw(st) + LEVEE_OFFSET))
            points.append(rec("point", [[(x, y)]], attrs, color=rgb(200, 0, 160)))
    L.append(layer("STV014", KEYS + ["NAME;C;40;0"], areas))
    L.append(layer("STV016", KEYS + ["NAME;C;40;0"], points))

    # Gauges along the course, rain gauges over the basin, benchmarks.
    recs = []
    for name, at in GAUGES:
        x, y = course.at(course.s[int(at * 8)])[0]
        recs.append(rec("point", [[(r3(x), r3(y))]], [name], color=rgb(0, 90, 220)))
    L.append(layer("STV025", F("NAME;C;30;0"), recs))
    L.append(layer("STV026", F("NAME;C;30;0"), [rec("point", [[geo.proj(lon, lat)]], [name], color=rgb(0, 150, 60))
                                                for name, lon, lat in RAIN]))
    recs = []
    for serial, fcode, sd, x, y in rows("SELECT S_CODE, F_CODE, SD_NO, X, Y FROM SURVEY ORDER BY CAST(S_CODE AS INTEGER)"):
        recs.append(rec("point", [[(x, y)]], [MAIN, fcode, serial, sd], color=rgb(220, 0, 0)))
    L.append(layer("STV031", KEYS + ["SD_NO;C;10;0"], recs))

    # Place names.
    recs = [rec("text", [[geo.proj(lon, lat)]], [name], text=name, height=2500.0, color=rgb(40, 40, 40))
            for name, lon, lat in PLACES]
    L.append(layer("STV011", F("NAME;C;30;0"), recs))
    return L


# Drawing order of the map document, bottom first.
ORDER = ["STV007", "STV008", "STV009", "STV028", "STV024", "STV022", "STV015", "STV019", "STV020",
         "STV017", "STV018", "STV021", "STV006", "STV023", "STV004", "STV005", "STV010", "STV013", "STV012", "STV030",
         "STV027", "STV029", "STV014", "STV016", "STV025", "STV026", "STV031", "STV001", "STV002", "STV003",
         "STV011"]


def document(layers, current="STV017", aerial="STV017"):
    by_code = {l["code"]: l for l in layers}
    assert sorted(by_code) == sorted(ORDER)
    return {"map": "금강", "current": current, "aerial": aerial, "layers": [by_code[c] for c in ORDER]}
