/*
 * Builds page-layout test fixtures: an active map whose one memory layer, AREAS, receives filled
 * rectangles, a sheet set-up for a preview box, PDF printers of any paper size, and helpers that
 * compare and read back colours and page counts. The layer is created and opened in the
 * constructor. Add widens a running extent that only UpdateExtension hands to the map info, so
 * UpdateExtension must follow the last Add. VySetUpSheet sets the paper from an A4 PDF printer
 * before the layout is reset and the map is listed.
 */
#include "framework/ui/tests/support/VyLayoutTestScene.h"

#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/model/map/VyBaseMapInfo.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/storage/map/VyLayers.h"
#include "framework/view/layout/VyPreviewBox.h"

TVyLayoutTestMap::TVyLayoutTestMap()
{
    map_.SetActive(true);
    // CreateLayerObject returns an index into Layers(), and the layer is opened here so that Add
    // can put entities on it.
    const int index = map_.MapLayers()->CreateLayerObject(QStringLiteral("AREAS"), lkMemory);
    layer_ = map_.Layers()->Items(index);
    layer_->DoOpen();
}

void TVyLayoutTestMap::Add(const TVyRect &r, uint32_t fill)
{
    TVyPolygon pg(5, true);
    pg.Points().AddPoint({r.X1, r.Y1});
    pg.Points().AddPoint({r.X2, r.Y1});
    pg.Points().AddPoint({r.X2, r.Y2});
    pg.Points().AddPoint({r.X1, r.Y2});
    pg.Points().AddPoint({r.X1, r.Y1});
    // Brush pattern 1 with the given fore colour fills the ring, and pen style 0 is set on its
    // outline.
    pg.BrushTool()->Pattern = 1;
    pg.BrushTool()->ForeColor = fill;
    pg.PenTool()->Style = 0;
    layer_->AddEntity(&pg);
    // The first rectangle replaces NullRect, and later ones widen it corner by corner. For
    // example, (0, 0, 10, 10) then (5, -2, 20, 4) gives (0, -2, 20, 10).
    extent_ = extent_ == NullRect ? r
                                  : TVyRect{std::min(extent_.X1, r.X1), std::min(extent_.Y1, r.Y1),
                                            std::max(extent_.X2, r.X2), std::max(extent_.Y2, r.Y2)};
}

void TVyLayoutTestMap::UpdateExtension()
{
    // A map without map info keeps no extension.
    if (map_.MapInfo()) map_.MapInfo()->SetExtension(extent_);
}

void VySetUpSheet(TVyPreviewBox &box, TVyBaseGIS &map, const QString &folder, const QString &paper)
{
    // The printer paper is 8.27 by 11.69 inches, A4 portrait, whatever paper name is passed.
    std::unique_ptr<QPrinter> a4 = VyPdfPrinter(folder + QStringLiteral("/a4.pdf"), 8.27, 11.69);
    box.SetPaperSize(paper);
    box.UpdatePrinterPaper(*a4);
    box.UpdatePaperShapes();
    box.ResetLayout();
    box.GISList().Add().GIS = &map;
}

std::unique_ptr<QPrinter> VyPdfPrinter(const QString &file, double width, double height,
                                       double border)
{
    auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
    p->setOutputFormat(QPrinter::PdfFormat);
    p->setOutputFileName(file);
    // The page size is always given short side first, and the orientation comes from the
    // arguments. So 11.69 by 8.27 gives a landscape page of the same size.
    const bool landscape = width > height;
    p->setPageSize(
        QPageSize(QSizeF(std::min(width, height), std::max(width, height)), QPageSize::Inch));
    p->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    p->setPageMargins(QMarginsF(border, border, border, border), QPageLayout::Inch);
    return p;
}

bool VyNearColour(QRgb a, QRgb b)
{
    // Each channel must differ by less than 40, so a difference of exactly 40 counts as far.
    return std::abs(qRed(a) - qRed(b)) < 40 && std::abs(qGreen(a) - qGreen(b)) < 40 &&
           std::abs(qBlue(a) - qBlue(b)) < 40;
}

QRgb VyWindowsRgb(uint32_t w)
{
    // The low byte is red, the next green and the third blue, so 0x00FF0000 becomes qRgb(0, 0,
    // 255).
    return qRgb(int(w & 0xFF), int((w >> 8) & 0xFF), int((w >> 16) & 0xFF));
}

QRgb VyPagePixel(const QImage &page, double x, double y, int dpi)
{
    // Inches are scaled by dpi and floored. For example, x = 0.5 at 150 dpi reads column 75.
    return page.pixel(int(std::floor(x * dpi)), int(std::floor(y * dpi)));
}

void VySaveLayoutShot(const QImage &image, const QString &name)
{
    const QString dir = QStringLiteral(USTRAVI_BINARY_DIR "/ui-screenshots");
    QDir().mkpath(dir);
    image.save(dir + QLatin1Char('/') + name);
}

int VyPdfPageCount(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    // Gives 0 when pdfinfo does not finish within 60 s, exits non-zero, or prints no "Pages:"
    // line.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return 0;
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                                          .match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}
