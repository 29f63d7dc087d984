// Drawing 100,000 places with the shipped symbols into a 1920 x 1080 image,
// side by side with plain QPainter drawing the same symbol outlines (paths
// made once per symbol, then one transform and drawPath per member): the
// lower bound of any symbol drawing. Prints both times and their ratio.
//
// The lower bound leaves out what a place does on top: the per-place
// symbol look-up, the label swap, the visibility test, the point vectors
// transformed, clipped and converted through the grapher for every member.

#include "framework/model/core/VyGeometry.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyColor.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/entities/VyPlace.h"
#include "framework/model/entities/VyTrueTypeText.h"
#include "framework/model/symbols/VySymbols.h"
#include "framework/model/system/VyStartup.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {
constexpr int kPlaces = 100000;
constexpr int kW = 1920, kH = 1080;
// Every place's symbol height; the QPainter side also scales each symbol's larger extent side to
// it.
constexpr double kHeight = 12;

// Shared by Prepare and both benchmarks; filled once before any benchmark runs.
std::vector<std::unique_ptr<TVyPlace>> &Places()
{
    static std::vector<std::unique_ptr<TVyPlace>> places;
    return places;
}

// One drawable per symbol member: its outline in symbol coordinates with the pen and brush to draw
// it.
struct TMemberPath {
    QPainterPath path;
    QPen pen;
    QBrush brush;
};
// Indexed by symbol index, with each inner vector in member order.
std::vector<std::vector<TMemberPath>> &SymbolPaths()
{
    static std::vector<std::vector<TMemberPath>> paths;
    return paths;
}

void Prepare()
{
    std::mt19937 rng(4242);
    std::uniform_real_distribution<double> x(0, kW), y(0, kH);
    const int symbols = GlobalSymbols()->Count();
    for (int i = 0; i < kPlaces; ++i) {
        auto p = std::make_unique<TVyPlace>(TVyPoint{x(rng), y(rng)});
        // i % symbols cycles the places through the symbols, so each symbol is used about equally.
        p->SymbolTool()->Index = int16_t(i % symbols);
        p->SymbolTool()->Height = kHeight;
        p->UpdateExtension();
        Places().push_back(std::move(p));
    }
    for (int s = 0; s < symbols; ++s) {
        TVySymbol &sym = GlobalSymbols()->Items(s);
        std::vector<TMemberPath> members;
        for (int m = 0; m < sym.Count(); ++m) {
            TVyEntity *e = sym.Entities(m);
            TMemberPath mp;
            const TVyVector &v = e->DrawPoints();
            // Each part becomes a subpath; a part runs from first up to but not including last, so
            // one with fewer than two points is skipped.
            for (int part = 0; part < v.PartCount(); ++part) {
                int first = 0, last = 0;
                v.PartRange(part, first, last);
                if (last - first < 2) continue;
                mp.path.moveTo(v.GetPoint(first).X, v.GetPoint(first).Y);
                for (int k = first + 1; k < last; ++k)
                    mp.path.lineTo(v.GetPoint(k).X, v.GetPoint(k).Y);
            }
            // A text member drops any outline built above and uses its glyph outline at the base
            // point instead.
            if (auto *t = dynamic_cast<TVyTrueTypeText *>(e)) {
                mp.path = QPainterPath();
                QFont f(QStringLiteral("DejaVu Sans"));
                f.setPixelSize(5);
                mp.path.addText(t->GetBasePoint().X, t->GetBasePoint().Y, f, t->Text());
            }
            // Pen width 1 in the member's colour, or black when the member has no pen tool.
            mp.pen = e->PenTool() ? QPen(VyToQColor(e->PenTool()->Color), 1) : QPen(Qt::black);
            // Only non-text members whose brush pattern is 1 get a fill; the others keep the
            // default QBrush, which draws no fill.
            if (TVyBrushTool *b = e->BrushTool();
                b && b->Pattern == 1 && !dynamic_cast<TVyTrueTypeText *>(e))
                mp.brush = QBrush(VyToQColor(b->ForeColor));
            members.push_back(mp);
        }
        SymbolPaths().push_back(std::move(members));
    }
}

// Draws every place through its own Draw into a cleared image, with a grapher that maps the world
// 0 to kW by 0 to kH onto the image and the whole window as the clip.
void BM_Places(benchmark::State &state)
{
    QImage image(kW, kH, QImage::Format_ARGB32_Premultiplied);
    TVyGrapher g(false);
    g.SetViewport(0, 0, kW, kH);
    g.SetWindow(0, kW, 0, kH);
    for (auto _ : state) {
        image.fill(Qt::white);
        // The painter is made and ended inside each iteration, so painting is finished before the
        // next fill.
        QPainter canvas(&image);
        const TVyRect clip = g.Window();
        for (auto &p : Places()) p->Draw(g, canvas, clip, dmNormal, nullptr);
    }
    state.SetItemsProcessed(state.iterations() * kPlaces);
}

void BM_QPainterPaths(benchmark::State &state)
{
    QImage image(kW, kH, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter canvas(&image);
        for (auto &p : Places()) {
            const TVySymbol &sym = GlobalSymbols()->Items(p->SymbolTool()->Index);
            const TVyRect e = sym.Extent();
            // Fits the symbol's larger extent side to kHeight: an extent 40 wide and 20 high gives
            // 12 / 40 = 0.3.
            const double scale = kHeight / std::max(e.X2 - e.X1, e.Y2 - e.Y1);
            const TVyPoint at = p->Points().GetPoint(0), c = sym.Centre();
            // World Y up, device Y down, as the grapher maps them.
            QTransform t;
            // The three steps apply to points in reverse order: the symbol centre moves to the
            // origin, is scaled with Y flipped, and lands at (at.X, kH - at.Y).
            t.translate(at.X, kH - at.Y);
            t.scale(scale, -scale);
            t.translate(-c.X, -c.Y);
            canvas.setTransform(t);
            for (const TMemberPath &m : SymbolPaths()[size_t(p->SymbolTool()->Index)]) {
                canvas.setPen(m.pen);
                canvas.setBrush(m.brush);
                canvas.drawPath(m.path);
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * kPlaces);
}

// Each benchmark repeats for at least 2 seconds.
BENCHMARK(BM_Places)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_QPainterPaths)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Keeps each benchmark's last reported time in seconds: with the millisecond unit, the adjusted
// time is in milliseconds, so dividing by 1e3 gives seconds.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds;
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs)
            if (r.iterations > 0) seconds[r.benchmark_name()] = r.GetAdjustedRealTime() / 1e3;
        ConsoleReporter::ReportRuns(runs);
    }
};
}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    TVyFrameworkScope framework;
    benchmark::Initialize(&argc, argv);
    Prepare();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double ours = 0, peer = 0;
    // Names are matched by prefix because the reported name can carry the benchmark's settings
    // appended.
    for (const auto &[name, secs] : reporter.seconds) {
        if (name.rfind("BM_Places", 0) == 0) ours = secs;
        if (name.rfind("BM_QPainterPaths", 0) == 0) peer = secs;
    }
    // The summary is printed only when both benchmarks reported a time, e.g. not when a filter ran
    // just one of them.
    if (ours > 0 && peer > 0)
        std::printf("\n%d places in %d x %d: places %.3f s, QPainter paths %.3f s, ratio %.2f "
                    "(places / QPainter)\n",
                    kPlaces, kW, kH, ours, peer, ours / peer);
    benchmark::Shutdown();
    return 0;
}
