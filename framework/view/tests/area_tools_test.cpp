// The area tools with real input through the command line: polygon and
// circle selection, measuring, adding and moving guidelines (and keeping
// them in the map document), and the rectangular and polygonal clip area.
// Mouse points are given on the map (inside the view's client rectangle),
// so the view's frame does not matter; one case turns the frame on.
#include <gtest/gtest.h>

#include <QCursor>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "framework/model/core/VyVector.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/map/VyBaseMapInfo.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/storage/layers/VyLayer.h"
#include "framework/storage/map/VyGIS.h"
#include "framework/storage/map/VyLayers.h"
#include "framework/view/accudraw/VyAccuDraw.h"
#include "framework/view/areaselect/VyCircleSelectAction.h"
#include "framework/view/areaselect/VyPolygonSelectAction.h"
#include "framework/view/clipping/VySetClipAreaAction.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/commandtable/VyAddEntityAction.h"
#include "framework/view/guides/VyMoveGuideLineAction.h"
#include "framework/view/measuring/VyMeasureBalloon.h"
#include "framework/view/measuring/VyMeasuresAction.h"
#include "framework/view/rubber/VyRubberShape.h"
#include "framework/view/snapping/VyAccuSnap.h"
#include "framework/view/tests/support/VyCmdLineWindow.h"
#include "framework/view/tests/support/VyViewTestMap.h"
#include "framework/view/views/VyDrawBox.h"

namespace {

struct AppGuard {
    AppGuard() { EnsureWidgetTestApp(); }
};

// Twelve squares (BASE, records 1..12 row by row from the origin: squares
// of 80 at steps of 100, four across, three up) on a view of about one
// world unit per pixel, served by a command line.
struct Scene {
    explicit Scene(TVyBaseGIS *map = nullptr) : gis(map ? map : &own)
    {
        if (!map) {
            base = own.AddLayer("BASE");
            AddPolygonGrid(*base, 4, 3, 0, 0, 100);
            own.UpdateExtension();
        }
        LayViewAboveCmdLine(window, gis, view, cmd);
        EXPECT_TRUE(ShowEditingWindow(window, *view, *cmd, {440, 364}, {-20, -20, 420, 320}));
    }
    ~Scene() { SetMeasureBalloonFactory({}); }
    // The widget point of a world point: the map lives in the client
    // rectangle.
    QPoint At(double x, double y) const
    {
        const TPoint d = view->Grapher().WorldToScreen({x, y});
        return QPoint(d.X, d.Y) + view->ClientRect().topLeft();
    }
    void Click(double x, double y, Qt::MouseButton button = Qt::LeftButton)
    {
        Move(x, y);
        QTest::mouseClick(view, button, {}, At(x, y));
        view->WaitForPaint();
    }
    // On an X server the move goes through the system pointer and arrives
    // later: wait for it to reach the command line.
    void Move(double x, double y) { MovePixel(At(x, y)); }
    void MovePixel(QPoint at)
    {
        const QPoint q = at - view->ClientRect().topLeft();
        const TVyPoint w = view->ToWorld(q.x(), q.y());
        QTest::mouseMove(view, at);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return cmd->CurrentPoint.X == w.X && cmd->CurrentPoint.Y == w.Y; }, 5000))
            << "the move to " << at.x() << "," << at.y() << " did not reach the command line";
    }
    void Key(Qt::Key key)
    {
        QTest::keyClick(view, key);
        view->WaitForPaint();
    }
    void Type(const QString &text)
    {
        cmd->Edit()->setFocus();
        QTest::keyClicks(cmd->Edit(), text);
        QTest::keyClick(cmd->Edit(), Qt::Key_Return);
        view->WaitForPaint();
    }
    std::set<int> Selected() const
    {
        std::set<int> r;
        for (int i = 1; i <= 12; ++i)
            if (view->Selection().IsSelected(base, i)) r.insert(i);
        return r;
    }
    // The view's picture of the map (client area only).
    QImage Map() const
    {
        return view->grab(view->ClientRect()).toImage().convertToFormat(QImage::Format_RGB32);
    }
    QColor MapPixel(double x, double y) const
    {
        const TPoint d = view->Grapher().WorldToScreen({x, y});
        return Map().pixelColor(d.X, d.Y);
    }
    template <typename A> A *Current() const { return dynamic_cast<A *>(cmd->CurrentAction()); }

    AppGuard app;
    TVyRecordingDialogs dialogs;
    TVyDialogsScope dialogsScope{dialogs};
    TVyNativeTestGIS own;
    TVyBaseGIS *gis;
    QWidget window;
    TVyLayer *base = nullptr;
    TVyDrawBox *view = nullptr;
    TVyCmdLine *cmd = nullptr;
};

