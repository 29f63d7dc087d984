// The map panels with real input on a small map of native layers: the
// layer panel (rows, swatches, the eye and pointer columns, the buttons,
// the river-zone class file and legend), the overview panel (its frame
// follows the main view, dragging it moves the main view, two clicks set a
// new window) and the layer options (display and label ranges, record
// filter, labels, the ".opt" file and a damaged one).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>

#include "app/shell/database/DM.h"
#include "app/shell/panels/AerialDefaultAction.h"
#include "app/shell/panels/FrmIndex.h"
#include "app/shell/panels/FrmLayerControl.h"
#include "app/shell/panels/FrmLayerOptions.h"
#include "app/shell/panels/IndexAerialView.h"
#include "app/shell/panels/LayerNaming.h"
#include "app/shell/panels/LayerPaintHooks.h"
#include "framework/model/core/VyErrors.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/entities/VyPointEntities.h"
#include "framework/model/entities/VyTrueTypeText.h"
#include "framework/model/layers/VyBaseLayerInfo.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/map/VyBaseMapInfo.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/model/system/VyReporter.h"
#include "framework/model/tables/VyBaseTable.h"
#include "framework/model/tables/VyTableClass.h"
#include "framework/storage/layers/VyLayer.h"
#include "framework/storage/map/VyGIS.h"
#include "framework/storage/tables/VyNATIVEDbfTable.h"
#include "framework/storage/tests/support/TableTestUtil.h"
#include "framework/ui/controls/VyNumEd.h"
#include "framework/view/tests/support/VyViewTestMap.h"
#include "framework/view/views/VyDrawBox.h"

namespace {

constexpr uint32_t kGreen = 0x00C000;  // Windows RGB (0x00BBGGRR)
constexpr uint32_t kBlue = 0xC00000;
constexpr uint32_t kRed = 0x0000FF;

TLayerNaming TestNaming()
{
    static const QList<QPair<QString, QString>> names = {
        {QStringLiteral("STV017"), QStringLiteral("하천구역")},
        {QStringLiteral("ROADS"), QStringLiteral("도로")},
        {QStringLiteral("WELLS"), QStringLiteral("관정")},
        {QStringLiteral("PARCELS"), QStringLiteral("필지")}};
    TLayerNaming n;
    n.NameByCode = [](const QString &code) {
        for (const auto &p : names)
            if (p.first == code.trimmed()) return p.second;
        return code.trimmed();
    };
    n.CodeByName = [](const QString &name) {
        for (const auto &p : names)
            if (p.second == name.trimmed()) return p.first;
        return name.trimmed();
    };
    return n;
}

struct AppGuard {
    AppGuard()
    {
        EnsureWidgetTestApp();
        EXPECT_TRUE(tabletest::LoadTableLibrary());
        SetDefaultTableClass(&TVyNATIVEDbfTable::Class());
    }
    ~AppGuard() { SetDefaultTableClass(nullptr); }
};

void Settle(TVyBaseDrawBox &view)
{
    QApplication::processEvents();
    view.WaitForPaint();
    QApplication::processEvents();
}

TVyLayer *AddTableLayer(TVyNativeTestGIS &gis, const QString &name, const QStringList &fields)
{
    const QString base = QDir(gis.Folder()).filePath(name);
    auto *layer = new TVyLayer(gis.Layers(), base + ".VD2");
    layer->CreateFiles(base, true, false, 0, 0, fields);
    layer->Open();
    return layer;
}

void PutField(TVyLayer &layer, int32_t recno, const char *field, const QString &value)
{
    TVyBaseTable *t = layer.GetDBTable();
    ASSERT_NE(t, nullptr);
    t->SetRecNo(recno);
    t->Edit();
    t->FieldPut(QString::fromLatin1(field), value);
    t->Post();
}

QRgb Rgb(uint32_t windowsColour)
{
    return qRgb(windowsColour & 0xFF, (windowsColour >> 8) & 0xFF, (windowsColour >> 16) & 0xFF);
}

// Parcels A (green) and B (blue), four river-zone squares of the classes
// H01, H02, H01, H03, a well line and a red road; a scratch layer on top.
// The main view shows the whole map inside its border and scroll bars.
struct PanelScene {
    AppGuard app;
    TVyRecordingDialogs dialogs;
    TVyDialogsScope dialogsScope{dialogs};
    // Reports of the lower layers show as boxes, as in the program.
    TVyDialogsReporter dialogsScopeBoxes;
    TVyReporterScope dialogsScopeReports{dialogsScopeBoxes};
    TVyNativeTestGIS gis;
    TVyDrawBox view;
    TVyLayer *parcels = nullptr;
    TVyLayer *zones = nullptr;
    TVyLayer *roads = nullptr;

    PanelScene()
    {
        parcels = AddTableLayer(gis, "PARCELS", {"UID;N;11;0", "NAME;C;10;0"});
        AddPolygon(*parcels, {{100, 100}, {300, 100}, {300, 300}, {100, 300}, {100, 100}}, kGreen);
        PutField(*parcels, 1, "NAME", "A");
        AddPolygon(*parcels, {{400, 100}, {600, 100}, {600, 300}, {400, 300}, {400, 100}}, kBlue);
        PutField(*parcels, 2, "NAME", "B");
        zones = AddTableLayer(gis, "STV017", {"UID;N;11;0", "F_CODE;C;3;0"});
        const char *classes[] = {"H01", "h02 ", "H01", "H03"};
        for (int i = 0; i < 4; ++i) {
            const double x = 50 + 220.0 * i;
            AddPolygon(*zones, {{x, 550}, {x + 200, 550}, {x + 200, 750}, {x, 750}, {x, 550}},
                       0xC0C0C0);
            PutField(*zones, i + 1, "F_CODE", QString::fromLatin1(classes[i]));
        }
        TVyLayer *wells = gis.AddLayer("WELLS");
        AddPolyline(*wells, {{0, 450}, {1000, 450}}, kGreen);
        roads = gis.AddLayer("ROADS");
        AddPolyline(*roads, {{0, 400}, {1000, 400}}, kRed);
        gis.AddLayer("SELTEMP");
        gis.UpdateExtension();
        gis.SetFileName(QDir(gis.Folder()).filePath("map.VM2"));
        view.SetBorderStyle(bsSingle);
        view.SetScrollBars(ssBoth);
        view.SetColor(0xFFFFFF);
        view.resize(420, 340);
        view.SetGIS(&gis);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
        view.ZoomToExtension();
        Settle(view);
    }
    ~PanelScene() { view.SetGIS(nullptr); }

