// The AccuDraw toolbox and settings dialog with real input: a polyline
// drawn with values typed on the toolbox (a locked delta X, then distance
// and angle in polar mode along the compass turned to the last segment) is
// stored exactly, and nothing is left on the view afterwards.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <memory>

#include "framework/model/core/VyVector.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/tests/support/VyTestMap.h"
#include "framework/storage/layers/VyLayer.h"
#include "framework/ui/controls/VyColorBox.h"
#include "framework/ui/controls/VyNumEd.h"
#include "framework/ui/drawaids/VyAccuDrawForm.h"
#include "framework/ui/drawaids/VyAccuDrawSettings.h"
#include "framework/ui/tests/support/VyWidgetTestApp.h"
#include "framework/view/accudraw/VyAccuDraw.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/tests/support/VyCmdLineWindow.h"
#include "framework/view/tests/support/VyMapArea.h"
#include "framework/view/views/VyDrawBox.h"

namespace {

// Degrees to radians, for angles the toolbox takes in degrees.
constexpr double kDeg = M_PI / 180.0;

class DrawGIS : public TVyBaseGIS {
public:
    DrawGIS()
    {
        SetMapInfo(std::make_unique<TVyTestMapInfo>(this));
        SetActiveFlag(true);
    }
    // Map writes do nothing and CreateLayer yields null, so the only layer is the one AddLayer
    // makes.
    void WriteMapFile(const QString &) override {}
    TVyBaseLayer *CreateLayer(const QString &) override { return nullptr; }
    TVyLayer *AddLayer(const QString &name)
    {
        // Layer files are created in the temporary directory, which goes away with the GIS.
        auto *l = new TVyLayer(Layers(), dir.filePath(name) + ".VD2");
        l->CreateFiles(dir.filePath(name), false, 0, 0);
        l->Open();
        return l;
    }
    QTemporaryDir dir;
};

// Declared as Scene's first member so the widget application exists before any other member is
// built.
struct AppGuard {
    AppGuard() { EnsureWidgetTestApp(); }
};

struct Scene {
    Scene()
    {
        layer = gis.AddLayer("LINES");
        win = std::make_unique<TVyCmdLineWindow>(gis, 520, 440);
        view = win->View;
        cmd = win->Cmd;
        view->SliceMilliseconds = 0;
        EXPECT_TRUE(win->Show());
        // The view shows world 0..1000 by 0..800, so every world point used below is on screen.
        view->SetViewTo({0, 0, 1000, 800});
        view->WaitForPaint();
        cmd->AddDrawBox(view);
        // No modifiers are reported, so keys held on the test machine cannot change AccuDraw's
        // behaviour.
        cmd->AccuDraw().QueryModifiers = [] { return Qt::KeyboardModifiers(); };
        toolbox = std::make_unique<TfrmAccuDraw>(cmd);
        const QRect frame = win->Window.frameGeometry();
        // The toolbox sits 20 pixels right of the window frame, clear of the map.
        toolbox->move(frame.right() + 20, frame.top());
        toolbox->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(toolbox.get()));
    }
    QPoint Device(const TVyPoint &w) const
    {
        // World to device through the view's grapher, for clicks at world points.
        const TPoint d = view->Grapher().WorldToScreen(w);
        return {d.X, d.Y};
    }
    void Type(const QString &text) { win->Type(text); }
    // Types a number into a toolbox field (calculator entry: the first
    // digit replaces the value).
    void TypeInto(TVyNumEd *edit, const QString &digits)
    {
        // Focus comes first so the key clicks reach the field.
        edit->setFocus();
        QTest::keyClicks(edit, digits);
    }
    TVyAccuDraw &ad() { return cmd->AccuDraw(); }
    void MoveTo(const QPoint &at) { EXPECT_TRUE(win->MoveTo(at)); }
    QImage Fresh() { return win->Fresh(); }

    AppGuard app;
    DrawGIS gis;
    TVyLayer *layer = nullptr;
    std::unique_ptr<TVyCmdLineWindow> win;
    TVyDrawBox *view = nullptr;
    TVyCmdLine *cmd = nullptr;
    std::unique_ptr<TfrmAccuDraw> toolbox;
};

}  // namespace

