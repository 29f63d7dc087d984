// The report fonts: the Nanum families loaded from their files by path
// (fonts-nanum), so that previews, prints and PDF files look the same on
// every machine and PDF files embed them, whatever the font configuration.
#pragma once

#include <QFont>
#include <QString>

struct TVyReportFont;

// Loads the Nanum Gothic and Myeongjo files once (needs a QGuiApplication);
// false when none could be loaded (the default family is used then).
bool VyLoadReportFonts();

// The family for a form's face: serif Korean faces (바탕, 궁서, 명조 and the
// serif Latin faces) print in NanumMyeongjo, all others in NanumGothic.
QString VyReportFamily(const QString &face);

// The font of an item, sized in pixels of the given number per millimetre.
QFont VyReportQFont(const TVyReportFont &font, double pixelsPerMm);