    QRgb Pixel(double x, double y)
    {
        const TPoint d = view.Grapher().WorldToScreen({x, y});
        return view.Bitmap().pixel(d.X, d.Y);
    }
    // Whether a pixel of the colour lies within one pixel of the point.
    bool ColourNear(double x, double y, uint32_t colour)
    {
        const TPoint d = view.Grapher().WorldToScreen({x, y});
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (view.Bitmap().pixel(d.X + dx, d.Y + dy) == Rgb(colour)) return true;
        return false;
    }
    QString ZoneFile() const { return QDir(gis.Folder()).filePath("STV017.H012"); }
};

QImage Grab(QWidget &w)
{
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// ---------------------------------------------------------------------------
// Layer panel

struct LayerPanelScene : PanelScene {
    TfrmLayerControl panel{&view, TestNaming()};
    LayerPanelScene()
    {
        panel.ZoneClassFile = ZoneFile();
        panel.resize(240, 360);
        panel.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&panel));
        panel.RefreshLayers();
        QApplication::processEvents();
    }
    void ClickCell(int row, int col, Qt::KeyboardModifiers mods = {})
    {
        QTest::mouseClick(panel.SG->viewport(), Qt::LeftButton, mods,
                          panel.CellRect(row, col).center());
        QApplication::processEvents();
    }
};

TEST(LayerPanel, ListsTheLayersTopFirstWithSwatchesAndStates)
{
    LayerPanelScene s;
    EXPECT_EQ(s.panel.RowCount(), 6);  // header + five layers, the scratch layer not shown
    const char *expected[] = {"ROADS", "WELLS", "STV017", "PARCELS", ""};
    for (int r = 1; r <= 5; ++r) EXPECT_EQ(s.panel.RowLayerName(r), expected[r - 1]) << r;
    EXPECT_EQ(s.panel.SG->item(0, 0)->text(), QStringLiteral("       도로"));
    EXPECT_EQ(s.panel.SG->item(2, 0)->text(), QStringLiteral("       하천구역"));
    EXPECT_EQ(s.panel.SG->horizontalHeaderItem(1)->text(), QStringLiteral("화면"));
    for (int r = 1; r <= 4; ++r) {
        EXPECT_EQ(s.panel.VisibleState(r), 0);
        EXPECT_EQ(s.panel.SelectableState(r), 0);
    }
    EXPECT_EQ(s.panel.VisibleState(5), -1);
    // Every layer is locked by the rebuild, the scratch layer too.
    for (int i = 0; i < s.gis.Layers()->Count(); ++i)
        EXPECT_TRUE(s.gis.Layers()->Items(i)->LayerInfo()->GetLocked())
            << s.gis.Layers()->Items(i)->Name().toStdString();

    const QImage shot = Grab(*s.panel.SG->viewport());
    SaveScreenshot(Grab(s.panel), "layer_panel.png");
    // The parcel swatch is filled with the first parcel's colour; the road
    // swatch is a red line across its middle.
    EXPECT_EQ(shot.pixel(s.panel.SwatchRect(4).center()), Rgb(kGreen));
    const QRect road = s.panel.SwatchRect(1);
    EXPECT_EQ(shot.pixel(road.left() + 5, road.top() + road.height() / 2), Rgb(kRed));
    EXPECT_EQ(shot.pixel(road.left() + 5, road.top() + 2), qRgb(255, 255, 255));
}

TEST(LayerPanel, SwatchesOfPointAndTextLayers)
{
    LayerPanelScene s;
    TVyLayer *points = s.gis.AddLayer("PTS");
    TVyPointEntity point({500, 500}, kRed);
    points->AddEntity(&point);
    TVyLayer *texts = s.gis.AddLayer("TX");
    TVyTrueTypeText text({720, 120}, QStringLiteral("가"), 80, 0);
    text.FontTool()->Color = kRed;
    texts->AddEntity(&text);
    s.panel.RefreshLayers();
    QApplication::processEvents();
    ASSERT_EQ(s.panel.RowLayerName(1), "TX");
    ASSERT_EQ(s.panel.RowLayerName(2), "PTS");
    const QImage shot = Grab(*s.panel.SG->viewport());
    SaveScreenshot(Grab(s.panel), "layer_panel_swatches.png");
    // A text layer: a red "T" in its swatch.
    int red = 0;
    const QRect t = s.panel.SwatchRect(1);
    for (int y = t.top(); y <= t.bottom(); ++y)
        for (int x = t.left(); x <= t.right(); ++x)
            if (qRed(shot.pixel(x, y)) > 180 && qGreen(shot.pixel(x, y)) < 90) ++red;
    EXPECT_GT(red, 6);
    // A point layer without a symbol: a circle of radius 5 at the centre
    // (black outline: the point has no pen; white inside: no brush).
    const QRect p = s.panel.SwatchRect(2);
    const QPoint c(p.left() + p.width() / 2, p.top() + p.height() / 2);
    EXPECT_EQ(shot.pixel(c), qRgb(255, 255, 255));
    EXPECT_LT(qGray(shot.pixel(c + QPoint(5, 0))), 100);
    EXPECT_LT(qGray(shot.pixel(c - QPoint(5, 0))), 100);
    EXPECT_EQ(shot.pixel(c + QPoint(8, 0)), qRgb(255, 255, 255));
}

