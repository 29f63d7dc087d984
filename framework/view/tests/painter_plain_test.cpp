// Polygons of a native layer that the painter draws straight from their
// records give the same pixels as the same polygons drawn through their
// entities; whatever needs the entity (entity events, thematic hooks, a
// selection) still gets it; a damaged record still fails the drawing.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <cstring>
#include <functional>
#include <memory>

#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/layers/VySelection.h"
#include "framework/storage/layers/VyLayer.h"
#include "framework/storage/layers/VyLayerError.h"
#include "framework/view/painting/VyPainterObject.h"
#include "framework/view/tests/support/VyViewTestMap.h"

namespace {

struct Scene {
    TVyNativeTestGIS gis;
    TVyLayer *layer = nullptr;
    TVyGrapher grapher;
    QImage image{300, 240, QImage::Format_RGB32};
    int64_t plainDrawn = 0;
    Scene()
    {
        EnsureWidgetTestApp();
        layer = gis.AddLayer("AREAS");
        grapher.SetViewport(0, 0, 299, 239);
        grapher.SetWindow(0, 1000, 0, 800);
    }
    // The picture; throughEntities sets an entity event that does nothing,
    // which makes the painter read every record into its entity.
    QImage Draw(bool throughEntities, TVySelection *selection = nullptr)
    {
        // Clearing the event lets the painter draw records plainly again, so one Scene can switch
        // between the two paths on each call.
        if (throughEntities)
            gis.OnAfterPaintEntity = [](void *, TVyBaseLayer *, int32_t, TVyEntity *, TVyGrapher &,
                                        QPainter &, const TVyRect &, TVyDrawMode) {};
        else
            gis.OnAfterPaintEntity = nullptr;
        // Each call starts from white, so a picture holds only what that call drew.
        image.fill(Qt::white);
        QPainter p(&image);
        TVyPaintContext c;
        // The rectangle is the whole window, so every record in view is walked.
        c.Rect = grapher.Window();
        c.GIS = &gis;
        c.Canvas = &p;
        c.Grapher = &grapher;
        c.Selection = selection;
        TVyPainterObject painter;
        painter.DrawEntities(c);
        // The count is read here, before the painter goes out of scope.
        plainDrawn = painter.PlainDrawnCount();
        // Ending the painter makes its work land in image; copy() hands back a picture that later
        // calls, which refill image, leave alone.
        p.end();
        return image.copy();
    }
};

// A polygon through points with a fill colour and a black hairline.
std::unique_ptr<TVyPolygon> Area(std::initializer_list<TVyPoint> points)
{
    // The fill pattern, colours and pen fields set here are the ones the cases below vary one at a
    // time.
    auto pg = std::make_unique<TVyPolygon>(5, true);
    for (const TVyPoint &p : points) pg->Points().AddPoint(p);
    pg->BrushTool()->Pattern = 1;
    pg->BrushTool()->ForeColor = 0x3080E0;
    pg->PenTool()->Style = 1;
    pg->PenTool()->Color = 0x000000;
    pg->PenTool()->Width = 0;
    return pg;
}

// The fifth point repeats the first and closes the ring; the open-ring case deletes that point at
// index 4.
const std::initializer_list<TVyPoint> kSquare = {
    {100, 100}, {100, 500}, {520.3, 500}, {520.3, 100}, {100, 100}};

// One scenario: fill puts polygons in a fresh layer, and plain is how many of them the painter
// must draw from their records when no entity event is set.
struct Case {
    const char *name;
    int64_t plain;  // records drawn from their bytes
    std::function<void(TVyLayer &)> fill;
};

TEST(PainterPlainRecords, SamePixelsAsDrawingThroughEntities)
{
    // one turns a change into a layer filler: it builds the square, applies the change and adds
    // that single polygon to the layer.
    auto one = [](std::function<void(TVyPolygon &)> change) {
        return [change](TVyLayer &layer) {
            std::unique_ptr<TVyPolygon> pg = Area(kSquare);
            change(*pg);
            layer.AddEntity(pg.get());
        };
    };
    // Cases with plain 1 keep the square on the record path; cases with plain 0 give it something
    // the painter draws only through the entity. The grid's 8 by 6 cells account for its 48.
    const Case cases[] = {
        {"grid of filled, outlined cells", 48,
         [](TVyLayer &l) { AddPolygonGrid(l, 8, 6, 30.25, 20.5, 117.3); }},
        {"thick outline", 1, one([](TVyPolygon &p) { p.PenTool()->Width = -4; })},
        {"hollow", 1, one([](TVyPolygon &p) { p.BrushTool()->Pattern = 0; })},
        {"no outline", 1, one([](TVyPolygon &p) { p.PenTool()->Style = 0; })},
        {"open ring", 1, one([](TVyPolygon &p) { p.Points().Delete(4); })},
        {"crossing the window's edge", 0, one([](TVyPolygon &p) {
             // Index 2 moves to x 1200, past the window's right edge at 1000, so the ring crosses
             // that edge.
             p.Points().PutPoint(2, {1200, 500});
         })},
        {"hatch", 0, one([](TVyPolygon &p) { p.BrushTool()->Pattern = 12; })},
        {"gradient", 0, one([](TVyPolygon &p) {
             p.BrushTool()->GradientFill = 1;
             p.BrushTool()->BackColor = 0x00FF00;
         })},
        {"part fill", 0, one([](TVyPolygon &p) { p.BrushTool()->FillFactor = 0.5f; })},
        {"shadow", 0, one([](TVyPolygon &p) { p.SetShadow(true); })},
        {"direction marks", 0, one([](TVyPolygon &p) { p.SetDirectionMarks(true); })},
        {"arc segment", 0, one([](TVyPolygon &p) { p.ArcSegments().Add(1); })},
        {"two parts", 0, one([](TVyPolygon &p) {
             // A second ring, closed on itself, becomes the polygon's second part.
             p.Points().StartNewPart();
             p.Points().AddPoints({{600, 600}, {600, 700}, {700, 700}, {600, 600}});
         })},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh Scene per case keeps one case's polygons out of the next.
        Scene s;
        c.fill(*s.layer);
        const QImage viaEntities = s.Draw(true);
        // With the empty entity event set, no record may be drawn plainly.
        EXPECT_EQ(s.plainDrawn, 0);
        const QImage plain = s.Draw(false);
        EXPECT_EQ(s.plainDrawn, c.plain);
        EXPECT_EQ(plain, viaEntities);
        // Comparing with a white image keeps the equality above from passing on two empty
        // pictures.
        QImage blank(plain.size(), plain.format());
        blank.fill(Qt::white);
        EXPECT_NE(plain, blank);  // something was drawn
    }
}

TEST(PainterPlainRecords, CanvasKeepsItsBrushBetweenSlicesAndAfterTheLayer)
{
    // 1200 cells in AREAS and 12 in MORE. No entity event is set, so all of them are drawn
    // plainly: 1212 in all.
    Scene s;
    AddPolygonGrid(*s.layer, 40, 30, 0, 0, 25);
    TVyLayer *second = s.gis.AddLayer("MORE");
    AddPolygonGrid(*second, 4, 3, 0, 0, 250);
    const QBrush own(Qt::green, Qt::Dense4Pattern);
    QImage image(300, 240, QImage::Format_RGB32);
    QPainter p(&image);
    // This is the caller's own brush. The checks below require the painter to have it back in
    // place wherever control returns to the caller.
    p.setBrush(own);
    int layerEnds = 0;
    // Runs once per layer, so layerEnds reaching 2 shows the brush was checked after both layers.
    s.gis.OnAfterPaintLayer = [&](void *, TVyBaseLayer *, TVyGrapher &, TVyEntityList *&, bool &) {
        EXPECT_EQ(p.brush(), own);
        ++layerEnds;
    };
    TVyPaintContext c;
    c.Rect = s.grapher.Window();
    c.GIS = &s.gis;
    c.Canvas = &p;
    c.Grapher = &s.grapher;
    TVyPainterObject painter;
    // Begin, then Step(1) until it returns true, is a sliced drawing. Control comes back to the
    // caller between steps, so the brush is checked there as well.
    ASSERT_TRUE(painter.Begin(c));
    int slices = 0;
    while (!painter.Step(1)) {
        ++slices;
        EXPECT_EQ(p.brush(), own);
    }
    EXPECT_EQ(p.brush(), own);
    EXPECT_EQ(layerEnds, 2);
    EXPECT_EQ(painter.PlainDrawnCount(), 1212);
}

TEST(PainterPlainRecords, SelectedRecordsAreDrawnAsSelected)
{
    Scene s;
    // Twelve cells; record 6 is the selected one.
    AddPolygonGrid(*s.layer, 4, 3, 0, 0, 250);
    TVySelection selection(nullptr);
    selection.Add(s.layer, 6);
    const QImage viaEntities = s.Draw(true, &selection);
    const QImage plain = s.Draw(false, &selection);
    // Eleven records are drawn from their bytes; the selected one is not, yet the picture is the
    // same.
    EXPECT_EQ(s.plainDrawn, 11);
    EXPECT_EQ(plain, viaEntities);
    EXPECT_NE(plain, s.Draw(false));  // the selection shows
}

TEST(PainterPlainRecords, EntityEventsAndThematicHooksStillSeeEntities)
{
    Scene s;
    AddPolygonGrid(*s.layer, 4, 3, 0, 0, 250);
    int seen = 0;
    s.gis.OnBeforePaintEntity = [&](void *, TVyBaseLayer *, int32_t recno, TVyEntity *e,
                                    TVyGrapher &, QPainter &, const TVyRect &, TVyDrawMode, bool &,
                                    TVyEntityList *&, bool &) {
        ASSERT_NE(e, nullptr);
        // Records count from 1, four to a row. So recno 6 gives column 1, row 1, and its first
        // point is (250, 250).
        const int i = (recno - 1) % 4, j = (recno - 1) / 4;
        EXPECT_EQ(e->Points()[0], (TVyPoint{i * 250.0, j * 250.0}));
        ++seen;
    };
    // The entity event alone makes all 12 records load as entities, leaving none plain.
    s.Draw(false);
    EXPECT_EQ(seen, 12);
    EXPECT_EQ(s.plainDrawn, 0);
    s.gis.OnBeforePaintEntity = nullptr;
    // A thematic hook on the layer recolours every polygon.
    int hooked = 0;
    // A hook on the layer itself, not on the map, forces entities too.
    s.layer->BeforePaintEntityHook = [&](void *, TVyBaseLayer *, int32_t, TVyEntity *e,
                                         TVyGrapher &, QPainter &, const TVyRect &, TVyDrawMode,
                                         bool &, TVyEntityList *&, bool &) {
        e->BrushTool()->ForeColor = 0x0000FF;
        ++hooked;
    };
    const QImage themed = s.Draw(false);
    EXPECT_EQ(hooked, 12);
    EXPECT_EQ(s.plainDrawn, 0);
    // The pixel check expects 0x0000FF to show as pure red.
    EXPECT_EQ(themed.pixel(40, 200), qRgb(255, 0, 0));
}

TEST(PainterPlainRecords, DamagedRecordStillFailsTheDrawingAndStaysAsItWas)
{
    // at counts bytes from the end of the prefix. With the 4-byte id, 1-byte version and 4-byte
    // tag, the text length starts at 9. After its 4 bytes and the 4-byte part count, the point
    // count starts at 17.
    struct Damage {
        const char *name;
        int at;  // after the record's prefix
        int32_t value;
    };
    // Entity: id 4, version 1, tag 4, text length 4 (no text); then the
    // part count and the point count.
    const Damage damages[] = {
        {"point count beyond the record", 17, 1 << 26},
        {"negative point count", 17, -2},
        {"text length beyond the record", 9, 1 << 30},
    };
    for (const Damage &d : damages) {
        SCOPED_TRACE(d.name);
        Scene s;
        AddPolygonGrid(*s.layer, 4, 3, 0, 0, 250);
        s.layer->WriteHeaders(true);
        // Slot 5 gives where that record's bytes start in AREAS.VD2.
        const int32_t offset = s.layer->ReadSlot(5).Offset;
        const QString path = QDir(s.gis.Folder()).filePath("AREAS.VD2");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(offset + 6 + d.at));
        // The value is written as four bytes in the machine's byte order over the chosen field, at
        // offset + 6 + at.
        f.write(reinterpret_cast<const char *>(&d.value), 4);
        f.close();
        // The damaged file is read back now, so the comparison after drawing shows that the failed
        // drawing wrote nothing to it.
        QFile before(path);
        ASSERT_TRUE(before.open(QIODevice::ReadOnly));
        const QByteArray stored = before.readAll();
        // Each damage must make the plain drawing throw EVyLayerError.
        EXPECT_THROW(s.Draw(false), EVyLayerError);
        QFile after(path);
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_EQ(after.readAll(), stored);
    }
}

}  // namespace
