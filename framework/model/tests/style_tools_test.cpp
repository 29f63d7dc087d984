/*
 * Tests the binary records of the pen, brush, symbol and font tools byte by byte. It also covers
 * their read-write round trips, what happens on short or bad input, and Assign. Save and Load pass
 * a tool through a memory stream, and Hex builds the expected bytes from hex text. The later tests
 * pin the default values of the grid tools, the thematic colour series, the preferences and the
 * drawing caches, along with which of them Assign and ResetDefaults leave alone.
 */
#include <gtest/gtest.h>

#include "framework/model/drawing/VyGridTools.h"
#include "framework/model/drawing/VyMessageFont.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/model/system/VyDrawingCaches.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/drawing/VyStyleTools.h"

namespace {

// Serialises the tool into a fresh memory stream and returns the bytes written.
template <typename Tool> QByteArray Save(const Tool &tool)
{
    TVyMemoryStream s;
    tool.SaveToStream(s);
    return s.ToByteArray();
}

// Loads a default-constructed tool from the bytes. When rest is given it receives the unread byte
// count, so a test can prove that a record consumed exactly its input.
template <typename Tool> Tool Load(const QByteArray &bytes, int64_t *rest = nullptr)
{
    TVyMemoryStream s(bytes);
    Tool tool;
    tool.LoadFromStream(s);
    if (rest) *rest = s.Remaining();
    return tool;
}

QByteArray Hex(const char *hex)
{
    return QByteArray::fromHex(hex);
}

}  // namespace

TEST(StyleTools, PenRecordLayout)
{
    TVyPenTool pen;
    pen.Style = -1;  // line type 0 of the library
    pen.Color = 0x00112233;
    pen.Width = -2.5;
    pen.SetFlow(true);
    const QByteArray bytes = Save(pen);
    // The pen record is 1 style byte (-1 as ff), a 4-byte colour with its low byte first, the
    // double -2.5 in little-endian order and 1 flow byte.
    EXPECT_EQ(bytes, Hex("ff"
                         "33221100"
                         "00000000000004c0"
                         "01"));
    // 1 + 4 + 8 + 1 = 14 bytes.
    EXPECT_EQ(bytes.size(), PenRecordSize);
    const TVyPenTool back = Load<TVyPenTool>(bytes);
    EXPECT_EQ(back.GetStyle(), -1);
    EXPECT_EQ(back.GetColor(), 0x00112233);
    EXPECT_EQ(back.GetWidth(), -2.5);
    EXPECT_TRUE(back.GetFlow());
}

TEST(StyleTools, BrushRecordLayoutAndNewBrush)
{
    const TVyBrushTool fresh;
    // A new brush has pattern 0 and two zero colours. Then come the gradient-fill flag, the
    // gradient direction and the fill direction (which defaults to byte 1), and FillFactor 1.0f
    // stored as the float 0x3f800000.
    EXPECT_EQ(Save(fresh), Hex("00"
                               "00000000"
                               "00000000"
                               "00"
                               "00"
                               "01"
                               "0000803f"));
    TVyBrushTool brush;
    brush.Pattern = 89;
    brush.ForeColor = 0x0000FF;
    brush.BackColor = clNone;
    brush.SetGradientFill(true);
    brush.SetGradientDirection(fdFromCenter);
    brush.SetFillDirection(fdLeftRight);
    brush.FillFactor = 0.5f;
    // Pattern 89 is 0x59, clNone is written as its 32-bit value ff ff ff 1f, and 0.5f is
    // 0x3f000000.
    EXPECT_EQ(Save(brush), Hex("59"
                               "ff000000"
                               "ffffff1f"
                               "01"
                               "04"
                               "02"
                               "0000003f"));
}

TEST(StyleTools, SymbolRecordLayout)
{
    TVySymbolTool symbol;
    symbol.SetIndex(300);
    symbol.Rotangle = 1.0f;
    symbol.Height = -10.0;
    // Index 300 is 0x012c in two bytes, followed by the float 1.0 and the double -10.0.
    EXPECT_EQ(Save(symbol), Hex("2c01"
                                "0000803f"
                                "00000000000024c0"));
    symbol.SetIndex(70000);  // stored in 16 bits
    // 70000 does not fit 16 bits and wraps to 70000 - 65536 = 4464.
    EXPECT_EQ(symbol.GetIndex(), int16_t(70000));
}

