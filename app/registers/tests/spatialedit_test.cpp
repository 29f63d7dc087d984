// The spatial editing window on a fresh copy of the sample map, through its
// menu entry's window table and real mouse and keys: a chosen kind leaves
// its layer the only selectable one, unlocked and current, with the kind's
// map mode; a click on the main map then selects only that layer's
// objects; a moved object keeps its attribute row and undo restores it;
// "삭제" after confirmation deletes the object with its row, and undo
// brings both back; another pick or a map command clears the chosen kind.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QPushButton>

#include "app/registers/editors/FrmET1.h"
#include "app/shell/common/CommonFunctions.h"
#include "app/shell/kit/WorkContext.h"
#include "app/shell/main/FrmMain.h"
#include "app/shell/state/AppState.h"
#include "app/shell/tests/support/ShellTestEnvironment.h"
#include "app/shell/tests/support/WorkWindowFixture.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayerInfo.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/layers/VySelection.h"
#include "framework/model/tables/VyBaseTable.h"
#include "framework/storage/map/VyGIS.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/views/VyDrawBox.h"

#include <functional>

namespace {

// The returned pointer is kept only so the registration runs at static initialization, before any
// test starts; Google Test owns the environment object from then on.
const auto *const environment =
    ::testing::AddGlobalTestEnvironment(new TShellTestEnvironment("registers_spatialedit_test"));

// Comparing std::string values lets a failed expectation print both texts readably.
std::string S(const QString &t)
{
    return t.toStdString();
}

// Each test opens the spatial editing window through its registered name and keeps the main
// window's drawing view and map for the helpers below.
class SpatialEdit : public TWorkWindowFixture {
protected:
    void SetUp() override
    {
        TWorkWindowFixture::SetUp();
        // The dynamic cast gives null if the registered form is of another class, and the
        // assertion stops the test before its body runs.
        w = dynamic_cast<TfrmET1 *>(OpenRegistered(QStringLiteral("frmET1")));
        ASSERT_NE(w, nullptr);
        // Waiting for exposure gives the tree real item rectangles, which Choose clicks at their
        // centres.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        view = Main->VyDrawBox1;
        map = Main->VyGIS1;
    }
    // Kinds are numbered from 1, so Choose(13) clicks top-level item 12. The NumberRole check
    // catches a tree in another order. An ASSERT here leaves only this helper, so the calling test
    // keeps running after a failure. ImageRole 1 marks the item as chosen.
    void Choose(int number)
    {
        QTreeWidget *tree = w->Tree();
        QTreeWidgetItem *item = tree->topLevelItem(number - 1);
        ASSERT_EQ(item->data(0, TfrmET1::NumberRole).toInt(), number);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(item).center());
        EXPECT_EQ(item->data(0, TfrmET1::ImageRole).toInt(), 1);
    }
    TVyBaseLayer *Layer(const QString &name) const
    {
        // A negative index means no layer has that name; the null result lets callers skip kinds
        // the map lacks.
        const int at = map->Layers()->IndexOfName(name);
        return at >= 0 ? map->Layers()->Items(at) : nullptr;
    }
    // The record's attribute row (keys) and its extent.
    static QString Row(TVyBaseLayer &layer, int32_t recno)
    {
        // SetRecNo moves the table's current record, so calling Row changes that cursor as a side
        // effect. Fields are trimmed so padded values compare equal.
        TVyBaseTable *t = layer.GetDBTable();
        t->SetRecNo(recno);
        if (t->Deleted()) return QStringLiteral("(deleted)");
        return t->FieldGet(QStringLiteral("R_STREAM")).trimmed() + u'|' +
               t->FieldGet(QStringLiteral("F_CODE")).trimmed() + u'|' +
               t->FieldGet(QStringLiteral("S_CODE")).trimmed();
    }
    // A record that loads no entity, as after a deletion, yields EmptyRect.
    static TVyRect Extent(TVyBaseLayer &layer, int32_t recno)
    {
        std::unique_ptr<TVyEntity> e = layer.LoadEntityWithRecno(recno);
        return e ? e->Extent() : EmptyRect;
    }
    // WorldToScreen gives a point relative to the client area; adding the area's top-left turns it
    // into view coordinates that QTest can click.
    QPoint At(const TVyPoint &p) const
    {
        const TPoint d = view->Grapher().WorldToScreen(p);
        return QPoint(d.X, d.Y) + view->ClientRect().topLeft();
    }
    // Focus comes first so the keys reach the command line's edit. Return submits the text, and
    // the wait lets the redraw finish before the caller reads geometry.
    void TypeCommand(const QString &text)
    {
        Main->VyCmdLine1->Edit()->setFocus();
        QTest::keyClicks(Main->VyCmdLine1->Edit(), text);
        QTest::keyClick(Main->VyCmdLine1->Edit(), Qt::Key_Return);
        view->WaitForPaint();
    }