struct CLocale {
    CLocale() { QLocale::setDefault(QLocale::c()); }
    ~CLocale() { QLocale::setDefault(QLocale::system()); }
};

// A balloon that keeps what it was asked to show.
struct RecordedBalloon : TVyMeasureBalloon {
    explicit RecordedBalloon(std::vector<QString> *texts) : Texts(texts) {}
    void RefreshAtControl(QWidget *control, const QString &text) override
    {
        EXPECT_NE(control, nullptr);
        Texts->push_back(text);
    }
    std::vector<QString> *Texts;
};

}  // namespace

TEST(PolygonSelect, SelectsWhatLiesInsideAndWaitsForTheNextPolygon)
{
    struct Case {
        const char *name;
        bool partial;
        std::set<int> want;
    };
    // The polygon holds squares 1 and 2 and crosses square 3.
    const Case cases[] = {
        {"inside only", false, {1, 2}},
        {"partial select takes the crossed square", true, {1, 2, 3}},
    };
    for (const Case &c : cases) {
        Scene s;
        s.view->PartialSelect = c.partial;
        s.cmd->DoCommand("POLYGONSEL");
        auto *a = s.Current<TPolygonSelectAction>();
        ASSERT_NE(a, nullptr) << c.name;
        EXPECT_EQ(s.cmd->CaptionText(), "From point : ");
        s.Click(-10, -10);
        EXPECT_EQ(s.cmd->CaptionText(), "To point : ");
        s.Click(250, -10);
        s.Click(250, 90);
        s.Click(-10, 90);
        s.Move(-10, 60);
        EXPECT_EQ(a->Count(), 4);
        EXPECT_TRUE(a->Rubber().Shown());
        if (!c.partial) SaveScreenshot(s.view->grab().toImage(), "polygonsel_rubber.png");
        s.Key(Qt::Key_Return);
        EXPECT_EQ(s.Selected(), c.want) << c.name;
        // The action stays for the next polygon.
        ASSERT_EQ(s.cmd->CurrentAction(), a) << c.name;
        EXPECT_EQ(a->Count(), 0);
        EXPECT_EQ(a->Rubber().Points().Count(), 1);
        EXPECT_EQ(s.cmd->CaptionText(), "From point : ");
        EXPECT_TRUE(s.dialogs.Shown.empty());
    }
}