TEST(AccuDrawToolbox, APolylineDrawnWithTypedValuesIsStoredExactly)
{
    Scene s;
    s.Type("PLINE");
    // PLINE shows the compass, and the toolbox starts with rectangular labels.
    ASSERT_TRUE(s.ad().Showing());
    EXPECT_EQ(s.toolbox->Label1()->text(), "Delta X : ");
    EXPECT_EQ(s.toolbox->Label2()->text(), "Delta Y : ");
    // First point typed: the compass moves there, unturned.
    s.Type("100,100");
    const TVyPoint p1{100, 100};
    EXPECT_EQ(s.ad().Origin().X, 100);
    EXPECT_EQ(s.ad().Rotation(), 0);

    // Delta X 150 typed on the toolbox locks X; the click gives Y.
    s.TypeInto(s.toolbox->Edit1(), "150");
    // Typing into the first field locks X to 150, so the click's own X is not used.
    EXPECT_TRUE(s.toolbox->Lock1()->isChecked());
    EXPECT_TRUE(s.ad().XLocked);
    EXPECT_DOUBLE_EQ(s.ad().XLock, 150);
    const QPoint click2 = s.Device({230, 260});
    s.MoveTo(click2);
    MapClick(*s.view, Qt::LeftButton, click2);
    const double y2 = s.view->ToWorld(click2.x(), click2.y()).Y;
    // p2.X is 100 + 150 = 250, and Y is wherever the click maps.
    const TVyPoint p2{250, y2};
    // The compass sits on the new point, turned along the segment.
    EXPECT_EQ(s.ad().Origin().X, p2.X);
    EXPECT_EQ(s.ad().Origin().Y, p2.Y);
    // The compass turns along p1 to p2, so later polar angles are measured from this direction.
    const double rot2 = std::atan2(p2.Y - p1.Y, p2.X - p1.X);
    EXPECT_DOUBLE_EQ(s.ad().Rotation(), rot2);

    // Polar: distance 120 and angle 90 degrees from the turned axis.
    QTest::mouseClick(s.toolbox->PolarButton(), Qt::LeftButton);
    EXPECT_TRUE(s.ad().PolarMode());
    EXPECT_EQ(s.toolbox->Label1()->text(), "Distance : ");
    EXPECT_EQ(s.toolbox->Label2()->text(), "Angle : ");
    // Switching to polar drops the rectangular X lock.
    EXPECT_FALSE(s.ad().XLocked);
    s.TypeInto(s.toolbox->Edit1(), "120");
    s.TypeInto(s.toolbox->Edit2(), "90");
    EXPECT_TRUE(s.toolbox->Lock2()->isChecked());
    EXPECT_DOUBLE_EQ(s.ad().YLock, 90 * kDeg);
    const QPoint anywhere = s.Device({700, 300});
    s.MoveTo(anywhere);
    MapClick(*s.view, Qt::LeftButton, anywhere);
    // With both locks set, the point is 120 units at 90 degrees plus rot2, wherever the click
    // lands.
    const double a3 = 90 * kDeg + rot2;
    const TVyPoint p3{p2.X + 120 * std::cos(a3), p2.Y + 120 * std::sin(a3)};
    const double rot3 = std::atan2(p3.Y - p2.Y, p3.X - p2.X);
    EXPECT_DOUBLE_EQ(s.ad().Rotation(), rot3);
    // The locks stay: the next click turns another 90 degrees from the
    // segment just drawn.
    s.MoveTo(s.Device({50, 700}));
    MapClick(*s.view, Qt::LeftButton, s.Device({50, 700}));
    // The locks are kept, so the fourth point is again 120 units at 90 degrees from the new
    // segment's direction.
    const double a4 = 90 * kDeg + rot3;
    const TVyPoint p4{p3.X + 120 * std::cos(a4), p3.Y + 120 * std::sin(a4)};
    const QImage drawing = s.win->Window.grab().toImage();
    // Pictures of the drawing and the toolbox are saved to the build folder; nothing is compared
    // with them.
    drawing.save(QStringLiteral(USTRAVI_BINARY_DIR) + "/accudraw_pline.png");
    s.toolbox->grab().toImage().save(QStringLiteral(USTRAVI_BINARY_DIR) + "/accudraw_toolbox.png");

    // Return ends PLINE, which empties the command stack and hides the compass.
    QTest::keyClick(s.view, Qt::Key_Return);
    ASSERT_EQ(s.cmd->StackCount(), 0);
    EXPECT_FALSE(s.ad().Showing());
    ASSERT_EQ(s.layer->GetRecordCount(), 1);
    // Record numbers start at 1, and all four points must match within 1e-9.
    std::unique_ptr<TVyEntity> e = s.layer->LoadEntityWithRecno(1);
    ASSERT_EQ(e->Points().Count(), 4);
    const TVyPoint want[] = {p1, p2, p3, p4};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(e->Points()[i].X, want[i].X, 1e-9) << i;
        EXPECT_NEAR(e->Points()[i].Y, want[i].Y, 1e-9) << i;
    }
    // No ghost: the view equals a fresh paint.
    s.view->WaitForPaint();
    const QImage after = GrabMap(*s.view);
    // A repaint from scratch must equal the shown view, so no compass or rubber band remains.
    EXPECT_EQ(after, s.Fresh());
}

