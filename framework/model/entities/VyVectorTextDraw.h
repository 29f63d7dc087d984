#pragma once
// What the two vector-text kinds share: their text split into lines, the
// pen their strokes are drawn with, the font they hold (checked against the
// registry) and the drawing of one glyph.

#include "framework/model/core/VyTypes.h"

#include <QString>
#include <QStringList>

class QPainter;
class QRegion;
class TVyGrapher;
class TVyPenTool;
class TVyVectorChar;
class TVyVectorFont;

// Lines split at CR; an LF right after a CR is dropped.
QStringList VectorTextLines(const QString &text);
// The text with every LF that follows a CR removed (what is measured).
QString VectorTextMeasured(const QString &text);

// The font when the process's registry still holds it, else none.
TVyVectorFont *LiveVectorFont(TVyVectorFont *font);
// The registry's font by name (ByName), none without a registry.
TVyVectorFont *VectorFontByName(const QString &name);
// Position of the font in the registry, -1 when none.
int VectorFontIndex(const TVyVectorFont *font);
// The font at a stored index (FontOrDefault), none without a registry.
TVyVectorFont *VectorFontAt(int index);

// The glyph a character draws with: its own or the default glyph.
const TVyVectorChar &GlyphOrDefault(const TVyVectorFont &font, QChar c);

// The glyph's strokes scaled by (sx, sy) about (0, 0), moved by offset,
// then taken through `place`, drawn as open lines with the pen.
void DrawVectorGlyph(const TVyVectorChar &glyph, double sx, double sy, const TVyPoint &offset,
                     const TVyMatrix &place, TVyGrapher &grapher, QPainter &canvas,
                     const TVyRect &clip, const TVyPenTool &pen, TVyDrawMode mode,
                     const QRegion *clipRegion);
