/*
 * Compares a rendered image with a golden PNG for tests. CompareWithGolden converts both images to
 * RGB32 and fails at once on a size mismatch. Otherwise it walks fixed-size tiles, counting pixels
 * outside the per-channel tolerance and painting a diff image, then checks each probe on the
 * rendered image and marks the failures on that diff. ExpectMatchesGolden either writes a new
 * golden file when the update variable is set, or loads the golden file, confirms each probe holds
 * on it, compares, and on failure saves the actual and diff pictures in the build tree and lists
 * at most 12 failure lines.
 */
#include "VyGoldenImage.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <cstdlib>
#include <gtest/gtest.h>

bool NearRgb(QRgb a, QRgb b, int tolerance)
{
    // Alpha is ignored; only the red, green and blue channels count.
    return std::abs(qRed(a) - qRed(b)) <= tolerance &&
           std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

QString GoldenImagePath(const QString &name)
{
    return QStringLiteral(USTRAVI_SOURCE_DIR "/framework/model/tests/golden/") + name;
}

QImage LoadGoldenImage(const QString &name)
{
    const QImage golden(GoldenImagePath(name));
    // A missing file yields a null image, which is returned unconverted so callers can test
    // isNull.
    return golden.isNull() ? golden : golden.convertToFormat(QImage::Format_RGB32);
}

namespace {

QRgb Faded(QRgb c)
{
    // A quarter of the colour over white, so that the red marks stand out.
    return qRgb(255 - (255 - qRed(c)) / 4, 255 - (255 - qGreen(c)) / 4, 255 - (255 - qBlue(c)) / 4);
}

bool ProbeHolds(const QImage &image, const TGoldenProbe &p)
{
    // Scans a (2R+1) x (2R+1) square and returns true at the first pixel close enough; valid()
    // skips points off the image, so probes near an edge still work.
    for (int y = p.At.y() - p.Radius; y <= p.At.y() + p.Radius; ++y)
        for (int x = p.At.x() - p.Radius; x <= p.At.x() + p.Radius; ++x)
            if (image.valid(x, y) && NearRgb(image.pixel(x, y), p.Colour, p.Tolerance)) return true;
    return false;
}

}  // namespace

TGoldenResult CompareWithGolden(const QImage &rendered, const QImage &goldenImage,
                                const TGoldenCheck &check)
{
    TGoldenResult result;
    // Converting both images makes their pixel() values directly comparable.
    const QImage image = rendered.convertToFormat(QImage::Format_RGB32);
    const QImage golden = goldenImage.convertToFormat(QImage::Format_RGB32);
    if (image.size() != golden.size()) {
        result.Failures.push_back("size " + std::to_string(image.width()) + "x" +
                                  std::to_string(image.height()) + " instead of " +
                                  std::to_string(golden.width()) + "x" +
                                  std::to_string(golden.height()));
        // On a size mismatch Diff stays null and no tile or probe is checked.
        return result;
    }
    result.Diff = QImage(image.size(), QImage::Format_RGB32);
    // A tile of at least 1 keeps the loops advancing even when TileSize is 0 or negative.
    const int tile = std::max(1, check.TileSize);
    std::vector<QRect> failedTiles;
    for (int ty = 0; ty < image.height(); ty += tile) {
        for (int tx = 0; tx < image.width(); tx += tile) {
            // Tiles at the edge are clipped: in a 100-pixel-wide image with 16-pixel tiles, the
            // last column starts at 96 and is 4 wide.
            const QRect r = QRect(tx, ty, tile, tile).intersected(image.rect());
            int differing = 0;
            for (int y = r.top(); y <= r.bottom(); ++y) {
                for (int x = r.left(); x <= r.right(); ++x) {
                    const QRgb want = golden.pixel(x, y);
                    const bool same = NearRgb(image.pixel(x, y), want, check.Tolerance);
                    differing += same ? 0 : 1;
                    result.Diff.setPixel(x, y, same ? Faded(want) : qRgb(255, 0, 0));
                }
            }
            // Only a count above the allowance fails, so with the default of 4, exactly 4
            // differing pixels still pass.
            if (differing > check.AllowedPerTile) {
                failedTiles.push_back(r);
                result.Failures.push_back("region " + std::to_string(r.width()) + "x" +
                                          std::to_string(r.height()) + "+" + std::to_string(r.x()) +
                                          "+" + std::to_string(r.y()) + ": " +
                                          std::to_string(differing) + " pixels differ (allowed " +
                                          std::to_string(check.AllowedPerTile) + ")");
            }
        }
    }
    std::vector<QPoint> failedProbes;
    for (const TGoldenProbe &p : check.Probes) {
        // Probes are checked against the rendered image, not the golden one.
        if (ProbeHolds(image, p)) continue;
        failedProbes.push_back(p.At);
        char colour[16];
        // The mask drops alpha, leaving six hex digits that fit the 16-byte buffer.
        std::snprintf(colour, sizeof colour, "%06X", unsigned(p.Colour & 0xFFFFFF));
        result.Failures.push_back("probe \"" + p.What + "\" at " + std::to_string(p.At.x()) + "," +
                                  std::to_string(p.At.y()) + ": no #" + colour + " within " +
                                  std::to_string(p.Radius) + " pixel(s)");
    }
    QPainter marks(&result.Diff);
    marks.setPen(QColor(255, 0, 255));
    // Shrinking by one pixel keeps the 1-pixel outline on the tile's own pixels, since drawRect
    // covers one extra pixel to the right and below.
    for (const QRect &r : failedTiles) marks.drawRect(r.adjusted(0, 0, -1, -1));
    marks.setPen(QColor(0, 0, 255));
    for (const QPoint &p : failedProbes) {
        // Each failed probe gets a 9-pixel cross centred on its point.
        marks.drawLine(p - QPoint(4, 0), p + QPoint(4, 0));
        marks.drawLine(p - QPoint(0, 4), p + QPoint(0, 4));
    }
    return result;
}

void ExpectMatchesGolden(const QImage &rendered, const QString &name, const TGoldenCheck &check)
{
    const QString path = GoldenImagePath(name);
    if (qEnvironmentVariableIsSet("USTRAVI_UPDATE_GOLDEN")) {
        QDir().mkpath(QFileInfo(path).path());
        ASSERT_TRUE(rendered.save(path, "PNG"));
        // GTEST_SKIP returns from the function, so no comparison runs in update mode.
        GTEST_SKIP() << "golden image written to " << path.toStdString();
    }
    const QImage golden = LoadGoldenImage(name);
    // ASSERT_FALSE returns here when the golden file is missing.
    ASSERT_FALSE(golden.isNull()) << "missing " << path.toStdString();
    // The probes must hold on the golden image itself, or they probe nothing.
    for (const TGoldenProbe &p : check.Probes) {
        // Comparing the golden image with itself makes every tile match, so only this single probe
        // can fail.
        TGoldenCheck one;
        one.Probes = {p};
        EXPECT_TRUE(CompareWithGolden(golden, golden, one).Matches())
            << "probe \"" << p.What << "\" does not hold on " << name.toStdString();
    }
    const TGoldenResult result = CompareWithGolden(rendered, golden, check);
    if (result.Matches()) return;
    const QString folder = QStringLiteral(USTRAVI_BINARY_DIR "/golden-diff/");
    QDir().mkpath(folder);
    // completeBaseName drops the extension, so "entities.png" gives ".../golden-diff/entities".
    const QString base = folder + QFileInfo(name).completeBaseName();
    rendered.save(base + QStringLiteral("_actual.png"), "PNG");
    if (!result.Diff.isNull()) result.Diff.save(base + QStringLiteral("_diff.png"), "PNG");
    std::string lines;
    // For example, 15 failures show 12 lines and then "... and 3 more".
    const size_t shown = std::min<size_t>(result.Failures.size(), 12);
    for (size_t i = 0; i < shown; ++i) lines += "\n  " + result.Failures[i];
    if (shown < result.Failures.size())
        lines += "\n  ... and " + std::to_string(result.Failures.size() - shown) + " more";
    ADD_FAILURE() << name.toStdString() << " does not match its golden image:" << lines << "\nsee "
                  << base.toStdString() << "_actual.png and _diff.png";
}