TEST(LayerPanel, TheEyeColumnHidesAndShowsALayerAndRepaintsTheMainView)
{
    LayerPanelScene s;
    ASSERT_TRUE(s.ColourNear(500, 400, kRed));
    s.ClickCell(1, 1);
    EXPECT_EQ(s.panel.VisibleState(1), 1);
    EXPECT_FALSE(s.roads->LayerInfo()->GetVisible());
    Settle(s.view);
    EXPECT_FALSE(s.ColourNear(500, 400, kRed));
    // The click leaves the grid's selection alone.
    EXPECT_TRUE(s.panel.SelectedRows().empty());
    s.ClickCell(1, 1);
    Settle(s.view);
    EXPECT_EQ(s.panel.VisibleState(1), 0);
    EXPECT_TRUE(s.ColourNear(500, 400, kRed));
    // The pointer column switches the selectable flag.
    s.ClickCell(4, 2);
    EXPECT_EQ(s.panel.SelectableState(4), 1);
    EXPECT_FALSE(s.parcels->LayerInfo()->GetSelectable());
    // The empty row at the bottom ignores clicks.
    s.ClickCell(5, 1);
    EXPECT_EQ(s.panel.VisibleState(5), -1);
}

TEST(LayerPanel, ClickingTheLayerColumnMakesTheRowCurrent)
{
    LayerPanelScene s;
    s.ClickCell(3, 0);
    EXPECT_EQ(s.panel.SelectedRows(), std::vector<int>{3});
    EXPECT_EQ(s.panel.SG->currentRow(), 2);
    s.ClickCell(4, 0);
    EXPECT_EQ(s.panel.SelectedRows(), std::vector<int>{4});
}

TEST(LayerPanel, SeveralRowsSwitchTogetherAndOneRowRestoresTheCaptions)
{
    LayerPanelScene s;
    s.ClickCell(2, 0);
    s.ClickCell(4, 0, Qt::ShiftModifier);
    EXPECT_EQ(s.panel.SelectedRows(), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(s.panel.BtnAllVisible->text(), QStringLiteral("켜기"));
    EXPECT_EQ(s.panel.BtnAllSelect->text(), QStringLiteral("선택"));
    // The caption tells what the button does next: "켜기" shows the rows
    // (already shown), then "끄기" hides them, then they show again.
    QTest::mouseClick(s.panel.BtnAllVisible, Qt::LeftButton);
    EXPECT_EQ(s.panel.BtnAllVisible->text(), QStringLiteral("끄기"));
    for (int r = 1; r <= 4; ++r) EXPECT_EQ(s.panel.VisibleState(r), 0) << r;
    QTest::mouseClick(s.panel.BtnAllVisible, Qt::LeftButton);
    EXPECT_EQ(s.panel.BtnAllVisible->text(), QStringLiteral("켜기"));
    EXPECT_EQ(s.panel.VisibleState(1), 0);
    for (int r = 2; r <= 4; ++r) EXPECT_EQ(s.panel.VisibleState(r), 1) << r;
    EXPECT_TRUE(s.roads->LayerInfo()->GetVisible());
    EXPECT_FALSE(s.parcels->LayerInfo()->GetVisible());
    Settle(s.view);
    EXPECT_FALSE(s.ColourNear(200, 200, kGreen));
    EXPECT_TRUE(s.ColourNear(500, 400, kRed));
    QTest::mouseClick(s.panel.BtnAllVisible, Qt::LeftButton);
    for (int r = 1; r <= 4; ++r) EXPECT_EQ(s.panel.VisibleState(r), 0) << r;
    // Selectable likewise: "선택" -> rows selectable, "선택해제" -> not.
    QTest::mouseClick(s.panel.BtnAllSelect, Qt::LeftButton);
    EXPECT_EQ(s.panel.BtnAllSelect->text(), QStringLiteral("선택해제"));
    QTest::mouseClick(s.panel.BtnAllSelect, Qt::LeftButton);
    EXPECT_EQ(s.panel.BtnAllSelect->text(), QStringLiteral("선택"));
    for (int r = 2; r <= 4; ++r) EXPECT_EQ(s.panel.SelectableState(r), 1) << r;
    EXPECT_EQ(s.panel.SelectableState(1), 0);

    s.ClickCell(1, 0);
    EXPECT_EQ(s.panel.BtnAllVisible->text(), QStringLiteral("전체켜기"));
    EXPECT_EQ(s.panel.BtnAllSelect->text(), QStringLiteral("전체선택"));
    // One row: the buttons switch every layer.
    QTest::mouseClick(s.panel.BtnAllSelect, Qt::LeftButton);
    EXPECT_EQ(s.panel.BtnAllSelect->text(), QStringLiteral("전체해제"));
    for (int r = 1; r <= 4; ++r) EXPECT_EQ(s.panel.SelectableState(r), 0) << r;
    QTest::mouseClick(s.panel.BtnAllVisible, Qt::LeftButton);
    EXPECT_EQ(s.panel.BtnAllVisible->text(), QStringLiteral("전체끄기"));
    QTest::mouseClick(s.panel.BtnAllVisible, Qt::LeftButton);
    EXPECT_EQ(s.panel.BtnAllVisible->text(), QStringLiteral("전체켜기"));
    for (int r = 1; r <= 4; ++r) EXPECT_EQ(s.panel.VisibleState(r), 1) << r;
    Settle(s.view);
    EXPECT_FALSE(s.ColourNear(500, 400, kRed));
}

TEST(LayerPanel, ThePopupCommandsSwitchTheSelectedRows)
{
    LayerPanelScene s;
    s.ClickCell(1, 0);
    s.ClickCell(2, 0, Qt::ControlModifier);
    s.panel.PopupMenu->actions().at(1)->trigger();  // "끄기"
    EXPECT_EQ(s.panel.PopupMenu->actions().at(1)->text(), QStringLiteral("끄기"));
    EXPECT_FALSE(s.roads->LayerInfo()->GetVisible());
    EXPECT_EQ(s.panel.VisibleState(1), 1);
    EXPECT_EQ(s.panel.VisibleState(2), 1);
    EXPECT_EQ(s.panel.VisibleState(3), 0);
}

TEST(LayerPanel, TheRiverZoneClassFileAndLegend)
{
    LayerPanelScene s;
    // A longer file from an earlier map is replaced whole, not overwritten
    // from its start (which left its tail behind).
    {
        QFile old(s.ZoneFile());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
        old.write(QByteArray(40, '\x07'));
    }
    s.panel.RefreshLayers();
    QFile f(s.ZoneFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const QByteArray expected("\x3C\xED\xEF\x00\x42\xFA\xAA\x00"
                              "\x01\x00\x00\x01\x01\x00\x00\x01",
                              16);
    EXPECT_EQ(bytes.toHex().toStdString(), expected.toHex().toStdString());
    EXPECT_EQ(s.panel.ZoneClasses(), QStringList({"H01", "H02", "H03"}));
    EXPECT_EQ(s.panel.RiverZoneRow(), 3);
    EXPECT_EQ(s.panel.SG->rowHeight(2), 17 * 3 + 36);
    EXPECT_EQ(s.panel.SG->rowHeight(0), 19);
    // The legend: one box per class, H01 in its own colour.
    const QImage shot = Grab(*s.panel.SG->viewport());
    const QRect cell = s.panel.CellRect(3, 0);
    const QRect swatch = s.panel.SwatchRect(3);
    const QRgb colours[] = {Rgb(0x00EFED3C), Rgb(0x00AAFA42), Rgb(0x00AAFA42)};
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(shot.pixel(swatch.left() + 36, cell.top() + 1 + 18 * (k + 1) + 6), colours[k])
            << k;
    // The painter colours the river zone by the file.
    Settle(s.view);
    s.view.Repaint();
    Settle(s.view);
    EXPECT_EQ(s.Pixel(150, 650), Rgb(0x00EFED3C));
    EXPECT_EQ(s.Pixel(370, 650), Rgb(0x00AAFA42));
}

TEST(LayerPanel, AMapWithoutARiverZoneLeavesTheClassFileAlone)
{
    LayerPanelScene s;
    QFile f(s.ZoneFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("keep me");
    f.close();
    TLayerNaming plain;  // no "하천구역" name
    TfrmLayerControl other(&s.view, plain);
    other.ZoneClassFile = s.ZoneFile();
    other.RefreshLayers();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("keep me"));
    EXPECT_EQ(other.RiverZoneRow(), -1);
}

TEST(LayerPanel, AClassFileThatCannotBeWrittenEndsTheRebuildWithAnError)
{
    LayerPanelScene s;
    s.panel.ZoneClassFile = QDir(s.gis.Folder()).filePath("missing/STV017.H012");
    s.panel.RefreshLayers();
    ASSERT_FALSE(s.dialogs.Shown.empty());
    EXPECT_EQ(s.dialogs.Shown.back().Caption, QStringLiteral("Error"));
    EXPECT_FALSE(QFile::exists(s.panel.ZoneClassFile));
}

// ---------------------------------------------------------------------------
// Overview panel

struct OverviewScene : PanelScene {
    TfrmIndex index{TestNaming()};
    OverviewScene()
    {
        index.resize(250, 210);
        index.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&index));
        index.AttachToMainView(&view);
        Settle(*index.VyAerialView1);
        view.ZoomWindow({300, 200, 600, 450});
        Settle(view);
        Settle(*index.VyAerialView1);
    }
    TIndexAerialView &Aerial() { return *index.VyAerialView1; }
    TAerialDefaultAction &Action() { return *index.Action(); }
    // Widget point of an overview pixel (the map starts inside the border).
    QPoint At(QPoint device) { return device + Aerial().ClientRect().topLeft(); }
    TVyPoint World(QPoint device) { return Aerial().ToWorld(device.x(), device.y()); }
    void Click(QPoint device)
    {
        QTest::mouseClick(&Aerial(), Qt::LeftButton, {}, At(device));
        QApplication::processEvents();
    }
};

