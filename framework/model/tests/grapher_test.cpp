/*
 * Tests TVyGrapher, which maps a world window onto a pixel viewport through CurrentParams (Scale,
 * CentreX, CentreY and Window). SetViewport must come before SetWindow or SetViewTo, because the
 * fit depends on the viewport's size. Zoom, SetViewTo and ReCentre push the old params onto
 * History, which ZoomPrevious pops and reports through OnChange. The printer resolution comes from
 * process-wide queries installed with SetPrinterQueries, so a test that installs some removes them
 * again.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <cmath>
#include <cstring>
#include <random>

#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/core/VyIntegerList.h"
#include "framework/model/core/VyPointList.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/model/system/VyPrinterQueries.h"
#include "framework/model/system/VySystem.h"
#include "support/VyGuiTestApp.h"

namespace {

bool SameParams(const TVyTransformParams &a, const TVyTransformParams &b)
{
    // Byte comparison makes the restore checks demand bit-identical doubles, not values within a
    // tolerance.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A 200 x 100 pixel view showing world (0, 0)-(200, 100) at scale 1.
void SetUp200x100(TVyGrapher &g)
{
    // SetWindow takes X1, X2, Y1, Y2, so this shows x 0 to 200 and y 0 to 100.
    g.SetViewport(0, 0, 200, 100);
    g.SetWindow(0, 200, 0, 100);
}

void ExpectWindow(const TVyGrapher &g, TVyRect w)
{
    EXPECT_DOUBLE_EQ(g.Window().X1, w.X1);
    EXPECT_DOUBLE_EQ(g.Window().Y1, w.Y1);
    EXPECT_DOUBLE_EQ(g.Window().X2, w.X2);
    EXPECT_DOUBLE_EQ(g.Window().Y2, w.Y2);
}

}  // namespace

TEST(Grapher, SetWindowFitsTheSmallerScale)
{
    TVyGrapher g;
    g.SetViewport(0, 0, 99, 99);
    g.SetWindow(0, 200, 0, 100);
    // Scale is the smaller of 99 / 200 = 0.495 and 99 / 100 = 0.99. The window is then widened on
    // the other axis to 99 / 0.495 = 200 units high about centre 50, which gives -50 to 150.
    EXPECT_DOUBLE_EQ(g.CurrentParams.Scale, 0.495);
    EXPECT_DOUBLE_EQ(g.CurrentParams.CentreX, 100);
    EXPECT_DOUBLE_EQ(g.CurrentParams.CentreY, 50);
    ExpectWindow(g, {0, -50, 200, 150});
    EXPECT_TRUE(SameParams(g.FittedParams, g.CurrentParams));
}

TEST(Grapher, SetViewToOfEmptyOrNullBoxShowsHundredSquare)
{
    for (const TVyRect &r : {EmptyRect, NullRect}) {
        TVyGrapher g;
        SetUp200x100(g);
        g.SetViewTo(r);
        // The window is a 100-unit square about (50, 50), widened to the view's 2:1 shape.
        ExpectWindow(g, {-50, 0, 150, 100});
        EXPECT_DOUBLE_EQ(g.CurrentParams.Scale, 1.0);
    }
}

TEST(Grapher, SetViewToTallAndWideBoxes)
{
    struct Case {
        TVyRect box;
        TVyRect window;
        double scale;
    };
    const Case cases[] = {
        // Taller than the view's shape: top edge kept, centred horizontally.
        {{10, 10, 20, 60}, {-35, 10, 65, 60}, 2.0},
        // Wider: top edge kept, the extra height below.
        {{0, 0, 400, 50}, {0, -150, 400, 50}, 0.5},
        // Given reversed, normalised first.
        {{400, 50, 0, 0}, {0, -150, 400, 50}, 0.5},
    };
    for (const Case &c : cases) {
        TVyGrapher g;
        SetUp200x100(g);
        g.SetViewTo(c.box);
        ExpectWindow(g, c.window);
        EXPECT_DOUBLE_EQ(g.CurrentParams.Scale, c.scale);
        EXPECT_DOUBLE_EQ(g.CurrentParams.CentreX, (c.window.X1 + c.window.X2) / 2);
        // Each SetViewTo pushes exactly one history entry.
        EXPECT_EQ(g.History.Count(), 1);
    }
}

TEST(Grapher, HistoryKeepsDepthAndZoomPreviousRestoresExactly)
{
    TVyGrapher g;
    SetUp200x100(g);
    ASSERT_EQ(GlobalPreferences().ViewHistoryDepth, 10);
    TVyTransformParams before{};
    // Eleven zooms into a depth of 10 drop the oldest entry, and before keeps the params from just
    // ahead of the last zoom.
    for (int i = 0; i < 11; ++i) {
        before = g.CurrentParams;
        g.Zoom(0.7 + i * 0.01);
    }
    EXPECT_EQ(g.History.Count(), 10);
    const TVyTransformParams last = g.CurrentParams;
    int changes = 0;
    g.OnChange = [&](TVyGrapher *sender) {
        EXPECT_EQ(sender, &g);
        ++changes;
    };
    g.ZoomPrevious();
    EXPECT_TRUE(SameParams(g.CurrentParams, before));
    EXPECT_FALSE(SameParams(g.CurrentParams, last));
    EXPECT_EQ(g.History.Count(), 9);
    EXPECT_EQ(changes, 1);
    // RestoringView is set only while the restore runs and is clear again afterwards.
    EXPECT_FALSE(g.RestoringView);
}

TEST(Grapher, ZoomPreviousUndoesViewToAndReCentre)
{
    TVyGrapher g;
    SetUp200x100(g);
    const TVyTransformParams start = g.CurrentParams;
    g.SetViewTo({10, 10, 20, 60});
    const TVyTransformParams boxed = g.CurrentParams;
    g.ReCentre(1000, -5);
    EXPECT_DOUBLE_EQ(g.CurrentParams.CentreX, 1000);
    // ReCentre moves the centre only and keeps the window's width.
    EXPECT_DOUBLE_EQ(g.Window().X2 - g.Window().X1, boxed.Window.X2 - boxed.Window.X1);
    g.ZoomPrevious();
    EXPECT_TRUE(SameParams(g.CurrentParams, boxed));
    g.ZoomPrevious();
    EXPECT_TRUE(SameParams(g.CurrentParams, start));
    EXPECT_FALSE(g.CanZoomPrevious());
    g.ZoomPrevious();  // empty history: nothing
    EXPECT_TRUE(SameParams(g.CurrentParams, start));
}

TEST(Grapher, ZoomKeepsCentreAndScalesWindow)
{
    TVyGrapher g;
    SetUp200x100(g);
    g.Zoom(2);  // shows more of the map
    // A factor of 2 doubles the window about the unchanged centre and halves Scale.
    ExpectWindow(g, {-100, -50, 300, 150});
    EXPECT_DOUBLE_EQ(g.CurrentParams.Scale, 0.5);
    EXPECT_DOUBLE_EQ(g.CurrentParams.CentreX, 100);
}

TEST(Grapher, DegenerateInputChangesNothing)
{
    TVyGrapher g;
    SetUp200x100(g);
    const TVyTransformParams start = g.CurrentParams;
    int changes = 0;
    g.OnChange = [&](TVyGrapher *) { ++changes; };
    // Zero, negative and NaN factors, like a box of no size, push no history and raise no
    // OnChange.
    g.Zoom(0);
    g.Zoom(-1);
    g.Zoom(std::nan(""));
    g.SetViewTo({5, 5, 5, 5});  // a single point gives no factor
    EXPECT_TRUE(SameParams(g.CurrentParams, start));
    EXPECT_EQ(g.History.Count(), 0);
    EXPECT_EQ(changes, 0);

    // Zero-sized viewport: fitting changes nothing.
    g.SetViewport(0, 0, 0, 100);
    g.FitWindowToRect(0, 10, 0, 10);
    EXPECT_TRUE(SameParams(g.CurrentParams, start));

    // Zero-sized window: SetViewTo changes nothing and pushes nothing.
    TVyGrapher fresh;
    fresh.SetViewport(0, 0, 100, 100);
    fresh.SetViewTo({0, 0, 10, 10});
    EXPECT_EQ(fresh.History.Count(), 0);
    // Without a window, Scale stays 0, so there is no factor to fit with.
    EXPECT_EQ(fresh.CurrentParams.Scale, 0.0);
}

TEST(Grapher, ConversionsRoundHalvesToEven)
{
    TVyGrapher g;
    g.SetViewport(0, 0, 100, 100);
    g.SetWindow(0, 100, 0, 100);
    // At scale 1, x = 0.5 rounds to 0, 1.5 to 2 and 2.5 to 2, so halves go to even. Y is flipped,
    // so world 97.5 lies 2.5 pixels from the top and rounds to 2.
    EXPECT_EQ(g.WorldToScreen({0.5, 99.5}).X, 0);
    EXPECT_EQ(g.WorldToScreen({1.5, 98.5}).X, 2);
    EXPECT_EQ(g.WorldToScreen({2.5, 97.5}).X, 2);
    EXPECT_EQ(g.WorldToScreen({2.5, 97.5}).Y, 2);
    // A result beyond the int32 range is clamped.
    EXPECT_EQ(g.WorldToScreen({1e300, -1e300}).X, std::numeric_limits<int32_t>::max());
    const TRect r = g.WorldRectToScreen({90, 10, 10, 30});
    // World y 10 to 30 maps to screen 90 to 70, so the rectangle comes back with its sides
    // ordered. ScreenRectToWorld undoes this into a normalised world box.
    EXPECT_EQ(r, (TRect{10, 70, 90, 90}));
    const TVyRect w = g.ScreenRectToWorld(r);
    EXPECT_DOUBLE_EQ(w.X1, 10);
    EXPECT_DOUBLE_EQ(w.Y1, 10);
    EXPECT_DOUBLE_EQ(w.X2, 90);
    EXPECT_DOUBLE_EQ(w.Y2, 30);
    EXPECT_EQ(g.WorldDistToScreenX(0), 0);
    // 10.5 rounds half-even to 10.
    EXPECT_EQ(g.WorldDistToScreenY(10.5), 10);
}

TEST(Grapher, PrinterWithoutPrintersUses300Dpi)
{
    // Called before every test that reads device or printer resolutions.
    EnsureGuiTestApp();
    TVyGrapher printer(true);
    EXPECT_EQ(printer.DpiX(), 300);
    EXPECT_EQ(printer.DpiY(), 300);
    TVyGrapher screen(false);
    EXPECT_EQ(screen.DpiX(), 96);
    // A screen grapher leaves PrinterDpiX at 0.
    EXPECT_EQ(screen.PrinterDpiX, 0);
}

namespace {
// Printer answers the user-interface area would give.
class FixedPrinter : public TVyPrinterQueries {
public:
    FixedPrinter(bool installed, int dpi) : installed_(installed), dpi_(dpi) {}
    bool PrinterInstalled() const override { return installed_; }
    bool PrinterResolution(int &dpiX, int &dpiY) const override
    {
        if (!installed_) return false;
        dpiX = dpi_;
        // Y reports twice X, so a swap of the two outputs would show up.
        dpiY = dpi_ * 2;
        return true;
    }

private:
    bool installed_;
    int dpi_;
};
}  // namespace

// The model asks its printer questions through the installed queries only.
TEST(Grapher, PrinterQuestionsGoThroughTheInstalledQueries)
{
    EnsureGuiTestApp();
    struct Case {
        const char *name;
        bool install, installed;
        int dpi;
        int expectX, expectY;
    } cases[] = {
        {"nothing installed", false, false, 0, 300, 300},
        {"no printer", true, false, 600, 300, 300},
        {"a 600 dpi printer", true, true, 600, 600, 1200},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A null pointer removes the queries. Both "nothing installed" and "no printer" fall back
        // to 300 dpi.
        SetPrinterQueries(c.install ? std::make_unique<FixedPrinter>(c.installed, c.dpi) : nullptr);
        EXPECT_EQ(PrinterInstalled(), c.installed);
        TVyGrapher printer(true);
        EXPECT_EQ(printer.PrinterDpiX, c.expectX);
        EXPECT_EQ(printer.PrinterDpiY, c.expectY);
    }
    // The queries are process-wide, so they are removed to keep them out of later tests.
    SetPrinterQueries(nullptr);
}

TEST(Grapher, SizesInPointsFollowTheDeviceResolution)
{
    EnsureGuiTestApp();
    TVyGrapher g;
    g.SetViewport(0, 0, 400, 300);
    g.SetWindow(0, 800, 0, 600);  // 2 world units per pixel
    ASSERT_EQ(g.ScreenDpiX, 96);
    // A negative size is in points: 10 pt at 96 dpi is 96 * 10 / 72 = 13.33 pixels, or 26.67 world
    // units at 2 units per pixel.
    EXPECT_DOUBLE_EQ(g.SizeToWorld(-10), g.ScreenFloatDistToWorldY(96.0 * 10 / 72));
    EXPECT_DOUBLE_EQ(g.SizeToWorld(-10), 2 * 13.333333333333334);
    // A positive size is already in world units and passes through.
    EXPECT_DOUBLE_EQ(g.SizeToWorld(7), 7);
    EXPECT_NEAR(g.SizeToPoints(g.SizeToWorld(-10)), 10, 1e-12);
    EXPECT_DOUBLE_EQ(g.SizeToPoints(-4), 4);

    TVyGrapher p(true);
    p.PrinterDpiX = p.PrinterDpiY = 600;
    p.SetViewport(0, 0, 400, 300);
    p.SetWindow(0, 800, 0, 600);
    // At 600 dpi, 72 pt is 600 pixels, or 1200 world units.
    EXPECT_DOUBLE_EQ(p.SizeToWorld(-72), 2 * 600.0);
}

TEST(Grapher, WorldToDeviceAndBackWithinHalfAPixel)
{
    EnsureGuiTestApp();
    QTemporaryDir dir;
    QImage image(640, 480, QImage::Format_ARGB32_Premultiplied);
    QPdfWriter pdf(dir.filePath(QStringLiteral("x.pdf")));
    pdf.setResolution(1200);
    struct Device {
        const QPaintDevice *device;
        bool printer;
        int dpi;
    };
    for (const Device &d : {Device{&image, false, 96}, Device{&pdf, true, 1200}}) {
        TVyGrapher g(d.printer);
        g.SetResolutionsFromDevice(*d.device);
        EXPECT_EQ(g.DpiY(), d.dpi);
        g.SetViewport(0, 0, d.device->width(), d.device->height());
        // Coordinates in the hundreds of thousands leave fewer spare bits for the round trip than
        // small ones.
        g.SetWindow(200000.0, 201234.5, 450000.0, 450777.7);  // metres of a river map
        // A fixed seed makes any failing point reproducible.
        std::mt19937 rnd(42);
        std::uniform_real_distribution<double> ux(g.Window().X1, g.Window().X2),
            uy(g.Window().Y1, g.Window().Y2);
        // One screen pixel covers 1 / Scale world units, so rounding to a pixel may move a point
        // by at most half of that. The 1e-9 allows for floating-point error.
        const double halfPixel = 0.5 / g.CurrentParams.Scale;
        for (int i = 0; i < 500; ++i) {
            const TVyPoint p{ux(rnd), uy(rnd)};
            const TVyPoint back = g.ScreenToWorld(g.WorldToScreen(p));
            ASSERT_LE(std::fabs(back.X - p.X), halfPixel * (1 + 1e-9));
            ASSERT_LE(std::fabs(back.Y - p.Y), halfPixel * (1 + 1e-9));
        }
    }
}

TEST(Grapher, AssignCopiesViewButNotHistory)
{
    TVyGrapher a(true), b;
    a.PrinterDpiX = 600;
    SetUp200x100(a);
    a.Zoom(2);
    b.Assign(a);
    EXPECT_TRUE(SameParams(b.CurrentParams, a.CurrentParams));
    EXPECT_EQ(b.ForPrinter, 1);
    EXPECT_EQ(b.PrinterDpiX, 600);
    EXPECT_EQ(b.Viewport.Right, 200);
    // The zoom made one history entry in a, and Assign does not copy it.
    EXPECT_EQ(b.History.Count(), 0);
}

TEST(Grapher, WorkBuffersAllocateClearAndFree)
{
    TVyGrapher g;
    EXPECT_FALSE(g.BuffersAllocated());
    // Clearing before any allocation does nothing.
    g.ClearBuffers();  // nothing to clear
    g.AllocateBuffers(16, 3);
    ASSERT_TRUE(g.BuffersAllocated());
    EXPECT_EQ(g.WorkVector1().Capacity(), 16);
    EXPECT_TRUE(g.WorkVector2().CanGrow);
    EXPECT_EQ(g.WorkPoints().Capacity(), 16);
    EXPECT_EQ(g.WorkParts().Capacity(), 3);
    // The flags are sized by the second argument, like the part list.
    EXPECT_EQ(g.WorkFlags().size(), 3u);
    g.WorkVector1().AddPoint({1, 2});
    g.WorkPoints().Add({3, 4});
    g.WorkParts().Add(7);
    g.WorkFlags()[1] = true;
    // Clearing empties the lists and resets the flags but keeps the buffers allocated.
    g.ClearBuffers();
    EXPECT_EQ(g.WorkVector1().Count(), 0);
    EXPECT_EQ(g.WorkPoints().Count(), 0);
    EXPECT_EQ(g.WorkParts().Count(), 0);
    EXPECT_FALSE(g.WorkFlags()[1]);
    g.AllocateBuffers(4, 1);  // frees the old ones first
    EXPECT_EQ(g.WorkVector1().Capacity(), 4);
    g.FreeBuffers();
    EXPECT_FALSE(g.BuffersAllocated());
}
