// The transform commands (MOVE, COPY, ROTATE, SCALE, SCALEX, SCALEY,
// MIRROR, OFFSET, BUFFEROFFSET) with typed points and real mouse input:
// the stored points, undo, copies, the prompts and status texts, Esc and
// locked layers.
#include <gtest/gtest.h>

#include <QTest>

#include <cmath>
#include <functional>
#include <memory>

#include "framework/model/core/VyStream.h"
#include "framework/model/edit/VyUndoPool.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/storage/layers/VyLayer.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/editing/VyTransformSelectionAction.h"
#include "framework/view/tests/support/VyEditTestScene.h"
#include "framework/view/views/VyDrawBox.h"

namespace {

using TMap = std::function<TVyPoint(TVyPoint)>;

void ExpectPoints(const std::vector<TVyPoint> &actual, const std::vector<TVyPoint> &source,
                  const TMap &f, double tolerance, const char *what)
{
    ASSERT_EQ(actual.size(), source.size()) << what;
    for (size_t i = 0; i < source.size(); ++i) {
        const TVyPoint want = f(source[i]);
        EXPECT_NEAR(actual[i].X, want.X, tolerance) << what << " point " << i;
        EXPECT_NEAR(actual[i].Y, want.Y, tolerance) << what << " point " << i;
    }
}

struct TransformCase {
    const char *command;
    std::vector<const char *> input;
    TMap expected;
    bool copies;
};

}  // namespace

// Each kind on a selection of a square, a line, a point and a square of a
// locked layer: the stored points are the expected ones, the locked square
// stays, undo puts every record back byte for byte and the redo journal
// keeps the transformed state.
TEST(TransformSelection, EachKindStoresTheExpectedPointsAndUndoes)
{
    const std::vector<TransformCase> cases = {
        {"MOVE",
         {"0,0", "30,40"},
         [](TVyPoint p) {
             return TVyPoint{p.X + 30, p.Y + 40};
         },
         false},
        {"COPY",
         {"10,10", "10,110"},
         [](TVyPoint p) {
             return TVyPoint{p.X, p.Y + 100};
         },
         true},
        // Reference along X, last point along Y: a quarter turn.
        {"ROTATE",
         {"0,0", "10,0", "0,10"},
         [](TVyPoint p) {
             return TVyPoint{-p.Y, p.X};
         },
         false},
        // A typed angle turns the reference direction (along Y, 90 degrees)
        // to 180 degrees: a quarter turn about the base point (100, 0).
        {"ROTATE",
         {"100,0", "100,50", "180"},
         [](TVyPoint p) {
             return TVyPoint{100 - p.Y, p.X - 100};
         },
         false},
        // Reference 10, last point at 20 along X: twice the size both ways.
        {"SCALE",
         {"0,0", "10,0", "20,0"},
         [](TVyPoint p) {
             return TVyPoint{2 * p.X, 2 * p.Y};
         },
         false},
        {"SCALEX",
         {"0,0", "10,0", "30,5"},
         [](TVyPoint p) {
             return TVyPoint{3 * p.X, p.Y};
         },
         false},
        {"SCALEY",
         {"0,0", "10,0", "5,20"},
         [](TVyPoint p) {
             return TVyPoint{p.X, 2 * p.Y};
         },
         false},
        // The axis runs from the base point to the last point (the Y
        // axis); the second point does not count.
        {"MIRROR",
         {"0,0", "5,5", "0,10"},
         [](TVyPoint p) {
             return TVyPoint{-p.X, p.Y};
         },
         false},
        // A reference of length zero counts as 1.
        {"SCALE",
         {"0,0", "0,0", "3,4"},
         [](TVyPoint p) {
             return TVyPoint{5 * p.X, 5 * p.Y};
         },
         false},
    };
    for (const TransformCase &c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.input.back());
        TVyEditTestScene s;
        const int32_t records = s.base->GetRecordCount();
        const std::vector<int32_t> chosen = {1, 13, 14};
        std::vector<QByteArray> before;
        std::vector<std::vector<TVyPoint>> points;
        for (int32_t r : chosen) {
            s.Select(s.base, r);
            before.push_back(TVyEditTestScene::Bytes(s.base, r));
            points.push_back(TVyEditTestScene::Points(s.base, r));
        }
        s.Select(s.locked, 1);
        const QByteArray lockedBefore = TVyEditTestScene::Bytes(s.locked, 1);

        s.Type(c.command);
        ASSERT_EQ(s.cmd->StackCount(), 1);
        for (const char *text : c.input) s.Type(QString::fromLatin1(text));
        EXPECT_EQ(s.cmd->StackCount(), 0);

        EXPECT_EQ(TVyEditTestScene::Bytes(s.locked, 1), lockedBefore);
        std::vector<QByteArray> after;
        for (size_t i = 0; i < chosen.size(); ++i) {
            const int32_t stored = c.copies ? records + 1 + int32_t(i) : chosen[i];
            ExpectPoints(TVyEditTestScene::Points(s.base, stored), points[i], c.expected, 1e-9,
                         "transformed");
            after.push_back(TVyEditTestScene::Bytes(s.base, stored));
            if (c.copies) {
                EXPECT_EQ(TVyEditTestScene::Bytes(s.base, chosen[i]), before[i]);
            }
        }
        EXPECT_EQ(s.base->GetRecordCount(), c.copies ? records + 3 : records);

        ASSERT_EQ(s.view->UndoPool().Journal().StepCount(), 1);
        s.view->UndoPool().Undo();
        for (size_t i = 0; i < chosen.size(); ++i)
            EXPECT_EQ(TVyEditTestScene::Bytes(s.base, chosen[i]), before[i]);
        if (c.copies) {
            for (int32_t r = records + 1; r <= records + 3; ++r) {
                s.base->SetRecno(r);
                EXPECT_TRUE(s.base->RecIsDeleted()) << r;
            }
            continue;
        }
        std::vector<TVyJournalRecord> redo = s.view->UndoPool().Redo->Journal().ReadNewest();
        ASSERT_EQ(redo.size(), chosen.size());
        for (TVyJournalRecord &r : redo) {
            TVyMemoryStream m;
            r.Entity->SaveToStream(m);
            const size_t i = r.Recno == 1 ? 0 : r.Recno == 13 ? 1 : 2;
            EXPECT_EQ(m.ToByteArray(), after[i]) << r.Recno;
        }
    }
}