    TfrmET1 *w = nullptr;
    TVyDrawBox *view = nullptr;
    TVyGIS *map = nullptr;
};

TEST_F(SpatialEdit, EveryKindMakesItsLayerTheOnlyEditableOne)
{
    // Kind 12 is skipped here because its refusal is tested on its own.
    for (int number = 1; number <= 13; ++number) {
        if (number == 12) continue;
        const QString name = TfrmET1::LayerOf(number);
        TVyBaseLayer *layer = Layer(name);
        if (!layer) continue;  // kinds the sample map lacks are tested below
        Choose(number);
        // The mode is 28 plus the kind, e.g. kind 1 gives 29 and kind 13 gives 41.
        EXPECT_EQ(AppState().MapMode, 28 + number) << number;
        for (int i = 0; i < map->Layers()->Count(); ++i) {
            TVyBaseLayer *l = map->Layers()->Items(i);
            // Every layer but the chosen one must report false, so a single extra selectable layer
            // fails.
            EXPECT_EQ(l->LayerInfo()->GetSelectable(), l == layer)
                << S(l->Name()) << " kind " << number;
        }
        EXPECT_FALSE(layer->LayerInfo()->GetLocked());
        EXPECT_EQ(S(map->CurrentLayerName()), S(name));
    }
    // 허가구역 and 금지구역 edit the same layer in different modes.
    Choose(9);
    EXPECT_EQ(AppState().MapMode, 37);
    // Choosing 10 right after 9 checks that only the mode changes (37 to 38) while STV021 stays
    // current.
    Choose(10);
    EXPECT_EQ(AppState().MapMode, 38);
    EXPECT_EQ(S(map->CurrentLayerName()), "STV021");
    SaveScreenshot(*w, QStringLiteral("spatialedit_et1.png"));
}

TEST_F(SpatialEdit, CadastralKindIsNotReadyAndLeavesTheLayers)
{
    // Choosing kind 1 first makes STV012 current and selectable, so the checks below show that
    // kind 12 changes the mode to 40 but leaves that layer state alone.
    Choose(1);
    Choose(12);
    EXPECT_EQ(AppState().MapMode, 40);
    ASSERT_FALSE(Dialogs.Shown.empty());
    EXPECT_EQ(S(Dialogs.Shown.back().Text), "보완작업중입니다!");
    EXPECT_EQ(S(map->CurrentLayerName()), "STV012");
    EXPECT_TRUE(Layer(QStringLiteral("STV012"))->LayerInfo()->GetSelectable());
}

TEST_F(SpatialEdit, MissingLayerIsReportedAsAnError)
{
    // The map without the boundary-stone layer (renamed for the test).
    TVyBaseLayer *stones = Layer(QStringLiteral("STV031"));
    ASSERT_NE(stones, nullptr);
    stones->SetName(QStringLiteral("STV031_OLD"));
    Choose(1);
    // Counting dialogs before the choice isolates the message that kind 13 raises.
    const size_t boxes = Dialogs.Shown.size();
    Choose(13);
    ASSERT_GT(Dialogs.Shown.size(), boxes);
    EXPECT_EQ(S(Dialogs.Shown.back().Text), "Layer index out of range");
    // The failed choice must leave no override cursor in place.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The mode is still set to 41 (28 + 13) even though the layer is missing.
    EXPECT_EQ(AppState().MapMode, 41);
    // Every layer was made unselectable before the refusal.
    for (int i = 0; i < map->Layers()->Count(); ++i)
        EXPECT_FALSE(map->Layers()->Items(i)->LayerInfo()->GetSelectable());
    // Restoring the name leaves the layer list as the test found it.
    stones->SetName(QStringLiteral("STV031"));
}