TEST(AccuDrawToolbox, LockBoxesAndKeysSetTheLocksAndClosingHidesTheCompass)
{
    Scene s;
    s.Type("PLINE");
    s.Type("100,100");
    // A lock box writes its field's value again.
    s.TypeInto(s.toolbox->Edit2(), "40");
    EXPECT_TRUE(s.ad().YLocked);
    QTest::mouseClick(s.toolbox->Lock2(), Qt::LeftButton);
    EXPECT_FALSE(s.ad().YLocked);
    // YLock is zeroed by hand so that checking the box again can only get 40 back from the field.
    s.ad().YLock = 0;
    QTest::mouseClick(s.toolbox->Lock2(), Qt::LeftButton);
    EXPECT_TRUE(s.ad().YLocked);
    EXPECT_DOUBLE_EQ(s.ad().YLock, 40);
    // D and X lock the first value, A and Y the second.
    s.ad().ClearLocks();
    s.toolbox->Refresh();
    struct Key {
        Qt::Key key;
        bool first;
    };
    for (const Key k :
         {Key{Qt::Key_D, true}, {Qt::Key_X, true}, {Qt::Key_A, false}, {Qt::Key_Y, false}}) {
        // Locks are cleared and the toolbox refreshed each time, so only the pressed key's own
        // lock can be set.
        s.ad().ClearLocks();
        s.toolbox->Refresh();
        QTest::keyClick(s.toolbox->Edit1(), k.key);
        EXPECT_EQ(s.ad().XLocked, k.first) << k.key;
        EXPECT_EQ(s.ad().YLocked, !k.first) << k.key;
    }
    // In polar mode the angle is stored in radians.
    QTest::mouseClick(s.toolbox->PolarButton(), Qt::LeftButton);
    s.TypeInto(s.toolbox->Edit2(), "30");
    // 30 degrees is stored as about 0.5236 radians.
    EXPECT_DOUBLE_EQ(s.ad().YLock, 30 * kDeg);
    QTest::mouseClick(s.toolbox->RectangularButton(), Qt::LeftButton);
    EXPECT_FALSE(s.ad().PolarMode());
    EXPECT_EQ(s.toolbox->Edit1()->NumericValue(), 0);
    // Closing the toolbox hides the compass; the view shows no ghost.
    ASSERT_TRUE(s.ad().Showing());
    s.toolbox->close();
    // Closing the toolbox hides the compass, and the map must then equal a fresh paint.
    EXPECT_FALSE(s.ad().Showing());
    EXPECT_EQ(GrabMap(*s.view), s.Fresh());
}

