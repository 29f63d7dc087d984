#!/usr/bin/python3
"""The peer of xlsx_export_bench: python3-xlsxwriter writes the same cells
in the same layout (merged bold title, silver header row, rows from row 5,
column widths from the widest text). Prints the seconds spent writing.

    xlsx_export_peer.py FILE ROWS
"""
import sys
import time
import unicodedata

import xlsxwriter

HEADERS = ["ID", "제방형식", "제방이름", "좌우안", "기점측점본번", "기점측점부번",
           "종점측점본번", "종점측점부번", "제방연장"]


def cell(r, c):
    if c == 0:
        return str(r + 1)
    if c == 1:
        return "B0%d" % (r % 3 + 1)
    if c == 2:
        return "제방%d호" % (r % 997)
    if c == 3:
        return "D02" if r % 2 else "D01"
    if c == 4:
        return str(r % 200)
    if c == 5:
        return None if r % 5 else str(r % 100)
    if c == 6:
        return str(r % 200 + 5)
    if c == 7:
        return None
    return 800.5 + (r % 1000) * 0.25


def width(text):
    w = sum(2 if unicodedata.east_asian_width(ch) in "WF" else 1 for ch in text)
    return min(255.0, max(8.43, w + 2))


def main():
    path, rows = sys.argv[1], int(sys.argv[2])
    start = time.perf_counter()
    wb = xlsxwriter.Workbook(path)
    ws = wb.add_worksheet("제방연산")
    title = wb.add_format({"bold": True, "font_size": 16, "align": "center", "valign": "vcenter",
                           "pattern": 1, "bg_color": "#00FFFF"})
    head = wb.add_format({"bold": True, "font_size": 11, "pattern": 1, "bg_color": "#C0C0C0"})
    ws.merge_range(0, 0, 0, len(HEADERS) - 1, "제방의 측점별 연산", title)
    widths = [8.43] * len(HEADERS)
    for c, h in enumerate(HEADERS):
        ws.write_string(3, c, h, head)
        widths[c] = max(widths[c], width(h))
    for r in range(rows):
        for c in range(len(HEADERS)):
            v = cell(r, c)
            if v is None:
                continue
            if isinstance(v, float):
                ws.write_number(4 + r, c, v)
                w = width(repr(v))
            else:
                ws.write_string(4 + r, c, v)
                w = width(v)
            if w > widths[c]:
                widths[c] = w
    for c, w in enumerate(widths):
        ws.set_column(c, c, w)
    wb.close()
    print("%.6f" % (time.perf_counter() - start))


if __name__ == "__main__":
    main()
