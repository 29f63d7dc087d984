// Test helper: one QGuiApplication for tests that need fonts, screens or
// printers. Uses the offscreen platform (96 dpi) and pins the application
// font to NanumGothic so that text renders the same everywhere.
#pragma once

void EnsureGuiTestApp();
