#!/usr/bin/python3
"""Writes small rasters with GDAL and ImageMagick for the banded reader
tests, and for each the pixels GDAL reads from it.

usage: raster_peer.py FOLDER

FOLDER receives the rasters and, beside each, NAME.expected: int32 width,
int32 height, int32 bits per sample, then width x height x 3 uint16 (red,
green, blue) as GDAL reads them (palettes expanded, one band as grey)."""
import os
import shutil
import struct
import subprocess
import sys

import numpy as np
from osgeo import gdal

gdal.UseExceptions()


def run(*args):
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def write_source(path, array, gtype):
    bands = 1 if array.ndim == 2 else array.shape[0]
    h, w = array.shape[-2:]
    ds = gdal.GetDriverByName("GTiff").Create(path, w, h, bands, gtype)
    for b in range(bands):
        ds.GetRasterBand(b + 1).WriteArray(array if bands == 1 else array[b])
    ds = None


def expected(path, out):
    ds = gdal.Open(path)
    band = ds.GetRasterBand(1)
    w, h = ds.RasterXSize, ds.RasterYSize
    bits = 16 if band.DataType == gdal.GDT_UInt16 else 8
    table = band.GetColorTable()
    if ds.RasterCount >= 3:
        rgb = np.stack([ds.GetRasterBand(i + 1).ReadAsArray() for i in range(3)], axis=-1)
    elif table is not None and band.GetColorInterpretation() == gdal.GCI_PaletteIndex:
        idx = band.ReadAsArray()
        lut = np.zeros((max(256, table.GetCount()), 3), dtype=np.uint16)
        for i in range(table.GetCount()):
            lut[i] = table.GetColorEntry(i)[:3]
        rgb = lut[idx]
    else:
        g = band.ReadAsArray()
        rgb = np.stack([g, g, g], axis=-1)
    with open(out, "wb") as f:
        f.write(struct.pack("<iii", w, h, bits))
        f.write(rgb.astype("<u2").tobytes())


def main():
    d = sys.argv[1]
    os.makedirs(d, exist_ok=True)
    rng = np.random.default_rng(17)
    w, h = 37, 29
    rgb = rng.integers(0, 256, (3, h, w), dtype=np.uint8)
    grey = rng.integers(0, 256, (h, w), dtype=np.uint8)
    grey16 = rng.integers(0, 65536, (h, w), dtype=np.uint16)
    src_rgb = os.path.join(d, "src_rgb.tif")
    src_grey = os.path.join(d, "src_grey.tif")
    src_grey16 = os.path.join(d, "src_grey16.tif")
    write_source(src_rgb, rgb, gdal.GDT_Byte)
    write_source(src_grey, grey, gdal.GDT_Byte)
    write_source(src_grey16, grey16, gdal.GDT_UInt16)
    png = os.path.join(d, "src_rgb.png")
    run("gdal_translate", "-q", "-of", "PNG", src_rgb, png)

    made = []

    def gdal_made(name, src, *opts):
        run("gdal_translate", "-q", *opts, src, os.path.join(d, name))
        made.append(name)

    def im_made(name, *args):
        # The output may carry ImageMagick's format prefix ("BMP3:").
        prefix, _, out = args[-1].rpartition(":")
        target = os.path.join(d, out)
        run("convert", *args[:-1], (prefix + ":" if prefix else "") + target)
        made.append(name)

    gdal_made("rgb_striped.tif", src_rgb, "-of", "GTiff", "-co", "BLOCKYSIZE=5")
    gdal_made("rgb_tiled.tif", src_rgb, "-of", "GTiff", "-co", "TILED=YES",
              "-co", "BLOCKXSIZE=16", "-co", "BLOCKYSIZE=16")
    gdal_made("grey8_lzw.tif", src_grey, "-of", "GTiff", "-co", "COMPRESS=LZW")
    gdal_made("grey16.tif", src_grey16, "-of", "GTiff", "-co", "BLOCKYSIZE=4")
    im_made("im_palette.tif", png, "-colors", "16", "-type", "Palette", "im_palette.tif")
    im_made("im_striped.tif", png, "-define", "tiff:rows-per-strip=3", "im_striped.tif")
    im_made("im_tiled.tif", png, "-define", "tiff:tile-geometry=16x16", "im_tiled.tif")
    gdal_made("grey8.bmp", src_grey, "-of", "BMP")
    gdal_made("rgb.bmp", src_rgb, "-of", "BMP")
    im_made("im_rgb.bmp", png, "BMP3:im_rgb.bmp")
    im_made("im_pal.bmp", png, "-colors", "16", "-type", "Palette", "BMP3:im_pal.bmp")
    gdal_made("rgb.bil", src_rgb, "-of", "EHdr")
    gdal_made("grey8.bil", src_grey, "-of", "EHdr")
    gdal_made("grey16.bil", src_grey16, "-of", "EHdr")

    # The same 16-bit raster, most significant byte first.
    data = np.fromfile(os.path.join(d, "grey16.bil"), dtype="<u2").astype(">u2")
    data.tofile(os.path.join(d, "grey16m.bil"))
    with open(os.path.join(d, "grey16.hdr")) as f:
        header = f.read()
    lines = [l for l in header.splitlines() if not l.upper().startswith("BYTEORDER")]
    with open(os.path.join(d, "grey16m.hdr"), "w") as f:
        f.write("BYTEORDER      M\n" + "\n".join(lines) + "\n")
    made.append("grey16m.bil")

    # An ENVI raster: its ".hdr" gives samples and lines, not NCOLS/NROWS.
    run("gdal_translate", "-q", "-of", "ENVI", src_grey, os.path.join(d, "envi.bil"))

    for name in made:
        expected(os.path.join(d, name), os.path.join(d, name + ".expected"))
    print("\n".join(made))


if __name__ == "__main__":
    main()
