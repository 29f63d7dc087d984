#!/usr/bin/python3
# Renders a polygon shapefile headless with QGIS (QgsMapRendererSequentialJob)
# into an image of the given size, filled and outlined like the map view's
# benchmark scene, and prints the mean milliseconds of a full render after
# one warm-up render. Arguments: shapefile width height repeats [image].
import os
import sys
import time

os.environ.setdefault("QT_QPA_PLATFORM", "offscreen")
from qgis.core import (QgsApplication, QgsFillSymbol, QgsMapRendererSequentialJob,
                       QgsMapSettings, QgsRectangle, QgsSingleSymbolRenderer,
                       QgsVectorLayer)
from qgis.PyQt.QtCore import QSize
from qgis.PyQt.QtGui import QColor

path, width, height, repeats = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
app = QgsApplication([], False)
app.initQgis()
layer = QgsVectorLayer(path, "polygons", "ogr")
if not layer.isValid():
    print("error: QGIS cannot open", path)
    sys.exit(1)
symbol = QgsFillSymbol.createSimple({"color": "120,180,120", "outline_color": "0,0,0",
                                     "outline_width": "0", "outline_width_unit": "Pixel"})
layer.setRenderer(QgsSingleSymbolRenderer(symbol))
settings = QgsMapSettings()
settings.setOutputSize(QSize(width, height))
settings.setOutputDpi(96)
settings.setBackgroundColor(QColor(255, 255, 255))
settings.setLayers([layer])
# Aliased, as the map view draws.
settings.setFlag(QgsMapSettings.Antialiasing, False)
settings.setExtent(QgsRectangle(0, 0, width, height))


def render():
    job = QgsMapRendererSequentialJob(settings)
    job.start()
    job.waitForFinished()
    return job.renderedImage()


image = render()
if len(sys.argv) > 5:
    image.save(sys.argv[5])
start = time.perf_counter()
for _ in range(repeats):
    render()
elapsed = (time.perf_counter() - start) / repeats
print("ms %.3f" % (elapsed * 1000.0))
app.exitQgis()
