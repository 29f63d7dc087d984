// Test helper: compare a rendered image with a golden PNG kept under
// framework/model/tests/golden/. With USTRAVI_UPDATE_GOLDEN set, the image is
// written as the new golden file instead and the test is skipped.
//
// The comparison is made region by region: the image is cut into square
// tiles and each tile may hold at most a few differing pixels (the test's
// allowance), so a missing line or shape fails even when it is small next to
// the whole image. Probes check thin features (lines, arcs, text strokes)
// directly: each names a point and the colour some pixel within its radius
// must have. A failed comparison writes "<name>_actual.png" and
// "<name>_diff.png" (golden faded, differing pixels red, failing tiles
// framed in magenta, failing probes marked in blue) under golden-diff/ in the
// build tree.
#pragma once

#include <QImage>
#include <QPoint>
#include <QString>
#include <QtGui/qrgb.h>

#include <string>
#include <vector>

// True when every channel of a and b differs by at most tolerance.
bool NearRgb(QRgb a, QRgb b, int tolerance);

// Path of a golden file by its name ("entities.png").
QString GoldenImagePath(const QString &name);

// A thin feature that must be visible: some pixel within Radius of At (a
// square neighbourhood) is within Tolerance of Colour in every channel.
struct TGoldenProbe {
    std::string What;
    QPoint At;
    QRgb Colour;
    int Radius = 1;
    int Tolerance = 48;
};

struct TGoldenCheck {
    int TileSize = 16;       // side of the square regions compared
    int AllowedPerTile = 4;  // pixels of a region that may differ
    int Tolerance = 24;      // per channel, before a pixel counts as differing
    std::vector<TGoldenProbe> Probes;
};

struct TGoldenResult {
    std::vector<std::string> Failures;  // one line per failing region or probe
    QImage Diff;                        // the diff picture (also when it matches)
    bool Matches() const { return Failures.empty(); }
};

// Compares image with golden (same size) region by region and checks the
// probes on image. Records no test failure itself.
TGoldenResult CompareWithGolden(const QImage &image, const QImage &golden,
                                const TGoldenCheck &check);

// Expects image to match the golden file under check; on a mismatch writes the
// actual and diff images into the build tree and names them in the failure.
void ExpectMatchesGolden(const QImage &image, const QString &name, const TGoldenCheck &check);

// The golden file as RGB32 (a null image when it is missing).
QImage LoadGoldenImage(const QString &name);
