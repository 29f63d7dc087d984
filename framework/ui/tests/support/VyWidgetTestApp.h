// Test helper: one QApplication for widget tests, at 96 dpi with the
// application font pinned to NanumGothic 9 pt and three lines per wheel
// notch, so controls and dialogs render the same everywhere.
#pragma once

#include <QImage>
#include <QString>

class QWidget;

void EnsureWidgetTestApp();

// The widget as it paints itself (offscreen).
QImage GrabWidget(QWidget &widget);

// Compares Image region by region with the golden PNG framework/ui/tests/
// golden/<name> (written instead with USTRAVI_UPDATE_GOLDEN set).
void ExpectMatchesUiGolden(const QImage &image, const QString &name, int allowedPerTile = 6);

// Registers a test environment that creates the application before the
// first test runs (fixtures hold widgets as members). Every test program
// that includes this header registers it once.
bool RegisterWidgetTestApp();
namespace {
[[maybe_unused]] const bool vyWidgetTestAppRegistered = RegisterWidgetTestApp();
}