TEST(PolygonSelect, EnterNeedsTwoPointsEscTakesPointsBackRightClickIsEnter)
{
    Scene s;
    s.cmd->DoCommand("POLYGONSEL");
    auto *a = s.Current<TPolygonSelectAction>();
    ASSERT_NE(a, nullptr);
    // Enter with one point: the error box, and the action goes on.
    s.Click(90, 90);
    s.Key(Qt::Key_Return);
    ASSERT_EQ(s.dialogs.Shown.size(), 1u);
    EXPECT_EQ(s.dialogs.Shown[0].Text, "Need more points to build entity !");
    EXPECT_EQ(s.dialogs.Shown[0].Caption, "Error");
    EXPECT_EQ(s.cmd->CurrentAction(), a);
    // Esc takes back the points one by one.
    s.Click(190, 90);
    s.Click(190, 190);
    EXPECT_EQ(a->Count(), 3);
    s.Key(Qt::Key_Escape);
    EXPECT_EQ(a->Count(), 2);
    s.Key(Qt::Key_Escape);
    s.Key(Qt::Key_Escape);
    EXPECT_EQ(a->Count(), 0);
    EXPECT_EQ(s.cmd->CurrentAction(), a);
    // A right click acts as Enter: the polygon around square 6.
    s.Click(90, 90);
    s.Click(190, 90);
    s.Click(190, 190);
    s.Click(90, 190);
    s.Click(90, 150, Qt::RightButton);
    EXPECT_EQ(s.Selected(), std::set<int>{6});
    // Two points make a polygon too: no error box.
    s.Click(90, 90);
    s.Click(190, 190);
    s.Key(Qt::Key_Return);
    EXPECT_EQ(s.dialogs.Shown.size(), 1u);
    EXPECT_EQ(a->Count(), 0);
    // Esc with no point ends the action.
    s.Key(Qt::Key_Escape);
    EXPECT_EQ(s.cmd->StackCount(), 0);
}

TEST(PolygonSelect, APointTakenBackIsNotPartOfThePolygon)
{
    Scene s;
    s.cmd->DoCommand("POLYGONSEL");
    auto *a = s.Current<TPolygonSelectAction>();
    ASSERT_NE(a, nullptr);
    // Squares 1 and 2, then a corner by mistake, taken back with Esc.
    s.Click(-10, -10);
    s.Click(190, -10);
    s.Click(190, 90);
    s.Click(-10, 90);
    s.Click(390, 290);
    s.Key(Qt::Key_Escape);
    EXPECT_EQ(a->Count(), 4);
    // Enter with the pointer still at the mistaken corner: the polygon is
    // the four corners entered, not the pointer's place too.
    s.Key(Qt::Key_Return);
    EXPECT_EQ(s.Selected(), (std::set<int>{1, 2}));
}

TEST(PolygonSelect, WorksTheSameInAFramedView)
{
    Scene s;
    s.view->SetBorderStyle(bsSingle);
    s.view->SetScrollBars(ssBoth);
    QCoreApplication::processEvents();
    s.view->SetViewTo({-20, -20, 420, 320});
    s.view->WaitForPaint();
    ASSERT_NE(s.view->ClientRect().topLeft(), QPoint(0, 0));
    s.cmd->DoCommand("POLYGONSEL");
    s.Click(190, 190);
    s.Click(390, 190);
    s.Click(390, 290);
    s.Click(190, 290);
    s.Key(Qt::Key_Return);
    EXPECT_EQ(s.Selected(), (std::set<int>{11, 12}));
}

TEST(CircleSelect, SecondClickSelectsInsideTheCircle)
{
    struct Case {
        const char *name;
        double radius;
        std::set<int> want;
    };
    // About the centre of square 6 (140, 140).
    const Case cases[] = {
        {"square 6 only", 75, {6}},
        {"square 6 and its four neighbours", 160, {2, 5, 6, 7, 10}},
        {"radius 0 selects nothing", 0, {}},
    };
    for (const Case &c : cases) {
        Scene s;
        s.cmd->DoCommand("CIRCLESEL");
        auto *a = s.Current<TCircleSelectAction>();
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(s.cmd->CaptionText(), "Click the center of the circle selection");
        s.Click(140, 140);
        EXPECT_TRUE(a->CentreSet());
        EXPECT_EQ(s.cmd->CaptionText(), "Move mouse to define the circle selection");
        s.Move(140 + c.radius, 140);
        EXPECT_EQ(a->Rubber().Points().Count(), 36);
        if (c.radius == 160) SaveScreenshot(s.view->grab().toImage(), "circlesel_rubber.png");
        s.Click(140 + c.radius, 140);
        EXPECT_EQ(s.Selected(), c.want) << c.name;
        EXPECT_FALSE(a->CentreSet());
        EXPECT_EQ(s.cmd->CaptionText(), "Click the center of the circle selection");
        EXPECT_EQ(s.cmd->CurrentAction(), a);
        // Other buttons do nothing; Esc ends.
        s.Click(40, 40, Qt::RightButton);
        EXPECT_FALSE(a->CentreSet());
        s.Click(40, 40);
        s.Key(Qt::Key_Escape);
        EXPECT_EQ(s.cmd->StackCount(), 0);
    }
}