TEST_F(SpatialEdit, ClickSelectsOnlyTheChosenLayerAndAMoveKeepsTheRow)
{
    Choose(1);
    TVyBaseLayer *levees = Layer(QStringLiteral("STV012"));
    ASSERT_NE(levees, nullptr);
    // The record count taken now shows later that neither the move nor its undo adds or removes
    // records.
    const int32_t count = levees->GetRecordCount();
    ASSERT_GT(count, 0);
    const QString row = Row(*levees, 1);
    const TVyRect before = Extent(*levees, 1);
    // Zoom to the levee and click on its first point.
    view->ZoomWindow(before);
    view->WaitForPaint();
    std::unique_ptr<TVyEntity> e = levees->LoadEntityWithRecno(1);
    const TVyPoint first = e->Points().GetPoint(0);
    QTest::mouseClick(view, Qt::LeftButton, {}, At(first));
    view->WaitForPaint();
    ASSERT_GT(view->Selection().Count(), 0);
    for (int i = 0; i < view->Selection().Count(); ++i)
        EXPECT_EQ(view->Selection().Items(i)->Layer, levees);

    // The selection is reset to exactly record 1, so MOVE moves only that object.
    view->Selection().Clear();
    view->Selection().Add(levees, 1);
    TypeCommand(QStringLiteral("MOVE"));
    // MOVE takes a base point and then a target; the shift is the target minus the base, so 0,0
    // then 100,50 moves X1 by 100 and Y1 by 50.
    TypeCommand(QStringLiteral("0,0"));
    TypeCommand(QStringLiteral("100,50"));
    const TVyRect moved = Extent(*levees, 1);
    EXPECT_NEAR(moved.X1, before.X1 + 100, 1e-6);
    EXPECT_NEAR(moved.Y1, before.Y1 + 50, 1e-6);
    EXPECT_EQ(levees->GetRecordCount(), count);
    EXPECT_EQ(S(Row(*levees, 1)), S(row));

    // One undo must revert the whole move.
    view->UndoPool().Undo();
    const TVyRect back = Extent(*levees, 1);
    EXPECT_NEAR(back.X1, before.X1, 1e-6);
    EXPECT_NEAR(back.Y1, before.Y1, 1e-6);
    EXPECT_EQ(S(Row(*levees, 1)), S(row));
    EXPECT_EQ(levees->GetRecordCount(), count);
}

TEST_F(SpatialEdit, DeleteAfterConfirmationAndUndoRestoresObjectAndRow)
{
    Choose(1);
    TVyBaseLayer *levees = Layer(QStringLiteral("STV012"));
    ASSERT_NE(levees, nullptr);
    const QString row = Row(*levees, 1);
    const TVyRect before = Extent(*levees, 1);
    view->Selection().Add(levees, 1);

    // Each pushed answer is taken by the next confirmation dialog; IDCANCEL first shows that
    // refusing deletes nothing.
    Dialogs.Answers.push_back(IDCANCEL);
    QTest::mouseClick(w->DeleteButton(), Qt::LeftButton);
    EXPECT_EQ(S(Dialogs.Shown.back().Text), "정말 삭제하시겠습니까?");
    EXPECT_EQ(S(Dialogs.Shown.back().Caption), "확인");
    EXPECT_EQ(S(Row(*levees, 1)), S(row));

    // With IDOK the confirmation passes, so the last dialog shown is the success message.
    Dialogs.Answers.push_back(IDOK);
    QTest::mouseClick(w->DeleteButton(), Qt::LeftButton);
    EXPECT_EQ(S(Dialogs.Shown.back().Text), "삭제되었습니다!");
    EXPECT_EQ(S(Row(*levees, 1)), "(deleted)");
    EXPECT_EQ(levees->LoadEntityWithRecno(1), nullptr);

    view->UndoPool().Undo();
    EXPECT_EQ(S(Row(*levees, 1)), S(row));
    const TVyRect back = Extent(*levees, 1);
    EXPECT_NEAR(back.X1, before.X1, 1e-6);
    // Checking X1 and Y2 covers opposite corners of the restored extent.
    EXPECT_NEAR(back.Y2, before.Y2, 1e-6);
}

