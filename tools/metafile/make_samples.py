#!/usr/bin/python3
"""Writes small Windows metafiles record by record, following the public
record layouts of the WMF and EMF formats, for the metafile player's tests:
shapes and records that the office suite's export does not write (arcs,
pies, chords, rounded rectangles, CP949 text, bitmaps, world transforms,
mapping modes, saved states, 16-bit polygons).

    tools/metafile/make_samples.py framework/model/tests/data/metafiles
"""
import struct
import sys


def colorref(r, g, b):
    return struct.pack('<I', r | g << 8 | b << 16)


def dib_2x2():
    """A 2x2 24-bit bottom-up DIB: bottom row red, green; top row blue, white."""
    header = struct.pack('<IiiHHIIiiII', 40, 2, 2, 1, 24, 0, 16, 0, 0, 0, 0)
    bottom = bytes([0, 0, 255, 0, 255, 0]) + b'\0\0'
    top = bytes([255, 0, 0, 255, 255, 255]) + b'\0\0'
    return header + bottom + top


# ---------------------------------------------------------------- WMF

def wmf_record(fn, params=b''):
    if len(params) % 2:
        params += b'\0'
    return struct.pack('<IH', 3 + len(params) // 2, fn) + params


def h(*vals):
    return struct.pack('<%dh' % len(vals), *vals)


def make_wmf():
    recs = []
    add = recs.append
    add(wmf_record(0x0103, h(8)))               # SETMAPMODE anisotropic
    add(wmf_record(0x020B, h(0, 0)))            # SETWINDOWORG y, x
    add(wmf_record(0x020C, h(1000, 2000)))      # SETWINDOWEXT y, x
    add(wmf_record(0x0102, h(1)))               # SETBKMODE transparent
    # object 0: red solid pen 20 units wide; object 1: yellow brush
    add(wmf_record(0x02FA, h(0, 20, 0) + colorref(255, 0, 0)))
    add(wmf_record(0x02FC, h(0) + colorref(255, 255, 0) + h(0)))
    add(wmf_record(0x012D, h(0)))
    add(wmf_record(0x012D, h(1)))
    add(wmf_record(0x041B, h(400, 600, 100, 100)))          # RECTANGLE b, r, t, l
    add(wmf_record(0x061C, h(100, 100, 400, 1100, 100, 700)))  # ROUNDRECT h, w, b, r, t, l
    # object 2: blue hatched (cross) brush; the brush of the ellipse
    add(wmf_record(0x02FC, h(2) + colorref(0, 0, 255) + h(4)))
    add(wmf_record(0x012D, h(2)))
    add(wmf_record(0x0418, h(400, 1900, 100, 1300)))        # ELLIPSE
    # SaveDC, green pen, a pie and a chord, RestoreDC (red pen back)
    add(wmf_record(0x001E))
    add(wmf_record(0x02FA, h(0, 10, 0) + colorref(0, 128, 0)))  # object 3
    add(wmf_record(0x012D, h(3)))
    add(wmf_record(0x012D, h(1)))  # yellow brush
    # PIE: yEnd, xEnd, yStart, xStart, b, r, t, l (counter-clockwise from 3 to 12 o'clock)
    add(wmf_record(0x081A, h(500, 300, 650, 500, 800, 500, 500, 100)))
    add(wmf_record(0x0830, h(650, 600, 650, 1000, 800, 1000, 500, 600)))  # CHORD: upper half
    add(wmf_record(0x0127, h(-1)))  # RESTOREDC
    add(wmf_record(0x0817, h(650, 1100, 650, 1500, 800, 1500, 500, 1100)))  # ARC: upper half
    # MoveTo/LineTo with the red pen
    add(wmf_record(0x0214, h(950, 100)))
    add(wmf_record(0x0213, h(950, 1900)))
    # CP949 text "하천" in a 100-unit font, black, baseline aligned
    face = b'Gulim'.ljust(32, b'\0')
    add(wmf_record(0x02FB, h(-100, 0, 0, 0, 400) + bytes([0, 0, 0, 129, 0, 0, 0, 0]) + face))
    add(wmf_record(0x012D, h(4)))
    add(wmf_record(0x0209, colorref(0, 0, 0)))
    add(wmf_record(0x012E, h(24)))  # TA_BASELINE
    text = '하천'.encode('cp949')
    add(wmf_record(0x0521, h(len(text)) + text + h(900, 1100)))  # TEXTOUT len, s, y, x
    # STRETCHDIB of the 2x2 bitmap into (1700, 850)-(1900, 950)
    dib = dib_2x2()
    add(wmf_record(0x0F43, struct.pack('<IH', 0x00CC0020, 0) + h(2, 2, 0, 0, 100, 200, 850, 1700) + dib))
    add(wmf_record(0x0000))
    body = b''.join(recs)
    maxrec = max(struct.unpack_from('<I', r)[0] for r in recs)
    header = struct.pack('<HHHIHIH', 1, 9, 0x0300, 9 + len(body) // 2, 5, maxrec, 0)
    # placeable header: 2000 x 1000 units at 1000 units an inch → 192 x 96 px
    ph = struct.pack('<IHhhhhHI', 0x9AC6CDD7, 0, 0, 0, 2000, 1000, 1000, 0)
    checksum = 0
    for i in range(0, 20, 2):
        checksum ^= struct.unpack_from('<H', ph, i)[0]
    return ph + struct.pack('<H', checksum) + header + body


def make_plain_wmf():
    """No placeable header: the window (200 x 100) gives the size."""
    recs = [wmf_record(0x020B, h(0, 0)), wmf_record(0x020C, h(100, 200)),
            wmf_record(0x02FC, h(0) + colorref(0, 0, 255) + h(0)),
            wmf_record(0x012D, h(0)),
            wmf_record(0x0324, h(3, 10, 90, 100, 10, 190, 90)),  # POLYGON n, points
            wmf_record(0x0000)]
    body = b''.join(recs)
    header = struct.pack('<HHHIHIH', 1, 9, 0x0300, 9 + len(body) // 2, 1, 16, 0)
    return header + body


# ---------------------------------------------------------------- EMF

def emf_record(t, params=b''):
    while len(params) % 4:
        params += b'\0'
    return struct.pack('<II', t, 8 + len(params)) + params


def i(*vals):
    return struct.pack('<%di' % len(vals), *vals)


def make_emf():
    recs = []
    add = recs.append
    add(emf_record(17, i(1)))  # SETMAPMODE MM_TEXT
    add(emf_record(18, i(1)))  # SETBKMODE transparent
    # pen 1: black 3 px; brush 2: orange
    add(emf_record(38, i(1, 0, 3, 0) + colorref(0, 0, 0)))
    add(emf_record(39, i(2, 0) + colorref(255, 128, 0) + i(0)))
    add(emf_record(37, i(1)))
    add(emf_record(37, i(2)))
    add(emf_record(43, i(10, 10, 90, 60)))                   # RECTANGLE
    add(emf_record(44, i(100, 10, 190, 60, 30, 30)))         # ROUNDRECT
    # POLYGON16 triangle with the null pen (stock 8) and stock black brush (4)
    add(emf_record(37, struct.pack("<I", 0x80000008)))
    add(emf_record(37, struct.pack("<I", 0x80000004)))
    pts = [(10, 120), (50, 70), (90, 120)]
    add(emf_record(86, i(10, 70, 90, 120, len(pts)) + b''.join(struct.pack('<hh', *p) for p in pts)))
    # SaveDC; world transform moves by (100, 60); a blue ellipse; RestoreDC
    add(emf_record(33))
    add(emf_record(35, struct.pack('<6f', 1, 0, 0, 1, 100, 60)))
    add(emf_record(39, i(3, 0) + colorref(0, 0, 255) + i(0)))
    add(emf_record(37, i(3)))
    add(emf_record(42, i(10, 10, 90, 60)))                   # ELLIPSE, moved
    add(emf_record(34, i(-1)))
    # a path: a filled green square made of MoveTo/LineTo, then FillPath
    add(emf_record(39, i(4, 0) + colorref(0, 160, 0) + i(0)))
    add(emf_record(37, i(4)))
    add(emf_record(59))
    add(emf_record(27, i(200, 10)))
    add(emf_record(54, i(240, 10)))
    add(emf_record(54, i(240, 50)))
    add(emf_record(54, i(200, 50)))
    add(emf_record(61))
    add(emf_record(60))
    add(emf_record(62, i(200, 10, 240, 50)))
    # STRETCHDIBITS of the 2x2 bitmap into (200, 70)-(240, 110)
    dib = dib_2x2()
    bmi, bits = dib[:40], dib[40:]
    fixed = 8 + 16 + 4 * 2 + 4 * 4 + 4 * 4 + 4 * 2 + 4 * 2
    add(emf_record(81, i(200, 70, 240, 110) + i(200, 70, 0, 0, 2, 2) +
                   struct.pack('<IIII', fixed, len(bmi), fixed + len(bmi), len(bits)) +
                   struct.pack('<II', 0, 0x00CC0020) + i(40, 40) + bmi + bits))
    # Unicode text "River 강" in red, 20 px font
    face = 'Arial'.encode('utf-16-le').ljust(64, b'\0')
    add(emf_record(82, i(5, -20, 0, 0, 0, 400) + bytes([0, 0, 0, 0, 0, 0, 0, 0]) + face))
    add(emf_record(37, i(5)))
    add(emf_record(24, colorref(255, 0, 0)))
    add(emf_record(22, i(0)))  # TA_TOP | TA_LEFT
    s = 'River 강'.encode('utf-16-le')
    n = len(s) // 2
    off = 8 + 16 + 4 + 8 + 8 + 4 + 4 + 4 + 16 + 4
    add(emf_record(84, i(0, 0, -1, -1) + i(1) + struct.pack('<ff', 1, 1) + i(110, 90) +
                   struct.pack('<III', n, off, 0) + i(0, 0, -1, -1) + struct.pack('<I', 0) + s))
    # a record the player does not know is skipped
    add(emf_record(250, i(1, 2, 3)))
    add(emf_record(14, i(0, 16, 20)))
    body = b''.join(recs)
    desc = b''
    nbytes = 108 + len(body)
    # 250 x 125 px on a 96-dpi reference device (frame in 0.01 mm)
    frame = (0, 0, int(round(250 * 2540 / 96)) - 1, int(round(125 * 2540 / 96)) - 1)
    header = i(1, 108) + i(0, 0, 249, 124) + i(*frame) + struct.pack(
        '<IIIIHHIII', 0x464D4520, 0x10000, nbytes, len(recs) + 1, 6, 0, 0, 0, 0) + \
        i(1000, 500) + i(int(round(1000 * 25.4 / 96)), int(round(500 * 25.4 / 96))) + \
        i(0, 0, 0) + i(0, 0) + desc
    # (cbPixelFormat, offPixelFormat, bOpenGL; micrometres)
    assert len(header) == 108, len(header)
    return header + body


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else '.'
    for name, data in (('shapes.wmf', make_wmf()), ('plain.wmf', make_plain_wmf()),
                       ('shapes.emf', make_emf())):
        with open('%s/%s' % (out, name), 'wb') as f:
            f.write(data)


if __name__ == '__main__':
    main()
