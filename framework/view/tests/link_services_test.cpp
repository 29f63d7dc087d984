// The view services of the windows that link rows to map objects: zoom to
// the selection, blink a record, paint at once (not while painting is
// suspended), entities drawn rubber-band style and taken away by a second
// drawing, and the wheel events that may take the wheel from the view's
// own zoom.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWheelEvent>

#include "framework/model/core/VyVector.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/storage/layers/VyLayer.h"
#include "framework/view/tests/support/VyMapArea.h"
#include "framework/view/tests/support/VyViewTestMap.h"
#include "framework/view/views/VyDrawBox.h"

namespace {

struct AppGuard {
    AppGuard() { EnsureWidgetTestApp(); }
};

struct Scene {
    Scene()
    {
        base = gis.AddLayer("BASE");
        AddPolygonGrid(*base, 10, 8, 0, 0, 100);
        gis.UpdateExtension();
        view.SetColor(0xFFFFFF);
        ResizeMapArea(view, 400, 300);
        view.SetGIS(&gis);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
        view.ZoomToExtension();
        view.WaitForPaint();
        view.OnPaint = [this](void *) { ++paints; };
    }
    QImage Grab()
    {
        QApplication::processEvents();
        return view.grab(view.ClientRect()).toImage().convertToFormat(QImage::Format_RGB32);
    }
    AppGuard app;
    TVyNativeTestGIS gis;
    TVyLayer *base = nullptr;
    TVyDrawBox view;
    int paints = 0;
};

int Differing(const QImage &a, const QImage &b)
{
    int n = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) ++n;
    return n;
}

TEST(LinkServices, ZoomToSelectionFitsTheSelectedRecords)
{
    Scene s;
    const TVyRect before = s.view.VisibleWindow();
    s.view.ZoomToSelection();  // nothing selected: the view stays
    EXPECT_EQ(s.view.VisibleWindow(), before);

    // Cells 12 and 13 (row 1, columns 2 and 3): x 200..380, y 100..180.
    s.view.Selection().Add(s.base, 13);
    s.view.Selection().Add(s.base, 14);
    s.view.ZoomToSelection();
    const TVyRect w = s.view.VisibleWindow();
    EXPECT_LE(w.X1, 200);
    EXPECT_GE(w.X2, 380);
    EXPECT_LE(w.Y1, 100);
    EXPECT_GE(w.Y2, 180);
    // Four pixels of margin on the longer side.
    const double pixel = (w.X2 - w.X1) / 400;
    EXPECT_NEAR(w.X1, 200 - 4 * pixel, 2 * pixel);
    EXPECT_NEAR(w.X2, 380 + 4 * pixel, 2 * pixel);
}

TEST(LinkServices, BlinkLayerRecordFlashesThePaintedEntity)
{
    Scene s;
    s.view.BlinkRate = 1;
    s.view.BlinkCount = 2;
    s.paints = 0;
    s.view.BlinkLayerRecord(QStringLiteral("base"), 5);
    // Shown and hidden twice, each painted at once.
    EXPECT_GE(s.paints, 4);
    s.paints = 0;
    s.view.BlinkLayerRecord(QStringLiteral("BASE"), 999);
    s.view.BlinkLayerRecord(QStringLiteral("NONE"), 1);
    s.view.BlinkLayerRecord(QStringLiteral("BASE"), 0);
    EXPECT_EQ(s.paints, 0);
}

TEST(LinkServices, PaintNowPaintsUnlessSuspended)
{
    Scene s;
    s.view.SetViewTo({0, 0, 500, 400});
    s.paints = 0;
    s.view.BeginUpdate();
    s.view.PaintNow();
    EXPECT_EQ(s.paints, 0);
    s.view.CancelUpdate();
    s.view.Repaint();
    s.view.PaintNow();
    EXPECT_FALSE(s.view.Painting());
    EXPECT_GE(s.paints, 1);
}

TEST(LinkServices, RubberEntitiesDrawAndEraseByInversion)
{
    Scene s;
    const QImage plain = s.Grab();
    auto line = std::make_unique<TVyPolyLine>(2, true);
    line->Points().AddPoints({{50, 50}, {950, 750}});
    line->UpdateExtension();
    s.view.DrawEntityRubber(line.get());
    EXPECT_EQ(s.view.RubberEntityCount(), 1);
    EXPECT_TRUE(s.view.Overlays().Contains(TVyBaseDrawBox::RubberEntityOverlay));
    const QImage drawn = s.Grab();
    EXPECT_GT(Differing(plain, drawn), 100);

    // Drawn again: taken away.
    s.view.DrawEntityRubber(line.get());
    EXPECT_EQ(s.view.RubberEntityCount(), 0);
    EXPECT_EQ(Differing(plain, s.Grab()), 0);

    // Moved: the old drawing goes with the next call, the new one comes
    // with the one after; the view draws its own copy.
    s.view.DrawEntityRubber(line.get());
    s.view.DrawEntityRubber(line.get());
    line->Points().PutPoint(1, {950, 50});
    line->UpdateExtension();
    s.view.DrawEntityRubber(line.get());
    line.reset();
    const QImage moved = s.Grab();
    EXPECT_GT(Differing(plain, moved), 100);
    EXPECT_GT(Differing(drawn, moved), 100);
    s.view.DrawEntityRubber(nullptr);
    EXPECT_EQ(s.view.RubberEntityCount(), 1);

    // A new picture of the map wipes what was drawn by inversion.
    s.view.Repaint();
    s.view.WaitForPaint();
    EXPECT_EQ(s.view.RubberEntityCount(), 0);
    EXPECT_EQ(Differing(plain, s.Grab()), 0);
}

TEST(LinkServices, WheelEventsMayTakeTheWheel)
{
    Scene s;
    const QPoint at = OnMap(s.view, {200, 150});
    auto wheel = [&](int delta) {
        QWheelEvent e(QPointF(at), QPointF(s.view.mapToGlobal(at)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::ShiftModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&s.view, &e);
    };
    std::vector<std::pair<char, QPoint>> told;
    bool take = true;
    s.view.OnMouseWheelUp = [&](void *, Qt::KeyboardModifiers shift, bool &handled,
                                const QPoint &pos) {
        EXPECT_EQ(shift, Qt::ShiftModifier);
        told.emplace_back('u', pos);
        handled = take;
    };
    s.view.OnMouseWheelDown = [&](void *, Qt::KeyboardModifiers, bool &handled, const QPoint &pos) {
        told.emplace_back('d', pos);
        handled = take;
    };
    const TVyRect start = s.view.VisibleWindow();
    wheel(120);
    wheel(-120);
    EXPECT_EQ(s.view.VisibleWindow(), start);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0], std::make_pair('u', s.view.mapToGlobal(at)));
    EXPECT_EQ(told[1].first, 'd');

    // Not handled: the view's own zoom runs (forward zooms in).
    take = false;
    wheel(120);
    EXPECT_LT(s.view.VisibleWindow().X2 - s.view.VisibleWindow().X1, start.X2 - start.X1);
    EXPECT_EQ(told.size(), 3u);
}

}  // namespace
