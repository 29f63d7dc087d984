// Test helper of the page layout windows: a map kept in memory (coloured
// rectangles in metres) shown by a map frame on a page view, and PDF
// printers whose pages are read back with poppler.
#pragma once

#include <QImage>
#include <QPrinter>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>

#include "framework/model/core/VyTypes.h"
#include "framework/storage/map/VyCAD.h"

class TVyBaseGIS;
class TVyBaseLayer;
class TVyPreviewBox;

// A map of memory layers; Add puts a filled rectangle (Windows RGB) on
// its one layer.
class TVyLayoutTestMap {
public:
    TVyLayoutTestMap();
    TVyCAD &Map() { return map_; }
    void Add(const TVyRect &r, uint32_t fill);
    // The map's extension: the rectangles added.
    void UpdateExtension();

private:
    TVyCAD map_;
    TVyBaseLayer *layer_ = nullptr;
    TVyRect extent_ = NullRect;
};

// Readies box as an empty sheet of the named paper on A4 printer paper
// (read from a PDF printer writing into folder), listing map as map 0.
void VySetUpSheet(TVyPreviewBox &box, TVyBaseGIS &map, const QString &folder,
                  const QString &paper = QStringLiteral("Printer"));

// A PDF printer writing file on paper of width x height inches with the
// given unprintable border (inches) on every side.
std::unique_ptr<QPrinter> VyPdfPrinter(const QString &file, double width, double height,
                                       double border = 0);

// The number of pages of a PDF file (pdfinfo); 0 when it is missing.
int VyPdfPageCount(const QString &pdf);

// Colours close within 40 on every channel.
bool VyNearColour(QRgb a, QRgb b);
QRgb VyWindowsRgb(uint32_t windows);
// The pixel of a page point (inches from the paper's top-left corner,
// down positive) on a page rendered at dpi.
QRgb VyPagePixel(const QImage &page, double x, double y, int dpi);
// Saves a picture under <build>/ui-screenshots/.
void VySaveLayoutShot(const QImage &image, const QString &name);