TEST(Measures, StatusLineBalloonAndMeasureInfo)
{
    Scene s;
    CLocale c;
    std::vector<QString> status, balloon;
    struct Info {
        double area, perimeter, angle, points;
    };
    std::vector<Info> infos;
    SetMeasureBalloonFactory([&] { return std::make_unique<RecordedBalloon>(&balloon); });
    s.cmd->OnStatusMessage = [&](void *, const QString &t) { status.push_back(t); };
    s.cmd->OnMeasureInfo = [&](void *sender, double area, double perimeter, double angle,
                               double points) {
        EXPECT_EQ(sender, s.cmd);
        infos.push_back({area, perimeter, angle, points});
    };
    // Exact points from the clicks.
    s.view->GridInfo.SnapToGrid = true;
    s.view->GridInfo.SetGridSnap({50, 50});
    s.gis->MapInfo()->SetCoordsUnits(cukm);
    const QString units = s.gis->MapInfo()->CoordsUnitsShortName();
    ASSERT_FALSE(units.isEmpty());
    s.cmd->DoCommand("MEASURES");
    auto *a = s.Current<TMeasuresAction>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(EntityUnderConstruction(), &a->Rubber().Entity());
    EXPECT_EQ(s.cmd->CaptionText(), "From point : ");
    s.Click(2, 3);
    EXPECT_EQ(s.cmd->CaptionText(), "To point : ");
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0].perimeter, 0);
    s.Move(301, 2);
    EXPECT_EQ(status.back(),
              QStringLiteral("< 0.000, DX = 300.000, DY = 0.000, Area = 0.000, Dist = 300.000"));
    s.Click(301, 2);
    s.Move(298, 299);
    EXPECT_EQ(
        status.back(),
        QStringLiteral("< 90.000, DX = 0.000, DY = 300.000, Area = 45000.000, Dist = 600.000"));
    s.Click(298, 299);
    ASSERT_EQ(infos.size(), 3u);
    EXPECT_DOUBLE_EQ(infos[2].area, 45000);
    EXPECT_DOUBLE_EQ(infos[2].perimeter, 600);
    EXPECT_DOUBLE_EQ(infos[2].angle, 90);
    EXPECT_DOUBLE_EQ(infos[2].points, s.view->Grapher().WorldToPoints(600));
    EXPECT_GT(infos[2].points, 0);
    // The balloon's area is in square metres whatever the map's units.
    EXPECT_EQ(balloon.back(), QString::fromUtf8("면적 = 45000.000 ㎡\r\n거리 = 600.000 ") + units);
    EXPECT_EQ(a->BalloonText(), balloon.back());
    // The pointer resting on the last point: all five are 0.
    s.Move(302, 301);
    EXPECT_EQ(status.back(),
              QStringLiteral("< 0.000, DX = 0.000, DY = 0.000, Area = 0.000, Dist = 0.000"));
    SaveScreenshot(s.view->grab().toImage(), "measures_rubber.png");
    // Undo reports the two-point line.
    s.cmd->DoCommand("UNDO");
    EXPECT_EQ(a->Count(), 2);
    ASSERT_EQ(infos.size(), 4u);
    EXPECT_DOUBLE_EQ(infos[3].perimeter, 300);
    EXPECT_DOUBLE_EQ(infos[3].area, 0);
    EXPECT_DOUBLE_EQ(infos[3].angle, 0);
    EXPECT_EQ(s.cmd->CaptionText(), "To point : ");
    // Without the info window the balloon is left alone.
    s.cmd->ShowMeasureInfoWindow = false;
    const size_t shown = balloon.size();
    s.Click(2, 299);
    EXPECT_EQ(balloon.size(), shown);
    EXPECT_EQ(infos.size(), 5u);
    // A right click ends it, and the entity under construction goes.
    s.Click(2, 299, Qt::RightButton);
    EXPECT_EQ(s.cmd->StackCount(), 0);
    EXPECT_EQ(EntityUnderConstruction(), nullptr);
}

