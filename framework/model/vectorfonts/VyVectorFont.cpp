/*
 * Keeps one stroke font as a glyph table indexed by character code, measures text against it and
 * stores it as a record. Both extent methods look up each QChar's code through Glyph. When there
 * is no glyph, a blank advances 0.5 and any other character advances by the default glyph's
 * advance. Every character also adds the spacing s, and one s is taken off at the end.
 * LoadFromStream builds the name and the table in locals and assigns them only after every glyph
 * was read, so a throw leaves the font unchanged.
 */
#include "framework/model/vectorfonts/VyVectorFont.h"

#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/core/VyStreamStrings.h"
#include "framework/model/vectorfonts/VyVectorFonts.h"

#include <algorithm>

const TVyVectorChar *TVyVectorFont::Glyph(int code) const
{
    // QChar codes run from 0 to 65535, so a code past the current table size just has no glyph.
    if (code < 0 || code >= int(FGlyphs.size())) return nullptr;
    return FGlyphs[size_t(code)].get();
}

void TVyVectorFont::SetGlyph(int code, std::unique_ptr<TVyVectorChar> glyph)
{
    // A code outside 0..MaxTableSize-1 is dropped silently. A null glyph empties the entry, but
    // the table keeps its grown size.
    if (code < 0 || code >= MaxTableSize) return;
    if (code >= int(FGlyphs.size())) FGlyphs.resize(size_t(code) + 1);
    FGlyphs[size_t(code)] = std::move(glyph);
}

int TVyVectorFont::GlyphCount() const
{
    // Counts only the filled entries, which can be fewer than TableSize.
    return int(std::count_if(FGlyphs.begin(), FGlyphs.end(), [](const auto &g) { return !!g; }));
}

TVyRect TVyVectorFont::GetLineExtent(const QString &text, double s) const
{
    TVyRect box{0, 1, 0, 0};
    bool first = true;
    const double defaultAdvance = TVyVectorFonts::DefaultGlyph().Box().X2;
    for (const QChar c : text) {
        const TVyVectorChar *g = Glyph(c.unicode());
        if (g) {
            // X1 is taken only when the very first character has a glyph. A leading blank or
            // unknown character leaves X1 at its start value, because first is cleared after every
            // character.
            if (first) box.X1 = g->Box().X1;
            box.X2 += s + g->Box().X2;
            box.Y1 = std::min(box.Y1, g->Box().Y1);
            box.Y2 = std::max(box.Y2, g->Box().Y2);
        } else if (c == u' ') {
            box.X2 += s + 0.5;
        } else if (c != u'\r') {
            box.X2 += s + defaultAdvance;
        }
        first = false;
    }
    // Each character added s before its advance, and this removes one. For advances 0.7 and 0.6
    // with s = 0.1: 0.1 + 0.7 + 0.1 + 0.6 - 0.1 = 1.4.
    box.X2 -= s;
    return box;
}

TVyRect TVyVectorFont::GetTextExtent(const QString &text, double h, double s, double ls) const
{
    TVyRect box{0, 1, 0, h};
    const double defaultAdvance = TVyVectorFonts::DefaultGlyph().Box().X2;
    double x = 0, d = 0, w = 0;
    for (const QChar c : text) {
        // A CR closes the line. Its width joins w, and the next line starts ls + d lower, where d
        // is the closed line's depth below the cap top.
        if (c == u'\r') {
            w = std::max(w, x - s);
            box.Y1 -= ls + d;
            x = d = 0;
            continue;
        }
        if (const TVyVectorChar *g = Glyph(c.unicode())) {
            x += s + g->Box().X2;
            // 1 - Y1 is the distance from the cap top (y = 1) down to the glyph's bottom. A glyph
            // resting on the baseline gives 1; one reaching down to -0.3 gives 1.3.
            d = std::max(d, 1 - g->Box().Y1);
        } else if (c == u' ') {
            x += s + 0.5;
        } else {
            x += s + defaultAdvance;
        }
    }
    w = std::max(w, x - s);
    // Subtracts the last line's depth and scales everything by h. A single line of baseline glyphs
    // gives h x (1 - 1) = 0, so the bottom sits on the baseline.
    box.Y1 = h * (box.Y1 - d);
    box.X2 = h * w;
    return box;
}

// ---------------------------------------------------------------- record

void TVyVectorFont::SaveToStream(TVyStream &s) const
{
    WriteStrToStream(FName, s);
    s.WriteInt32(int32_t(FGlyphs.size()));
    // The number of present glyphs, which matches the entries the loop below writes in ascending
    // code order.
    s.WriteInt32(GlyphCount());
    for (size_t code = 0; code < FGlyphs.size(); ++code) {
        const TVyVectorChar *g = FGlyphs[code].get();
        if (!g) continue;
        s.WriteInt32(int32_t(code));
        s.WriteDouble(g->Box().X1);
        s.WriteDouble(g->Box().Y1);
        s.WriteDouble(g->Box().X2);
        s.WriteDouble(g->Box().Y2);
        g->Strokes().SaveToStream(s);
    }
}

void TVyVectorFont::LoadFromStream(TVyStream &s)
{
    // code, box and the two counts of an empty stroke vector
    constexpr int64_t kMinGlyph = 4 + 32 + 8;
    QString name = ReadStrFromStream(s);
    const int32_t tableSize = s.ReadInt32();
    const int32_t count = s.ReadInt32();
    // Bounds the table before it is allocated. count may not exceed tableSize, because every glyph
    // needs its own code.
    if (tableSize < 0 || tableSize > MaxTableSize || count < 0 || count > tableSize)
        throw EVyStreamError(SStreamReadError);
    // Checks that count glyphs of at least kMinGlyph bytes each can still be in the stream, before
    // any glyph is allocated.
    s.CheckAvailable(count, kMinGlyph);
    std::vector<std::unique_ptr<TVyVectorChar>> glyphs(static_cast<size_t>(tableSize));
    int32_t last = -1;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t code = s.ReadInt32();
        // Codes must rise strictly. This rejects duplicates and keeps every code inside the table
        // size read above.
        if (code <= last || code >= tableSize) throw EVyStreamError(SStreamReadError);
        last = code;
        auto g = std::make_unique<TVyVectorChar>();
        TVyRect box;
        box.X1 = s.ReadDouble();
        box.Y1 = s.ReadDouble();
        box.X2 = s.ReadDouble();
        box.Y2 = s.ReadDouble();
        g->SetBox(box);
        g->Strokes().LoadFromStream(s);
        glyphs[size_t(code)] = std::move(g);
    }
    // Assigned only here, after every read succeeded.
    FName = std::move(name);
    FGlyphs = std::move(glyphs);
}
