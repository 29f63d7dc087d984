// Test helper: one QGuiApplication for tests that need fonts, screens or
// printers. Uses the offscreen platform (96 dpi) and pins the application
// font to NanumGothic so that text renders the same everywhere.
#pragma once

#include <QString>

void EnsureGuiTestApp();

// The family of the font file the tests draw with (NanumGothic, which
// tools/setup installs), loaded by its path so that no test takes whatever
// font the machine happens to list first. Aborts with the path when the
// file is missing. Needs the application object.
QString VyTestFontFamily();
