// Raster line types: patterns read from bitmaps, the word list, the
// collection and its file, the global collection behind pen styles 2 and
// above, and drawing (pixel probes and a golden PNG).
//
// Regenerate the golden image after an intended change of the drawing with
//   USTRAVI_UPDATE_GOLDEN=1 <build>/framework/model/model_raster_line_type_test
// and look at framework/model/tests/golden/raster_line_types.png before
// committing it.
#include "framework/model/tests/support/VyGoldenImage.h"
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <limits>
#include <string>
#include <vector>

#include "framework/model/drawing/VyColor.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/drawing/VyLineStyleHooks.h"
#include "framework/model/drawing/VyRasterLineTypes.h"
#include "framework/model/system/VyStartup.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyVectorDraw.h"
#include "support/VyGuiTestApp.h"

namespace {

// A bitmap from rows of '#' (ink) and '.' (white).
QImage Bitmap(const std::vector<std::string> &rows)
{
    // The width comes from the first row, so every row must be as long as it and rows must not be
    // empty. '#' becomes black, and any other character becomes white.
    QImage image(int(rows[0].size()), int(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y,
                           rows[size_t(y)][size_t(x)] == '#' ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    return image;
}

// Copies the pattern's run lengths into a std::vector so gtest can compare and print them.
std::vector<int> Runs(const TVyDashPattern &p)
{
    std::vector<int> r;
    for (int i = 0; i < p.Runs.Count(); ++i) r.push_back(p.Runs[i]);
    return r;
}

QImage Paper(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

bool Inked(const QImage &image, int x, int y)
{
    // Masking off the alpha byte makes any non-white pixel count as ink, including grey edge
    // pixels.
    return (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
}

void Draw(TVyRasterLineType &type, QImage &image, const std::vector<TPoint> &points, int width,
          bool flow, const TVyGrapher *grapher = nullptr)
{
    // All points form a single part, drawn in black. Width, flow and the grapher pass straight
    // through to DrawPolyline.
    QPainter canvas(&image);
    const int32_t count = int32_t(points.size());
    type.DrawPolyline(TVyDevicePoints(points), TVyPartCounts(&count, 1), canvas, grapher, clBlack,
                      width, flow);
}

}  // namespace

TEST(WordList, GrowsInStepsAndChecksRanges)
{
    TVyWordList list;
    struct Step {
        int adds;
        int capacity;
    };
    // + 4 below 9, + 16 from 9 to 64, + a quarter above 64.
    for (const Step s :
         {Step{1, 4}, Step{5, 8}, Step{9, 12}, Step{13, 28}, Step{61, 76}, Step{77, 95}}) {
        while (list.Count() < s.adds) list.Add(uint16_t(list.Count()));
        // Traced through the rule above, the capacity goes 4 after 1 add, 8 after 5, 12 after 9,
        // and 12 + 16 = 28 after 13. After 61 adds it has climbed 28, 44, 60, 76 and stays at 76;
        // after 77 adds it becomes 76 + 19 = 95.
        EXPECT_EQ(list.Capacity(), s.capacity) << s.adds;
    }
    // Delete shifts later items down, so the former item 1 moves to index 0.
    list.Delete(0);
    EXPECT_EQ(list[0], 1);
    // Growing the count fills new slots with zero. Slots 0 to 75 now hold 1 to 76, so [75] is 76.
    list.SetCount(100);
    EXPECT_EQ(list[99], 0);
    EXPECT_EQ(list[75], 76);
    list.SetCount(2);
    EXPECT_EQ(list.Count(), 2);
    // Each call here is out of range: reading at the count or below zero, a negative or oversized
    // count, and a capacity below the current count of 2 or oversized. Each must throw
    // EVyListError with this exact text.
    for (auto bad : std::vector<std::function<void()>>{
             [&] { list.Items(2); }, [&] { list.Items(-1); }, [&] { list.Delete(2); },
             [&] { list.SetCount(-1); }, [&] { list.SetCount(0x8000000); },
             [&] { list.SetCapacity(1); }, [&] { list.SetCapacity(0x8000000); }}) {
        try {
            bad();
            ADD_FAILURE() << "no error";
        } catch (const EVyListError &e) {
            EXPECT_STREQ(e.what(), "Word List error");
        }
    }
    // Clear drops the storage as well as the items, so the capacity returns to 0.
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Capacity(), 0);
}

TEST(RasterLineType, PatternsFromBitmaps)
{
    struct Case {
        const char *name;
        std::vector<std::string> rows;
        std::vector<int> offsets;  // of each pattern
        std::vector<bool> solid;
        std::vector<std::vector<int>> runs;
        int64_t period;
    };
    // The middle row has offset 0, and rows above it have positive offsets. All-white rows give no
    // pattern, and a row with no gaps is solid with no runs. Runs alternate ink and white starting
    // with ink, so a row that starts white opens with a run of 0.
    const Case cases[] = {
        {"dashes in the middle row",
         {"........", "###..##.", "........"},
         {0},
         {false},
         {{3, 2, 2, 1}},
         8},
        {"full row is solid", {"........", "########", "........"}, {0}, {true}, {{}}, 1},
        {"one pixel wide", {"#"}, {0}, {true}, {{}}, 1},
        {"starts white", {"..##"}, {0}, {false}, {{0, 2, 2}}, 4},
        {"rows above the middle are positive",
         {"#.#..", ".....", "#####", ".....", "##..."},
         {2, 0, -2},
         {false, true, false},
         {{1, 1, 1, 2}, {}, {2, 3}},
         5},
        {"blank bitmap", {"...", "..."}, {}, {}, {}, 0},
    };
    for (const Case &c : cases) {
        TVyRasterLineType type;
        type.LoadFromBitmap(Bitmap(c.rows));
        ASSERT_EQ(type.PatternCount(), int(c.offsets.size())) << c.name;
        for (int i = 0; i < type.PatternCount(); ++i) {
            EXPECT_EQ(type.Patterns(i).Offset, c.offsets[size_t(i)]) << c.name;
            EXPECT_EQ(type.Patterns(i).Solid, c.solid[size_t(i)]) << c.name;
            EXPECT_EQ(Runs(type.Patterns(i)), c.runs[size_t(i)]) << c.name;
        }
        // In these cases the period equals the sum of the runs: 3 + 2 + 2 + 1 = 8, and 0 + 2 + 2 =
        // 4. A solid-only type gets 1, and a type with no patterns gets 0.
        type.ComputePeriod();
        EXPECT_EQ(type.Period(), c.period) << c.name;
    }
}

TEST(RasterLineTypes, NamesItemsAndFile)
{
    TVyRasterLineTypes types;
    // An empty name becomes "Dash Pattern" followed by the index the new type takes: 0 first, then
    // 2 after "Dyke".
    EXPECT_EQ(types.Add("").Name, "Dash Pattern 0");
    EXPECT_EQ(types.Add("Dyke").Name, "Dyke");
    EXPECT_EQ(types.Add("").Name, "Dash Pattern 2");
    // Items returns null outside 0 to Count − 1 instead of throwing.
    EXPECT_EQ(types.Items(3), nullptr);
    EXPECT_EQ(types.Items(-1), nullptr);
    TVyDashPattern &p = types.Items(1)->AddPattern(-3);
    p.Runs.Add(4);
    // 65535 is the largest run a 16-bit word can hold. The file round trip below must keep it.
    p.Runs.Add(65535);
    types.Items(1)->AddPattern(0).Solid = true;

    // Bytes exactly as laid down.
    TVyRasterLineTypes one;
    TVyDashPattern &q = one.Add("ab").AddPattern(-2);
    q.Runs.Add(3);
    q.Runs.Add(1);
    TVyMemoryStream s;
    one.SaveToStream(s);
    const QByteArray expected = QByteArray::fromHex("4220"
                                                    "c800"
                                                    "01000000"
                                                    "02000000"
                                                    "6162"
                                                    "01000000"
                                                    "00"
                                                    "feffffff"
                                                    "02000000"
                                                    "0300"
                                                    "0100");
    // Comparing hex forms makes a mismatch print readably.
    EXPECT_EQ(s.ToByteArray().toHex(), expected.toHex());

    QTemporaryDir dir;
    const QString path = dir.filePath("types.rlt");
    // With FileName empty, SaveToFile writes nothing; the check that the folder stays empty shows
    // this.
    types.SaveToFile();  // no file name: nothing written
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    types.FileName = path;
    types.SaveToFile();
    TVyRasterLineTypes back;
    back.LoadFromFile(path);
    ASSERT_EQ(back.Count(), 3);
    EXPECT_EQ(back.Items(2)->Name, "Dash Pattern 2");
    ASSERT_EQ(back.Items(1)->PatternCount(), 2);
    EXPECT_EQ(back.Items(1)->Patterns(0).Offset, -3);
    EXPECT_EQ(Runs(back.Items(1)->Patterns(0)), (std::vector<int>{4, 65535}));
    EXPECT_TRUE(back.Items(1)->Patterns(1).Solid);
}

TEST(RasterLineTypes, DamagedFilesAreRefused)
{
    TVyRasterLineTypes types;
    TVyDashPattern &p = types.Add("x").AddPattern(1);
    p.Runs.Add(2);
    p.Runs.Add(2);
    TVyMemoryStream s;
    types.SaveToStream(s);
    const QByteArray good = s.ToByteArray();

    struct Case {
        const char *name;
        QByteArray bytes;
        const char *message;
    };
    auto patched = [&](int at, const QByteArray &with) {
        QByteArray b = good;
        b.replace(at, with.size(), with);
        return b;
    };
    std::vector<Case> cases = {
        {"wrong magic", patched(0, QByteArray::fromHex("4320")), SWrongRasterLineTypeFile},
        {"wrong version", patched(2, QByteArray::fromHex("c900")), SWrongRasterLineTypeFile},
        {"huge line type count", patched(4, QByteArray::fromHex("ffffff7f")), "Stream read error"},
        {"negative line type count", patched(4, QByteArray::fromHex("ffffffff")),
         "Stream read error"},
        {"huge name length", patched(8, QByteArray::fromHex("ffffff7f")), "Stream read error"},
        {"huge pattern count", patched(13, QByteArray::fromHex("ffffff7f")), "Stream read error"},
        {"huge run count", patched(22, QByteArray::fromHex("ffffff7f")), "Stream read error"},
        {"negative run count", patched(22, QByteArray::fromHex("feffffff")), "Stream read error"},
    };
    // Every cut from 0 bytes up to one byte short must also throw. The message is not checked for
    // these.
    for (int n = 0; n < good.size(); ++n) cases.push_back({"cut short", good.left(n), nullptr});
    for (const Case &c : cases) {
        TVyRasterLineTypes target;
        target.Add("kept");
        TVyMemoryStream in(c.bytes);
        try {
            target.LoadFromStream(in);
            ADD_FAILURE() << c.name << " " << c.bytes.size();
        } catch (const EVyStreamError &e) {
            if (c.message) {
                EXPECT_STREQ(e.what(), c.message) << c.name;
            }
        }
        // A refused load leaves the target as it was, still holding only "kept". Nothing from the
        // partly read data is added.
        ASSERT_EQ(target.Count(), 1) << c.name;
        EXPECT_EQ(target.Items(0)->Name, "kept");
    }
    TVyMemoryStream in(good);
    // Loading good bytes replaces the content rather than appending to it. types already held one
    // type and still holds one.
    types.LoadFromStream(in);
    EXPECT_EQ(types.Count(), 1);
}

TEST(RasterLineTypeDraw, FlowDecidesWhetherDashesRestartAtVertices)
{
    EnsureGuiTestApp();
    TVyRasterLineType type;
    // The pattern is ink 3, white 2, so it repeats every 5 pixels.
    type.LoadFromBitmap(Bitmap({"###.."}));  // on 3, off 2
    // Right 10 pixels (11 pixels with both ends), then down 10.
    const std::vector<TPoint> corner = {{5, 5}, {15, 5}, {15, 15}};
    struct Case {
        bool flow;
        std::vector<int> inkedDown;
    };
    // Flow false: the second leg restarts with on 3 at the corner; flow true:
    // the mask goes on at index 11 mod 5 = 1.
    const Case cases[] = {{false, {1, 1, 1, 0, 0, 1, 1, 1, 0, 0, 1}},
                          {true, {1, 1, 0, 0, 1, 1, 1, 0, 0, 1, 1}}};
    for (const Case &c : cases) {
        QImage image = Paper(24, 24);
        Draw(type, image, corner, 1, c.flow);
        for (int x = 0; x <= 10; ++x) EXPECT_EQ(Inked(image, 5 + x, 5), x % 5 < 3) << x;
        for (int y = 0; y <= 10; ++y)
            EXPECT_EQ(Inked(image, 15, 5 + y), c.inkedDown[size_t(y)] == 1) << c.flow << " " << y;
        // The pixel below the start stays white, so width 1 draws a stroke one pixel thick.
        EXPECT_FALSE(Inked(image, 5, 6));
    }
}

TEST(RasterLineTypeDraw, OffsetsLieLeftOfTheDirection)
{
    EnsureGuiTestApp();
    TVyRasterLineType type;
    type.AddPattern(3).Solid = true;  // a solid stroke 3 pixels to the left
    struct Case {
        const char *name;
        TPoint a, b;
        TPoint probe;
        TPoint unmoved;
    };
    // In device coordinates with y growing downward, "left" of travel is up for rightward and
    // below for leftward. It is +x for downward and −x for upward. On the diagonal the 3-pixel
    // offset becomes about (2.1, −2.1), which rounds to (22, 18) from the centre (20, 20).
    const Case cases[] = {
        {"rightward", {5, 20}, {35, 20}, {20, 17}, {20, 20}},
        {"leftward", {35, 20}, {5, 20}, {20, 23}, {20, 20}},
        {"downward", {20, 5}, {20, 35}, {23, 20}, {20, 20}},
        {"upward", {20, 35}, {20, 5}, {17, 20}, {20, 20}},
        {"diagonal down-right", {5, 5}, {35, 35}, {22, 18}, {20, 20}},
    };
    for (const Case &c : cases) {
        QImage image = Paper(40, 40);
        Draw(type, image, {c.a, c.b}, 1, false);
        EXPECT_TRUE(Inked(image, c.probe.X, c.probe.Y)) << c.name;
        EXPECT_FALSE(Inked(image, c.unmoved.X, c.unmoved.Y)) << c.name;
    }
    // An offset of one pixel stays off a shallow slope (rounded, not cut).
    TVyRasterLineType twin;
    twin.AddPattern(1).Solid = true;
    twin.AddPattern(-1).Solid = true;
    QImage shallow = Paper(40, 40);
    // Along a slope of 4 over 36, the offsets ±1 put ink at rows 9 and 11 at x = 2 and leave row
    // 10 white.
    Draw(twin, shallow, {{2, 10}, {38, 14}}, 1, false);
    EXPECT_TRUE(Inked(shallow, 2, 9));
    EXPECT_TRUE(Inked(shallow, 2, 11));
    EXPECT_FALSE(Inked(shallow, 2, 10));
    // Extreme offsets (as a damaged file may hold) land off the canvas.
    TVyRasterLineType far;
    far.AddPattern(std::numeric_limits<int32_t>::min()).Solid = true;
    TVyDashPattern &farDash = far.AddPattern(std::numeric_limits<int32_t>::max());
    farDash.Runs.Add(1);
    farDash.Runs.Add(1);
    QImage empty = Paper(40, 40);
    Draw(far, empty, {{2, 10}, {38, 14}, {38, 30}, {2, 30}}, 1, true);
    // Offsets at the int32 limits must leave the canvas exactly as blank as fresh paper.
    EXPECT_EQ(empty, Paper(40, 40));
    // A one-run pattern off the line is skipped; a repeated point is no segment.
    TVyRasterLineType skipped;
    skipped.AddPattern(3).Runs.Add(4);
    QImage image = Paper(40, 40);
    // The whole image stays blank. This shows the one-run pattern draws nothing on the real
    // segment, and the repeated first point adds nothing.
    Draw(skipped, image, {{5, 20}, {5, 20}, {35, 20}}, 1, false);
    EXPECT_EQ(image, Paper(40, 40));
}

TEST(RasterLineTypeDraw, PrintingMagnifiesByWholeResolutionRatio)
{
    EnsureGuiTestApp();
    TVyGrapher printer(true);
    printer.ScreenDpiY = 96;
    // The printer ratio 600 / 96 = 6.25 is cut to the whole number 6.
    printer.PrinterDpiY = 600;  // 6.25 -> 6
    TVyRasterLineType type;
    type.LoadFromBitmap(Bitmap({".....", "##..#", "....."}));  // on 2, off 2, on 1 at offset 0
    type.AddPattern(4).Solid = true;                           // and a solid stroke 4 above
    QImage image = Paper(120, 80);
    Draw(type, image, {{2, 50}, {110, 50}}, 1, false, &printer);
    // Dashes 12, 12, 6 pixels (then the mask repeats every 30 pixels).
    for (int x = 0; x < 60; ++x) {
        const int phase = x % 30;
        // The runs 2, 2, 1 times 6 give 12 ink, 12 white, 6 ink, so the period is 30. A phase
        // below 12 or from 24 is inked.
        EXPECT_EQ(Inked(image, 2 + x, 50), phase < 12 || phase >= 24) << x;
    }
    // Each row became six rows: the dashes are six pixels thick.
    EXPECT_TRUE(Inked(image, 3, 50 - 2));
    EXPECT_TRUE(Inked(image, 3, 50 + 3));
    EXPECT_FALSE(Inked(image, 3, 50 + 4));
    // The stroke 4 above keeps its place, enlarged to 24 above.
    EXPECT_TRUE(Inked(image, 60, 50 - 24));
    EXPECT_FALSE(Inked(image, 60, 50 - 12));
    // The same on the screen is not enlarged.
    QImage screen = Paper(120, 80);
    TVyGrapher view(false);
    Draw(type, screen, {{2, 50}, {110, 50}}, 1, false, &view);
    // On screen the runs stay 2, 2, 1, so x = 4 falls in the white run. The solid stroke stays 4
    // pixels above the line.
    EXPECT_FALSE(Inked(screen, 2 + 2, 50));
    EXPECT_TRUE(Inked(screen, 60, 46));
}

TEST(RasterLineTypeDraw, GlobalCollectionDrawsPenStylesTwoAndAbove)
{
    EnsureGuiTestApp();
    // The global collection exists only inside a TVyFrameworkScope. It is null before the scope
    // and again after it.
    EXPECT_EQ(GlobalRasterLineTypes(), nullptr);
    {
        TVyFrameworkScope scope;
        ASSERT_NE(GlobalRasterLineTypes(), nullptr);
        EXPECT_EQ(GlobalRasterLineTypes()->Count(), 0);
        GlobalRasterLineTypes()->AddFromBitmap(Bitmap({"##.."}), "");
        QImage image = Paper(60, 20);
        QPainter canvas(&image);
        TVyGrapher g(false);
        g.SetViewport(0, 0, 60, 20);
        g.SetWindow(0, 60, 0, 20);
        TVyVector v;
        v.AddPoint({10, 10});
        v.AddPoint({50, 10});
        TVyPenTool pen;
        pen.Color = clBlack;
        pen.Width = 0;
        // Pen style 2 draws line type 0 ("##.."), about half of the 40-pixel segment. The upper
        // bound of 30 rules out style 3, which names no line type, inking the whole segment.
        for (int8_t style : {int8_t(2), int8_t(3)}) {  // line type 0, then one that does not exist
            pen.Style = style;
            DrawOpened(v, canvas, g.Window(), v.Extension(), g, pen, IdentityMatrix, dmNormal);
        }
        canvas.end();
        int inked = 0;
        for (int x = 0; x < 60; ++x) inked += Inked(image, x, 10) ? 1 : 0;
        EXPECT_GT(inked, 15);
        EXPECT_LT(inked, 30);
    }
    EXPECT_EQ(GlobalRasterLineTypes(), nullptr);
    // Leaving the scope also clears the raster-line drawing hook.
    EXPECT_FALSE(bool(LineStyleHooks().DrawRasterLine));
}

TEST(RasterLineTypeDraw, MatchesGolden)
{
    EnsureGuiTestApp();
    TVyRasterLineTypes types;
    types.AddFromBitmap(Bitmap({"####..##.."}), "dash dot");
    types.AddFromBitmap(Bitmap({"######", "......", "######"}), "double");
    types.AddFromBitmap(Bitmap({"#.....", "######", ".....#"}), "ticked");
    types.AddFromBitmap(Bitmap({"###...", "......", "######", "......", "...###"}), "staggered");
    QImage image = Paper(200, 160);
    QPainter canvas(&image);
    const TColor colors[] = {clBlack, 0xC00000, 0x008000, 0x0000C0};
    const std::vector<TPoint> zigzag = {{10, 0}, {60, 0}, {90, 25}, {140, 0}, {190, 10}};
    for (int width : {1, 3}) {
        for (int i = 0; i < types.Count(); ++i) {
            std::vector<TPoint> pts;
            // With width 1 the lines sit at rows 12, 30, 48 and 66; with width 3 they sit at 84,
            // 102, 120 and 138. Flow is on only for width 3.
            const int y = 12 + i * 18 + (width - 1) * 36;
            for (TPoint p : zigzag) pts.push_back({p.X, p.Y / 2 + y});
            const int32_t n = int32_t(pts.size());
            types.DrawPolyline(i, TVyDevicePoints(pts), TVyPartCounts(&n, 1), canvas, nullptr,
                               colors[i], width, width == 3);
        }
    }
    canvas.end();
    // Probes on every line: on its flat start and in its middle valley (the
    // dashes repeat every 10 pixels at most, so 2 pixels around always hit ink).
    TGoldenCheck check;
    for (int width : {1, 3}) {
        for (int i = 0; i < types.Count(); ++i) {
            const int y = 12 + i * 18 + (width - 1) * 36;
            const QRgb c = VyToQColor(colors[i]).rgb();
            const std::string what =
                "line type " + std::to_string(i) + ", width " + std::to_string(width);
            check.Probes.push_back({what + ", start", {30, y}, c, 2});
            // At x = 115 the zigzag is halfway between (90, 25) and (140, 0), halved in y. That
            // puts the line at y + 12.5 / 2 ≈ y + 6.
            check.Probes.push_back({what + ", valley", {115, y + 6}, c, 2});
        }
    }
    // The image must match the stored golden PNG and also pass each probe within 2 pixels.
    ExpectMatchesGolden(image, QStringLiteral("raster_line_types.png"), check);
}