TEST(StyleTools, RecordsRoundTripByteForByte)
{
    // Odd boolean and enumeration bytes survive a read and a write.
    const QByteArray pen = Hex("7f"
                               "ffffff1f"
                               "0123456789abcdef"
                               "02");
    const QByteArray brush = Hex("80"
                                 "01020304"
                                 "05060708"
                                 "07"
                                 "09"
                                 "fe"
                                 "cdcccc3d");
    const QByteArray symbol = Hex("ffff"
                                  "12345678"
                                  "0000000000000080");
    // An index of ffff and a negative-zero height also pass through unchanged, so loading keeps
    // each raw value without normalising it.
    EXPECT_EQ(Save(Load<TVyPenTool>(pen)), pen);
    EXPECT_EQ(Save(Load<TVyBrushTool>(brush)), brush);
    EXPECT_EQ(Save(Load<TVySymbolTool>(symbol)), symbol);
}

TEST(StyleTools, FontRecordRoundTripsKoreanName)
{
    TVyFontTool font;
    font.Name = QString::fromUtf8("굴림체");
    font.CharSet = 129;
    font.Style = 1 | 8;
    font.Color = 0x00FF00;
    font.Angle = 0.5f;
    font.Height = -12.0;
    const QByteArray bytes = Save(font);
    // 굴림체 is three double-byte CP949 characters.
    EXPECT_EQ(bytes.left(10), Hex("06000000"
                                  "b1bcb8b2c3bc"));
    // The record is a 4-byte length, 6 name bytes, two single bytes, two 4-byte fields and an
    // 8-byte double, 28 bytes in all.
    EXPECT_EQ(bytes.size(), 4 + 6 + 1 + 1 + 4 + 4 + 8);
    int64_t rest = -1;
    const TVyFontTool back = Load<TVyFontTool>(bytes, &rest);
    // No byte is left over, so the name length told the reader exactly where the fixed fields
    // start.
    EXPECT_EQ(rest, 0);
    EXPECT_EQ(back.Name, font.Name);
    EXPECT_EQ(Save(back), bytes);
}

TEST(StyleTools, LongFontNameIsWrittenWholeAndReadBackCut)
{
    TVyFontTool font;
    font.Name = QString(40, QLatin1Char('A'));
    const QByteArray bytes = Save(font);
    // All 40 characters are written, with 0x28 as the length.
    EXPECT_EQ(bytes.left(4), Hex("28000000"));
    int64_t rest = -1;
    const TVyFontTool back = Load<TVyFontTool>(bytes, &rest);
    EXPECT_EQ(rest, 0);  // the whole name was consumed
    // Reading skips the whole 40-byte name but keeps only the first 31 characters.
    EXPECT_EQ(back.Name, QString(31, QLatin1Char('A')));
    // A cut never splits a double-byte character: 15 Hangul (30 bytes) + 1.
    font.Name = QString(20, QChar(0xAC00));
    // 20 Hangul characters take 40 bytes; the 31-byte limit falls in the middle of the 16th
    // character, so that character is dropped.
    EXPECT_EQ(Load<TVyFontTool>(Save(font)).Name, QString(15, QChar(0xAC00)));
}

TEST(StyleTools, ShortOrBadRecordsRaiseAndKeepTheTool)
{
    TVyPenTool pen;
    pen.Style = 5;
    TVyMemoryStream shortPen(Hex("01020304"));
    EXPECT_THROW(pen.LoadFromStream(shortPen), EVyStreamError);
    // Four bytes are short of the 14-byte pen record. The load throws before anything is assigned,
    // so Style keeps 5.
    EXPECT_EQ(pen.Style, 5);
    TVyFontTool font;
    TVyMemoryStream hugeName(Hex("ffffff7f"
                                 "41"));
    // A length of 0x7FFFFFFF with one byte behind it raises.
    EXPECT_THROW(font.LoadFromStream(hugeName), EVyStreamError);
    TVyMemoryStream cutTail(Hex("01000000"
                                "41"
                                "0100"));
    // The name "A" is complete, but only 2 bytes follow. The load throws and the name is not taken
    // over either.
    EXPECT_THROW(font.LoadFromStream(cutTail), EVyStreamError);
    EXPECT_EQ(font.Name, TVyFontTool().Name);
    // A zero or negative length is an empty name.
    TVyMemoryStream negative(Hex("f6ffffff"
                                 "01"
                                 "00"
                                 "00000000"
                                 "00000000"
                                 "0000000000000000"));
    // Length -10 reads as an empty name, and the 22 bytes after it are the fixed fields, which
    // still load.
    font.LoadFromStream(negative);
    EXPECT_TRUE(font.Name.isEmpty());
}

