#!/usr/bin/python3
"""Writes the DXF drawings the CAD drawing tests read, with python3-ezdxf.

Usage: make_test_drawings.py OUTDIR [--render]

One drawing per DXF version (R12, R2000 with the Korean code page, R2018
in UTF-8) holding every kind the drawing viewers must draw: lines, light
and heavy polylines with bulges, arcs, circles, ellipses, splines, text and
multi-line text in Korean, nested, scaled and mirrored block inserts, solid
and pattern hatches, a dimension, layers with colours and a dashed line
type, one layer switched off. A fourth drawing (R2018) holds pattern
hatches (plain, crossed, turned and scaled, dashed, dotted, with an island)
and a block with text inserted plainly and mirrored. With --render, ezdxf's
own drawing add-on renders each to PNG beside it for comparison by eye.
"""
import sys
import ezdxf
from ezdxf.math import Vec3

KOREAN = "하천 대장"


def build(version, codepage=None):
    doc = ezdxf.new(version, setup=True)
    if codepage:
        doc.encoding = codepage
    doc.layers.add("RED", color=1)
    doc.layers.add("GREEN", color=3)
    doc.layers.add("BLUE", color=5, linetype="DASHED")
    doc.layers.add("HIDDEN", color=2).off()
    msp = doc.modelspace()

    # Frame 0..200 x 0..100 so that the extents are known.
    msp.add_line((0, 0), (200, 0), dxfattribs={"layer": "RED"})
    msp.add_line((200, 0), (200, 100), dxfattribs={"layer": "RED"})
    msp.add_line((200, 100), (0, 100), dxfattribs={"layer": "RED"})
    msp.add_line((0, 100), (0, 0), dxfattribs={"layer": "RED"})

    # Circle and arc (centre 30,70 radius 15; arc 0..180 about 30,30).
    msp.add_circle((30, 70), 15, dxfattribs={"layer": "GREEN"})
    msp.add_arc((30, 30), 15, 0, 180, dxfattribs={"layer": "GREEN"})
    # A polyline whose middle segment is a half circle (clockwise: over the top).
    points = [(60, 80, 0), (80, 80, -1), (100, 80, 0)]
    if version == "R12":
        pl = msp.add_polyline2d([(60, 80), (80, 80), (100, 80)], dxfattribs={"layer": "BLUE"})
        pl.vertices[1].dxf.bulge = -1
    else:
        msp.add_lwpolyline(points, format="xyb", dxfattribs={"layer": "BLUE"})
    # A heavy polyline (square) in every version.
    msp.add_polyline2d([(110, 60), (130, 60), (130, 80), (110, 80)], close=True,
                       dxfattribs={"color": 6})
    if version != "R12":
        msp.add_ellipse((160, 75), major_axis=(20, 0), ratio=0.5, dxfattribs={"color": 4})
        msp.add_spline([(140, 20), (150, 40), (170, 10), (190, 30)], dxfattribs={"color": 2})
    # Text and multi-line text.
    msp.add_text(KOREAN, dxfattribs={"height": 6, "color": 7}).set_pos((60, 50), align="LEFT")
    if version != "R12":
        msp.add_mtext("첫째 줄\\P둘째 줄", dxfattribs={"char_height": 4, "insert": (60, 40),
                                                     "attachment_point": 1, "color": 3})
    # Blocks: a small flag (pole and triangle) nested in a block with a box.
    flag = doc.blocks.new("FLAG", base_point=(0, 0))
    flag.add_line((0, 0), (0, 10), dxfattribs={"color": 0})
    flag.add_solid([(0, 10), (6, 8), (0, 6)], dxfattribs={"color": 1})
    marker = doc.blocks.new("MARKER", base_point=(0, 0))
    marker.add_lwpolyline([(-2, -2), (2, -2), (2, 2), (-2, 2)], close=True) if version != "R12" \
        else marker.add_polyline2d([(-2, -2), (2, -2), (2, 2), (-2, 2)], close=True)
    marker.add_blockref("FLAG", (2, 2))
    msp.add_blockref("MARKER", (20, 10), dxfattribs={"color": 3})
    msp.add_blockref("MARKER", (45, 10), dxfattribs={"xscale": 2, "yscale": 2, "color": 5})
    msp.add_blockref("MARKER", (80, 10), dxfattribs={"xscale": -1, "rotation": 30, "color": 1})
    # Hatches.
    if version != "R12":
        solid = msp.add_hatch(color=1)
        solid.paths.add_polyline_path([(110, 10), (130, 10), (130, 30), (110, 30)], is_closed=True)
        pattern = msp.add_hatch(color=5)
        pattern.set_pattern_fill("ANSI31", scale=0.5)
        pattern.paths.add_polyline_path([(110, 35), (130, 35), (130, 50), (110, 50)],
                                        is_closed=True)
        dim = msp.add_linear_dim(base=(140, 55), p1=(140, 50), p2=(190, 50),
                                 dxfattribs={"layer": "GREEN"})
        dim.render()
    msp.add_line((5, 5), (195, 95), dxfattribs={"layer": "HIDDEN"})
    return doc


