// The page view's rulers in a window beside a Letter sheet: major ticks,
// numbers and graded minor ticks where the sheet's inches, millimetres and
// centimetres lie at several zooms and scroll positions, and the pointer's
// position line following real mouse moves over the view (snapped to the
// grid when the view snaps). Pictures go to <build>/ui-screenshots/.
#include <gtest/gtest.h>

#include <QDir>
#include <QGridLayout>
#include <QPainter>
#include <QTest>

#include <cmath>
#include <memory>

#include "framework/ui/layout/VyRulers.h"
#include "framework/ui/tests/support/VyWidgetTestApp.h"
#include "framework/view/layout/VyPreviewBox.h"
#include "framework/view/tests/support/VyMapArea.h"

namespace {

QRgb Rgb(TColor c)
{
    return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

void SaveShot(QWidget &w, const QString &name)
{
    const QString dir = QStringLiteral(USTRAVI_BINARY_DIR "/ui-screenshots");
    QDir().mkpath(dir);
    w.grab().save(dir + "/" + name);
}

struct RulerScene {
    QWidget window;
    TVyHRuler *h = new TVyHRuler;
    TVyVRuler *v = new TVyVRuler;
    TVyPreviewBox *box = new TVyPreviewBox;
    double fitted = 0;

    explicit RulerScene(TVyScaleUnits units)
    {
        auto *grid = new QGridLayout(&window);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(0);
        grid->addWidget(h, 0, 1);
        grid->addWidget(v, 1, 0);
        grid->addWidget(box, 1, 1);
        box->SetColor(0x808080);
        box->SetPaperSize("Letter");
        box->UpdatePrinterPaper();
        box->UpdatePaperShapes();
        box->SetPaperUnits(units);
        window.resize(560, 680);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        box->ZoomToPaper();
        fitted = box->VisibleWindow().X2 - box->VisibleWindow().X1;
        h->SetPreviewBox(box);
        v->SetPreviewBox(box);
        Settle();
    }
    void Settle()
    {
        box->WaitForPaint();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    // Shows window width fitted / zoom, left edge at left, top at top (inches).
    void View(double zoom, double left, double top)
    {
        const double w = fitted / zoom;
        const double hgt = w * box->ClientHeight() / box->ClientWidth();
        box->SetViewTo({left, top - hgt, left + w, top});
        Settle();
    }
    // Where a page point lies on the rulers, through the window's layout.
    QPoint OnWindow(double x, double y) const
    {
        const TPoint d = box->Grapher().WorldToScreen({x, y});
        return box->mapTo(&window, QPoint(d.X, d.Y) + box->ClientRect().topLeft());
    }
    int HColumn(double x) const { return OnWindow(x, 0).x() - h->x(); }
    int VRow(double y) const { return OnWindow(0, y).y() - v->y(); }
};

// The label as the ruler's font writes it on the ruler's colour.
QImage Label(const QWidget &ruler, QColor background, const QString &text, QSize size)
{
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(background);
    QPainter p(&img);
    p.setFont(ruler.font());
    p.setPen(VyToQColor(clOlive));
    p.drawText(QRect(QPoint(0, 0), size), Qt::AlignLeft | Qt::AlignTop, text);
    return img;
}

// Pixels of the label that differ: the text's own pixels must match, and
// around them only the ruler's colour or its marks (ticks) may show.
int Mismatches(const QImage &img, QPoint at, const QImage &expected, QColor background)
{
    int bad = 0;
    const QRgb bg = background.rgb(), marks = VyToQColor(clOlive).rgb();
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            const QPoint q = at + QPoint(x, y);
            if (!img.rect().contains(q)) continue;
            const QRgb want = expected.pixel(x, y), got = img.pixel(q);
            if (want != bg ? got != want : (got != bg && got != marks)) ++bad;
        }
    return bad;
}

struct Case {
    const char *Name;
    TVyScaleUnits Units;
    double Zoom, Left, Top;  // view: zoom over the fitted sheet, top-left corner in inches
    double MajorUnits;       // expected major spacing in paper units
    double MinorUnits;       // expected minor spacing
    int FirstLabel;          // the first whole major label right of / below the corner
};

class RulerTicks : public ::testing::TestWithParam<Case> {};

TEST_P(RulerTicks, MajorTicksNumbersAndMinorTicksFollowZoomScrollAndUnits)
{
    const Case c = GetParam();
    RulerScene s(c.Units);
    if (c.Zoom != 1.0 || c.Left != 0 || c.Top != 0) s.View(c.Zoom, c.Left, c.Top);
    SaveShot(s.window, QStringLiteral("rulers_%1.png").arg(c.Name));
    const double major = s.box->UnitsToInches(c.MajorUnits);
    const double minor = s.box->UnitsToInches(c.MinorUnits);
    const QRgb marks = Rgb(clOlive);
    const QColor face = s.h->RulerColor();

    // Horizontal: every whole major tick inside the ruler.
    const QImage hi = s.h->grab().toImage();
    const int hh = hi.height();
    int seen = 0;
    for (int k = -2; k < 200; ++k) {
        const double x = k * major;
        const int col = s.HColumn(x);
        if (col < 3 || col >= hi.width() - 3) continue;
        if (k * c.MajorUnits < c.FirstLabel - 1e-9) continue;
        ++seen;
        const bool labelInside = col + 2 +
                                     s.h->fontMetrics().horizontalAdvance(
                                         QString::number(std::llround(k * c.MajorUnits))) <
                                 hi.width() - 2;
        for (int y = 2; y <= hh - 3; ++y)
            ASSERT_EQ(hi.pixel(col, y), marks) << c.Name << " major tick " << k << " row " << y;
        const QString text = QString::number(std::llround(k * c.MajorUnits));
        const QImage want =
            Label(*s.h, face, text,
                  QSize(s.h->fontMetrics().horizontalAdvance(text), s.h->fontMetrics().height()));
        if (labelInside) {
            EXPECT_LE(Mismatches(hi, {col + 2, 2}, want, face), 2)
                << c.Name << " label " << text.toStdString();
        }
        // The minor tick halfway is the long one; the first minor tick a
        // short one; none between the major and the first minor.
        const int half = s.HColumn(x + major / 2), first = s.HColumn(x + minor);
        const int hq = hh - 4;
        const int labelEnd = col + 2 + want.width();
        if (half < hi.width() - 1) {
            EXPECT_EQ(hi.pixel(half, hh - 2 - hq / 2 + 1), marks) << c.Name;
            if (half > labelEnd) {
                EXPECT_NE(hi.pixel(half, hh - 2 - hq / 2 - 1), marks) << c.Name;
            }
        }
        if (first < hi.width() - 1 && c.Units != suInches) {
            EXPECT_EQ(hi.pixel(first, hh - 2), marks) << c.Name;
            EXPECT_EQ(hi.pixel(first, hh - 2 - hq / 4 + 1), marks) << c.Name;
            if (first > labelEnd) {
                EXPECT_NE(hi.pixel(first, hh - 2 - hq / 4 - 1), marks) << c.Name;
            }
        }
        const int between = (col + first) / 2;
        if (first - col > 2) {
            EXPECT_NE(hi.pixel(between, hh - 3), marks) << c.Name;
        }
    }
    EXPECT_GE(seen, 2) << c.Name;

    // Vertical: measured down from the paper's top edge.
    const QImage vi = s.v->grab().toImage();
    const int vw = vi.width();
    seen = 0;
    for (int k = -2; k < 200; ++k) {
        const double y = -k * major;
        const int row = s.VRow(y);
        if (row < 3 || row >= vi.height() - 3) continue;
        if (k * c.MajorUnits < c.FirstLabel - 1e-9) continue;
        ++seen;
        for (int x = 2; x <= vw - 3; ++x)
            ASSERT_EQ(vi.pixel(x, row), marks) << c.Name << " major tick " << k;
        const QString text = QString::number(std::llround(k * c.MajorUnits));
        const QImage want =
            Label(*s.v, face, text,
                  QSize(s.v->fontMetrics().horizontalAdvance(text), s.v->fontMetrics().height()));
        if (row + 1 + want.height() < vi.height() - 2) {
            EXPECT_LE(Mismatches(vi, {2, row + 1}, want, face), 2)
                << c.Name << " label " << text.toStdString();
        }
        const int half = s.VRow(y - major / 2);
        const int hq = vw - 4;
        if (half < vi.height() - 1) {
            EXPECT_EQ(vi.pixel(vw - 2 - hq / 2 + 1, half), marks) << c.Name;
            if (half > row + 1 + want.height()) {
                EXPECT_NE(vi.pixel(vw - 2 - hq / 2 - 1, half), marks) << c.Name;
            }
        }
    }
    EXPECT_GE(seen, 2) << c.Name;
}

INSTANTIATE_TEST_SUITE_P(
    Views, RulerTicks,
    ::testing::Values(Case{"inches_fitted", suInches, 1.0, 0, 0, 1, 0.125, 0},
                      Case{"mms_fitted", suMms, 1.0, 0, 0, 20, 2, 0},
                      Case{"cms_zoomed_scrolled", suCms, 2.5, 2.0, -3.0, 1, 0.1, 6},
                      Case{"inches_far", suInches, 0.15, -20, 30, 4, 0.5, 0},
                      Case{"inches_close_scrolled", suInches, 3.0, 3.2, -4.6, 1, 0.0625, 4}),
    [](const auto &param) { return std::string(param.param.Name); });

// Rows of the column (or columns of the row) that show the rubber colour.
int RubberPixels(const QImage &img, bool column, int at, QRgb rubber)
{
    int n = 0;
    const int len = column ? img.height() : img.width();
    for (int i = 0; i < len; ++i)
        if ((column ? img.pixel(at, i) : img.pixel(i, at)) == rubber) ++n;
    return n;
}

// Pixels of the column (or row) that differ from the ruler without a line.
int Changed(const QImage &img, const QImage &before, bool column, int at)
{
    int n = 0;
    const int len = column ? img.height() : img.width();
    for (int i = 0; i < len; ++i)
        if (column ? img.pixel(at, i) != before.pixel(at, i)
                   : img.pixel(i, at) != before.pixel(i, at))
            ++n;
    return n;
}

TEST(RulerPointer, ThePositionLinesFollowTheMouseOverTheViewAndSnapToTheGrid)
{
    RulerScene s(suInches);
    int chained = 0;
    // A handler the view had before the rulers still runs.
    s.box->OnMouseMove2D = nullptr;
    s.h->SetPreviewBox(nullptr);
    s.v->SetPreviewBox(nullptr);
    s.box->OnMouseMove2D = [&](void *, Qt::KeyboardModifiers, int, int, double, double) {
        ++chained;
    };
    s.h->SetPreviewBox(s.box);
    s.v->SetPreviewBox(s.box);
    s.Settle();
    const QRgb rubber = Rgb(0xFFFF00);
    EXPECT_EQ(s.h->PositionLine(), -1000);
    const QImage hBefore = s.h->grab().toImage(), vBefore = s.v->grab().toImage();

    struct Move {
        double X, Y;  // pointer on the page (inches)
        bool Snap;
        double LineX, LineY;  // where the lines show
    };
    const Move moves[] = {{2.3, -3.7, false, 2.3, -3.7},
                          {5.05, -1.3, false, 5.05, -1.3},
                          {2.32, -3.68, true, 2.5, -3.5},
                          {6.2, -8.9, true, 6.0, -9.0}};
    // On an X server the first synthetic move only brings the pointer in.
    // (and moves arrive through the server: wait for each to come back).
    MapMove(*s.box, QPoint(5, 5));
    MapMove(*s.box, QPoint(9, 9));
    (void)QTest::qWaitFor([&] { return chained >= 1; });
    (void)QTest::qWaitFor([&] { return s.h->PositionLine() == s.HColumn(s.box->ToWorld(9, 9).X); },
                          1000);
    chained = 0;
    int n = 0;
    for (const Move &m : moves) {
        s.box->GridInfo.SnapToGrid = m.Snap;
        s.box->GridInfo.SetGridSnap({0.5, 0.5});
        const TPoint d = s.box->Grapher().WorldToScreen({m.X, m.Y});
        MapMove(*s.box, QPoint(d.X, d.Y));
        (void)QTest::qWaitFor([&] { return chained == n + 1; });
        QCoreApplication::processEvents();
        EXPECT_EQ(chained, ++n);
        const int col = s.HColumn(m.LineX), row = s.VRow(m.LineY);
        EXPECT_NEAR(s.h->PositionLine(), col, 1) << m.X;
        EXPECT_NEAR(s.v->PositionLine(), row, 1) << m.Y;
        const QImage hi = s.h->grab().toImage(), vi = s.v->grab().toImage();
        // A dotted line: every third pixel or so is mixed with the rubber
        // colour (the rubber colour itself on the ruler's face).
        EXPECT_GE(Changed(hi, hBefore, true, s.h->PositionLine()), hi.height() / 4) << m.X;
        EXPECT_GE(Changed(vi, vBefore, false, s.v->PositionLine()), vi.width() / 4) << m.Y;
        if (n < 4) {
            EXPECT_GE(RubberPixels(hi, true, s.h->PositionLine(), rubber), 2) << m.X;
            EXPECT_GE(RubberPixels(vi, false, s.v->PositionLine(), rubber), 2) << m.Y;
        }
        // Only one line shows: nothing far from it is in the rubber colour.
        EXPECT_EQ(RubberPixels(hi, true, s.h->PositionLine() + 7, rubber), 0);
        if (n == 1) SaveShot(s.window, "rulers_pointer.png");
    }

    // A repaint of the view takes the lines away until the pointer moves.
    s.box->Repaint();
    s.box->update();
    s.Settle();
    EXPECT_EQ(s.h->PositionLine(), -1000);
    EXPECT_EQ(s.v->PositionLine(), -1000);
    const QImage hi = s.h->grab().toImage();
    for (int x = 0; x < hi.width(); ++x) ASSERT_EQ(RubberPixels(hi, true, x, rubber), 0) << x;
}

TEST(RulerPointer, ARulerLeavingOrDestroyedLeavesTheViewWorking)
{
    RulerScene s(suInches);
    int chained = 0;
    auto *other = new TVyPreviewBox;
    // The vertical ruler hooked the view after the horizontal one; moving
    // the horizontal ruler to another view leaves the vertical one working.
    s.h->SetPreviewBox(other);
    MapMove(*s.box, QPoint(5, 5));
    QCoreApplication::processEvents();
    const TPoint d = s.box->Grapher().WorldToScreen({3.3, -2.2});
    MapMove(*s.box, QPoint(d.X, d.Y));
    (void)QTest::qWaitFor([&] { return std::abs(s.v->PositionLine() - s.VRow(-2.2)) <= 1; });
    QCoreApplication::processEvents();
    EXPECT_EQ(s.h->PositionLine(), -1000);
    EXPECT_NEAR(s.v->PositionLine(), s.VRow(-2.2), 1);
    // Destroying the vertical ruler gives the view back its handlers.
    s.box->OnPaint = nullptr;
    s.v->SetPreviewBox(nullptr);
    s.box->OnMouseMove2D = [&](void *, Qt::KeyboardModifiers, int, int, double, double) {
        ++chained;
    };
    s.v->SetPreviewBox(s.box);
    delete s.v;
    s.v = nullptr;
    MapMove(*s.box, QPoint(d.X + 5, d.Y));
    (void)QTest::qWaitFor([&] { return chained >= 1; });
    QCoreApplication::processEvents();
    EXPECT_EQ(chained, 1);
    s.box->Repaint();
    s.Settle();
    // The view gone, the ruler forgets it and paints nothing of it.
    EXPECT_EQ(s.h->PreviewBox(), other);
    delete other;
    EXPECT_EQ(s.h->PreviewBox(), nullptr);
    s.h->grab();
}

}  // namespace