TEST_F(SpatialEdit, SelectButtonClearsTheCommandLineAndClosingOnlyHides)
{
    Choose(2);
    TypeCommand(QStringLiteral("MOVE"));
    // MOVE without points leaves the command waiting on the stack, which the select button must
    // empty.
    EXPECT_GT(Main->VyCmdLine1->StackCount(), 0);
    QTest::mouseClick(w->SelectButton(), Qt::LeftButton);
    EXPECT_EQ(Main->VyCmdLine1->StackCount(), 0);

    w->close();
    // After freeing closed windows the form is still found, so closing only hid it.
    FreeClosedWindows();
    EXPECT_EQ(FindForm(QStringLiteral("frmET1")), w);
    EXPECT_FALSE(w->isVisible());
    // Item 1 is kind 2, which stays marked as chosen while hidden.
    EXPECT_EQ(w->Tree()->topLevelItem(1)->data(0, TfrmET1::ImageRole).toInt(), 1);
    EXPECT_EQ(OpenRegistered(QStringLiteral("frmET1")), w);
    // Mode 30 is kind 2's mode (28 + 2), kept after the close.
    EXPECT_EQ(AppState().MapMode, 30);  // closing restores nothing
}

// The chosen kind's map mode ends when another window starts a pick or a
// map command of the main window takes the map: the window is told and
// shows no kind chosen any more, hidden or not.
TEST_F(SpatialEdit, AnotherPickOrAMapCommandClearsTheChosenKind)
{
    // Sums ImageRole over all items: 1 after one Choose, 0 once the kind is cleared.
    auto chosen = [this] {
        int count = 0;
        for (int i = 0; i < w->Tree()->topLevelItemCount(); ++i)
            count += w->Tree()->topLevelItem(i)->data(0, TfrmET1::ImageRole).toInt();
        return count;
    };
    const struct {
        const char *Name;
        bool Hidden;
        // End performs the action that should end the kind's mode; MapMode is the mode expected
        // afterwards.
        std::function<void()> End;
        int MapMode;
    } cases[] = {
        {"the pan command", false,
         [this] {
             QAction *pan = Main->ActionNamed(QStringLiteral("actPan"));
             ASSERT_NE(pan, nullptr);
             QTest::mouseClick(Main->MapToolBar()->widgetForAction(pan), Qt::LeftButton);
         },
         mmPan},
        {"the circle analysis's pick", true,
         [this] {
             // Pressing the circle analysis's select button starts that window's pick, which takes
             // the map from the chosen kind.
             QWidget *circle = OpenRegistered(QStringLiteral("frmAL6"));
             ASSERT_NE(circle, nullptr);
             auto *select = circle->findChild<QToolButton *>(QStringLiteral("btnSelect"));
             ASSERT_NE(select, nullptr);
             QTest::mouseClick(select, Qt::LeftButton);
         },
         mmCirclePick},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        if (!w->isVisible()) {
            // A window hidden by an earlier case is reopened, and the same instance must come
            // back.
            EXPECT_EQ(OpenRegistered(QStringLiteral("frmET1")), w);
        }
        Choose(2);
        ASSERT_EQ(chosen(), 1);
        ASSERT_EQ(AppState().MapMode, 30);
        // Closing first checks that the clearing reaches the window while it is hidden.
        if (c.Hidden) w->close();
        c.End();
        EXPECT_EQ(AppState().MapMode, c.MapMode);
        EXPECT_EQ(chosen(), 0);
        EXPECT_EQ(w->isVisible(), !c.Hidden);
    }
}

}  // namespace
