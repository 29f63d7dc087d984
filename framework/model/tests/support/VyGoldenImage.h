// Test helper: compare a rendered image with a golden PNG kept under
// framework/model/tests/golden/. With USTRAVI_UPDATE_GOLDEN set, the image is
// written as the new golden file instead and the test is skipped.
#pragma once

#include <QImage>
#include <QString>
#include <QtGui/qrgb.h>

// True when every channel of a and b differs by at most tolerance.
bool NearRgb(QRgb a, QRgb b, int tolerance);

// Path of a golden file by its name ("entities.png").
QString GoldenImagePath(const QString &name);

// Expects image to match the golden file: at most one pixel in 500 may
// differ by more than 24 in a channel. A mismatch saves the image beside
// the build as "<name>_actual.png" for inspection.
void ExpectMatchesGolden(const QImage &image, const QString &name);