void ExpectWindow(const TVyRect &a, const TVyRect &b, double tol = 1e-6)
{
    EXPECT_NEAR(a.X1, b.X1, tol);
    EXPECT_NEAR(a.Y1, b.Y1, tol);
    EXPECT_NEAR(a.X2, b.X2, tol);
    EXPECT_NEAR(a.Y2, b.Y2, tol);
}

TEST(OverviewPanel, ShowsTheRiverZoneAndFramesTheMainWindow)
{
    OverviewScene s;
    EXPECT_EQ(s.gis.MapInfo()->GetAerialViewLayer(), QStringLiteral("STV017"));
    EXPECT_EQ(s.Aerial().ScrollBars(), ssNone);
    const QImage shot =
        s.Aerial().grab(s.Aerial().ClientRect()).toImage().convertToFormat(QImage::Format_RGB32);
    SaveScreenshot(Grab(s.index), "overview_panel.png");
    // Only the river zone is drawn: no parcel, no road.
    auto px = [&](double x, double y) {
        const TPoint d = s.Aerial().Grapher().WorldToScreen({x, y});
        return shot.pixel(d.X, d.Y);
    };
    EXPECT_NE(px(150, 650), qRgb(255, 255, 255));
    EXPECT_EQ(px(200, 200), qRgb(255, 255, 255));
    // The frame: red one pixel outside the main window, white on its edge
    // pixels (device boxes exclude their right and bottom).
    const TRect d = s.Aerial().Grapher().WorldRectToScreen(s.view.VisibleWindow());
    const int l = std::min(d.Left, d.Right), r = std::max(d.Left, d.Right);
    const int t = std::min(d.Top, d.Bottom), b = std::max(d.Top, d.Bottom);
    EXPECT_EQ(s.Action().OuterFrameRect(), QRect(QPoint(l - 1, t - 1), QPoint(r, b)));
    const int midY = (t + b) / 2;
    EXPECT_EQ(shot.pixel(l - 1, midY), qRgb(255, 0, 0));
    EXPECT_EQ(shot.pixel(l, midY), qRgb(255, 255, 255));
    EXPECT_EQ(shot.pixel(r - 1, midY), qRgb(255, 255, 255));
    EXPECT_EQ(shot.pixel(r, midY), qRgb(255, 0, 0));
    EXPECT_EQ(shot.pixel((l + r) / 2, t - 1), qRgb(255, 0, 0));
    EXPECT_EQ(shot.pixel((l + r) / 2, b), qRgb(255, 0, 0));
    // The frame follows the main view.
    s.view.ZoomWindow({100, 100, 400, 300});
    Settle(s.view);
    QApplication::processEvents();
    const TRect d2 = s.Aerial().Grapher().WorldRectToScreen(s.view.VisibleWindow());
    EXPECT_EQ(s.Action().OuterFrameRect().left(), std::min(d2.Left, d2.Right) - 1);
    EXPECT_EQ(s.Action().OuterFrameRect().bottom(), std::max(d2.Top, d2.Bottom));
}

