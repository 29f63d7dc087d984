#!/usr/bin/env python3
"""Writes the 88 hatch patterns "#100".."#187" as 8 x 8 XBM files.

Brush patterns 2..89 of the styles use bitmap "#" + (pattern + 98). Each
bitmap is 8 x 8, one bit per pixel; a set XBM bit ('#' below) is ink (drawn
in the brush's fore colour), a clear bit is background (back colour or
transparent).

Run from the repository root:  python3 tools/make_hatches.py
It rewrites resources/hatches/h100.xbm .. h187.xbm and the pattern table of
resources/hatches/README.md.
"""
import os
import random
import sys

N = 8


def grid(fn):
    return tuple("".join("#" if fn(x, y) else "." for x in range(N)) for y in range(N))


def rows(*lines):
    assert len(lines) == N and all(len(l) == N for l in lines), lines
    return tuple(lines)


def transpose(p):
    return tuple("".join(p[x][y] for x in range(N)) for y in range(N))


def invert(p):
    return tuple("".join("." if c == "#" else "#" for c in r) for r in p)


def mirror(p):
    return tuple(r[::-1] for r in p)


BAYER = [
    [0, 32, 8, 40, 2, 34, 10, 42],
    [48, 16, 56, 24, 50, 18, 58, 26],
    [12, 44, 4, 36, 14, 46, 6, 38],
    [60, 28, 52, 20, 62, 30, 54, 22],
    [3, 35, 11, 43, 1, 33, 9, 41],
    [51, 19, 59, 27, 49, 17, 57, 25],
    [15, 47, 7, 39, 13, 45, 5, 37],
    [63, 31, 55, 23, 61, 29, 53, 21],
]


def gray(level):  # level of 64 pixels inked
    return grid(lambda x, y: BAYER[y][x] < level)


def hlines(step, thick, phase=0):
    return grid(lambda x, y: (y - phase) % step < thick)


def fdiag(step, thick):  # "\" from top left to bottom right
    return grid(lambda x, y: (x - y) % step < thick)


def bdiag(step, thick):  # "/" from bottom left to top right
    return grid(lambda x, y: (x + y) % step < thick)


def union(*ps):
    return tuple("".join("#" if any(p[y][x] == "#" for p in ps) else "." for x in range(N))
                 for y in range(N))


def dashed_h(dash, step):
    return grid(lambda x, y: y % step == 0 and x % (2 * dash) < dash)


def zigzag(heights, thick=1):
    return grid(lambda x, y: any((heights[x] + t) % N == y for t in range(thick)))


def confetti(seed, count):
    rnd = random.Random(seed)
    cells = set()
    while len(cells) < count:
        cells.add((rnd.randrange(N), rnd.randrange(N)))
    return grid(lambda x, y: (x, y) in cells)


HORIZONTAL = hlines(8, 1)
VERTICAL = transpose(HORIZONTAL)
FDIAG = fdiag(8, 1)
BDIAG = bdiag(8, 1)
CROSS = union(HORIZONTAL, VERTICAL)
DIAGCROSS = union(FDIAG, BDIAG)

V_SHAPE = [0, 1, 2, 3, 3, 2, 1, 0]
WAVE = [1, 0, 0, 1, 2, 3, 3, 2]

