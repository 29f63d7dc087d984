// The painter: layer order and visibility, the layer and entity events,
// failures that end a drawing, and sliced drawing giving the same picture
// as a drawing made at once.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <stdexcept>

#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/entities/VyEntityList.h"
#include "framework/model/entities/VyRectangle.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/storage/layers/VyLayer.h"
#include "framework/view/painting/VyPainterObject.h"
#include "framework/view/tests/support/VyViewTestMap.h"

namespace {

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
    TVyPaintContext Context(QPainter &p)
    {
        TVyPaintContext c;
        c.Rect = grapher.Window();
        c.GIS = &gis;
        c.Canvas = &p;
        c.Grapher = &grapher;
        return c;
    }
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
    EXPECT_EQ(s.At(400, 300), qRgb(255, 0, 0));    // the red polygon of TOP
    EXPECT_NE(s.At(40, 40), qRgb(255, 255, 255));  // a cell of BASE
    EXPECT_NE(s.At(40, 40), qRgb(255, 0, 0));
}

TEST(Painter, InvisibleLayerIsSkippedButItsLayerEventStillDraws)
{
    Scene s;
    auto *top = static_cast<TVyLayer *>(s.gis.Layers()->Items(1));
    top->Header().SetByte(TVyLayerHeader::oVisible, 0);
    int before = 0, after = 0;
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
    EXPECT_EQ(s.At(875, 675), qRgb(0, 255, 0));
}

TEST(Painter, VetoedLayerDrawsNothing)
{
    Scene s;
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
        if (recno == 5) throw std::runtime_error("Layer BASE is corrupted");
    };
    s.gis.OnAfterPaintLayer = [&](void *, TVyBaseLayer *, TVyGrapher &, TVyEntityList *&, bool &) {
        ++afterLayer;
    };
    s.gis.OnAfterPaintLayers = [&](void *) { ++afterLayers; };
    QPainter p(&s.image);
    TVyPainterObject painter;
    EXPECT_THROW(painter.DrawEntities(s.Context(p)), std::runtime_error);
    EXPECT_EQ(entities, 5);
    EXPECT_EQ(afterLayer, 1);
    EXPECT_EQ(afterLayers, 1);
    EXPECT_FALSE(painter.Finished());
    EXPECT_FALSE(s.grapher.BuffersAllocated());
}

TEST(Painter, TimerCancelsTheDrawing)
{
    Scene s;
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
        s.gis.Layers()->Items(0)->First();
    }
    p.end();
    EXPECT_TRUE(painter.Finished());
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
    EXPECT_EQ(drawn, 4);
}

}  // namespace