TEST(Measures, EnterAndEscEnd)
{
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        Scene s;
        s.cmd->DoCommand("MEASURES");
        s.Click(10, 10);
        s.Click(100, 10);
        s.Key(key);
        EXPECT_EQ(s.cmd->StackCount(), 0);
        EXPECT_EQ(EntityUnderConstruction(), nullptr);
        EXPECT_TRUE(s.dialogs.Shown.empty());
    }
}

TEST(Guidelines, AddedByTypingOrClickingAndDrawn)
{
    Scene s;
    int modified = 0;
    s.gis->OnModified = [&](void *) { ++modified; };
    s.cmd->DoCommand("HGLINE");
    EXPECT_EQ(s.cmd->CaptionText(), "Y Coord for guideline :");
    // Text that is no number adds nothing; the action waits on.
    s.Type("north");
    EXPECT_EQ(s.gis->HGuidelines.Count(), 0);
    EXPECT_EQ(s.cmd->StackCount(), 1);
    s.Type("100");
    ASSERT_EQ(s.gis->HGuidelines.Count(), 1);
    EXPECT_EQ(s.gis->HGuidelines[0], 100.0);
    EXPECT_EQ(s.cmd->StackCount(), 0);
    EXPECT_EQ(modified, 1);
    EXPECT_TRUE(s.gis->Modified());
    // A click, snapped to the grid.
    s.view->GridInfo.SnapToGrid = true;
    s.view->GridInfo.SetGridSnap({50, 50});
    s.cmd->DoCommand("VGLINE");
    EXPECT_EQ(s.cmd->CaptionText(), "X Coord for guideline :");
    s.Move(240, 240);
    s.Click(297, 240);
    ASSERT_EQ(s.gis->VGuidelines.Count(), 1);
    EXPECT_EQ(s.gis->VGuidelines[0], 300.0);
    EXPECT_EQ(modified, 2);
    // Esc adds nothing.
    s.cmd->DoCommand("HGLINE");
    s.Move(10, 240);
    s.Key(Qt::Key_Escape);
    EXPECT_EQ(s.cmd->StackCount(), 0);
    EXPECT_EQ(s.gis->HGuidelines.Count(), 1);
    // Both are drawn across the map: dotted blue lines through the white
    // gaps between the squares.
    const QImage map = s.Map();
    SaveScreenshot(map, "guidelines.png");
    auto blueOn = [&](TVyPoint from, TVyPoint to) {
        const TPoint a = s.view->Grapher().WorldToScreen(from);
        const TPoint b = s.view->Grapher().WorldToScreen(to);
        int n = 0;
        for (int x = std::min(a.X, b.X); x <= std::max(a.X, b.X); ++x)
            for (int y = std::min(a.Y, b.Y); y <= std::max(a.Y, b.Y); ++y) {
                const QColor c = map.pixelColor(x, y);
                if (c.blue() > 200 && c.red() < 80) ++n;
            }
        return n;
    };
    EXPECT_GE(blueOn({282, 100}, {298, 100}), 4);
    EXPECT_GE(blueOn({300, 282}, {300, 298}), 4);
    EXPECT_EQ(blueOn({282, 150}, {298, 150}), 0);
}