TEST(OverviewPanel, DraggingTheFrameMovesTheMainView)
{
    OverviewScene s;
    const TVyRect before = s.view.VisibleWindow();
    const QPoint c = s.Action().OuterFrameRect().center();
    const QPoint to = c + QPoint(20, 10);
    QTest::mousePress(&s.Aerial(), Qt::LeftButton, {}, s.At(c));
    EXPECT_TRUE(s.Action().Dragging);
    for (int i = 1; i <= 4; ++i) QTest::mouseMove(&s.Aerial(), s.At(c + (to - c) * i / 4));
    QApplication::processEvents();
    // While dragging the frame shows the moved window; the main view waits.
    ExpectWindow(s.view.VisibleWindow(), before);
    EXPECT_EQ(s.Action().OuterFrameRect().center(), to);
    QTest::mouseRelease(&s.Aerial(), Qt::LeftButton, {}, s.At(to));
    Settle(s.view);
    const TVyPoint a = s.World(c), b = s.World(to);
    ExpectWindow(s.view.VisibleWindow(), {before.X1 + b.X - a.X, before.Y1 + b.Y - a.Y,
                                          before.X2 + b.X - a.X, before.Y2 + b.Y - a.Y});
    EXPECT_FALSE(s.Action().Dragging);

    // A press and release at one point moves nothing.
    const TVyRect now = s.view.VisibleWindow();
    const QPoint c2 = s.Action().OuterFrameRect().center();
    QTest::mouseClick(&s.Aerial(), Qt::LeftButton, {}, s.At(c2));
    Settle(s.view);
    ExpectWindow(s.view.VisibleWindow(), now, 1e-6);
    // The right button does nothing.
    QTest::mouseClick(&s.Aerial(), Qt::RightButton, {}, s.At(QPoint(5, 5)));
    EXPECT_EQ(s.Action().Corners, 0);
}

TEST(OverviewPanel, TwoClicksOutsideTheFrameSetANewWindowInEitherOrder)
{
    OverviewScene s;
    const TVyRect start = s.view.VisibleWindow();
    const QPoint p1(10, 15), p2(80, 60);
    const TVyPoint w1 = s.World(p1), w2 = s.World(p2);
    s.Click(p1);
    EXPECT_EQ(s.Action().Corners, 1);
    QTest::mouseMove(&s.Aerial(), s.At(QPoint(50, 40)));
    s.Click(p2);
    Settle(s.view);
    EXPECT_EQ(s.Action().Corners, 0);
    const TVyRect first = s.view.VisibleWindow();
    // The new window shows the picked box.
    EXPECT_LT(first.X2 - first.X1, start.X2 - start.X1);
    EXPECT_LE(first.X1, std::min(w1.X, w2.X) + 1e-6);
    EXPECT_GE(first.X2, std::max(w1.X, w2.X) - 1e-6);
    EXPECT_LE(first.Y1, std::min(w1.Y, w2.Y) + 1e-6);
    EXPECT_GE(first.Y2, std::max(w1.Y, w2.Y) - 1e-6);

    s.view.ZoomWindow(start);
    Settle(s.view);
    // The other diagonal order: bottom-left first, then top-right.
    s.Click(QPoint(p1.x(), p2.y()));
    s.Click(QPoint(p2.x(), p1.y()));
    Settle(s.view);
    ExpectWindow(s.view.VisibleWindow(), first, 1e-6);
}

TEST(OverviewPanel, AFrameLargerThanTheOverviewStaysInsideIt)
{
    OverviewScene s;
    s.view.ZoomWindow({-20000, -20000, 20000, 20000});
    Settle(s.view);
    QApplication::processEvents();
    const int w = s.Aerial().ClientWidth(), h = s.Aerial().ClientHeight();
    // Left and top at 1, right and bottom (exclusive) at 4 pixels inside.
    EXPECT_EQ(s.Action().OuterFrameRect(), QRect(QPoint(1, 1), QPoint(w - 5, h - 5)));
    const QImage shot =
        s.Aerial().grab(s.Aerial().ClientRect()).toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shot.pixel(1, h / 2), qRgb(255, 0, 0));
    EXPECT_EQ(shot.pixel(w - 5, h / 2), qRgb(255, 0, 0));
    EXPECT_EQ(shot.pixel(w / 2, h - 5), qRgb(255, 0, 0));
    EXPECT_EQ(shot.pixel(w / 2, 2), qRgb(255, 255, 255));
}

// ---------------------------------------------------------------------------
// Layer options

struct OptionsScene : PanelScene {
    TLayerPaintHooks hooks;
    OptionsScene()
    {
        hooks.MainView = &view;
        hooks.LoadForMap(gis.FileName());
        hooks.Install(gis);
    }
    ~OptionsScene() { hooks.Uninstall(gis); }
    TVyLayerOptions &OptionsOf(const QString &layer)
    {
        TVyLayerOptions *o = hooks.LayersOptions()->OptionsOfLayer(layer);
        if (!o) {
            o = hooks.LayersOptions()->Add();
            o->LayerName = layer;
        }
        return *o;
    }
    void Redraw()
    {
        view.Repaint();
        Settle(view);
    }
};

TEST(LayerOptions, TheDisplayRangeHidesALayerOutsideIt)
{
    OptionsScene s;
    const double scale = s.view.CurrentScale();
    ASSERT_GT(scale, 0);
    TVyLayerOptions &o = s.OptionsOf("parcels");  // matched without regard to case
    o.UseDisplayRange = 1;
    o.DisplayMinScale = 0;
    o.DisplayMaxScale = scale * 1.5;
    s.Redraw();
    EXPECT_EQ(s.Pixel(200, 200), Rgb(kGreen));
    // Zoomed out past the maximum: not drawn; back in: drawn again.
    s.view.ZoomWindow({-1000, -1000, 2000, 2000});
    Settle(s.view);
    ASSERT_GT(s.view.CurrentScale(), o.DisplayMaxScale);
    EXPECT_EQ(s.Pixel(200, 200), qRgb(255, 255, 255));
    EXPECT_TRUE(s.ColourNear(500, 400, kRed));
    // A maximum not above the minimum is no range.
    o.DisplayMinScale = o.DisplayMaxScale;
    s.Redraw();
    EXPECT_EQ(s.Pixel(200, 200), Rgb(kGreen));
}

