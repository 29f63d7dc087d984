// The vector fonts: the shipped font file loaded at start-up, the text
// measures, the registry's look-ups and the font file read back byte for
// byte, with every damage refused.
#include "framework/model/core/VyStream.h"
#include "framework/model/system/VyStartup.h"
#include "framework/model/vectorfonts/VyVectorFonts.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

// Returns the font file bundled as a Qt resource, or an empty array if the resource can't be
// opened; the round-trip test stops on an empty result.
QByteArray Shipped()
{
    QFile f(QStringLiteral(":/vectorfonts/fonts.vfn"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// Glyph 'A': box (0, -0.25, 1, 1); glyph 'b': box (0.1, 0, 0.5, 0.75).
std::unique_ptr<TVyVectorFont> SmallFont()
{
    // The glyphs are built by hand so that extents can be worked out by hand. Since 'b' is the
    // highest code, the table size becomes 'b' + 1.
    auto f = std::make_unique<TVyVectorFont>(QStringLiteral("Small"));
    auto a = std::make_unique<TVyVectorChar>();
    a->Strokes().AddPoints(TVyPointArray{{0, 0}, {0.5, 1}, {1, 0}});
    a->SetBox({0, -0.25, 1, 1});
    f->SetGlyph('A', std::move(a));
    auto b = std::make_unique<TVyVectorChar>();
    b->Strokes().AddPoints(TVyPointArray{{0.1, 0}, {0.1, 0.75}});
    b->SetBox({0.1, 0, 0.5, 0.75});
    f->SetGlyph('b', std::move(b));
    return f;
}

TEST(VectorFonts, ShippedFontsAreLoadedAtStartUp)
{
    // The scope brings the framework up for the whole test, and the global registry is read only
    // while it lives.
    TVyFrameworkScope framework;
    TVyVectorFonts *fonts = GlobalVectorFonts();
    ASSERT_NE(fonts, nullptr);
    ASSERT_EQ(fonts->Count(), 4);
    EXPECT_EQ(fonts->DefaultFont()->Name(), QStringLiteral("SIMPLEX"));
    EXPECT_EQ(fonts->Items(1)->Name(), QStringLiteral("ROMAN"));
    for (int i = 0; i < fonts->Count(); ++i) {
        const TVyVectorFont &f = *fonts->Items(i);
        // Printable ASCII but the blank; nothing else (no Korean glyphs).
        EXPECT_EQ(f.GlyphCount(), 126 - 33 + 1) << f.Name().toStdString();
        EXPECT_EQ(f.Glyph(' '), nullptr);
        EXPECT_EQ(f.Glyph(0xD55C), nullptr);  // 한
        ASSERT_NE(f.Glyph('H'), nullptr);
        // A capital is one unit high on the baseline; 'g' descends.
        EXPECT_DOUBLE_EQ(f.Glyph('H')->Box().Y1, 0);
        EXPECT_DOUBLE_EQ(f.Glyph('H')->Box().Y2, 1);
        EXPECT_LT(f.Glyph('g')->Box().Y1, -0.2);
        EXPECT_GT(f.Glyph('W')->Box().X2, f.Glyph('i')->Box().X2);
    }
    // Strokes are the parts of the glyph's vector: the plain E has four.
    EXPECT_EQ(fonts->Items(0)->Glyph('E')->Strokes().PartCount(), 4);
}

// An empty registry gives null for every look-up. Once it holds fonts, name matches ignore case
// and an unknown name falls back to the first font. FontOrDefault maps any index outside
// 0..Count-1 to that first font, while Items gives null there.
TEST(VectorFonts, RegistryLookUps)
{
    TVyVectorFonts fonts;
    EXPECT_EQ(fonts.DefaultFont(), nullptr);
    EXPECT_EQ(fonts.ByName(QStringLiteral("X")), nullptr);
    EXPECT_EQ(fonts.FontOrDefault(3), nullptr);
    fonts.Add(SmallFont());
    fonts.Add(std::make_unique<TVyVectorFont>(QStringLiteral("Other")));
    TVyVectorFont *small = fonts.Items(0), *other = fonts.Items(1);
    EXPECT_EQ(fonts.Items(2), nullptr);
    EXPECT_EQ(fonts.Items(-1), nullptr);
    EXPECT_EQ(fonts.ByName(QStringLiteral("oTHER")), other);
    EXPECT_EQ(fonts.ByName(QStringLiteral("missing")), small);
    EXPECT_EQ(fonts.FontOrDefault(1), other);
    EXPECT_EQ(fonts.FontOrDefault(7), small);
    EXPECT_EQ(fonts.FontOrDefault(-1), small);
    EXPECT_EQ(fonts.IndexOf(other), 1);
    EXPECT_EQ(fonts.IndexOf(nullptr), -1);
    // The default glyph stands in for characters without a glyph: it has two stroke points but a
    // box whose X2 is 0, so it adds no width.
    const TVyVectorChar &d = TVyVectorFonts::DefaultGlyph();
    EXPECT_EQ(d.Strokes().Count(), 2);
    EXPECT_EQ(d.Strokes().GetPoint(1), (TVyPoint{0.8, 0}));
    EXPECT_DOUBLE_EQ(d.Box().X2, 0);
}

// One row of expected extents for SmallFont. s is the gap put between characters and never after
// the last, so "A" with s 0.1 still ends at X2 1.
struct ExtentCase {
    const char *text;
    double s;
    TVyRect line;  // GetLineExtent(text, s)
    TVyRect all;   // GetTextExtent(text, 2, s, 0.5)
};

class VectorFontExtent : public ::testing::TestWithParam<ExtentCase> {};

TEST_P(VectorFontExtent, LineAndTextExtents)
{
    const auto f = SmallFont();
    const ExtentCase &c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    // Case "Ab", s 0.1: 'A' advances 1 and the gap puts 'b' at 1.1, where its box X2 of 0.5 ends
    // the line at 1.6. GetTextExtent with scale 2 gives 3.2.
    const TVyRect l = f->GetLineExtent(text, c.s);
    EXPECT_DOUBLE_EQ(l.X1, c.line.X1);
    EXPECT_DOUBLE_EQ(l.Y1, c.line.Y1);
    EXPECT_DOUBLE_EQ(l.X2, c.line.X2);
    EXPECT_DOUBLE_EQ(l.Y2, c.line.Y2);
    const TVyRect t = f->GetTextExtent(text, 2, c.s, 0.5);
    EXPECT_DOUBLE_EQ(t.X1, c.all.X1);
    EXPECT_DOUBLE_EQ(t.Y1, c.all.Y1);
    EXPECT_DOUBLE_EQ(t.X2, c.all.X2);
    EXPECT_DOUBLE_EQ(t.Y2, c.all.Y2);
}

// A: advance 1, d = 1.25; b: advance 0.5, d = 1; blank 0.5; a character
// without a glyph (Korean) advances the default glyph's 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, VectorFontExtent,
    ::testing::Values(ExtentCase{"A", 0.1, {0, -0.25, 1, 1}, {0, -0.5, 2, 2}},
                      ExtentCase{"Ab", 0.1, {0, -0.25, 1.6, 1}, {0, -0.5, 3.2, 2}},
                      ExtentCase{"bA", 0, {0.1, -0.25, 1.5, 1}, {0, -0.5, 3, 2}},
                      ExtentCase{"A b", 0, {0, -0.25, 2, 1}, {0, -0.5, 4, 2}},
                      ExtentCase{"\xED\x95\x9C", 0.1, {0, 1, 0, 0}, {0, 2, 0, 2}},
                      // Two lines: the second one moves down by ls + d of the first.
                      ExtentCase{"A\rbb", 0, {0, -0.25, 2, 1}, {0, -3.5, 2, 2}}));

TEST(VectorFonts, FileWritesAndReadsBackByteForByte)
{
    // Loading then saving must reproduce every byte, so each field must be written back in the
    // order and form it was read.
    const QByteArray shipped = Shipped();
    ASSERT_FALSE(shipped.isEmpty());
    TVyVectorFonts fonts;
    TVyMemoryStream in(shipped);
    fonts.LoadFromStream(in);
    TVyMemoryStream out;
    fonts.SaveToStream(out);
    EXPECT_EQ(out.ToByteArray(), shipped);
}

TEST(VectorFonts, DamagedFilesRaiseAndLeaveTheRegistryAsItWas)
{
    TVyVectorFonts small;
    small.Add(SmallFont());
    TVyMemoryStream out;
    small.SaveToStream(out);
    const QByteArray good = out.ToByteArray();

    std::vector<QByteArray> damaged;
    // Every proper prefix, down to the empty file, must be refused.
    for (qsizetype n = 0; n < good.size(); ++n) damaged.push_back(good.left(n));
    damaged.push_back(good + '\0');  // something after the last font
    QByteArray magic = good;
    magic[0] = 'X';
    damaged.push_back(magic);
    QByteArray version = good;
    version[4] = 2;
    damaged.push_back(version);
    QByteArray fontCount = good;
    // After the magic and the version byte, bytes 5 to 8 hold the font count, set here far above
    // the single font stored.
    fontCount.replace(5, 4, QByteArray::fromHex("ffffff7f"));
    damaged.push_back(fontCount);
    // Table size (after "VYVF", version, count and the name "Small").
    const int table = 4 + 1 + 4 + 4 + 5;
    QByteArray tableSize = good;
    tableSize.replace(table, 4, QByteArray::fromHex("01000100"));  // beyond 65536
    damaged.push_back(tableSize);
    // Fields after the table size step by four bytes: the glyph count at table + 4, then the first
    // glyph's code at table + 8.
    QByteArray glyphCount = good;
    glyphCount.replace(table + 4, 4, QByteArray::fromHex("00100000"));  // more than the table
    damaged.push_back(glyphCount);
    QByteArray code = good;
    code.replace(table + 8, 4, QByteArray::fromHex("ff000000"));  // beyond the table
    damaged.push_back(code);

    TVyVectorFonts fonts;
    fonts.Add(std::make_unique<TVyVectorFont>(QStringLiteral("Kept")));
    // Each damaged file must raise EVyVectorFontError with the one fixed message and leave only
    // "Kept" behind, so a failed load changes nothing.
    for (const QByteArray &bytes : damaged) {
        TVyMemoryStream in(bytes);
        try {
            fonts.LoadFromStream(in);
            ADD_FAILURE() << "accepted " << bytes.toHex().toStdString();
        } catch (const EVyVectorFontError &e) {
            EXPECT_STREQ(e.what(), "Wrong file format for vector fonts");
        }
        ASSERT_EQ(fonts.Count(), 1);
        EXPECT_EQ(fonts.Items(0)->Name(), QStringLiteral("Kept"));
    }
    TVyMemoryStream in(good);
    // A good file replaces the registry's contents instead of adding to them: the count stays 1
    // and "Kept" is gone.
    fonts.LoadFromStream(in);
    ASSERT_EQ(fonts.Count(), 1);
    EXPECT_EQ(fonts.Items(0)->Name(), QStringLiteral("Small"));
    EXPECT_EQ(fonts.Items(0)->TableSize(), 'b' + 1);
    EXPECT_EQ(fonts.Items(0)->Glyph('b')->Strokes().GetPoint(1), (TVyPoint{0.1, 0.75}));
}

}  // namespace