TEST(StyleTools, AssignCopiesThroughAccessors)
{
    TVyPenTool a, b;
    a.Style = 3, a.Color = 7, a.Width = 2.0, a.SetFlow(true);
    // Comparing the saved bytes checks every field of the copy at once.
    b.Assign(a);
    EXPECT_EQ(Save(b), Save(a));
    TVyBrushTool c, d;
    c.Pattern = 4, c.ForeColor = 1, c.BackColor = 2, c.FillFactor = 0.25f, c.SetGradientFill(true);
    c.SetGradientDirection(fdRightLeft), c.SetFillDirection(fdTopBottom);
    d.Assign(c);
    EXPECT_EQ(Save(d), Save(c));
    TVyFontTool e, f;
    e.Name = QStringLiteral("Arial"), e.Angle = 1, e.Height = 3, e.Color = 4, e.Style = 2,
    e.CharSet = 0;
    f.Assign(e);
    EXPECT_EQ(Save(f), Save(e));
    TVySymbolTool g, h;
    g.Index = 9, g.Rotangle = 2, g.Height = 5;
    h.Assign(g);
    EXPECT_EQ(Save(h), Save(g));
}

TEST(GridTools, ConstructionAndStreamingDefaultsDiffer)
{
    const TVyScreenGrid screen;
    EXPECT_EQ(screen.Color, 0);
    // A fresh grid uses colour 0, while reading from a stream uses clSilver as its default, so the
    // two defaults are separate values.
    EXPECT_EQ(TVyScreenGrid::StreamDefaultColor, clSilver);
    EXPECT_FALSE(screen.Show);
    EXPECT_EQ(screen.Step().X, 0.0);
    const TVyGridInfo grid;
    EXPECT_FALSE(grid.ShowGrid);
    EXPECT_EQ(grid.Grid().X, 1.0);
    EXPECT_EQ(grid.Grid().Y, 1.0);
    EXPECT_EQ(grid.GridColor, 0x80);
    EXPECT_TRUE(grid.DrawAsCross);
    EXPECT_FALSE(grid.SnapToGrid);
    EXPECT_EQ(grid.GridSnap().X, 0.5);
    const TVyPolyClipTool clip;
    EXPECT_EQ(clip.Operation, pcUnion);
    EXPECT_TRUE(clip.PreserveOriginals);
}

TEST(GridTools, GridInfoAssignKeepsSnapSettings)
{
    TVyGridInfo source, target;
    source.SetGrid({5, 6});
    source.SetGridOffset({1, 2});
    source.SetShowGrid(true);
    source.SetDrawAsCross(false);
    source.GridColor = 0x123456;
    source.SetSnapToGrid(true);
    source.SetGridSnap({9, 9});
    // Assign takes the grid, offset, visibility, cross style and colour, but leaves the target's
    // snap flag and snap step (0.5) as they were.
    target.Assign(source);
    EXPECT_EQ(target.Grid().X, 5);
    EXPECT_EQ(target.GridOffset().Y, 2);
    EXPECT_TRUE(target.ShowGrid);
    EXPECT_FALSE(target.DrawAsCross);
    EXPECT_EQ(target.GridColor, 0x123456);
    EXPECT_FALSE(target.SnapToGrid);
    EXPECT_EQ(target.GridSnap().X, 0.5);
}

TEST(GridTools, ThematicSeriesStartsWithElevenColours)
{
    TVyThematicSeriesColor series;
    // The series starts with 11 colours, and Add appends at index 11.
    ASSERT_EQ(series.Count(), 11);
    EXPECT_EQ(series.Items(0), 0x0000FF);
    EXPECT_EQ(series.Items(6), clInfoBk);
    EXPECT_EQ(series.Items(10), 0x80FF80);
    series.Add(0x123);
    EXPECT_EQ(series.Items(11), 0x123);
}