TEST(LayerOptions, TheFilterHidesRecordsAndLabelsAreDrawn)
{
    OptionsScene s;
    TVyLayerOptions &o = s.OptionsOf("PARCELS");
    o.UseFilter = 1;
    o.FilterExpr = QStringLiteral("NAME = 'A'");
    s.Redraw();
    EXPECT_EQ(s.Pixel(200, 200), Rgb(kGreen));
    EXPECT_EQ(s.Pixel(500, 200), qRgb(255, 255, 255));

    // Labels at the centroid from the NAME field, 14 points high.
    auto darkPixels = [&](double x, double y) {
        const TPoint d = s.view.Grapher().WorldToScreen({x, y});
        int n = 0;
        for (int dy = -8; dy <= 8; ++dy)
            for (int dx = -8; dx <= 8; ++dx)
                if (qGray(s.view.Bitmap().pixel(d.X + dx, d.Y + dy)) < 80) ++n;
        return n;
    };
    EXPECT_EQ(darkPixels(200, 200), 0);
    // A changed entry is compiled anew: no filter, labels from NAME.
    TVyLayerOptions &l = s.OptionsOf("PARCELS");
    l.UseFilter = 0;
    l.ShowLabels = 1;
    l.LabelExpr = QStringLiteral("NAME");
    l.LabelHeightInPoints = 1;
    l.LabelFont.Height = 14;
    l.LabelFont.Color = 0;
    s.Redraw();
    SaveScreenshot(s.view.Bitmap(), "layer_options_labels.png");
    EXPECT_GT(darkPixels(200, 200), 5);
    EXPECT_GT(darkPixels(500, 200), 5);
    EXPECT_EQ(s.Pixel(500, 120), Rgb(kBlue));
}

// A filter or a label expression that does not compile is told once, in
// the "Error" box, and the layer is drawn without it.
TEST(LayerOptions, AnExpressionThatDoesNotCompileIsToldOnce)
{
    OptionsScene s;
    s.Redraw();
    const QRgb unfiltered = s.Pixel(500, 200);
    ASSERT_NE(unfiltered, qRgb(255, 255, 255));
    struct Case {
        const char *what;
        bool filter;
        QString expression;
    };
    const Case cases[] = {{"filter", true, QStringLiteral("NAME = = 'A'")},
                          {"label", false, QStringLiteral("NAME +")}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        s.dialogs.Shown.clear();
        TVyLayerOptions &o = s.OptionsOf("PARCELS");
        o.UseFilter = c.filter ? 1 : 0;
        o.FilterExpr = c.filter ? c.expression : QString();
        o.ShowLabels = c.filter ? 0 : 1;
        o.LabelExpr = c.filter ? QString() : c.expression;
        s.Redraw();
        QApplication::processEvents();
        ASSERT_EQ(s.dialogs.Shown.size(), 1u);
        EXPECT_EQ(s.dialogs.Shown[0].Caption, QStringLiteral("Error"));
        EXPECT_TRUE(
            s.dialogs.Shown[0].Text.contains(QStringLiteral("[parcels]"), Qt::CaseInsensitive))
            << s.dialogs.Shown[0].Text.toStdString();
        EXPECT_TRUE(s.dialogs.Shown[0].Text.contains(c.expression))
            << s.dialogs.Shown[0].Text.toStdString();
        // Drawn without it: the record the filter was about stays.
        EXPECT_EQ(s.Pixel(500, 200), unfiltered);
        // Told once, not at every drawing.
        s.Redraw();
        QApplication::processEvents();
        EXPECT_EQ(s.dialogs.Shown.size(), 1u);
    }
}

TEST(LayerOptions, TextsObeyTheLabelRangeAndTakeTheOptionsFont)
{
    OptionsScene s;
    TVyLayer *texts = s.gis.AddLayer("TEXTS");
    TVyTrueTypeText text({720, 120}, QStringLiteral("가나"), 80, 0);
    text.FontTool()->Color = 0;
    texts->AddEntity(&text);
    auto count = [&](auto pred) {
        const TPoint a = s.view.Grapher().WorldToScreen({700, 260});
        const TPoint b = s.view.Grapher().WorldToScreen({1000, 100});
        int n = 0;
        for (int y = a.Y; y <= b.Y; ++y)
            for (int x = a.X; x <= b.X; ++x)
                if (pred(s.view.Bitmap().pixel(x, y))) ++n;
        return n;
    };
    auto dark = [](QRgb c) { return qGray(c) < 80; };
    auto red = [](QRgb c) { return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60; };
    s.Redraw();
    ASSERT_GT(count(dark), 20);
    const double scale = s.view.CurrentScale();
    // The label range alone (display range off) hides the text...
    TVyLayerOptions &o = s.OptionsOf("TEXTS");
    o.UseLabelRange = 1;
    o.LabelMinScale = 0;
    o.LabelMaxScale = scale / 2;
    s.Redraw();
    EXPECT_EQ(count(dark), 0);
    // ... and shows it inside the range, in the options font's colour.
    o.LabelMaxScale = scale * 2;
    o.FontSwitches[0] = 1;  // ApplyFont
    o.FontSwitches[4] = 1;  // ApplyFontColor
    o.Font.Color = kRed;
    s.Redraw();
    SaveScreenshot(s.view.Bitmap(), "layer_options_texts.png");
    EXPECT_EQ(count(dark), 0);
    EXPECT_GT(count(red), 20);
    // The options never change the stored entity.
    EXPECT_EQ(texts->LoadEntityWithRecno(1)->FontTool()->Color, 0);
}

