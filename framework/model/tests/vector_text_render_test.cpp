// Drawing vector texts with the shipped fonts: justified blocks (left,
// centred, right, turned, framed), fitted texts (stretched, several lines,
// box, balloon, leader) and a fitted text along a curved path, on the screen
// and at 300 dpi printer scale, checked against golden PNGs and by probes.
//
// Regenerate the golden images after an intended change with
//   USTRAVI_UPDATE_GOLDEN=1 ./model_vector_text_render_test
// and look at framework/model/tests/golden/vector_texts_*.png before
// committing.

#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/entities/VyFittedVectorText.h"
#include "framework/model/entities/VyGroupEntity.h"
#include "framework/model/entities/VyJustifVectorText.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/system/VyStartup.h"
#include "framework/model/tests/support/VyGoldenImage.h"
#include "framework/model/tests/support/VyGuiTestApp.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>

namespace {
constexpr int kW = 480, kH = 300;
constexpr TColor kBlue = 0x00A00000, kRed = 0x000000C0, kGreen = 0x00008000;

struct TGuiApp {
    TGuiApp() { EnsureGuiTestApp(); }
};

class VectorTextRender : public ::testing::Test {
protected:
    TGuiApp app;
    TVyFrameworkScope framework;
};

std::unique_ptr<TVyJustifVectorText> Block(const TVyRect &frame, const QString &text, uint8_t h,
                                           uint8_t v, double angle = 0)
{
    auto t = std::make_unique<TVyJustifVectorText>(frame, text, 4);
    t->SetColor(kBlue);
    t->SetHorzJustif(h);
    t->SetVertJustif(v);
    t->SetAngle(angle);
    t->PenTool()->Style = 1;
    t->PenTool()->Color = 0x00C0C0C0;
    return t;
}

// The curve the path texts follow: a wave over the lower band.
std::unique_ptr<TVyPolyLine> Wave(double y)
{
    auto p = std::make_unique<TVyPolyLine>(25, true);
    for (int k = 0; k <= 24; ++k) p->Points().AddPoint({85 + k * 3.0, y + 8 * std::sin(k * 0.26)});
    p->PenTool()->Color = 0x00C0C0C0;
    p->UpdateExtension();
    return p;
}

// The world is 0..160 x 0..100: justified blocks above, fitted texts in the
// middle band, path texts below.
void DrawScene(QPainter &canvas, TVyGrapher &g, int w, int h)
{
    g.SetViewport(0, 0, w, h);
    g.SetWindow(0, 160, 0, 100);
    canvas.fillRect(QRect(0, 0, w, h), Qt::white);
    const TVyRect clip = g.Window();
    auto draw = [&](TVyEntity &e) { e.Draw(g, canvas, clip, dmNormal, nullptr); };

    const QString two = QStringLiteral("Han River\rGauge 12");
    draw(*Block({2, 70, 50, 96}, two, 0, 0));
    draw(*Block({55, 70, 103, 96}, two, 1, 1));
    draw(*Block({108, 70, 156, 96}, two, 2, 2));

    auto stretched =
        std::make_unique<TVyFittedVectorText>(TVyPoint{4, 62}, QStringLiteral("LEVEE"), 8, 40, 0);
    stretched->SetColor(kRed);
    draw(*stretched);
    auto lines = std::make_unique<TVyFittedVectorText>(TVyPoint{50, 62},
                                                       QStringLiteral("Sluice\rNo. 3"), 12, 22, 0);
    lines->SetColor(kGreen);
    draw(*lines);
    auto boxed =
        std::make_unique<TVyFittedVectorText>(TVyPoint{80, 60}, QStringLiteral("PUMP"), 6, 20, 0);
    boxed->SetColor(kBlue);
    boxed->SetFrameStyle(1);
    boxed->BrushTool()->ForeColor = 0x00E0FFFF;
    draw(*boxed);
    auto balloon =
        std::make_unique<TVyFittedVectorText>(TVyPoint{112, 62}, QStringLiteral("Weir"), 6, 16, 0);
    balloon->SetColor(kRed);
    balloon->SetFrameStyle(2);
    balloon->SetAnchor({150, 44});
    draw(*balloon);
    auto leader =
        std::make_unique<TVyFittedVectorText>(TVyPoint{4, 44}, QStringLiteral("Bridge"), 5, 22, 0);
    leader->SetColor(kGreen);
    leader->SetFrameStyle(3);
    leader->SetAnchor({40, 30});
    draw(*leader);
    // A turned justified text.
    draw(*Block({50, 30, 80, 40}, QStringLiteral("Bench"), 0, 0, M_PI / 8));

    // Equal steps along the wave (a group of type 1), and the characters'
    // own widths along a second wave.
    TVyGroupEntity group;
    group.SetGroupType(1);
    group.Add(Wave(30));
    auto along = std::make_unique<TVyFittedVectorText>(TVyPoint{0, 0},
                                                       QStringLiteral("ALONG THE RIVER"), 5, 0, 0);
    along->SetColor(kRed);
    group.Add(std::move(along));
    draw(group);
    auto path = Wave(10);
    draw(*path);
    TVyFittedVectorText widths({0, 0}, QStringLiteral("Upstream -> Downstream"), 4, 0, 0);
    widths.SetColor(kBlue);
    widths.DrawAlongPath(path->Points(), false, g, canvas, clip, dmNormal, nullptr);
}

QImage Render(bool printer)
{
    TVyGrapher g(printer);
    int w = kW, h = kH;
    if (printer) {
        g.PrinterDpiX = g.PrinterDpiY = 300;
        w = kW * 300 / 96;
        h = kH * 300 / 96;
    }
    QImage image(w, h, QImage::Format_RGB32);
    image.setDotsPerMeterX(printer ? 11811 : 3780);
    image.setDotsPerMeterY(printer ? 11811 : 3780);
    QPainter canvas(&image);
    DrawScene(canvas, g, w, h);
    canvas.end();
    return image;
}

QPoint At(double x, double y, int w = kW, int h = kH)
{
    return {int(std::lround(x / 160 * w)), int(std::lround((100 - y) / 100 * h))};
}

int Ink(const QImage &image, const QRect &r, QRgb colour)
{
    int n = 0;
    for (int y = std::max(0, r.top()); y <= std::min(image.height() - 1, r.bottom()); ++y)
        for (int x = std::max(0, r.left()); x <= std::min(image.width() - 1, r.right()); ++x)
            n += NearRgb(image.pixel(x, y), colour, 40);
    return n;
}
}  // namespace