// The prompts of each stage (clicked points), and the status line while
// the pointer moves (typed points, then exact pointer positions).
TEST(TransformSelection, PromptsAndStatusTexts)
{
    TVyEditTestScene s;
    s.Select(s.base, 1);
    s.Type("ROTATE");
    EXPECT_EQ(s.Prompt(), "Reference length, first point :");
    s.Click(0, 0);
    EXPECT_EQ(s.Prompt(), "Referenge length, second point :");
    s.Click(100, 0);
    EXPECT_EQ(s.Prompt(), "Last point or angle :");
    s.Key(Qt::Key_Escape);
    EXPECT_EQ(s.cmd->StackCount(), 0);
    for (const char *command : {"SCALE", "MIRROR"}) {
        s.Type(command);
        EXPECT_EQ(s.Prompt(), "Reference length, first point :");
        s.Click(0, 0);
        s.Click(100, 0);
        EXPECT_EQ(s.Prompt(), "Last point :") << command;
        s.Key(Qt::Key_Escape);
    }
    s.Type("MOVE");
    EXPECT_EQ(s.Prompt(), "Base point :");
    s.Click(0, 0);
    EXPECT_EQ(s.Prompt(), "Last point :");
    s.Key(Qt::Key_Escape);
    EXPECT_EQ(s.cmd->StackCount(), 0);
    EXPECT_EQ(s.Prompt(), QString::fromLatin1(SCommandPrompt));

    s.Type("ROTATE");
    s.Type("0,0");
    s.Type("10,0");
    s.status.clear();
    s.cmd->RouteMouseMove(s.view, {}, 0, 0, 0, 10);
    ASSERT_FALSE(s.status.empty());
    EXPECT_EQ(s.status.back(), "< 90.000");
    s.Key(Qt::Key_Escape);
    s.Type("SCALEX");
    s.Type("0,0");
    s.Type("10,0");
    s.cmd->RouteMouseMove(s.view, {}, 0, 0, 30, 5);
    EXPECT_EQ(s.status.back(), "Scale = 300.000 %");
    s.Key(Qt::Key_Escape);
    s.Type("SCALE");
    s.Type("0,0");
    s.Type("10,0");
    s.cmd->RouteMouseMove(s.view, {}, 0, 0, 30, 40);
    EXPECT_EQ(s.status.back(), "Scale = 500.000 %");
    s.Key(Qt::Key_Escape);
    s.Type("MOVE");
    s.Type("0,0");
    s.cmd->RouteMouseMove(s.view, {}, 0, 0, 30, 40);
    EXPECT_EQ(s.status.back(), "DX = 30.000, DY = 40.000, < 53.130");
    s.Key(Qt::Key_Escape);
}

