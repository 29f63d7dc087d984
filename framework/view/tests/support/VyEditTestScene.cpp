/*
 * Builds the editing scene declared in its header and drives it with real input. The constructor
 * writes the layers, lays the view above the command line, shows the window over a fixed world
 * window and starts recording status messages. The input helpers turn world points into widget
 * points through the view's grapher, and most of them then wait for the view's paint to finish, so
 * a later check sees the redrawn map. Bytes and Points read a record back from a layer for
 * comparison, and the destructor resets the default action factory to an empty one.
 */
#include "framework/view/tests/support/VyEditTestScene.h"

#include "framework/view/tests/support/VyCmdLineWindow.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include "framework/model/core/VyStream.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/entities/VyPointEntities.h"
#include "framework/model/layers/VyBaseLayerInfo.h"
#include "framework/storage/layers/VyLayer.h"
#include "framework/view/accudraw/VyAccuDraw.h"
#include "framework/view/actions/VyDefaultActionInstall.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/snapping/VyAccuSnap.h"
#include "framework/view/views/VyDrawBox.h"

TVyEditTestScene::TVyEditTestScene()
{
    EnsureWidgetTestApp();
    base = gis.AddLayer("BASE");
    AddPolygonGrid(*base, 4, 3, 0, 0, 100);
    AddPolyline(*base, {{20, 300}, {380, 300}}, 0x0000FF);
    TVyPointEntity point;
    point.Points().PutPoint(0, {390, 150});
    base->AddEntity(&point);
    locked = gis.AddLayer("LOCKED");
    AddPolygon(*locked, {{200, 200}, {240, 200}, {240, 240}, {200, 240}, {200, 200}}, 0x00FF00);
    // The square is written before the layer is locked, so its record exists while editing
    // commands still meet a locked layer.
    locked->LayerInfo()->SetLocked(true);
    gis.UpdateExtension();
    gis.SetCurrentLayerByName("BASE");
    LayViewAboveCmdLine(window, &gis, view, cmd);
    InstallTheDefaultAction();
    // The world window -20..420 by -20..340 leaves a margin of at least 20 units around everything
    // written: the grid, line and point span 0..390 in x and 0..300 in y.
    EXPECT_TRUE(ShowEditingWindow(window, *view, *cmd, {440, 364}, {-20, -20, 420, 340}));
    cmd->SetDefaultAction(nullptr);
    // Messages are appended in arrival order, and the sender pointer is ignored.
    cmd->OnStatusMessage = [this](void *, const QString &text) { status.push_back(text); };
}

TVyEditTestScene::~TVyEditTestScene()
{
    SetDefaultActionFactory({});
}

QPoint TVyEditTestScene::At(double x, double y) const
{
    const TPoint d = view->Grapher().WorldToScreen({x, y});
    // The grapher counts from the map area's corner but mouse events count from the widget's, so
    // the client offset is added; with no border or scroll bars it is (0, 0) and the point is
    // unchanged.
    return QPoint(d.X, d.Y) + view->ClientRect().topLeft();
}

void TVyEditTestScene::Click(double x, double y, Qt::KeyboardModifiers m)
{
    // The move comes before the click, so the view has the pointer at the point when the press
    // arrives.
    QTest::mouseMove(view, At(x, y));
    QTest::mouseClick(view, Qt::LeftButton, m, At(x, y));
    // Waiting for the paint lets the caller check the map as the click left it.
    view->WaitForPaint();
}

void TVyEditTestScene::MoveTo(double x, double y)
{
    QTest::mouseMove(view, At(x, y));
}

void TVyEditTestScene::Type(const QString &text)
{
    // The edit takes focus first, so the typed keys and the Return land in the command line.
    cmd->Edit()->setFocus();
    QTest::keyClicks(cmd->Edit(), text);
    QTest::keyClick(cmd->Edit(), Qt::Key_Return);
    view->WaitForPaint();
}

void TVyEditTestScene::Key(Qt::Key key)
{
    // The view takes focus so that the key goes to the view and not to the command line.
    view->setFocus();
    QTest::keyClick(view, key);
    view->WaitForPaint();
}

QByteArray TVyEditTestScene::Bytes(TVyBaseLayer *layer, int32_t recno)
{
    std::unique_ptr<TVyEntity> e = layer->LoadEntityWithRecno(recno);
    // A record that cannot be loaded gives an empty array.
    if (!e) return {};
    TVyMemoryStream m;
    e->SaveToStream(m);
    return m.ToByteArray();
}

std::vector<TVyPoint> TVyEditTestScene::Points(TVyBaseLayer *layer, int32_t recno)
{
    std::vector<TVyPoint> out;
    std::unique_ptr<TVyEntity> e = layer->LoadEntityWithRecno(recno);
    if (!e) return out;
    // The points are copied out because the entity is destroyed when the function returns.
    const TVyVector &v = e->DrawPoints();
    for (int i = 0; i < v.Count(); ++i) out.push_back(v[i]);
    return out;
}

void TVyEditTestScene::Select(TVyBaseLayer *layer, int32_t recno)
{
    view->Selection().Add(layer, recno);
}

QString TVyEditTestScene::Prompt() const
{
    return cmd->CaptionText();
}
