// The painter: layer order and visibility, the layer and entity events,
// failures that end a drawing, and sliced drawing giving the same picture
// as a drawing made at once.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <stdexcept>

#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/entities/VyEntityList.h"
#include "framework/model/entities/VyRectangle.h"
#include "framework/model/entities/VyTrueTypeText.h"
#include "framework/model/layers/VySelection.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/storage/layers/VyLayer.h"
#include "framework/storage/layers/VyLayerHeader.h"
#include "framework/view/painting/VyPainterObject.h"
#include "framework/view/tests/support/VyViewTestMap.h"

namespace {

// BASE holds a 10 by 8 grid of 100-unit cells covering the whole 1000 by 800 window. TOP holds one
// red polygon from (150,150) to (650,450). One pixel spans 5 world units.
struct Scene {
    TVyNativeTestGIS gis;
    TVyGrapher grapher;
    QImage image{200, 160, QImage::Format_RGB32};
    Scene()
    {
        EnsureWidgetTestApp();
        TVyLayer *base = gis.AddLayer("BASE");
        AddPolygonGrid(*base, 10, 8, 0, 0, 100);
        TVyLayer *top = gis.AddLayer("TOP");
        AddPolygon(*top, {{150, 150}, {650, 150}, {650, 450}, {150, 450}, {150, 150}}, 0x0000FF);
        grapher.SetViewport(0, 0, 199, 159);
        grapher.SetWindow(0, 1000, 0, 800);
        image.fill(Qt::white);
    }
    // A context for the whole window, painting on p.
    TVyPaintContext Context(QPainter &p)
    {
        TVyPaintContext c;
        c.Rect = grapher.Window();
        c.GIS = &gis;
        c.Canvas = &p;
        c.Grapher = &grapher;
        return c;
    }
    // Returns the fixture's image itself, not a copy; the sliced test copies it before refilling.
    QImage Draw()
    {
        image.fill(Qt::white);
        QPainter p(&image);
        TVyPainterObject painter;
        painter.DrawEntities(Context(p));
        return image;
    }
    // Pixel at a world point.
    QRgb At(double x, double y)
    {
        const TPoint d = grapher.WorldToScreen({x, y});
        return image.pixel(d.X, d.Y);
    }
};

TEST(Painter, LaterLayersPaintOverEarlierOnes)
{
    Scene s;
    s.Draw();
    // (400,300) lies in both a BASE cell and the TOP polygon; (40,40) lies in cell (0,0), outside
    // TOP.
    EXPECT_EQ(s.At(400, 300), qRgb(255, 0, 0));    // the red polygon of TOP
    EXPECT_NE(s.At(40, 40), qRgb(255, 255, 255));  // a cell of BASE
    EXPECT_NE(s.At(40, 40), qRgb(255, 0, 0));
}

TEST(Painter, InvisibleLayerIsSkippedButItsLayerEventStillDraws)
{
    Scene s;
    // Items(1) is TOP, the second layer added.
    auto *top = static_cast<TVyLayer *>(s.gis.Layers()->Items(1));
    top->Header().SetByte(TVyLayerHeader::oVisible, 0);
    int before = 0, after = 0;
    // Before-layer events come for both layers even when one is hidden. The list this event
    // returns for TOP is drawn in its place.
    s.gis.OnBeforePaintLayer = [&](void *, TVyBaseLayer *layer, TVyGrapher &, bool &, bool &,
                                   TVyEntityList *&list, bool &) {
        ++before;
        if (layer == top) {
            list = new TVyEntityList;
            auto *r = new TVyRectangle(TVyPoint{800, 600}, TVyPoint{950, 750});
            r->BrushTool()->Pattern = 1;
            r->BrushTool()->ForeColor = 0x00FF00;
            list->Add(r);
        }
    };
    s.gis.OnAfterPaintLayer = [&](void *, TVyBaseLayer *, TVyGrapher &, TVyEntityList *&, bool &) {
        ++after;
    };
    s.Draw();
    EXPECT_EQ(before, 2);
    EXPECT_EQ(after, 1);  // the invisible layer is not walked
    EXPECT_NE(s.At(400, 300), qRgb(255, 0, 0));
    // (875,675) is the centre of the rectangle from the event's list.
    EXPECT_EQ(s.At(875, 675), qRgb(0, 255, 0));
}

TEST(Painter, VetoedLayerDrawsNothing)
{
    Scene s;
    // Clearing canShow for TOP keeps its polygon off the picture while BASE still draws.
    s.gis.OnBeforePaintLayer = [&](void *, TVyBaseLayer *layer, TVyGrapher &, bool &canShow, bool &,
                                   TVyEntityList *&, bool &) { canShow = layer->Name() != "TOP"; };
    s.Draw();
    EXPECT_NE(s.At(400, 300), qRgb(255, 0, 0));
}

TEST(Painter, FailureEndsTheDrawingAndRunsItsEnds)
{
    Scene s;
    int entities = 0, afterLayer = 0, afterLayers = 0;
    s.gis.OnBeforePaintEntity = [&](void *, TVyBaseLayer *, int32_t recno, TVyEntity *,
                                    TVyGrapher &, QPainter &, const TVyRect &, TVyDrawMode, bool &,
                                    TVyEntityList *&, bool &) {
        ++entities;
        // Throws at the fifth record of BASE, so exactly five entity events ran.
        if (recno == 5) throw std::runtime_error("Layer BASE is corrupted");
    };
    s.gis.OnAfterPaintLayer = [&](void *, TVyBaseLayer *, TVyGrapher &, TVyEntityList *&, bool &) {
        ++afterLayer;
    };
    s.gis.OnAfterPaintLayers = [&](void *) { ++afterLayers; };
    QPainter p(&s.image);
    TVyPainterObject painter;
    // The exception leaves DrawEntities and reaches the caller.
    EXPECT_THROW(painter.DrawEntities(s.Context(p)), std::runtime_error);
    EXPECT_EQ(entities, 5);
    // The end events still run once each. After-layer runs for BASE only, since TOP is never
    // reached; after-layers runs for the whole drawing.
    EXPECT_EQ(afterLayer, 1);
    EXPECT_EQ(afterLayers, 1);
    EXPECT_FALSE(painter.Finished());
    // The grapher's buffers are released even though the drawing threw.
    EXPECT_FALSE(s.grapher.BuffersAllocated());
}

TEST(Painter, TimerCancelsTheDrawing)
{
    Scene s;
    // The busy wait below lasts over 60 ms, more than the 51 set here. So a poll falls due after
    // the third record, and its cancel stops the drawing there: one poll, three records,
    // unfinished.
    s.gis.TimerFrequency = 51;
    int polls = 0;
    s.gis.OnGisTimer = [&](void *, bool &cancel) {
        ++polls;
        cancel = true;
    };
    int drawn = 0;
    s.gis.OnAfterPaintEntity = [&](void *, TVyBaseLayer *, int32_t, TVyEntity *, TVyGrapher &,
                                   QPainter &, const TVyRect &, TVyDrawMode) {
        ++drawn;
        if (drawn == 3) {
            // Make the next poll due.
            QElapsedTimer t;
            t.start();
            while (t.elapsed() <= 60) {}
        }
    };
    QPainter p(&s.image);
    TVyPainterObject painter;
    painter.DrawEntities(s.Context(p));
    EXPECT_EQ(polls, 1);
    EXPECT_EQ(drawn, 3);
    EXPECT_FALSE(painter.Finished());
}

TEST(Painter, SlicedDrawingEqualsDrawingAtOnce)
{
    Scene s;
    // copy() keeps the one-pass picture while s.image is refilled for the sliced pass.
    const QImage whole = s.Draw().copy();
    s.image.fill(Qt::white);
    QPainter p(&s.image);
    TVyPainterObject painter;
    ASSERT_TRUE(painter.Begin(s.Context(p)));
    int slices = 0;
    // A slice of 1 ms still draws a few records; the walk resumes where it
    // stopped even when something moved the layer's cursor in between.
    while (!painter.Step(1)) {
        ++slices;
        // Moves layer 0's cursor back to its first record between slices.
        s.gis.Layers()->Items(0)->First();
    }
    p.end();
    EXPECT_TRUE(painter.Finished());
    // 81 records: the 80 cells and TOP's polygon.
    EXPECT_EQ(painter.DrawnCount(), 81);
    EXPECT_EQ(s.image, whole);
}

TEST(Painter, OnlyRecordsMeetingTheRectangleAreWalked)
{
    Scene s;
    int drawn = 0;
    s.gis.OnAfterPaintEntity = [&](void *, TVyBaseLayer *, int32_t, TVyEntity *, TVyGrapher &,
                                   QPainter &, const TVyRect &, TVyDrawMode) { ++drawn; };
    QPainter p(&s.image);
    TVyPaintContext c = s.Context(p);
    // Cells (0,0), (1,0), (0,1), (1,1). The blue polygon's box only touches
    // the rectangle's corner: the layer's window filter (an R-tree overlap
    // search, open boxes) leaves it out.
    c.Rect = {0, 0, 150, 150};
    TVyPainterObject painter;
    painter.DrawEntities(c);
    // Only the four cells are walked; TOP contributes nothing.
    EXPECT_EQ(drawn, 4);
}

TEST(Painter, RiverZoneColoursFromTheZoneFile)
{
    Scene s;
    // The name carries spaces, yet the zone file below is named STV017.H012 in the map's folder.
    TVyLayer *zones = s.gis.AddLayer(" STV017 ");
    // Records 1..4 side by side, each 100 wide, stored in white.
    for (int i = 0; i < 4; ++i)
        AddPolygon(*zones,
                   {{700.0 + 0 * i, 500.0 + 70 * i},
                    {990.0, 500.0 + 70 * i},
                    {990.0, 560.0 + 70 * i},
                    {700.0, 560.0 + 70 * i},
                    {700.0, 500.0 + 70 * i}},
                   0xFFFFFF);
    // Writes the zone file: 8 bytes for the two colours, then two flag bytes per record.
    auto writeZones = [&](const QByteArray &flags) {
        QFile f(QDir(s.gis.Folder()).filePath("STV017.H012"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const char colours[8] = {0, char(0xFF), 0, 0, 0, 0, char(0xFF), 0};  // green, blue
        f.write(colours, 8);
        f.write(flags);
    };
    const QRgb white = qRgb(255, 255, 255), green = qRgb(0, 255, 0), blue = qRgb(0, 0, 255);
    // FlagA, FlagB per record: (0,0) stored, (1,1) A, (0,1) B; record 4
    // lies past the file's end and keeps its colour.
    writeZones(QByteArray("\0\0\1\1\0\1", 6));
    // The sample points at y 530, 600, 670 and 740 are the centres of records 1 to 4, whose bands
    // start at 500 + 70i and are 60 high.
    s.Draw();
    EXPECT_EQ(s.At(850, 530), white);
    EXPECT_EQ(s.At(850, 600), green);
    EXPECT_EQ(s.At(850, 670), blue);
    EXPECT_EQ(s.At(850, 740), white);
    // The stored records are unchanged.
    zones->SetRecno(2);
    std::unique_ptr<TVyEntity> e = zones->RecLoadEntity();
    EXPECT_EQ(e->BrushTool()->ForeColor, 0xFFFFFFu);
    // Without the file the stored colours stay.
    QFile::remove(QDir(s.gis.Folder()).filePath("STV017.H012"));
    // With the file gone, this drawing keeps no zone colours from the earlier one.
    s.Draw();
    EXPECT_EQ(s.At(850, 600), white);
}

TEST(Painter, PrintingReportsProgressAndCanBeCancelled)
{
    Scene s;
    // Printing mode with PrintTimerFrequency 0 gives one progress report per record, 81 in all.
    s.grapher.ForPrinter = 1;
    s.gis.PrintTimerFrequency = 0;
    std::vector<int> percents;
    int begins = 0, ends = 0, cancelAt = 1000;
    s.gis.OnPrintBegin = [&](void *) { ++begins; };
    s.gis.OnPrintEnd = [&](void *) { ++ends; };
    s.gis.OnPrintProgress = [&](void *, int percent, bool &cancel) {
        percents.push_back(percent);
        cancel = percent >= cancelAt;
    };
    s.image.fill(Qt::white);
    {
        QPainter p(&s.image);
        TVyPainterObject painter;
        painter.DrawEntities(s.Context(p));
        EXPECT_TRUE(painter.Finished());
    }
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(ends, 1);
    ASSERT_EQ(percents.size(), 81u);  // 80 cells and the red polygon
    EXPECT_EQ(percents.front(), 1);   // 1 of 81, rounded
    EXPECT_EQ(percents[39], 49);      // 40 of 81
    EXPECT_EQ(percents.back(), 100);
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));

    percents.clear();
    // The first percent at or above 50 is 51, from 41 of 81 records. So the drawing stops after
    // the 41st record.
    cancelAt = 50;
    s.image.fill(Qt::white);
    {
        QPainter p(&s.image);
        TVyPainterObject painter;
        painter.DrawEntities(s.Context(p));
        EXPECT_FALSE(painter.Finished());
        EXPECT_EQ(painter.DrawnCount(), 41);
    }
    // OnPrintEnd runs for the cancelled print too.
    EXPECT_EQ(ends, 2);
    EXPECT_NE(s.At(440, 340), qRgb(255, 0, 0));  // record 35 drawn, the later layer not
    EXPECT_NE(s.At(440, 340), qRgb(255, 255, 255));
    EXPECT_EQ(s.At(440, 640), qRgb(255, 255, 255));  // record 65 not drawn

    // Only the selected records with an empty selection: nothing.
    s.image.fill(Qt::white);
    {
        QPainter p(&s.image);
        TVyPaintContext c = s.Context(p);
        // pmSelection with no selection in the context draws no record.
        c.PrintMode = pmSelection;
        TVyPainterObject painter;
        painter.DrawEntities(c);
        EXPECT_EQ(painter.DrawnCount(), 0);
    }
}

TEST(Painter, StyleEventsChangeTheDrawingButNotSelectedRecords)
{
    Scene s;
    TVySelection selection(nullptr);
    // Record 1 of TOP, the red polygon, is selected.
    selection.Add(s.gis.Layers()->Items(1), 1);
    int brushes = 0, pens = 0;
    s.gis.OnBeforeBrushPaint = [&](void *, TVyBaseLayer *, int32_t, TVyGrapher &, QPainter &,
                                   const TVyRect &, TVyBrushTool *brush) {
        ++brushes;
        // Every brush the event sees turns green.
        brush->ForeColor = 0x00FF00;
    };
    s.gis.OnBeforePenPaint = [&](void *, TVyBaseLayer *, int32_t, TVyGrapher &, QPainter &,
                                 const TVyRect &, TVyPenTool *) { ++pens; };
    s.image.fill(Qt::white);
    {
        QPainter p(&s.image);
        TVyPaintContext c = s.Context(p);
        c.Selection = &selection;
        TVyPainterObject painter;
        painter.DrawEntities(c);
    }
    EXPECT_EQ(brushes, 80);  // the grid; the selected polygon fires nothing
    EXPECT_EQ(pens, 80);
    // Cell (0,0) shows the event's green; the selected polygon at (400,300) is not drawn in it.
    EXPECT_EQ(s.At(40, 40), qRgb(0, 255, 0));
    EXPECT_NE(s.At(400, 300), qRgb(0, 255, 0));
}

TEST(Painter, UserLayerEventAndTextShadowSwitch)
{
    Scene s;
    // A layer holding one text, with its header's text-shadow byte set.
    TVyLayer *texts = s.gis.AddLayer("TEXTS");
    TVyTrueTypeText text(TVyPoint{100, 100}, QStringLiteral("A"), 40, 0);
    texts->AddEntity(&text);
    texts->Header().SetByte(TVyLayerHeader::oTextShadow, 1);
    bool shadowed = false;
    s.gis.OnAfterPaintEntity = [&](void *, TVyBaseLayer *layer, int32_t, TVyEntity *e, TVyGrapher &,
                                   QPainter &, const TVyRect &, TVyDrawMode) {
        // Records whether the text entity handed to the event has its shadow on.
        if (layer == texts) shadowed = static_cast<TVyTrueTypeText *>(e)->Shadow();
    };
    int userPaints = 0;
    s.gis.OnUserLayerPaint = [&](void *, TVyBaseLayer *, TVyGrapher &, QPainter &, const TVyRect &,
                                 TVyDrawMode) { ++userPaints; };
    s.Draw();
    EXPECT_TRUE(shadowed);
    EXPECT_EQ(userPaints, 0);  // native layers are no user layers
    texts->SetRecno(1);
    // Reloaded from its record, the text has no shadow: the layer's switch applies only to the
    // entity being drawn.
    EXPECT_FALSE(static_cast<TVyTrueTypeText *>(texts->RecLoadEntity().get())->Shadow());
}

}  // namespace
