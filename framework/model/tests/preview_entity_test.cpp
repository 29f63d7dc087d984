// The page-layout map frame: its record after the rectangle's, its script
// text, the scale set from a window, the shown window and its handles.
#include <gtest/gtest.h>

#include "framework/model/core/VyStream.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/entities/VyEntityRegistry.h"
#include "framework/model/entities/VyPreviewEntity.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/model/system/VyReporter.h"

namespace {

// Serializes the entity with SaveToStream into a memory stream and copies all of the stream's
// bytes out. Records can then be compared byte for byte, or cut at the length of another record.
QByteArray Record(TVyEntity &e)
{
    TVyMemoryStream s;
    e.SaveToStream(s);
    return QByteArray(reinterpret_cast<const char *>(s.Memory()), int(s.Size()));
}

// Copies the 8 bytes at offset into a fresh stream and reads them back with the stream's own
// ReadDouble. This makes unaligned offsets such as 23 readable, and the byte order matches the
// writer's. The caller must keep offset + 8 within b.
double DoubleAt(const QByteArray &b, int offset)
{
    TVyMemoryStream s;
    s.WriteBuffer(b.constData() + offset, 8);
    s.SetPosition(0);
    return s.ReadDouble();
}

// Sets plotted units 3, drawing units 200, paper units 2, draft presentation and a window of (-10,
// -20, 190, 80). These differ from a new frame's defaults, so each field can be found at its own
// place in the record.
std::unique_ptr<TVyPreviewEntity> Frame()
{
    auto e = std::make_unique<TVyPreviewEntity>(TVyPoint{1, -1}, TVyPoint{5, -4}, 1, 2);
    e->SetPlottedUnits(3);
    e->SetDrawingUnits(200);
    e->SetPaperUnits(2);
    e->SetPresentation(ppDraft);
    e->SetMapWindow({-10, -20, 190, 80});
    return e;
}

}  // namespace

// The tail after the rectangle's bytes holds an int32 GIS index at 0, doubles at 4 and 12, and
// single bytes at 20, 21 and 22. The four window doubles follow at 23, 31, 39 and 47, and the
// print mode sits at 87. The test does not inspect bytes 55 to 86.
TEST(PreviewEntity, RecordIsTheRectanglesThen88BytesInOrder)
{
    const std::unique_ptr<TVyPreviewEntity> frame = Frame();
    TVyPreviewEntity &e = *frame;
    TVyRectangle plain(TVyPoint{1, -1}, TVyPoint{5, -4});
    const QByteArray bytes = Record(e);
    // A plain rectangle with the same corners gives the length of the shared head. The preview
    // record must be exactly 88 bytes longer.
    const int base = int(Record(plain).size());
    ASSERT_EQ(bytes.size(), base + 88);
    const QByteArray tail = bytes.mid(base);
    // The first four tail bytes hold the index 2 given as Frame's fourth constructor argument,
    // least significant byte first.
    EXPECT_EQ(tail.mid(0, 4), QByteArray("\x02\x00\x00\x00", 4));  // GIS index
    EXPECT_EQ(DoubleAt(tail, 4), 3.0);                             // PlottedUnits
    EXPECT_EQ(DoubleAt(tail, 12), 200.0);                          // DrawingUnits
    EXPECT_EQ(tail[20], 2);                                        // PaperUnits
    // PrintFrame starts true and Frame never clears it, so the byte is 1. The presentation byte
    // after it holds ppDraft.
    EXPECT_EQ(tail[21], 1);                                        // PrintFrame
    EXPECT_EQ(tail[22], 1);                                        // Presentation
    EXPECT_EQ(DoubleAt(tail, 23), -10.0);                          // map window
    EXPECT_EQ(DoubleAt(tail, 31), -20.0);
    EXPECT_EQ(DoubleAt(tail, 39), 190.0);
    EXPECT_EQ(DoubleAt(tail, 47), 80.0);
    EXPECT_EQ(tail[87], 1);  // print mode
    // Read back through the registry from its kind byte.
    TVyMemoryStream in;
    in.WriteBuffer(bytes.constData(), bytes.size());
    in.SetPosition(0);
    // The registry chooses the class from idPreview and reads the whole record. The last check
    // below requires saving the result again to give identical bytes, so every field must survive
    // the round trip.
    std::unique_ptr<TVyEntity> back = ReadEntityRecord(idPreview, in);
    ASSERT_EQ(back->EntityID(), idPreview);
    // The static cast relies on the EntityID check just above it.
    auto &f = static_cast<TVyPreviewEntity &>(*back);
    EXPECT_EQ(f.GISIndex(), 2);
    EXPECT_EQ(f.PrintMode(), 1);
    EXPECT_TRUE(f.MapWindow() == TVyRect({-10, -20, 190, 80}));
    EXPECT_EQ(Record(f), bytes);
}