TEST(AccuDrawToolbox, TheToolboxShowsTheDeltasOfTheCursor)
{
    Scene s;
    s.Type("PLINE");
    s.Type("100,100");
    const QPoint at = s.Device({400, 500});
    s.MoveTo(at);
    const TVyPoint w = s.view->ToWorld(at.x(), at.y());
    // The rectangular fields show the cursor's offset from the origin 100,100 within 1e-4.
    EXPECT_NEAR(s.toolbox->Edit1()->NumericValue(), w.X - 100, 1e-4);
    EXPECT_NEAR(s.toolbox->Edit2()->NumericValue(), w.Y - 100, 1e-4);
    QTest::mouseClick(s.toolbox->PolarButton(), Qt::LeftButton);
    // The detour through another point makes the return to at a fresh move with polar mode on.
    s.MoveTo(s.Device({300, 100}));
    s.MoveTo(at);
    // The polar fields show the distance of the same offset and its angle in degrees.
    EXPECT_NEAR(s.toolbox->Edit1()->NumericValue(), std::hypot(w.X - 100, w.Y - 100), 1e-4);
    EXPECT_NEAR(s.toolbox->Edit2()->NumericValue(), std::atan2(w.Y - 100, w.X - 100) / kDeg, 1e-4);
    // A mode switched elsewhere shows on the toolbox.
    s.ad().SetPolarMode(false);
    EXPECT_EQ(s.toolbox->Label1()->text(), "Delta X : ");
    EXPECT_TRUE(s.toolbox->RectangularButton()->isChecked());
}

TEST(AccuDrawSettings, OkWritesEverySettingAndCancelNone)
{
    EnsureWidgetTestApp();
    TVyCmdLine cmd;
    TVyAccuDraw &a = cmd.AccuDraw();
    {
        // The dialog opens on the current settings; changes followed by reject must leave them
        // alone.
        TfrmAccuDrawSetts d(a);
        EXPECT_TRUE(d.EnabledBox->isChecked());
        EXPECT_EQ(d.WidthEdit->value(), 80);
        EXPECT_EQ(d.ToleranceEdit->value(), 10);
        EXPECT_EQ(d.PenWidthEdit->value(), 1);
        EXPECT_EQ(d.XAxisColorBox->SelectionColor(), 0x0000FF);
        d.WidthEdit->setValue(120);
        d.EnabledBox->setChecked(false);
        d.reject();
    }
    // After reject the width is still 80 and AccuDraw is still enabled.
    EXPECT_EQ(a.Width, 80);
    EXPECT_TRUE(a.Enabled);
    TfrmAccuDrawSetts d(a);
    d.EnabledBox->setChecked(false);
    d.SnapToAxisBox->setChecked(false);
    d.SnapUnRotatedBox->setChecked(false);
    d.RotateToSegmentsBox->setChecked(false);
    d.SnapSameDistanceBox->setChecked(false);
    d.CtrlAltSuspendBox->setChecked(false);
    d.ReshapeAdvanceBox->setChecked(true);
    d.WidthEdit->setValue(120);
    d.ToleranceEdit->setValue(14);
    // The pen width is typed, two digits at most.
    d.PenWidthEdit->setFocus();
    d.PenWidthEdit->selectAll();
    // Typing 345 keeps 34, because the third digit is refused.
    QTest::keyClicks(d.PenWidthEdit, QStringLiteral("345"));
    EXPECT_EQ(d.PenWidthEdit->value(), 34);
    d.XAxisColorBox->SetSelectionColor(0x00FFFF);
    d.YAxisColorBox->SetSelectionColor(0x808000);
    d.HiliteColorBox->SetSelectionColor(0x800080);
    d.FrameColorBox->SetSelectionColor(0x008000);
    d.SnapColorBox->SetSelectionColor(0x000080);
    d.show();
    // Return accepts the dialog, and every checkbox, number and colour is then written back.
    QTest::keyClick(&d, Qt::Key_Return);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_FALSE(a.Enabled);
    EXPECT_FALSE(a.SnapToAxis);
    EXPECT_FALSE(a.SnapUnRotated);
    EXPECT_FALSE(a.RotateToSegments);
    EXPECT_FALSE(a.SnapSameDistance);
    EXPECT_FALSE(a.CtrlAltSuspend);
    EXPECT_TRUE(a.ReshapeAdvance);
    EXPECT_EQ(a.Width, 120);
    EXPECT_EQ(a.Tolerance, 14);
    EXPECT_EQ(a.PenWidth, 34);
    EXPECT_EQ(a.XAxisColor, 0x00FFFF);
    EXPECT_EQ(a.YAxisColor, 0x808000);
    EXPECT_EQ(a.HiliteColor, 0x800080);
    EXPECT_EQ(a.FrameColor, 0x008000);
    EXPECT_EQ(a.SnapColor, 0x000080);
    const QImage look = d.grab().toImage();
    look.save(QStringLiteral(USTRAVI_BINARY_DIR) + "/accudraw_settings.png");
}
