#!/usr/bin/python3
# The peer side of mapdoc_open_bench: makes a QGIS project of the shapefiles
# L00..L19 in the folder, then times QgsProject.read (headless) up to the
# point where every layer is loaded and the union of their extents is
# known; prints "qgis: <layers> layers, extent ...: <median seconds>".
import os
import statistics
import sys
import time

os.environ.setdefault("QT_QPA_PLATFORM", "offscreen")
from qgis.core import QgsApplication, QgsProject, QgsRectangle, QgsVectorLayer  # noqa: E402

folder, count, runs = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
app = QgsApplication([], False)
app.initQgis()
path = os.path.join(folder, "bench.qgs")
project = QgsProject.instance()
for i in range(count):
    name = "L%02d" % i
    layer = QgsVectorLayer(os.path.join(folder, name + ".shp"), name, "ogr")
    if not layer.isValid():
        sys.exit("layer %s is not valid" % name)
    project.addMapLayer(layer)
project.write(path)
project.clear()

times = []
for _ in range(runs):
    start = time.perf_counter()
    project = QgsProject.instance()
    if not project.read(path):
        sys.exit("QgsProject.read failed")
    extent = QgsRectangle()
    extent.setMinimal()
    layers = project.mapLayers().values()
    for layer in layers:
        extent.combineExtentWith(layer.extent())
    times.append(time.perf_counter() - start)
    n = len(layers)
    project.clear()
print("qgis: %d layers, extent (%g %g %g %g): %.4f" % (
    n, extent.xMinimum(), extent.yMinimum(), extent.xMaximum(), extent.yMaximum(),
    statistics.median(times)))
app.exitQgis()