// Esc after the base point leaves every record as it was and records no
// undo step; an empty selection shows "No entities selected !"; OFFSET
// with two records selected does not start.
TEST(TransformSelection, EscapeAndRefusals)
{
    TVyEditTestScene s;
    s.Select(s.base, 6);
    const QByteArray before = TVyEditTestScene::Bytes(s.base, 6);
    s.Type("MOVE");
    s.Click(140, 140);
    s.MoveTo(140, 200);
    s.Key(Qt::Key_Escape);
    EXPECT_EQ(s.cmd->StackCount(), 0);
    EXPECT_EQ(TVyEditTestScene::Bytes(s.base, 6), before);
    EXPECT_FALSE(s.view->UndoPool().CanUndo());

    s.Select(s.base, 7);
    s.dialogs.Shown.clear();
    s.Type("OFFSET");
    EXPECT_EQ(s.cmd->StackCount(), 0);
    ASSERT_EQ(s.dialogs.Shown.size(), 1u);
    EXPECT_EQ(s.dialogs.Shown[0].Text, QString::fromLatin1(SOnlyOneEntity));

    s.view->Selection().Clear();
    s.dialogs.Shown.clear();
    s.Type("MOVE");
    ASSERT_EQ(s.dialogs.Shown.size(), 1u);
    EXPECT_EQ(s.dialogs.Shown[0].Text, "No entities selected !");
    EXPECT_EQ(s.dialogs.Shown[0].Caption, "Error");
    // The finished action goes at its next event.
    s.Click(300, 100);
    EXPECT_EQ(s.cmd->StackCount(), 0);
}

// Clicked with the mouse on a view with a border and both scroll bars:
// MOVE with SHIFT held at the last click copies instead of moving.
TEST(TransformSelection, ShiftAtTheLastClickCopies)
{
    TVyEditTestScene s;
    s.view->SetBorderStyle(bsSingle);
    s.view->SetScrollBars(ssBoth);
    s.view->SetViewTo({-20, -20, 420, 340});
    s.view->WaitForPaint();
    ASSERT_NE(s.view->ClientRect().topLeft(), QPoint(0, 0));
    const int32_t records = s.base->GetRecordCount();
    const std::vector<TVyPoint> source = TVyEditTestScene::Points(s.base, 6);
    const QByteArray before = TVyEditTestScene::Bytes(s.base, 6);
    s.Select(s.base, 6);
    s.Type("MOVE");
    s.Click(140, 140);
    s.MoveTo(140, 240);
    SaveScreenshot(s.window.grab().toImage(), "transform_move_preview.png");
    s.Click(140, 240, Qt::ShiftModifier);
    EXPECT_EQ(s.cmd->StackCount(), 0);
    ASSERT_EQ(s.base->GetRecordCount(), records + 1);
    EXPECT_EQ(TVyEditTestScene::Bytes(s.base, 6), before);
    const std::vector<TVyPoint> copy = TVyEditTestScene::Points(s.base, records + 1);
    ASSERT_EQ(copy.size(), source.size());
    const double dx = copy[0].X - source[0].X, dy = copy[0].Y - source[0].Y;
    EXPECT_NEAR(dx, 0, 2);
    EXPECT_NEAR(dy, 100, 2);
    ExpectPoints(
        copy, source,
        [&](TVyPoint p) {
            return TVyPoint{p.X + dx, p.Y + dy};
        },
        1e-9, "copy");
    SaveScreenshot(s.window.grab().toImage(), "transform_move_copied.png");
}