TEST(Preferences, DefaultsMatchTheTable)
{
    const TVyPreferences p;
    EXPECT_EQ(p.DefaultPen.Style, 1);
    EXPECT_EQ(p.DefaultPen.Color, 0);
    EXPECT_EQ(p.DefaultPen.Width, 0.0);
    // The default brush matches a freshly constructed brush byte for byte.
    EXPECT_EQ(Save(p.DefaultBrush), Save(TVyBrushTool()));
    EXPECT_EQ(p.DefaultSymbol.Index, 0);
    EXPECT_EQ(p.DefaultSymbol.Height, -10.0);
    EXPECT_EQ(p.DefaultFont.Name, QStringLiteral("txt"));
    EXPECT_EQ(p.DefaultFont.Height, 12.0);
    EXPECT_EQ(p.DefaultTTFont.Name, DefaultFontName());
    EXPECT_EQ(p.DefaultTTFont.Height, 12.0);
    EXPECT_EQ(p.SelectionPen.Style, 1);
    EXPECT_EQ(p.SelectionPen.Color, 0x0000FF);
    EXPECT_EQ(p.SelectionBrush.Pattern, 1);
    EXPECT_EQ(p.SelectionBrush.ForeColor, 0x00FFFF);
    EXPECT_EQ(p.DirectionMarkSize, 0.0);
    EXPECT_EQ(p.ViewHistoryDepth, 10);
    EXPECT_TRUE(p.RoundBufferJoints);
    EXPECT_EQ(p.PointMarkerDivisor, 48);
    EXPECT_EQ(p.PointMarkerExtra, 0);
    EXPECT_FALSE(p.UseBlockCache);
    EXPECT_TRUE(p.UsePictureCache);
    EXPECT_FALSE(p.UseBandsCache);
    EXPECT_EQ(p.BandsBufferSize, 65535);
    EXPECT_EQ(p.GripSize, 10);
    EXPECT_EQ(p.Aperture, 8);
    EXPECT_EQ(p.MinVisiblePermille, 5);
    EXPECT_EQ(p.OverviewMinVisiblePermille, 5);
    EXPECT_TRUE(p.ShowTexts);
    EXPECT_TRUE(p.PickInsideClosed);
    EXPECT_EQ(p.SplinePoints, 100);
    EXPECT_EQ(p.ArcPoints, 20);
    EXPECT_EQ(p.BezierPoints, 50);
    EXPECT_EQ(p.EllipsePoints, 50);
    EXPECT_TRUE(p.CommonFolder.isEmpty());
    EXPECT_EQ(p.ReferencePoint, InvalidPoint);
    EXPECT_FALSE(p.PrintPatternsAsBrush);
    EXPECT_EQ(p.HintColor, clInfoBk);
    EXPECT_EQ(p.DefaultArcKind, 0);
    EXPECT_EQ(p.ShadowDirection, 0);
    EXPECT_EQ(p.ShadowColor, clSilver);
    EXPECT_EQ(p.ShadowOffset, 1);
    EXPECT_FALSE(p.AntialiasTrueType);
}

TEST(Preferences, ResetDefaultsLeavesTheBrushAndOtherSettings)
{
    TVyPreferences p;
    p.DefaultPen.Style = 9;
    p.DefaultBrush.Pattern = 7;
    p.SelectionBrush.Pattern = 0;
    p.ViewHistoryDepth = 3;
    p.Aperture = 1;
    p.ShadowOffset = 5;
    p.UseBandsCache = true;
    // ResetDefaults restores the pens, selection brush, history depth and aperture, but not
    // DefaultBrush, ShadowOffset or UseBandsCache.
    p.ResetDefaults();
    EXPECT_EQ(p.DefaultPen.Style, 1);
    EXPECT_EQ(p.SelectionBrush.Pattern, 1);
    EXPECT_EQ(p.ViewHistoryDepth, 10);
    EXPECT_EQ(p.Aperture, 8);
    EXPECT_EQ(p.DefaultBrush.Pattern, 7);
    EXPECT_EQ(p.ShadowOffset, 5);
    EXPECT_TRUE(p.UseBandsCache);
}

TEST(DrawingCaches, StartEmptyOwnTheirObjectsAndIgnoreCase)
{
    // Each item raises the shared counter when it is built and lowers it when it is destroyed, so
    // alive counts the items still living.
    struct Counted : TVyCacheItem {
        int *alive;
        explicit Counted(int *a) : alive(a) { ++*alive; }
        ~Counted() override { --*alive; }
    };
    int alive = 0;
    {
        TVyDrawingCaches p;
        EXPECT_EQ(p.PictureCache.Count() + p.BandsCache.Count() + p.BlockCache.Count(), 0);
        auto *item = p.PictureCache.Add(QStringLiteral("C:\\Maps\\Photo.JPG"),
                                        std::make_unique<Counted>(&alive));
        // The lookup ignores case, so a differently cased path finds the same item.
        EXPECT_EQ(p.PictureCache.Find(QStringLiteral("c:\\maps\\photo.jpg")), item);
        EXPECT_EQ(p.PictureCache.Find(QStringLiteral("other.jpg")), nullptr);
        p.BlockCache.Add(QStringLiteral("B"), std::make_unique<Counted>(&alive));
        EXPECT_EQ(alive, 2);
    }
    // Leaving the scope destroys the caches, and the counter falling to 0 shows that they
    // destroyed the items they owned.
    EXPECT_EQ(alive, 0);
}