def build_patterns():
    """Pattern hatches in 40 x 40 squares along the bottom, text blocks on top."""
    doc = ezdxf.new("R2018", setup=True)
    msp = doc.modelspace()
    msp.add_lwpolyline([(0, 0), (200, 0), (200, 100), (0, 100)], close=True,
                       dxfattribs={"color": 1})

    def square(x, y, size=30):
        return [(x, y), (x + size, y), (x + size, y + size), (x, y + size)]

    # ANSI31 (one family at 45 degrees) with a square island left empty.
    h = msp.add_hatch()
    h.set_pattern_fill("ANSI31", color=7, scale=1)
    h.paths.add_polyline_path(square(5, 5), is_closed=True, flags=1)
    h.paths.add_polyline_path(square(15, 15, 10), is_closed=True, flags=16)
    # ANSI37 (crossed), turned by 30 degrees and scaled.
    h = msp.add_hatch()
    h.set_pattern_fill("ANSI37", color=3, scale=1.5, angle=30)
    h.paths.add_polyline_path(square(45, 5), is_closed=True)
    # A dashed pattern and a dotted one.
    h = msp.add_hatch()
    h.set_pattern_fill("BRICK", color=5, scale=0.25)
    h.paths.add_polyline_path(square(85, 5), is_closed=True)
    h = msp.add_hatch()
    h.set_pattern_fill("DASH", color=2, scale=1)
    h.paths.add_polyline_path(square(125, 5), is_closed=True)
    # A triangle boundary: the lines end on its slanted edge.
    h = msp.add_hatch()
    h.set_pattern_fill("ANSI31", color=6, scale=0.5)
    h.paths.add_polyline_path([(165, 5), (195, 5), (165, 35)], is_closed=True)

    # A block with a text and an arrow, inserted plainly and mirrored in X
    # (scale -1) and in Y (scale -1).
    sign = doc.blocks.new("SIGN", base_point=(0, 0))
    sign.add_lwpolyline([(0, 0), (30, 0), (30, 12), (0, 12)], close=True, dxfattribs={"color": 0})
    sign.add_text("RIVER", dxfattribs={"height": 6, "color": 0}).set_pos((3, 3), align="LEFT")
    msp.add_blockref("SIGN", (20, 60), dxfattribs={"color": 7})
    msp.add_blockref("SIGN", (110, 60), dxfattribs={"xscale": -1, "color": 7})
    msp.add_blockref("SIGN", (130, 84), dxfattribs={"yscale": -1, "color": 7})
    return doc


def main():
    out = sys.argv[1]
    render = "--render" in sys.argv
    for version, codepage, name in (("R12", None, "coverage_r12"),
                                    ("R2000", "cp949", "coverage_r2000"),
                                    ("R2018", None, "coverage_r2018"),
                                    ("R2018", None, "patterns_r2018")):
        doc = build_patterns() if name.startswith("patterns") else build(version, codepage)
        path = f"{out}/{name}.dxf"
        doc.saveas(path)
        if render:
            import matplotlib
            matplotlib.use("Agg")
            from ezdxf.addons.drawing import matplotlib as draw
            draw.qsave(doc.modelspace(), f"{out}/{name}_ezdxf.png", bg="#000000", dpi=100)


if __name__ == "__main__":
    main()