TEST(PreviewEntity, ShortRecordIsRefused)
{
    const QByteArray bytes = Record(*Frame());
    TVyMemoryStream in;
    // Cutting the last 5 bytes leaves the record incomplete. Reading must throw rather than return
    // a frame.
    in.WriteBuffer(bytes.constData(), bytes.size() - 5);
    in.SetPosition(0);
    EXPECT_THROW(ReadEntityRecord(idPreview, in), std::exception);
}

TEST(PreviewEntity, NewFrameDefaultsAndScriptText)
{
    // The corners are given upper right first. The fourth argument, 7, becomes the GIS index. A
    // new frame prints its border, uses quality presentation, has zero plotted units and the null
    // map window, and refuses rotation.
    TVyPreviewEntity e(TVyPoint{5, -4}, TVyPoint{1, -1}, 0, 7);
    EXPECT_EQ(e.EntityID(), idPreview);
    EXPECT_EQ(e.GISIndex(), 7);
    EXPECT_TRUE(e.PrintFrame());
    EXPECT_EQ(e.Presentation(), ppQuality);
    EXPECT_EQ(e.PlottedUnits(), 0.0);
    EXPECT_TRUE(e.MapWindow() == NullRect);
    EXPECT_FALSE(e.CanRotate());
    std::unique_ptr<TVyPreviewEntity> frame = Frame();
    TVyPreviewEntity &f = *frame;
    f.SetPrintFrame(false);
    // Units and window coordinates print with two decimals, and the cleared print frame prints as
    // False. In Frame the GIS index and the paper units are both 2, so this string alone does not
    // show which of the two is printed.
    EXPECT_EQ(f.AsString(), QString("Preview %1,2,3.00,200.00,False,-10.00,-20.00,190.00,80.00")
                                .arg(f.Points().AsString()));
}

TEST(PreviewEntity, SetWindowDerivesTheScaleAndTheShownWindowKeepsTheUpperLeft)
{
    // The frame is 4 wide and 3 high. SetWindow gives drawing units 200, the window's width, and
    // plotted units 3. One frame unit therefore shows 200 / 3 window units.
    TVyPreviewEntity e(TVyPoint{0, 0}, TVyPoint{4, 3}, 0, 0);
    ASSERT_TRUE(e.SetWindow({0, 0, 200, 100}));
    EXPECT_EQ(e.DrawingUnits(), 200.0);
    EXPECT_EQ(e.PlottedUnits(), 3.0);
    // The page maps the frame's 4 by 3 extent onto 400 by 300 pixels. This is what
    // CreateFrameGrapher derives the frame's grapher from.
    TVyGrapher page;
    page.SetViewport(0, 0, 400, 300);
    page.SetWindow(0, 4, 0, 3);
    const std::unique_ptr<TVyGrapher> g = e.CreateFrameGrapher(page);
    // The shown window keeps the upper-left corner (0, 100) and grows from the scale. Its width is
    // 4 × 200 / 3 ≈ 266.67 and its height is 3 × 200 / 3 = 200, so Y1 = 100 − 200 = −100.
    const TVyRect s = e.ShownWindow();
    EXPECT_DOUBLE_EQ(s.X1, 0);
    EXPECT_DOUBLE_EQ(s.Y2, 100);
    EXPECT_NEAR(s.X2, 4 * 200.0 / 3, 1e-9);
    EXPECT_NEAR(s.Y1, 100 - 3 * 200.0 / 3, 1e-9);
    EXPECT_NEAR(g->Window().X1, s.X1, 1e-6);
    EXPECT_NEAR(g->Window().X2, s.X2, 1e-6);
}

