// Clicks on objects of the main map: the view is brought onto the object,
// then a point of the object (on a line: the middle of its first piece; in
// an area: an inner point that no other area of the layer covers) is
// clicked with the mouse.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QPoint>
#include <QTest>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>

#include "framework/model/core/VyVector.h"
#include "framework/model/entities/VyClosedEntity.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/storage/map/VyGIS.h"
#include "framework/view/views/VyDrawBox.h"

namespace mapclicks {

inline bool Inside(const TVyVector &p, double x, double y)
{
    bool in = false;
    for (int32_t i = 0, j = p.Count() - 1; i < p.Count(); j = i++) {
        const TVyPoint &a = p[i], &b = p[j];
        if ((a.Y > y) != (b.Y > y) && x < (b.X - a.X) * (y - a.Y) / (b.Y - a.Y) + a.X) in = !in;
    }
    return in;
}

// A world point of the record to click on. In an area the point aims at
// Aim of the way across its box (the middle by default; elsewhere, the
// click keeps away from the grips of a selected area).
inline std::optional<TVyPoint> PointOf(TVyBaseLayer &Layer, int32_t RecNo, double Aim = 0.5)
{
    std::unique_ptr<TVyEntity> e = Layer.LoadEntityWithRecno(RecNo);
    if (!e || e->Points().Count() == 0) return std::nullopt;
    const TVyVector &p = e->Points();
    if (!dynamic_cast<TVyClosedEntity *>(e.get())) {
        if (p.Count() == 1) return p[0];
        return TVyPoint{(p[0].X + p[1].X) / 2, (p[0].Y + p[1].Y) / 2};
    }
    // The inner grid point nearest the aim that no other area covers.
    double x1 = p[0].X, x2 = p[0].X, y1 = p[0].Y, y2 = p[0].Y;
    for (int32_t i = 1; i < p.Count(); ++i) {
        x1 = std::min(x1, p[i].X), x2 = std::max(x2, p[i].X);
        y1 = std::min(y1, p[i].Y), y2 = std::max(y2, p[i].Y);
    }
    std::vector<std::unique_ptr<TVyEntity>> others;
    for (int32_t n = 1; n <= Layer.GetRecordCount(); ++n)
        if (n != RecNo)
            if (auto o = Layer.LoadEntityWithRecno(n);
                o && dynamic_cast<TVyClosedEntity *>(o.get()))
                others.push_back(std::move(o));
    std::optional<TVyPoint> best;
    double bestD = 0;
    const double cx = x1 + (x2 - x1) * Aim, cy = y1 + (y2 - y1) * Aim;
    constexpr int kSteps = 40;
    for (int i = 1; i < kSteps; ++i)
        for (int j = 1; j < kSteps; ++j) {
            const double x = x1 + (x2 - x1) * i / kSteps, y = y1 + (y2 - y1) * j / kSteps;
            if (!Inside(p, x, y)) continue;
            bool covered = false;
            for (const auto &o : others) covered = covered || Inside(o->Points(), x, y);
            if (covered) continue;
            const double d = std::hypot(x - cx, y - cy);
            if (!best || d < bestD) best = TVyPoint{x, y}, bestD = d;
        }
    return best;
}

// The view on the record, and the widget point of the world point.
inline QPoint ShowAndLocate(TVyDrawBox &View, TVyBaseLayer &Layer, int32_t RecNo,
                            const TVyPoint &At)
{
    View.ZoomToLayerRecord(Layer.Name(), RecNo, true, true);
    View.WaitForPaint();
    const TPoint d = View.Grapher().WorldToScreen(At);
    return View.ClientRect().topLeft() + QPoint(d.X, d.Y);
}

// Clicks the record on the view (nothing selected before); false when no
// point of it was found.
inline bool ClickRecord(TVyDrawBox &View, TVyBaseLayer &Layer, int32_t RecNo, double Aim = 0.5)
{
    const std::optional<TVyPoint> at = PointOf(Layer, RecNo, Aim);
    if (!at) return false;
    const QPoint p = ShowAndLocate(View, Layer, RecNo, *at);
    // A click on an object already selected selects nothing new, and a
    // second click at the same place soon after would be a double click.
    View.Selection().Clear();
    static QPoint last(-1, -1);
    const int wait = p == last ? QApplication::doubleClickInterval() + 50 : -1;
    last = p;
    QTest::mouseClick(&View, Qt::LeftButton, {}, p, wait);
    QApplication::processEvents();
    return true;
}

// Runs the event loop until the condition holds (at most Ms milliseconds).
inline bool WaitFor(const std::function<bool()> &Condition, int Ms = 3000)
{
    QElapsedTimer t;
    t.start();
    while (!Condition()) {
        if (t.elapsed() > Ms) return false;
        QTest::qWait(10);
    }
    return true;
}

}  // namespace mapclicks
