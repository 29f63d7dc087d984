// Windows font face names (as stored in styles and documents) mapped to the
// font families installed here. Korean faces map to the Nanum families of
// fonts-nanum, the common Latin faces to DejaVu. This is the only table of
// such names; everything that builds a QFont from a stored face name goes
// through it.
#pragma once

#include <QString>

class QFont;

// The installed family for a stored face name. Matching ignores case and
// surrounding blanks. A face that is not in the table is kept when such a
// family is installed, else the default family (NanumGothic) is used.
QString VyFontFamily(const QString &windowsFace);

// The family used when nothing else fits: NanumGothic (Hangul and Latin).
QString VyDefaultFontFamily();

// A font of the mapped family with the given style bits (bit 0 bold,
// bit 1 italic, bit 2 underline, bit 3 strike-out) and pixel size (at
// least 1).
QFont VyMakeFont(const QString &windowsFace, unsigned styleBits, int pixelSize);
