// Page layout printing: a one-page A4 sheet whose map frame shows 100,000
// polygons, printed to PDF through the page view (the painter walking the
// page map, the frame drawing its map through its own transform) against
// a throwaway program that draws the same polygons with the same colours
// straight onto a QPdfWriter with QPainter (the limit). Three runs; prints
// each side's time and min / median / max of ours / limit.
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/map/VyBaseMapInfo.h"
#include "framework/storage/map/VyCAD.h"
#include "framework/storage/map/VyLayers.h"
#include "framework/view/layout/VyPreviewBox.h"

namespace {

constexpr int kSide = 317;    // 317 x 317 = 100,489 polygons
constexpr double kCell = 10;  // metres
constexpr double kFrame = 7;  // inches: the frame is 7 x 7 at (0.6, -0.6)

struct Cell {
    double x, y;
    QRgb colour;
};

std::vector<Cell> Cells()
{
    std::vector<Cell> cells;
    cells.reserve(size_t(kSide) * kSide);
    // Colours vary by row and column, so neighbouring squares differ; i = 1, j = 2 gives red 37,
    // green 106, blue 87.
    for (int i = 0; i < kSide; ++i)
        for (int j = 0; j < kSide; ++j)
            cells.push_back(
                {i * kCell, j * kCell, qRgb((i * 37) % 256, (j * 53) % 256, ((i + j) * 29) % 256)});
    return cells;
}

// Builds a map with one memory layer of squares and sets up the printer and preview box with one
// map frame, but times only box.Print, so building the map stays outside the figure.
double Ours(const std::vector<Cell> &cells, const QString &file)
{
    TVyCAD map;
    map.SetActive(true);
    TVyBaseLayer *layer =
        map.Layers()->Items(map.MapLayers()->CreateLayerObject(QStringLiteral("CELLS"), lkMemory));
    layer->DoOpen();
    for (const Cell &c : cells) {
        // Five points with the last repeating the first close the ring; each square is 8 m wide
        // (0.8 of a cell), leaving a 2 m gap to the next.
        TVyPolygon pg(5, true);
        const double s = kCell * 0.8;
        pg.Points().AddPoint({c.x, c.y});
        pg.Points().AddPoint({c.x + s, c.y});
        pg.Points().AddPoint({c.x + s, c.y + s});
        pg.Points().AddPoint({c.x, c.y + s});
        pg.Points().AddPoint({c.x, c.y});
        pg.BrushTool()->Pattern = 1;
        // Packs red into the low byte, green into the next and blue into the third, the reverse of
        // QRgb's order (red highest), so the colour matches what Limit passes to QColor.
        pg.BrushTool()->ForeColor =
            uint32_t(qRed(c.colour) | (qGreen(c.colour) << 8) | (qBlue(c.colour) << 16));
        pg.PenTool()->Style = 0;
        layer->AddEntity(&pg);
    }
    // The extent covers the whole grid, 0 to 3170 m on both axes, the same span passed to
    // AddMapPreview below.
    map.MapInfo()->SetExtension({0, 0, kSide * kCell, kSide * kCell});
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(0, 0, 0, 0));
    TVyPreviewBox box;
    box.UpdatePrinterPaper(printer);
    box.UpdatePaperShapes();
    box.ResetLayout();
    box.GISList().Add().GIS = &map;
    box.AddMapPreview(0, false, 0.6, -0.6, kFrame, kFrame, kFrame, kSide * kCell, 0, kSide * kCell);
    QElapsedTimer t;
    t.start();
    box.Print(printer);
    return t.nsecsElapsed() / 1e6;
}

// Times everything, including creating the writer and p.end(), which finishes the PDF, so the
// limit side pays its full output cost.
double Limit(const std::vector<Cell> &cells, const QString &file)
{
    QElapsedTimer t;
    t.start();
    QPdfWriter writer(file);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(1200);
    QPainter p(&writer);
    const double dpi = 1200;
    // Device units per metre: 7 × 1200 / 3170 ≈ 2.65, so an 8 m square is about 21 units wide.
    const double scale = kFrame * dpi / (kSide * kCell);
    const double left = 0.6 * dpi, top = 0.6 * dpi;
    p.setPen(Qt::NoPen);
    // Clips to the 7 × 7 inch frame at 0.6 inch from the top-left corner, in 1200 dpi units.
    p.setClipRect(QRectF(left, top, kFrame * dpi, kFrame * dpi));
    for (const Cell &c : cells) {
        const double s = kCell * 0.8;
        // Map y grows upward and page y downward, so y is flipped: a cell at y = 0 lands at top +
        // 3170 × scale, the frame's bottom edge.
        const QPointF pts[4] = {{left + c.x * scale, top + (kSide * kCell - c.y) * scale},
                                {left + (c.x + s) * scale, top + (kSide * kCell - c.y) * scale},
                                {left + (c.x + s) * scale, top + (kSide * kCell - c.y - s) * scale},
                                {left + c.x * scale, top + (kSide * kCell - c.y - s) * scale}};
        p.setBrush(QColor(c.colour));
        p.drawPolygon(pts, 4);
    }
    p.end();
    return t.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char **argv)
{
    // Set before QApplication is built so the platform plugin needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const std::vector<Cell> cells = Cells();
    std::vector<double> ratios;
    // Each run writes new files for both sides and keeps its own ratio; above 1 means ours is
    // slower.
    for (int run = 1; run <= 3; ++run) {
        const QString ours = dir.filePath(QStringLiteral("ours%1.pdf").arg(run));
        const QString limit = dir.filePath(QStringLiteral("limit%1.pdf").arg(run));
        const double a = Ours(cells, ours);
        const double b = Limit(cells, limit);
        ratios.push_back(a / b);
        std::printf(
            "run %d: ours %.0f ms (%lld bytes), QPainter on QPdfWriter %.0f ms (%lld bytes), "
            "ours / limit %.2f\n",
            run, a, QFileInfo(ours).size(), b, QFileInfo(limit).size(), a / b);
    }
    // With three sorted ratios, index 1 is the median.
    std::sort(ratios.begin(), ratios.end());
    std::printf("ours / limit: min %.2f, median %.2f, max %.2f (%d polygons)\n", ratios[0],
                ratios[1], ratios[2], kSide * kSide);
    return 0;
}
