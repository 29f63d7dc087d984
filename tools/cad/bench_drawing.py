#!/usr/bin/python3
"""Writes or renders the 10,000-entity drawing of the CAD drawing benchmark.

  bench_drawing.py write FILE     writes the drawing (python3-ezdxf, R2000)
  bench_drawing.py render FILE PNG
      opens FILE and draws it with ezdxf's drawing add-on (matplotlib) into a
      1920x1080 PNG; prints the seconds spent opening, drawing and saving
      (the interpreter's start and imports are not counted)
"""
import random
import sys
import time


def write(path):
    import ezdxf
    doc = ezdxf.new("R2000", setup=True)
    for i, colour in enumerate((1, 2, 3, 4, 5, 6)):
        doc.layers.add(f"L{i}", color=colour)
    msp = doc.modelspace()
    rnd = random.Random(10000)
    for i in range(10000):
        layer = f"L{i % 6}"
        x, y = rnd.uniform(0, 1000), rnd.uniform(0, 560)
        kind = i % 5
        if kind == 0:
            msp.add_line((x, y), (x + rnd.uniform(-20, 20), y + rnd.uniform(-20, 20)),
                         dxfattribs={"layer": layer})
        elif kind == 1:
            msp.add_circle((x, y), rnd.uniform(1, 10), dxfattribs={"layer": layer})
        elif kind == 2:
            msp.add_arc((x, y), rnd.uniform(1, 10), rnd.uniform(0, 180), rnd.uniform(180, 360),
                        dxfattribs={"layer": layer})
        elif kind == 3:
            pts = [(x + rnd.uniform(-15, 15), y + rnd.uniform(-15, 15), rnd.choice((0, 0, 0.5)))
                   for _ in range(6)]
            msp.add_lwpolyline(pts, format="xyb", dxfattribs={"layer": layer})
        else:
            msp.add_text(f"T{i}", dxfattribs={"height": 3, "layer": layer}).set_pos((x, y))
    doc.saveas(path)


def render(path, png):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    import ezdxf
    from ezdxf.addons.drawing import Frontend, RenderContext
    from ezdxf.addons.drawing.matplotlib import MatplotlibBackend
    start = time.perf_counter()
    doc = ezdxf.readfile(path)
    fig = plt.figure(figsize=(19.2, 10.8), dpi=100)
    ax = fig.add_axes([0, 0, 1, 1])
    Frontend(RenderContext(doc), MatplotlibBackend(ax)).draw_layout(doc.modelspace(), finalize=True)
    fig.savefig(png, dpi=100)
    plt.close(fig)
    print(f"{time.perf_counter() - start:.6f}")


if __name__ == "__main__":
    if sys.argv[1] == "write":
        write(sys.argv[2])
    else:
        render(sys.argv[2], sys.argv[3])
