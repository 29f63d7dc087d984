// The measure action's balloon with real clicks: an information balloon
// titled "측정" over the view, showing the area and length of the line
// measured so far, gone with the action.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

#include "framework/model/core/VyVector.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/model/tests/support/VyTestMap.h"
#include "framework/storage/layers/VyLayer.h"
#include "framework/ui/controls/VyBalloon.h"
#include "framework/ui/measuring/VyMeasureBalloonInstall.h"
#include "framework/ui/tests/support/VyWidgetTestApp.h"
#include "framework/view/accudraw/VyAccuDraw.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/measuring/VyMeasureBalloon.h"
#include "framework/view/measuring/VyMeasuresAction.h"
#include "framework/view/snapping/VyAccuSnap.h"
#include "framework/view/views/VyDrawBox.h"

namespace {

// Test map with a single layer, created as files named "A" in a temporary directory; writing the
// map file does nothing and no other layer can be created. The member dir is already constructed
// when the body runs.
class MeasureGIS : public TVyBaseGIS {
public:
    MeasureGIS()
    {
        SetMapInfo(std::make_unique<TVyTestMapInfo>(this));
        SetActiveFlag(true);
        auto *l = new TVyLayer(Layers(), dir.filePath("A") + ".VD2");
        l->CreateFiles(dir.filePath("A"), false, 0, 0);
        l->Open();
    }
    void WriteMapFile(const QString &) override {}
    TVyBaseLayer *CreateLayer(const QString &) override { return nullptr; }
    QTemporaryDir dir;
};

// Joins the text of every label inside the balloon, each followed by "|", so a title label "측정"
// reads "측정|". Returns an empty string when there is no control or it shows no balloon.
QString BalloonLabels(TBalloonControl *control)
{
    TBalloon *b = control ? control->Balloon() : nullptr;
    if (!b) return {};
    QString all;
    for (QLabel *l : b->findChildren<QLabel *>()) all += l->text() + "|";
    return all;
}

}  // namespace

TEST(MeasureBalloon, ShowsAreaAndLengthOverTheView)
{
    EnsureWidgetTestApp();
    QLocale::setDefault(QLocale::c());
    InstallMeasureBalloon();
    MeasureGIS gis;
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *view = new TVyDrawBox(&window);
    auto *cmd = new TVyCmdLine(&window);
    layout->addWidget(view, 1);
    layout->addWidget(cmd);
    view->SetColor(0xFFFFFF);
    view->SliceMilliseconds = 0;
    view->SetGIS(&gis);
    window.resize(420, 340);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    view->SetViewTo({-20, -20, 400, 300});
    view->WaitForPaint();
    cmd->AddDrawBox(view);
    // AccuDraw and AccuSnap are off and only the 50 m grid snaps, so the clicks at (1,2), (199,3)
    // and (202,99) land on (0,0), (200,0) and (200,100).
    cmd->AccuDraw().Enabled = false;
    cmd->AccuSnap()->SetEnabled(false);
    view->GridInfo.SnapToGrid = true;
    view->GridInfo.SetGridSnap({50, 50});
    // WorldToScreen gives a point in the view's client area, so the client rect's offset is added
    // to get the widget point QTest clicks at.
    auto at = [&](double x, double y) {
        const TPoint d = view->Grapher().WorldToScreen({x, y});
        return QPoint(d.X, d.Y) + view->ClientRect().topLeft();
    };
    cmd->DoCommand("MEASURES");
    auto *action = dynamic_cast<TMeasuresAction *>(cmd->CurrentAction());
    ASSERT_NE(action, nullptr);
    TBalloonControl *control = MeasureBalloonControl(action->Balloon());
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->BalloonType, blnInfo);
    EXPECT_EQ(control->Position, blnArrowTopLeft);
    for (QPoint p : {at(1, 2), at(199, 3), at(202, 99)})
        QTest::mouseClick(view, Qt::LeftButton, {}, p);
    ASSERT_NE(control->Balloon(), nullptr);
    EXPECT_EQ(control->Control, view);
    const QString labels = BalloonLabels(control);
    EXPECT_TRUE(labels.contains(QString::fromUtf8("측정|"))) << labels.toStdString();
    // The triangle (0,0) (200,0) (200,100): half of 200 x 100; 300 long.
    EXPECT_TRUE(labels.contains(QString::fromUtf8("면적 = 10000.000 ㎡"))) << labels.toStdString();
    EXPECT_TRUE(labels.contains(QString::fromUtf8("거리 = 300.000 m"))) << labels.toStdString();
    // QPointer becomes null if the balloon is deleted, so the check after Escape can't touch a
    // dead widget.
    QPointer<TBalloon> shown = control->Balloon();
    // It hangs inside the view, never above it where the menu and the tool
    // bars are.
    const QRect viewArea(view->mapToGlobal(QPoint(0, 0)), view->size());
    EXPECT_GE(shown->geometry().top(), viewArea.top());
    EXPECT_GE(shown->geometry().left(), viewArea.left());
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_EQ(cmd->StackCount(), 0);
    // Lets the queued hide or deletion of the balloon run before it is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(shown.isNull() || !shown->isVisible());
    SetMeasureBalloonFactory({});
    QLocale::setDefault(QLocale::system());
}