// OFFSET replaces the line by its parallel through the last point (on that
// side); BUFFEROFFSET keeps it and adds a buffer polygon at twice the last
// point's distance from the line. Both are undone.
TEST(TransformSelection, OffsetAndBufferOffset)
{
    {
        TVyEditTestScene s;
        const int32_t records = s.base->GetRecordCount();
        const QByteArray before = TVyEditTestScene::Bytes(s.base, 13);
        s.Select(s.base, 13);
        s.Type("OFFSET");
        ASSERT_EQ(s.cmd->StackCount(), 1);
        // Off the line: refused with a status message.
        s.status.clear();
        s.Type("200,250");
        EXPECT_EQ(s.status.back(), QString::fromLatin1(SClickOnSegment));
        EXPECT_EQ(s.cmd->StackCount(), 1);
        s.Type("200,300");
        s.Type("150,320");
        EXPECT_EQ(s.cmd->StackCount(), 0);
        EXPECT_EQ(s.base->GetRecordCount(), records);
        ExpectPoints(
            TVyEditTestScene::Points(s.base, 13), {{20, 300}, {380, 300}},
            [](TVyPoint p) {
                return TVyPoint{p.X, p.Y + 20};
            },
            1e-9, "left side");
        s.view->UndoPool().Undo();
        EXPECT_EQ(TVyEditTestScene::Bytes(s.base, 13), before);
        // Below the line: the other side.
        s.Type("OFFSET");
        s.Type("100,300");
        s.Type("100,290");
        ExpectPoints(
            TVyEditTestScene::Points(s.base, 13), {{20, 300}, {380, 300}},
            [](TVyPoint p) {
                return TVyPoint{p.X, p.Y - 10};
            },
            1e-9, "right side");
    }
    {
        TVyEditTestScene s;
        const int32_t records = s.base->GetRecordCount();
        const QByteArray before = TVyEditTestScene::Bytes(s.base, 13);
        s.Select(s.base, 13);
        s.Type("BUFFEROFFSET");
        s.Type("200,300");
        s.Type("250,310");
        EXPECT_EQ(s.cmd->StackCount(), 0);
        ASSERT_EQ(s.base->GetRecordCount(), records + 1);
        EXPECT_EQ(TVyEditTestScene::Bytes(s.base, 13), before);
        std::unique_ptr<TVyEntity> buffer = s.base->LoadEntityWithRecno(records + 1);
        ASSERT_TRUE(buffer);
        EXPECT_TRUE(buffer->IsClosed());
        buffer->UpdateExtension();
        const TVyRect e = buffer->Extent();
        EXPECT_NEAR(std::min(e.Y1, e.Y2), 280, 1e-6);
        EXPECT_NEAR(std::max(e.Y1, e.Y2), 320, 1e-6);
        EXPECT_LE(std::min(e.X1, e.X2), 20);
        EXPECT_GE(std::max(e.X1, e.X2), 380);
        s.view->UndoPool().Undo();
        s.base->SetRecno(records + 1);
        EXPECT_TRUE(s.base->RecIsDeleted());
    }
}

// The locked layer's one selected record cannot be offset.
TEST(TransformSelection, OffsetRefusesALockedLayer)
{
    TVyEditTestScene s;
    s.Select(s.locked, 1);
    s.Type("BUFFEROFFSET");
    EXPECT_EQ(s.cmd->StackCount(), 0);
    ASSERT_EQ(s.dialogs.Shown.size(), 1u);
    EXPECT_EQ(s.dialogs.Shown[0].Text, QString::fromLatin1(SOnlyOneEntity));
    EXPECT_EQ(s.locked->GetRecordCount(), 1);
}