TEST(Guidelines, MovedDeletedAndHorizontalFirst)
{
    Scene s;
    s.gis->HGuidelines.Add(90);
    s.gis->VGuidelines.Add(190);
    s.gis->SetModified(false);
    s.view->Repaint();
    s.view->WaitForPaint();
    s.cmd->DoCommand("MOVEGLINE");
    auto *a = s.Current<TMoveGuideLineAction>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(s.cmd->CaptionText(), "Select the guideline to move");
    // Away from both: not over, the arrow.
    s.Move(50, 250);
    EXPECT_FALSE(a->Over());
    EXPECT_EQ(s.view->cursor().shape(), Qt::ArrowCursor);
    // Near both: the horizontal one is taken.
    s.Move(191, 91);
    EXPECT_TRUE(a->Over());
    EXPECT_EQ(a->Kind(), 0);
    EXPECT_EQ(s.view->cursor().shape(), Qt::SplitVCursor);
    // Near the vertical one only.
    s.Move(191, 250);
    EXPECT_TRUE(a->Over());
    EXPECT_EQ(a->Kind(), 1);
    EXPECT_EQ(s.view->cursor().shape(), Qt::SplitHCursor);
    // Dragged inside the window: moved.
    QTest::mousePress(s.view, Qt::LeftButton, {}, s.At(191, 250));
    EXPECT_TRUE(a->Moving());
    EXPECT_EQ(s.cmd->CaptionText(), "Move the guideline to its new position");
    s.Move(250, 250);
    EXPECT_TRUE(a->Rubber().Shown());
    QTest::mouseRelease(s.view, Qt::LeftButton, {}, s.At(300, 250));
    ASSERT_EQ(s.gis->VGuidelines.Count(), 1);
    EXPECT_NEAR(s.gis->VGuidelines[0], 300, 1.5);
    EXPECT_FALSE(a->Moving());
    EXPECT_EQ(s.cmd->CaptionText(), "Select the guideline to move");
    // Dragged left of the window: deleted.
    s.Move(s.gis->VGuidelines[0], 250);
    ASSERT_TRUE(a->Over());
    QTest::mousePress(s.view, Qt::LeftButton, {}, s.At(s.gis->VGuidelines[0], 250));
    QTest::mouseMove(s.view, s.At(-60, 250));
    QTest::mouseRelease(s.view, Qt::LeftButton, {}, s.At(-60, 250));
    EXPECT_EQ(s.gis->VGuidelines.Count(), 0);
    EXPECT_EQ(s.gis->HGuidelines.Count(), 1);
    // Neither marks the map modified.
    EXPECT_FALSE(s.gis->Modified());
    // A guideline taken and gone from the list before the drop: the drop
    // leaves the list alone.
    s.Move(150, 91);
    ASSERT_TRUE(a->Over());
    QTest::mousePress(s.view, Qt::LeftButton, {}, s.At(150, 91));
    s.gis->HGuidelines.Clear();
    QTest::mouseRelease(s.view, Qt::LeftButton, {}, s.At(150, 200));
    EXPECT_EQ(s.gis->HGuidelines.Count(), 0);
    EXPECT_FALSE(a->Moving());
    s.gis->HGuidelines.Add(90);
    s.Key(Qt::Key_Escape);
    EXPECT_EQ(s.cmd->StackCount(), 0);
    // Without shown guidelines the command starts nothing.
    s.gis->ShowGuidelines = false;
    s.cmd->DoCommand("MOVEGLINE");
    EXPECT_EQ(s.cmd->StackCount(), 0);
}

TEST(Guidelines, KeptInTheMapDocument)
{
    QTemporaryDir dir;
    const QString doc = dir.filePath("river.VM2");
    {
        TVyGIS gis;
        gis.CreateNew(doc);
        TVyBaseLayer *layer = gis.MapLayers()->CreateLayer("BANK");
        ASSERT_NE(layer, nullptr);
        Scene s(&gis);
        s.cmd->DoCommand("HGLINE");
        s.Type("120");
        s.cmd->DoCommand("VGLINE");
        s.Type("-7.5");
        s.cmd->DoCommand("HGLINE");
        s.Type("60");
        // The guideline at 120 dragged out of the window goes.
        s.cmd->DoCommand("MOVEGLINE");
        s.Move(150, 121);
        QTest::mousePress(s.view, Qt::LeftButton, {}, s.At(150, 121));
        QTest::mouseMove(s.view, s.At(150, 400));
        QTest::mouseRelease(s.view, Qt::LeftButton, {}, s.At(150, 400));
        s.Key(Qt::Key_Escape);
        ASSERT_EQ(gis.HGuidelines.Count(), 1);
        gis.Save();
    }
    TVyGIS gis;
    gis.SetFileName(doc);
    gis.SetActive(true);
    ASSERT_EQ(gis.HGuidelines.Count(), 1);
    EXPECT_EQ(gis.HGuidelines[0], 60.0);
    ASSERT_EQ(gis.VGuidelines.Count(), 1);
    EXPECT_EQ(gis.VGuidelines[0], -7.5);
}