TEST(LayerOptions, TheDialogSavesTheRangesAndReadsThemBack)
{
    OptionsScene s;
    TfrmLayerOptions dlg(&s.view, &s.hooks, TestNaming());
    // No current layer: nothing is loaded until one is chosen.
    // (a map answers its first layer as current when it names none, so
    // the empty name is what the tool button passes while no map is open)
    dlg.Prepare(QString());
    EXPECT_EQ(dlg.GridBox1->count(), 5);
    EXPECT_EQ(dlg.GridBox1->item(0)->text(), QStringLiteral("필지"));
    EXPECT_TRUE(dlg.LayerName().isEmpty());
    dlg.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    QTest::mouseClick(dlg.GridBox1->viewport(), Qt::LeftButton, {},
                      dlg.GridBox1->visualItemRect(dlg.GridBox1->item(0)).center());
    EXPECT_EQ(dlg.LayerName(), QStringLiteral("PARCELS"));
    EXPECT_FALSE(dlg.ChkScale->isChecked());

    const double scale = s.view.CurrentScale();
    QTest::mouseClick(dlg.ChkScale, Qt::LeftButton, {}, QPoint(4, dlg.ChkScale->height() / 2));
    EXPECT_TRUE(dlg.ChkScale->isChecked());
    dlg.EdMinScale->SetNumericValue(scale * 2);
    dlg.EdMaxScale->SetNumericValue(scale * 10);
    SaveScreenshot(Grab(dlg), "layer_options_dialog.png");
    // Two quick applies: one drawing runs, the layer is out of its range.
    QTest::mouseClick(dlg.BtnApply, Qt::LeftButton);
    QTest::mouseClick(dlg.BtnApply, Qt::LeftButton);
    EXPECT_TRUE(s.dialogs.Shown.empty());
    Settle(s.view);
    EXPECT_EQ(s.Pixel(200, 200), qRgb(255, 255, 255));
    EXPECT_TRUE(s.ColourNear(500, 400, kRed));

    // Read back from the file.
    const QString opt = QDir(s.gis.Folder()).filePath("map.opt");
    ASSERT_TRUE(QFile::exists(opt));
    TVyLayersOptions back;
    back.LoadFromFile(opt);
    const TVyLayerOptions *o = back.OptionsOfLayer("PARCELS");
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->UseDisplayRange, 1);
    EXPECT_DOUBLE_EQ(o->DisplayMinScale, dlg.EdMinScale->NumericValue());
    EXPECT_DOUBLE_EQ(o->DisplayMaxScale, dlg.EdMaxScale->NumericValue());
    EXPECT_NEAR(o->DisplayMinScale, scale * 2, 1e-4);

    // Another layer chosen in the list shows its own values; the first
    // keeps its own when chosen again.
    dlg.GridBox1->setCurrentRow(3);
    EXPECT_EQ(dlg.LayerName(), QStringLiteral("ROADS"));
    EXPECT_FALSE(dlg.ChkScale->isChecked());
    dlg.GridBox1->setCurrentRow(0);
    EXPECT_TRUE(dlg.ChkScale->isChecked());
}

TEST(LayerOptions, AnOptionsFileThatCannotBeWrittenIsToldInAnErrorBox)
{
    OptionsScene s;
    // A folder where the file should be: nothing can replace it.
    ASSERT_TRUE(QDir(s.gis.Folder()).mkdir("map.opt"));
    TfrmLayerOptions dlg(&s.view, &s.hooks, TestNaming());
    dlg.Prepare("PARCELS");
    dlg.show();
    QTest::mouseClick(dlg.BtnApply, Qt::LeftButton);
    ASSERT_EQ(s.dialogs.Shown.size(), 1u);
    EXPECT_EQ(s.dialogs.Shown[0].Caption, QStringLiteral("Error"));
    EXPECT_TRUE(s.dialogs.Shown[0].Text.contains("map.opt"))
        << s.dialogs.Shown[0].Text.toStdString();
    EXPECT_TRUE(QFileInfo(QDir(s.gis.Folder()).filePath("map.opt")).isDir());
}

TEST(LayerOptions, ClosingTheDialogLetsTheRepaintFinish)
{
    OptionsScene s;
    // Enough records for several slices of one millisecond.
    TVyLayer *many = s.gis.AddLayer("MANY");
    for (int i = 0; i < 3000; ++i) {
        const double x = 650 + (i % 60) * 5, y = 20 + (i / 60) * 5;
        AddPolygon(*many, {{x, y}, {x + 4, y}, {x + 4, y + 4}, {x, y + 4}, {x, y}}, kBlue);
    }
    s.view.SliceMilliseconds = 1;
    TfrmLayerOptions dlg(&s.view, &s.hooks, TestNaming());
    dlg.Prepare("ROADS");
    dlg.show();
    QTest::mouseClick(dlg.BtnApply, Qt::LeftButton);
    ASSERT_TRUE(s.view.Painting());
    QTest::mouseClick(dlg.BtnCancel, Qt::LeftButton);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_TRUE(s.view.Painting());
    Settle(s.view);
    // The whole map is there: the road and the last small square.
    EXPECT_TRUE(s.ColourNear(100, 400, kRed));
    EXPECT_EQ(s.Pixel(650 + 59 * 5 + 2, 20 + 49 * 5 + 2), Rgb(kBlue));
}

TEST(LayerOptions, EditShowsTheDialogModalOnTheCurrentLayer)
{
    OptionsScene s;
    TfrmLayerOptions dlg(&s.view, &s.hooks, TestNaming());
    bool sawIt = false;
    QTimer::singleShot(0, &dlg, [&] {
        sawIt = dlg.isVisible() && dlg.isModal() && dlg.LayerName() == "ROADS" &&
                dlg.GridBox1->currentItem() &&
                dlg.GridBox1->currentItem()->text() == QStringLiteral("도로") &&
                dlg.windowTitle() == QStringLiteral("레이어 옵션");
        QTest::mouseClick(dlg.BtnCancel, Qt::LeftButton);
    });
    // The main window's tool button edits the map's current layer.
    s.gis.SetCurrentLayerByName("ROADS");
    EXPECT_EQ(dlg.Edit(s.gis.CurrentLayerName()), int(QDialog::Rejected));
    EXPECT_TRUE(sawIt);
}