TEST_F(VectorTextRender, ScreenMatchesGolden)
{
    ExpectMatchesGolden(Render(false), QStringLiteral("vector_texts_screen.png"), TGoldenCheck{});
}

TEST_F(VectorTextRender, PrinterScaleMatchesGolden)
{
    ExpectMatchesGolden(Render(true), QStringLiteral("vector_texts_printer.png"), TGoldenCheck{});
}

TEST_F(VectorTextRender, Probes)
{
    const QImage image = Render(false);
    const QRgb blue = qRgb(0, 0, 0xA0), red = qRgb(0xC0, 0, 0);
    // Justification: the left block's ink starts at its frame's left edge,
    // the right block's ends at its right edge; the centred one has ink at
    // its middle and none near its edges.
    auto band = [&](double x1, double x2) {
        const QPoint a = At(x1, 96), b = At(x2, 70);
        return Ink(image, QRect(a, b), blue);
    };
    EXPECT_GT(band(2, 5), 0);
    EXPECT_GT(band(153, 156), 0);
    EXPECT_GT(band(76, 82), 0);
    EXPECT_EQ(band(55.5, 57), 0);
    // The stretched text fills its 40 units; the path texts follow the waves
    // (ink above and below the straight line between the wave's ends).
    EXPECT_GT(Ink(image, QRect(At(4, 62), At(8, 54)), red), 0);
    EXPECT_GT(Ink(image, QRect(At(40, 62), At(44, 54)), red), 0);
    EXPECT_GT(Ink(image, QRect(At(100, 42), At(115, 35)), red), 0);
    EXPECT_GT(Ink(image, QRect(At(140, 28), At(155, 20)), red), 0);
    // The box's shadow (silver) and the balloon's tip near its anchor.
    EXPECT_GT(Ink(image, QRect(At(80, 55), At(105, 52)), qRgb(0xC0, 0xC0, 0xC0)), 0);
    EXPECT_GT(Ink(image, QRect(At(145, 48), At(150, 44)), qRgb(255, 255, 255)) +
                  Ink(image, QRect(At(145, 48), At(150, 44)), qRgb(0, 0, 0)),
              0);
}