TEST(ClipArea, RectangleByDragOrTwoClicksLimitsThePainting)
{
    struct Case {
        const char *name;
        int dx, dy;  // drag in pixels
        bool setAtRelease;
    };
    const Case cases[] = {
        {"drag of 10 x 10 sets it at release", 10, 10, true},
        {"drag of 10 x 3 waits for a second click", 10, 3, false},
    };
    for (const Case &c : cases) {
        Scene s;
        int changed = 0;
        s.gis->OnClippedAreaChanged = [&](void *sender) {
            EXPECT_EQ(sender, s.gis);
            ++changed;
        };
        s.cmd->DoCommand("SETCLIPAREA");
        auto *a = s.Current<TSetClipAreaAction>();
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->WaitingForPoint);
        EXPECT_EQ(s.cmd->CaptionText(), "First corner");
        const QPoint from = s.At(110, 110);
        s.MovePixel(from + QPoint(5, 5));
        s.MovePixel(from);
        EXPECT_FALSE(a->WaitingForPoint);
        QTest::mousePress(s.view, Qt::LeftButton, {}, from);
        EXPECT_EQ(s.cmd->CaptionText(), "other corner");
        s.MovePixel(from + QPoint(c.dx, -c.dy));
        QTest::mouseRelease(s.view, Qt::LeftButton, {}, from + QPoint(c.dx, -c.dy));
        s.view->WaitForPaint();
        EXPECT_EQ(s.cmd->StackCount(), c.setAtRelease ? 0 : 1) << c.name;
        if (!c.setAtRelease) {
            EXPECT_FALSE(s.gis->MapInfo()->GetIsAreaClipped());
            s.Click(270, 170);
        }
        EXPECT_EQ(s.cmd->StackCount(), 0) << c.name;
        EXPECT_EQ(changed, 1);
        TVyBaseMapInfo &info = *s.gis->MapInfo();
        EXPECT_TRUE(info.GetIsAreaClipped());
        EXPECT_EQ(info.GetClipAreaKind(), 0);
        TVyRect r;
        info.GetAreaClipped(r);
        EXPECT_NEAR(r.X1, 110, 1.5) << c.name;
        EXPECT_NEAR(r.Y2, 110 + (c.setAtRelease ? c.dy : 60), 1.5) << c.name;
        EXPECT_LT(r.Y1, r.Y2);
        s.view->WaitForPaint();
        if (c.setAtRelease) continue;
        // Square 6 (100..180) is cut at 110; square 7 drawn up to 170;
        // square 1 is gone.
        SaveScreenshot(s.Map(), "cliparea_rect.png");
        EXPECT_EQ(s.MapPixel(105, 140), QColor(Qt::white));
        EXPECT_NE(s.MapPixel(115, 140), QColor(Qt::white));
        EXPECT_NE(s.MapPixel(260, 160), QColor(Qt::white));
        EXPECT_EQ(s.MapPixel(260, 176), QColor(Qt::white));
        EXPECT_EQ(s.MapPixel(40, 40), QColor(Qt::white));
    }
}