PATTERNS = [
    # The six classic hatches.
    ("horizontal", HORIZONTAL),
    ("vertical", VERTICAL),
    ("forward diagonal", FDIAG),
    ("backward diagonal", BDIAG),
    ("cross", CROSS),
    ("diagonal cross", DIAGCROSS),
    # Dots and greys by ordered dithering, lightest first.
    ("dots 3%", gray(2)),
    ("dots 6%", gray(4)),
    ("dots 12%", gray(8)),
    ("dots 19%", gray(12)),
    ("dots 25%", gray(16)),
    ("grey 37%", gray(24)),
    ("grey 50%", gray(32)),
    ("grey 62%", gray(40)),
    ("grey 75%", gray(48)),
    ("grey 87%", gray(56)),
    # Line families.
    ("narrow horizontal", hlines(2, 1)),
    ("light horizontal", hlines(4, 1)),
    ("dark horizontal", hlines(4, 2)),
    ("wide horizontal", hlines(8, 2)),
    ("heavy horizontal", hlines(8, 3)),
    ("horizontal bands", hlines(8, 4)),
    ("narrow vertical", transpose(hlines(2, 1))),
    ("light vertical", transpose(hlines(4, 1))),
    ("dark vertical", transpose(hlines(4, 2))),
    ("wide vertical", transpose(hlines(8, 2))),
    ("heavy vertical", transpose(hlines(8, 3))),
    ("vertical bands", transpose(hlines(8, 4))),
    ("light forward diagonal", fdiag(4, 1)),
    ("dark forward diagonal", fdiag(4, 2)),
    ("wide forward diagonal", fdiag(8, 2)),
    ("heavy forward diagonal", fdiag(8, 3)),
    ("light backward diagonal", bdiag(4, 1)),
    ("dark backward diagonal", bdiag(4, 2)),
    ("wide backward diagonal", bdiag(8, 2)),
    ("heavy backward diagonal", bdiag(8, 3)),
    ("small grid", union(hlines(4, 1), transpose(hlines(4, 1)))),
    ("heavy cross", union(hlines(8, 2), transpose(hlines(8, 2)))),
    ("small diagonal cross", union(fdiag(4, 1), bdiag(4, 1))),
    ("heavy diagonal cross", union(fdiag(8, 2), bdiag(8, 2))),
    ("horizontal and forward diagonal", union(HORIZONTAL, FDIAG)),
    # Dashes and dotted lines.
    ("dashed horizontal", dashed_h(4, 4)),
    ("dashed vertical", transpose(dashed_h(4, 4))),
    ("short dashed horizontal", dashed_h(2, 4)),
    ("short dashed vertical", transpose(dashed_h(2, 4))),
    ("dashed forward diagonal", grid(lambda x, y: (x - y) % 8 == 0 and y % 8 < 4)),
    ("dashed backward diagonal", grid(lambda x, y: (x + y) % 8 == 7 and y % 8 < 4)),
    ("staggered dashes", grid(lambda x, y: y % 4 == 0 and (x + (y // 4) * 2) % 4 < 2)),
    ("dotted horizontal", grid(lambda x, y: y % 4 == 0 and x % 2 == 0)),
    ("dotted vertical", grid(lambda x, y: x % 4 == 0 and y % 2 == 0)),
    ("dotted grid", grid(lambda x, y: (x % 4 == 0 and y % 2 == 0) or (y % 4 == 0 and x % 2 == 0))),
    ("dotted diagonal", grid(lambda x, y: (x - y) % 8 == 0 and x % 2 == 0)),
    # Checks.
    ("small checker board", grid(lambda x, y: (x // 2 + y // 2) % 2 == 0)),
    ("large checker board", grid(lambda x, y: (x // 4 + y // 4) % 2 == 0)),
    ("solid diamond", grid(lambda x, y: abs(x - 3.5) + abs(y - 3.5) <= 3)),
    ("outlined diamond", grid(lambda x, y: abs(x - 3) + abs(y - 3) == 3)),
    ("dotted diamond", grid(lambda x, y: abs(x - 3) + abs(y - 3) == 3 and x % 2 == 0)),
    ("plaid", union(hlines(8, 2), transpose(hlines(8, 2)),
                    grid(lambda x, y: x >= 2 and y >= 2 and (x + y) % 2 == 0 and x < 4))),
    ("trellis", grid(lambda x, y: (y % 4 < 2) and ((x + 2 * ((y // 2) % 2)) % 4 < 2) or y % 4 == 0)),
    # Masonry and textures.
    ("horizontal brick", rows("########", "#.......", "#.......", "#.......",
                              "########", "....#...", "....#...", "....#...")),
    ("vertical brick", transpose(rows("########", "#.......", "#.......", "#.......",
                                      "########", "....#...", "....#...", "....#..."))),
    ("diagonal brick", rows(".......#", "......#.", ".....#..", "....#...",
                            "...##...", "..#..#..", ".#....#.", "#......#")),
    ("weave", rows("#...#...", ".#.#.#..", "..#...#.", ".#.#...#",
                   "#...#...", "...#.#.#", "..#...#.", ".#.....#")),
    ("shingle", rows("##......", "..##....", "....##..", "......##",
                     "......#.", ".....#..", "....#...", "...#....")),
    ("scales", rows("...##...", "..#..#..", "##....##", "........",
                    "#......#", ".#....#.", "..####..", "........")),
    ("divots", rows("#.......", ".#......", "#.......", "........",
                    "....#...", ".....#..", "....#...", "........")),
    ("sphere", rows(".####...", "#....#..", "#.##.#..", "#.##.#..",
                    "#....#..", ".####...", "........", "........")),
    ("small circles", rows("..###...", ".#...#..", "#.....#.", "#.....#.",
                           "#.....#.", ".#...#..", "..###...", "........")),
    ("small pluses", rows("........", "..#.....", ".###....", "..#.....",
                          "......#.", ".....###", "......#.", "........")),
    ("small crosses", rows("#.#.....", ".#......", "#.#.....", "........",
                           "....#.#.", ".....#..", "....#.#.", "........")),
    ("triangles", rows("...#....", "..#.#...", ".#...#..", "#######.",
                       "........", "........", "........", "........")),
    ("stars", rows("...#....", "#..#..#.", ".#####..", "..###...",
                   ".#####..", "#..#..#.", "...#....", "........")),
    ("tiles", rows("########", "#......#", "#.####.#", "#.#..#.#",
                   "#.#..#.#", "#.####.#", "#......#", "########")),
    ("steps", rows("####....", "...#....", "...#....", "...####.",
                   "......#.", "......#.", "#.....##", "#.......")),
    # Zigzags and waves.
    ("zigzag", zigzag(V_SHAPE)),
    ("vertical zigzag", transpose(zigzag(V_SHAPE))),
    ("heavy zigzag", zigzag(V_SHAPE, 2)),
    ("double zigzag", union(zigzag(V_SHAPE), zigzag([h + 4 for h in V_SHAPE]))),
    ("wave", zigzag(WAVE)),
    ("vertical wave", transpose(zigzag(WAVE))),
    ("heavy wave", zigzag(WAVE, 2)),
    ("double wave", union(zigzag(WAVE), zigzag([h + 4 for h in WAVE]))),
    # Scatter.
    ("small confetti", confetti(7, 6)),
    ("large confetti", confetti(11, 14)),
    # Inverted classics: light lines on ink.
    ("inverted horizontal", invert(HORIZONTAL)),
    ("inverted vertical", invert(VERTICAL)),
    ("inverted cross", invert(CROSS)),
    ("inverted diagonal cross", invert(DIAGCROSS)),
]


def xbm(name, pattern):
    data = []
    for r in pattern:
        byte = 0
        for x, c in enumerate(r):
            if c == "#":
                byte |= 1 << x  # XBM: least significant bit is the leftmost pixel
        data.append("0x%02x" % byte)
    return ("#define %s_width 8\n#define %s_height 8\n"
            "static unsigned char %s_bits[] = {\n   %s};\n"
            % (name, name, name, ", ".join(data)))


def main():
    if len(PATTERNS) != 88:
        sys.exit("expected 88 patterns, have %d" % len(PATTERNS))
    seen = {}
    for name, p in PATTERNS:
        assert len(p) == N and all(len(r) == N for r in p), name
        if p in seen:
            sys.exit("pattern %r repeats %r" % (name, seen[p]))
        if not any("#" in r for r in p) or all(r == "#" * N for r in p):
            sys.exit("pattern %r is blank or solid" % name)
        seen[p] = name
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    out = os.path.join(root, "resources", "hatches")
    os.makedirs(out, exist_ok=True)
    table = []
    for i, (name, p) in enumerate(PATTERNS):
        number = 100 + i
        with open(os.path.join(out, "h%d.xbm" % number), "w") as f:
            f.write(xbm("h%d" % number, p))
        table.append("| %d | \"#%d\" | %s | `%s` |" % (i + 2, number, name, "/".join(p)))
    readme = os.path.join(out, "README.md")
    head = open(readme).read().split("<!-- table -->")[0] if os.path.exists(readme) else ""
    with open(readme, "w") as f:
        f.write(head + "<!-- table -->\n\n| brush pattern | bitmap | name | rows (# ink) |\n"
                "|---|---|---|---|\n" + "\n".join(table) + "\n")


if __name__ == "__main__":
    main()
