#pragma once
// TVyVectorChar: one stroke glyph; TVyVectorFont: a stroke font, a table of
// glyphs indexed by character code, and the text measures the vector-text
// entities lay their text out with. Font units: 1 is the height of a
// capital, the baseline is y = 0, a glyph's box X2 is its advance.

#include "framework/model/core/VyTypes.h"
#include "framework/model/core/VyVector.h"

#include <QString>

#include <memory>
#include <vector>

class TVyStream;

class TVyVectorChar {
public:
    TVyVectorChar() : FStrokes(10) {}
    TVyVectorChar(const TVyVectorChar &) = delete;
    TVyVectorChar &operator=(const TVyVectorChar &) = delete;

    // Each part of the vector is one stroke.
    TVyVector &Strokes() { return FStrokes; }
    const TVyVector &Strokes() const { return FStrokes; }
    const TVyRect &Box() const { return FBox; }
    void SetBox(const TVyRect &box) { FBox = box; }

private:
    TVyVector FStrokes;
    TVyRect FBox = NullRect;
};

class TVyVectorFont {
public:
    // The largest glyph table a font file may ask for (the Basic
    // Multilingual Plane).
    static constexpr int32_t MaxTableSize = 0x10000;

    TVyVectorFont() = default;
    explicit TVyVectorFont(const QString &name) : FName(name) {}
    TVyVectorFont(const TVyVectorFont &) = delete;
    TVyVectorFont &operator=(const TVyVectorFont &) = delete;

    const QString &Name() const { return FName; }
    void SetName(const QString &name) { FName = name; }

    // None when the code has no glyph (below 0, beyond the table, no entry).
    const TVyVectorChar *Glyph(int code) const;
    // Takes the glyph; the table grows to the code (codes up to
    // MaxTableSize - 1).
    void SetGlyph(int code, std::unique_ptr<TVyVectorChar> glyph);
    int TableSize() const { return int(FGlyphs.size()); }
    int GlyphCount() const;

    // The box of one line in font units (see the layout rules of the
    // vector texts): a blank without a glyph advances 0.5, a CR nothing,
    // another character without a glyph the default glyph's advance.
    TVyRect GetLineExtent(const QString &text, double charSpacing) const;
    // The box of every line at height h in world units; the first line's
    // top is h above the origin.
    TVyRect GetTextExtent(const QString &text, double height, double charSpacing,
                          double lineSpacing) const;

    // Name, table size, glyph count, then each glyph: code, box, strokes.
    void SaveToStream(TVyStream &stream) const;
    // Every count is checked against what remains; raises EVyStreamError.
    void LoadFromStream(TVyStream &stream);

private:
    QString FName;
    std::vector<std::unique_ptr<TVyVectorChar>> FGlyphs;
};
