// The map view's test window: opens a map document (".VM2", read-only) or
// the native layers (".VD2") of a folder given on the command line, or
// builds a small map of polygons and lines in a temporary folder, and shows
// it with an overview and a scale bar.
// The toolbar runs the zoom and pan actions; the wheel zooms about the
// cursor.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QMainWindow>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>
#include <exception>

#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/map/VyBaseGIS.h"
#include "framework/model/map/VyBaseMapInfo.h"
#include "framework/storage/layers/VyLayer.h"
#include "framework/storage/map/VyGIS.h"
#include "framework/view/actions/VyZoomActions.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/views/VyAerialView.h"
#include "framework/view/views/VyDrawBox.h"
#include "framework/view/views/VyScaleBar.h"

namespace {

// The map information holds only the current layer name and the extension; every other getter
// returns a fixed value and every other setter is ignored.
class DemoMapInfo : public TVyBaseMapInfo {
public:
    using TVyBaseMapInfo::TVyBaseMapInfo;
    QString GetAerialViewLayer() override { return {}; }
    void GetAreaClipped(TVyRect &r) override { r = NullRect; }
    uint8_t GetClipAreaKind() override { return 0; }
    TVyCoordsUnits GetCoordsUnits() override { return cum; }
    uint8_t GetCoordSystem() override { return 0; }
    QString GetCurrentLayer() override { return current_; }
    uint32_t GetDrawBoxColor() override { return 0xFFFFFF; }
    void GetExtension(TVyRect &r) override { r = Extension; }
    bool GetIsAreaClipped() override { return false; }
    void GetLastView(TVyRect &r) override { r = NullRect; }
    int32_t GetNumLayers() override { return 0; }
    void SetAerialViewLayer(const QString &) override {}
    void SetAreaClipped(const TVyRect &) override {}
    void SetClipAreaKind(uint8_t) override {}
    void SetCoordsUnits(TVyCoordsUnits) override {}
    void SetCoordSystem(uint8_t) override {}
    void SetCurrentLayer(const QString &v) override { current_ = v; }
    void SetDrawBoxColor(uint32_t) override {}
    void SetExtension(const TVyRect &r) override { Extension = r; }
    void SetIsAreaClipped(bool) override {}
    void SetLastView(const TVyRect &) override {}
    void SetNumLayers(int32_t) override {}
    void Reset() override {}
    // The extension starts as EmptyRect, and Grow widens it by each layer's extension.
    TVyRect Extension = EmptyRect;

private:
    QString current_;
};

class DemoGIS : public TVyBaseGIS {
public:
    DemoGIS()
    {
        // The GIS owns its map information and marks itself active.
        SetMapInfo(std::make_unique<DemoMapInfo>(this));
        SetActiveFlag(true);
    }
    void WriteMapFile(const QString &) override {}
    TVyBaseLayer *CreateLayer(const QString &fileName) override
    {
        // A layer opened from an existing file adds its extension to the map at once.
        auto *layer = new TVyLayer(Layers(), fileName);
        layer->Open();
        Grow(*layer);
        return layer;
    }
    TVyLayer *NewLayer(const QString &base)
    {
        // A new layer starts empty, so it is not grown here; the caller calls Grow after adding
        // its entities.
        auto *layer = new TVyLayer(Layers(), base + ".VD2");
        layer->CreateFiles(base, false, 0, 0);
        layer->Open();
        return layer;
    }
    void Grow(TVyLayer &layer)
    {
        auto &info = static_cast<DemoMapInfo &>(*MapInfo());
        const TVyRect e = layer.Header().Extension();
        // Layers with no extension leave the map extension unchanged.
        if (e == EmptyRect) return;
        TVyRect &a = info.Extension;
        a = {std::min(a.X1, e.X1), std::min(a.Y1, e.Y1), std::max(a.X2, e.X2),
             std::max(a.Y2, e.Y2)};
    }
};

void BuildSampleMap(DemoGIS &gis, const QString &folder)
{
    TVyLayer *parcels = gis.NewLayer(folder + "/PARCELS");
    TVyPolygon pg(5, true);
    // An 80 by 60 grid of 20-unit squares at a 25-unit pitch, 4800 polygons covering (0, 0)-(1995,
    // 1495); one polygon object is refilled for each square.
    for (int j = 0; j < 60; ++j)
        for (int i = 0; i < 80; ++i) {
            const double x = i * 25.0, y = j * 25.0;
            pg.Points().Clear();
            pg.Points().AddPoints({{x, y}, {x + 20, y}, {x + 20, y + 20}, {x, y + 20}, {x, y}});
            // The fill colour changes with the column and the row, so neighbouring parcels differ.
            pg.BrushTool()->ForeColor = uint32_t(120 + (i * 7) % 120) |
                                        (uint32_t(160 + (j * 5) % 90) << 8) | (uint32_t(120) << 16);
            pg.BrushTool()->Pattern = 1;
            pg.PenTool()->Style = 1;
            pg.PenTool()->Color = 0x404040;
            parcels->AddEntity(&pg);
        }
    gis.Grow(*parcels);
    TVyLayer *river = gis.NewLayer(folder + "/RIVER");
    TVyPolyLine pl(2, true);
    // The river has 81 vertices, one every 25 units from x = 0 to 2000, swinging 300 units about y
    // = 750.
    for (int k = 0; k <= 80; ++k) pl.Points().AddPoint({k * 25.0, 750 + 300 * std::sin(k / 9.0)});
    pl.PenTool()->Style = 1;
    pl.PenTool()->Color = 0xC06000;
    pl.PenTool()->Width = 0;
    river->AddEntity(&pl);
    gis.Grow(*river);
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // temp is declared before the GIS objects, so it is destroyed after them.
    QTemporaryDir temp;
    DemoGIS gis;
    TVyGIS document;
    TVyBaseGIS *shown = &gis;
    try {
        const QString given = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
        // A path ending in .vm2, in any case, opens that map document read-only and shows it
        // instead of the demo GIS.
        if (given.endsWith(QLatin1String(".vm2"), Qt::CaseInsensitive)) {
            document.ReadOnly = true;
            document.SetFileName(given);
            document.SetActive(true);
            shown = &document;
        } else if (argc > 1) {
            // Any other argument is taken as a folder whose .VD2 files are loaded as layers in
            // name order.
            const QDir dir(given);
            for (const QString &f : dir.entryList({"*.VD2", "*.vd2"}, QDir::Files, QDir::Name))
                gis.CreateLayer(dir.filePath(f));
        } else {
            BuildSampleMap(gis, temp.path());
        }
    } catch (const std::exception &e) {
        qWarning("%s", e.what());
        return 1;
    }
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Map view"));
    auto *view = new TVyDrawBox;
    view->SetColor(0xFFFFFF);
    view->SetGIS(shown);
    auto *central = new QWidget;
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *cmdLine = new TVyCmdLine;
    // The drawing view takes all extra height, and the command line sits below it.
    column->addWidget(view, 1);
    column->addWidget(cmdLine);
    window.setCentralWidget(central);
    // Actions run through cmdLine draw on the views registered with AddDrawBox.
    cmdLine->AddDrawBox(view);
    cmdLine->OnStatusMessage = [&](void *, const QString &text) {
        window.statusBar()->showMessage(text);
    };
    auto *bar = new TVyScaleBar;
    view->SetScaleBar(bar);
    bar->move(10, 10);
    auto *dock = new QDockWidget(QStringLiteral("Overview"), &window);
    auto *overview = new TVyAerialView;
    overview->setMinimumSize(200, 150);
    overview->SetParentView(view);
    dock->setWidget(overview);
    window.addDockWidget(Qt::RightDockWidgetArea, dock);
    QToolBar *tools = window.addToolBar(QStringLiteral("View"));
    // Each toolbar entry runs f when triggered; the connection has view as its context object, so
    // it ends when view is destroyed.
    auto add = [&](const char *text, std::function<void()> f) {
        QObject::connect(tools->addAction(QString::fromLatin1(text)), &QAction::triggered, view,
                         [f] { f(); });
    };
    add("Extent", [=] { view->ZoomToExtension(); });
    add("Previous", [=] { view->ZoomPrevious(); });
    add("Zoom in", [=] { cmdLine->DoCommand("ZOOMIN"); });
    add("Zoom out", [=] { cmdLine->DoCommand("ZOOMOUT"); });
    add("Zoom window", [=] { cmdLine->DoCommand("ZOOMWIN"); });
    add("Pan", [=] { cmdLine->DoCommand("PAN"); });
    add("Hand", [=] { cmdLine->DoCommand("SCROLL"); });
    add("Real-time zoom", [=] { cmdLine->DoCommand("REALTIMEZOOM"); });
    cmdLine->DynamicUpdate = true;
    add("Polyline", [=] { cmdLine->DoCommand("PLINE"); });
    // Pointer moves replace the status bar text with the world coordinates at three decimals,
    // overwriting the command line's last message.
    view->OnMouseMove2D = [&](void *, Qt::KeyboardModifiers, int, int, double wx, double wy) {
        window.statusBar()->showMessage(
            QStringLiteral("%1; %2").arg(wx, 0, 'f', 3).arg(wy, 0, 'f', 3));
    };
    window.resize(1000, 700);
    window.show();
    // Both views zoom to the map extension before the event loop starts.
    view->ZoomToExtension();
    overview->ZoomToExtension();
    return app.exec();
}