TEST(LayerOptions, ADamagedOptionsFileIsRefusedAndLeftUnchanged)
{
    OptionsScene s;
    TVyLayerOptions &o = s.OptionsOf("PARCELS");
    o.UseDisplayRange = 1;
    o.DisplayMaxScale = 1e-3;  // hides the parcels
    const QString opt = QDir(s.gis.Folder()).filePath("map.opt");
    s.hooks.SaveForMap(s.gis.FileName());
    QFile f(opt);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray good = f.readAll();
    f.close();
    // Cut short, and a length far beyond the bytes that follow.
    QByteArray bad[] = {good.left(good.size() - 7),
                        QByteArray(good).replace(0, 4, "\xFF\xFF\xFF\x7F")};
    for (const QByteArray &bytes : bad) {
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        try {
            s.hooks.LoadForMap(s.gis.FileName());
            ADD_FAILURE() << "a damaged file was read";
        } catch (const std::exception &e) {
            EXPECT_STREQ(e.what(), "Layer options file map.opt is corrupted (Stream read error)");
        }
        // The map shows without options ...
        ASSERT_NE(s.hooks.LayersOptions(), nullptr);
        EXPECT_EQ(s.hooks.LayersOptions()->Count(), 0);
        s.Redraw();
        EXPECT_EQ(s.Pixel(200, 200), Rgb(kGreen));
        // ... and an apply in the dialog tells the error and keeps the file.
        TfrmLayerOptions dlg(&s.view, &s.hooks, TestNaming());
        dlg.Prepare("PARCELS");
        s.dialogs.Shown.clear();
        QTest::mouseClick(dlg.BtnApply, Qt::LeftButton);
        ASSERT_EQ(s.dialogs.Shown.size(), 1u);
        EXPECT_EQ(s.dialogs.Shown[0].Caption, QStringLiteral("Error"));
        EXPECT_EQ(s.dialogs.Shown[0].Text,
                  QStringLiteral("Layer options file map.opt is corrupted; it is kept as it is"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), bytes);
        f.close();
    }
    // A good file reads again and can be saved again.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(good);
    f.close();
    s.hooks.LoadForMap(s.gis.FileName());
    ASSERT_EQ(s.hooks.LayersOptions()->Count(), 1);
    s.hooks.SaveForMap(s.gis.FileName());
    s.Redraw();
    EXPECT_EQ(s.Pixel(200, 200), qRgb(255, 255, 255));
}

TEST(LayerOptions, TheMainViewWorksInsideItsFrame)
{
    // The scenes above run with a border and both scroll bars; the map's
    // pixels are read from the bitmap, which is the client area.
    OptionsScene s;
    EXPECT_EQ(s.view.BorderStyle(), bsSingle);
    EXPECT_EQ(s.view.ScrollBars(), ssBoth);
    EXPECT_EQ(s.view.Bitmap().size(), s.view.ClientRect().size());
    EXPECT_GT(s.view.ClientRect().left(), 0);
}

// ---------------------------------------------------------------------------
// The sample river map (made into the build tree by the sample_map target)

TEST(SampleMapPanels, ThePanelsShowTheSampleMapByTheNamesOfItsDatabase)
{
    AppGuard app;
    TVyRecordingDialogs dialogs;
    TVyDialogsScope dialogsScope{dialogs};
    // Reports of the lower layers show as boxes, as in the program.
    TVyDialogsReporter dialogsScopeBoxes;
    TVyReporterScope dialogsScopeReports{dialogsScopeBoxes};
    const QString mapDir = QStringLiteral(USTRAVI_BINARY_DIR "/resources/sample/") + "금강";
    ASSERT_TRUE(QFile::exists(mapDir + "/금강.mdb")) << "run the sample_map target";
    // A writable copy: a map opened read-only writes no class file.
    QTemporaryDir dir, out;
    for (const QFileInfo &f : QDir(mapDir).entryInfoList(QDir::Files))
        ASSERT_TRUE(QFile::copy(f.absoluteFilePath(), dir.filePath(f.fileName())));
    const QString mdb = dir.filePath("금강.mdb");
    TDModule dm;
    ASSERT_TRUE(dm.ConnectMap(mdb));
    TVyGIS gis;
    gis.SetFileName(dir.filePath("금강.VM2"));
    gis.SetActive(true);
    {
        TVyDrawBox view;
        view.resize(520, 420);
        view.SetGIS(&gis);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        view.ZoomToExtension();
        Settle(view);

        TfrmLayerControl panel(&view, DatabaseLayerNaming());
        panel.ZoneClassFile = out.filePath("STV017.H012");
        panel.resize(240, 700);
        panel.show();
        panel.RefreshLayers();
        QApplication::processEvents();
        EXPECT_TRUE(dialogs.Shown.empty());
        // Top row: the layer drawn last, by its name in the LAYER table.
        const int n = gis.Layers()->Count();
        EXPECT_EQ(panel.RowLayerName(1), gis.Layers()->Items(n - 1)->Name());
        ASSERT_GT(panel.RiverZoneRow(), 0);
        EXPECT_EQ(panel.RowLayerName(panel.RiverZoneRow()), "STV017");
        EXPECT_EQ(panel.SG->item(panel.RiverZoneRow() - 1, 0)->text(),
                  QStringLiteral("       하천구역"));
        // The class file matches the one the sample was made with.
        QFile ours(panel.ZoneClassFile), made(mapDir + "/STV017.H012");
        ASSERT_TRUE(ours.open(QIODevice::ReadOnly));
        ASSERT_TRUE(made.open(QIODevice::ReadOnly));
        EXPECT_EQ(ours.readAll().toHex().toStdString(), made.readAll().toHex().toStdString());
        SaveScreenshot(Grab(panel), "layer_panel_sample.png");

        TfrmIndex index(DatabaseLayerNaming());
        index.resize(260, 200);
        index.show();
        index.AttachToMainView(&view);
        Settle(*index.VyAerialView1);
        EXPECT_EQ(gis.MapInfo()->GetAerialViewLayer(), QStringLiteral("STV017"));
        SaveScreenshot(Grab(index), "overview_panel_sample.png");
        view.SetGIS(nullptr);
    }
    gis.Close();
}

}  // namespace
