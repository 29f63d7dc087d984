/*
 * Helpers shared by vector text: they turn CR LF into CR before splitting or measuring, look fonts
 * up in the global registry and return none or -1 when there is no registry, choose a glyph with
 * the default as fallback, and draw one glyph as open strokes.
 */
#include "framework/model/entities/VyVectorTextDraw.h"

#include "framework/model/core/VyGeometry.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyEntityCanvas.h"
#include "framework/model/vectorfonts/VyVectorFonts.h"

QStringList VectorTextLines(const QString &text)
{
    // CR LF is collapsed first, so "a\r\nb" gives two lines, and a lone LF stays inside its line.
    return VectorTextMeasured(text).split(QLatin1Char('\r'));
}

QString VectorTextMeasured(const QString &text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    return t;
}

TVyVectorFont *LiveVectorFont(TVyVectorFont *font)
{
    TVyVectorFonts *fonts = GlobalVectorFonts();
    // The pointer is returned only while the registry still lists it.
    return fonts && fonts->IndexOf(font) >= 0 ? font : nullptr;
}

TVyVectorFont *VectorFontByName(const QString &name)
{
    TVyVectorFonts *fonts = GlobalVectorFonts();
    return fonts ? fonts->ByName(name) : nullptr;
}

int VectorFontIndex(const TVyVectorFont *font)
{
    TVyVectorFonts *fonts = GlobalVectorFonts();
    return fonts ? fonts->IndexOf(font) : -1;
}

TVyVectorFont *VectorFontAt(int index)
{
    TVyVectorFonts *fonts = GlobalVectorFonts();
    return fonts ? fonts->FontOrDefault(index) : nullptr;
}

const TVyVectorChar &GlyphOrDefault(const TVyVectorFont &font, QChar c)
{
    const TVyVectorChar *g = font.Glyph(c.unicode());
    return g ? *g : TVyVectorFonts::DefaultGlyph();
}

void DrawVectorGlyph(const TVyVectorChar &glyph, double sx, double sy, const TVyPoint &offset,
                     const TVyMatrix &place, TVyGrapher &grapher, QPainter &canvas,
                     const TVyRect &clip, const TVyPenTool &pen, TVyDrawMode mode,
                     const QRegion *clipRegion)
{
    const TVyVector &strokes = glyph.Strokes();
    // A glyph with fewer than two points has no stroke to draw.
    if (strokes.Count() < 2) return;
    TVyVector v(strokes.Count());
    v.DisableEvents = true;
    for (int32_t i = 0; i < strokes.Count(); ++i) {
        const TVyPoint p = strokes.GetPoint(i);
        v.AddPoint(TransformPoint2D({p.X * sx + offset.X, p.Y * sy + offset.Y}, place));
    }
    // The part list is copied only when there are several strokes; a single stroke is drawn as one
    // polyline.
    if (strokes.Parts().Count() > 1)
        for (int32_t k = 0; k < strokes.Parts().Count(); ++k) v.Parts().Add(strokes.Parts()[k]);
    // The points are already placed, so the identity matrix is used.
    EntityDrawOpened(v, canvas, clip, v.Extension(), grapher, pen, IdentityMatrix, mode,
                     clipRegion);
}