TEST(ClipArea, EnterTakesThePointerAsTheOtherCornerEscLeavesItAlone)
{
    Scene s;
    int changed = 0;
    s.gis->OnClippedAreaChanged = [&](void *) { ++changed; };
    // A polygonal clip area set before.
    s.gis->MapInfo()->SetClipAreaKind(1);
    // Enter before any corner: no rectangle, nothing changes.
    s.cmd->DoCommand("SETCLIPAREA");
    s.Move(50, 50);
    s.Key(Qt::Key_Return);
    EXPECT_EQ(s.cmd->StackCount(), 0);
    EXPECT_FALSE(s.gis->MapInfo()->GetIsAreaClipped());
    // Esc after a corner: nothing changes.
    s.cmd->DoCommand("SETCLIPAREA");
    s.Click(50, 50);
    s.Key(Qt::Key_Escape);
    EXPECT_EQ(s.cmd->StackCount(), 0);
    EXPECT_FALSE(s.gis->MapInfo()->GetIsAreaClipped());
    // Enter after a corner: the rectangle to the pointer, a rectangular
    // clip area shown at once.
    s.cmd->DoCommand("SETCLIPAREA");
    s.Click(150, 150);
    s.Move(-10, 350 - 60);
    s.Key(Qt::Key_Return);
    EXPECT_EQ(s.cmd->StackCount(), 0);
    TVyBaseMapInfo &info = *s.gis->MapInfo();
    EXPECT_TRUE(info.GetIsAreaClipped());
    EXPECT_EQ(info.GetClipAreaKind(), 0);
    EXPECT_EQ(changed, 1);
    TVyRect r;
    info.GetAreaClipped(r);
    EXPECT_NEAR(r.X1, -10, 1.5);
    EXPECT_NEAR(r.X2, 150, 1.5);
    s.view->WaitForPaint();
    EXPECT_NE(s.MapPixel(40, 240), QColor(Qt::white));
    EXPECT_EQ(s.MapPixel(240, 240), QColor(Qt::white));
}

TEST(ClipArea, PolygonClosedAndLimitsThePainting)
{
    Scene s;
    int changed = 0;
    s.gis->OnClippedAreaChanged = [&](void *) { ++changed; };
    s.cmd->DoCommand("CLIPPOLYAREA");
    EXPECT_EQ(s.cmd->CaptionText(), "Clipping entity, ");
    // Two points are not enough: the error box, and the action goes on.
    s.Type("0,0");
    s.Type("400,0");
    s.Key(Qt::Key_Return);
    ASSERT_EQ(s.dialogs.Shown.size(), 1u);
    EXPECT_EQ(s.dialogs.Shown[0].Text, "Need more points to build entity !");
    EXPECT_EQ(s.cmd->StackCount(), 1);
    // Undo takes back a point; a third and fourth make the triangle
    // (0,0) (400,0) (0,300).
    s.Type("300,300");
    s.cmd->DoCommand("UNDO");
    s.Type("0,300");
    s.Key(Qt::Key_Return);
    EXPECT_EQ(s.cmd->StackCount(), 0);
    EXPECT_EQ(changed, 1);
    const TVyVector &ring = s.gis->ClipPolygonalArea();
    ASSERT_EQ(ring.Count(), 4);
    EXPECT_EQ(ring[0].X, 0);
    EXPECT_EQ(ring[1].X, 400);
    EXPECT_EQ(ring[2].Y, 300);
    EXPECT_EQ(ring[3].X, ring[0].X);
    EXPECT_EQ(ring[3].Y, ring[0].Y);
    TVyBaseMapInfo &info = *s.gis->MapInfo();
    EXPECT_TRUE(info.GetIsAreaClipped());
    EXPECT_EQ(info.GetClipAreaKind(), 1);
    TVyRect r;
    info.GetAreaClipped(r);
    EXPECT_EQ(r.X2, 400);
    EXPECT_EQ(r.Y2, 300);
    s.view->WaitForPaint();
    SaveScreenshot(s.Map(), "cliparea_polygon.png");
    // Below the diagonal drawn; above it cut away.
    EXPECT_NE(s.MapPixel(40, 40), QColor(Qt::white));
    EXPECT_EQ(s.MapPixel(360, 270), QColor(Qt::white));
    EXPECT_EQ(s.MapPixel(250, 250), QColor(Qt::white));
    EXPECT_NE(s.MapPixel(150, 120), QColor(Qt::white));
}