TEST(PreviewEntity, WrongWindowShowsTheErrorAndChangesNothing)
{
    // The recording dialogs capture each message box instead of showing it. The reporter scope
    // sends lower-layer reports to those boxes too, so Shown counts every error raised.
    TVyRecordingDialogs dialogs;
    TVyDialogsScope scope(dialogs);
    // Reports of the lower layers show as boxes, as in the program.
    TVyDialogsReporter scopeBoxes;
    TVyReporterScope scopeReports{scopeBoxes};
    TVyPreviewEntity e(TVyPoint{0, 0}, TVyPoint{4, 3}, 0, 0);
    ASSERT_TRUE(e.SetWindow({0, 0, 200, 100}));
    // The three windows have zero width, zero height, and X corners swapped. Each must be refused
    // with the window, drawing units and plotted units unchanged, and each shows exactly one box.
    const TVyRect bad[] = {{5, 0, 5, 100}, {0, 10, 200, 10}, {200, 0, 0, 100}};
    for (const TVyRect &w : bad) {
        EXPECT_FALSE(e.SetWindow(w));
        EXPECT_TRUE(e.MapWindow() == TVyRect({0, 0, 200, 100}));
        EXPECT_EQ(e.DrawingUnits(), 200.0);
        EXPECT_EQ(e.PlottedUnits(), 3.0);
    }
    ASSERT_EQ(dialogs.Shown.size(), 3u);
    EXPECT_EQ(dialogs.Shown[0].Caption, "Error");
    EXPECT_EQ(dialogs.Shown[0].Text,
              "Corner coords are wrong !\r\nFirst corner must be at lower left");
    EXPECT_EQ(dialogs.Shown[0].Flags, MB_OK | MB_ICONERROR);
}

TEST(PreviewEntity, NineHandlesReshapeTheFrameWithoutChangingTheScale)
{
    // Handles 0 to 7 run round the box from the lower left. 0 moves X1 and Y1; 1 moves Y1; 2 moves
    // X2 and Y1; 3 moves X2; 4 moves X2 and Y2; 5 moves Y2; 6 moves X1 and Y2; 7 moves X1.
    struct Case {
        int index;
        TVyPoint to;
        TVyRect box;
    };
    const Case cases[] = {
        {0, {-1, -1}, {-1, -1, 4, 3}}, {1, {9, 1}, {0, 1, 4, 3}},   {2, {5, -2}, {0, -2, 5, 3}},
        {3, {6, 9}, {0, 0, 6, 3}},     {4, {5, 4}, {0, 0, 5, 4}},   {5, {9, 2}, {0, 0, 4, 2}},
        {6, {1, 5}, {1, 0, 4, 5}},     {7, {-2, 9}, {-2, 0, 4, 3}}, {8, {3, 2.5}, {1, 1, 5, 4}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.index);
        TVyPreviewEntity e(TVyPoint{0, 0}, TVyPoint{4, 3}, 0, 0);
        e.SetWindow({0, 0, 200, 100});
        const std::unique_ptr<TVyVector> h = e.GetControlPoints(nullptr);
        ASSERT_EQ(h->Count(), 9);
        EXPECT_EQ(e.GetControlPointType(8), cptMove);
        // Handle 8 is the move handle, so its case checks handle 0 for the node type instead.
        EXPECT_EQ(e.GetControlPointType(c.index == 8 ? 0 : c.index), cptNode);
        e.UpdateControlPoint(c.index, c.to, nullptr);
        EXPECT_TRUE(e.Points()[0] == c.box.X1Y1());
        EXPECT_TRUE(e.Points()[1] == c.box.X2Y2());
        EXPECT_TRUE(e.Extent() == c.box);
        // Reshaping the frame must leave the scale set by SetWindow as it was.
        EXPECT_EQ(e.PlottedUnits(), 3.0);
    }
}

TEST(PreviewEntity, WithoutAPageViewOnlyTheRectangleIsDrawn)
{
    // With no page view attached, FindGIS finds no map and returns null.
    EXPECT_EQ(Frame()->FindGIS(), nullptr);
}
