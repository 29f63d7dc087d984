// Undo and redo journals over in-memory layers: edit sequences replay to
// byte-identical records, the journal layout, the depth limit, damaged
// journals, renumbering, and the clipboard.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <functional>
#include <memory>

#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/edit/VyEntityClipboard.h"
#include "framework/model/edit/VyUndoPool.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/model/layers/VyBaseLayerInfo.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/system/VyTempFiles.h"
#include "framework/model/tests/support/VyGuiTestApp.h"
#include "framework/model/tests/support/VyTestMap.h"

namespace {
// Builds a two-point polyline from (x, y) to (x+3, y+4) with a non-ASCII record text that embeds
// x, so records made with different x differ in both points and text.
std::unique_ptr<TVyEntity> Line(double x, double y)
{
    auto e = std::make_unique<TVyPolyLine>(2, true);
    e->Points().AddPoint2D(x, y);
    e->Points().AddPoint2D(x + 3, y + 4);
    e->SetRecordText(QString::fromUtf8("도로 %1").arg(x));
    return e;
}

// A journal's first four bytes are an int32 end offset. An empty journal holds only this header,
// so 4 means that no step data is stored.
int32_t ReadEndOffset(const QString &file)
{
    TVyFileStream f(file, fmOpenRead);
    return f.ReadInt32();
}

// Gives two layers, A and ROADS, each with six lines at recnos 1..6 starting at x = 0, 10, ...,
// 50. Lines in A start at y 0 and lines in ROADS at y 50.
struct UndoFixture : ::testing::Test {
    void SetUp() override
    {
        gis.SetActive(true);
        a = static_cast<TVyTestLayer *>(gis.CreateLayer("/m/A"));
        b = static_cast<TVyTestLayer *>(gis.CreateLayer("/m/ROADS"));
        for (int i = 0; i < 6; ++i) {
            a->AddEntity(Line(i * 10, 0).get());
            b->AddEntity(Line(i * 10, 50).get());
        }
        view.Undo = &undo;
    }
    // Holds the raw record bytes of both layers, deleted records included, joined by '|'. Tests
    // compare it whole to show that an operation changed nothing at all.
    QByteArray State() { return a->RecordBytes() + "|" + b->RecordBytes(); }
    // Records as they would be with deleted ones left out.
    QByteArray Live()
    {
        QByteArray out;
        for (TVyTestLayer *l : {a, b}) {
            for (int32_t r = 1; r <= l->GetRecordCount(); ++r) {
                auto e = l->LoadEntityWithRecno(r);
                // A null entity is a deleted record. Skipping it lets a delete followed by its
                // undo compare equal to the earlier snapshot.
                if (!e) continue;
                TVyMemoryStream s;
                e->SaveToStream(s);
                out += QByteArray(reinterpret_cast<const char *>(s.Memory()), qsizetype(s.Size()));
            }
            out += "|";
        }
        return out;
    }
    // Shifts x and y by dx, bakes the transform into the points and writes the record back. It
    // records no undo step, so callers add one first.
    void Move(TVyTestLayer *l, int32_t recno, double dx)
    {
        auto e = l->LoadEntityWithRecno(recno);
        e->Translate(dx, dx);
        e->ApplyTransform();
        l->UpdateEntity(recno, e.get(), nullptr);
    }

    // Members are built in declaration order: the view needs gis, redo needs the view, and undo
    // needs both the view and redo.
    TVyTestGIS gis;
    TVyTestView view{&gis};
    TVyRedoPool redo{&view};
    TVyUndoPool undo{&view, &redo};
    TVyTestLayer *a = nullptr;
    TVyTestLayer *b = nullptr;
};
}  // namespace

TEST_F(UndoFixture, NewJournalLivesInThePrivateFolderAndVanishes)
{
    QString name;
    {
        // A pool given only the view still opens its own journal. The block's end destroys the
        // pool so the file's removal can be checked.
        TVyUndoPool pool(&view);
        name = pool.Journal().FileName();
        EXPECT_TRUE(QFileInfo(name).fileName().startsWith("~UN"));
        EXPECT_EQ(QFileInfo(name).absolutePath(),
                  QFileInfo(PrivateTempFolder()).absoluteFilePath());
        // A fresh journal is only the 4-byte header, and that header points at its own end.
        EXPECT_EQ(QFileInfo(name).size(), 4);
        EXPECT_EQ(ReadEndOffset(name), 4);
        EXPECT_FALSE(pool.CanUndo());
    }
    // Destroying the pool deletes its journal file.
    EXPECT_FALSE(QFile::exists(name));
    EXPECT_TRUE(QFileInfo(redo.Journal().FileName()).fileName().startsWith("~RE"));
}

TEST_F(UndoFixture, OneUndeleteRecordLayout)
{
    a->AddEntity(Line(99, 99).get());  // record 7
    a->DeleteEntity(7);
    undo.BeginUndo(uaUndelete);
    undo.AddToUndo(*a, 7, uaUndelete);
    undo.EndUndo();
    const QString file = undo.Journal().FileName();
    // After the 4-byte header the step holds a byte, an int32, the byte 'A' of layer A and the
    // int32 recno 7: 4+1+4+1+4 = 14 bytes.
    EXPECT_EQ(ReadEndOffset(file), 4 + 1 + 4 + 1 + 4);
    {
        TVyFileStream f(file, fmOpenRead);
        f.Seek(4, soFromBeginning);
        EXPECT_EQ(f.ReadByte(), 0);
        EXPECT_EQ(f.ReadInt32(), 1);
        EXPECT_EQ(f.ReadByte(), 'A');
        EXPECT_EQ(f.ReadInt32(), 7);
    }
    // Undo brings record 7 back and rolls the end offset back to the header.
    undo.Undo();
    EXPECT_NE(a->LoadEntityWithRecno(7), nullptr);
    EXPECT_EQ(ReadEndOffset(file), 4);
    EXPECT_FALSE(undo.CanUndo());
    undo.AddRestoreEntity(*a, 1);
    // The next step is written where the undone one began, at offset 4.
    EXPECT_EQ(undo.Journal().Step(0).Start, 4);
}

TEST_F(UndoFixture, EditSequencesReplayToIdenticalRecords)
{
    struct Case {
        const char *Name;
        std::function<void()> Edit;
    };
    // The loop below snapshots Live() before each case. Undoing newest first must then reproduce
    // each snapshot byte for byte.
    const std::vector<Case> cases = {
        {"delete selection",
         [&] {
             view.ViewSelection().Add(a, 2);
             view.ViewSelection().Add(b, 5);
             view.ViewSelection().Add(b, 1);
             // As in every case here, the step is recorded before the edit, while the records
             // still hold their old contents.
             undo.AddUndeleteSelection();
             view.ViewSelection().DeleteSelected();
         }},
        {"move one",
         [&] {
             undo.AddRestoreEntity(*b, 3);
             Move(b, 3, 2.5);
         }},
        {"move selection",
         [&] {
             view.ViewSelection().Clear();
             view.ViewSelection().Add(a, 1);
             view.ViewSelection().Add(a, 4);
             view.ViewSelection().Add(b, 6);
             undo.AddRestoreSelection();
             Move(a, 1, -1);
             Move(a, 4, 7);
             Move(b, 6, 0.125);
         }},
        {"add two",
         [&] {
             // A delete step for newly added records: undoing it removes both of them again, so
             // Live() returns to the state before they were added.
             undo.BeginUndo(uaDelete);
             for (int i = 0; i < 2; ++i) {
                 const int32_t r = a->AddEntity(Line(500 + i, 1).get());
                 undo.AddToUndo(*a, r, uaDelete);
             }
             undo.EndUndo();
         }},
        {"move again",
         [&] {
             undo.AddRestoreEntity(*b, 3);
             Move(b, 3, 100);
         }},
    };
    std::vector<QByteArray> before;
    for (const Case &c : cases) {
        before.push_back(Live());
        c.Edit();
        EXPECT_NE(Live(), before.back()) << c.Name;
    }
    // i-- > 0 counts from size-1 down to 0 without the unsigned index wrapping in the test.
    for (size_t i = cases.size(); i-- > 0;) {
        ASSERT_TRUE(undo.CanUndo());
        undo.Undo();
        EXPECT_EQ(Live(), before[i]) << "undo of " << cases[i].Name;
        // Each undo puts a step into the redo journal, so its end offset moves past the 4-byte
        // header.
        EXPECT_GT(ReadEndOffset(redo.Journal().FileName()), 4) << cases[i].Name;
    }
    EXPECT_FALSE(undo.CanUndo());
    EXPECT_EQ(ReadEndOffset(undo.Journal().FileName()), 4);
    // A new step empties the redo journal.
    undo.AddRestoreEntity(*a, 1);
    EXPECT_EQ(ReadEndOffset(redo.Journal().FileName()), 4);
    EXPECT_EQ(redo.Journal().StepCount(), 0);
}

TEST_F(UndoFixture, DepthLimitIsKeptExactly)
{
    // Records 1001 steps; only 1000 remain, so the oldest one was dropped.
    for (int i = 0; i < 1001; ++i) undo.AddRestoreEntity(*a, 1 + i % 6);
    EXPECT_EQ(undo.Journal().StepCount(), 1000);
    // With a limit of 3, only the last three of the five steps added below can still be undone.
    undo.SetMaxSteps(3);
    const QByteArray start = Live();
    Move(a, 1, 1);  // not recorded: lost with the trimmed steps
    for (int i = 2; i <= 6; ++i) {
        undo.AddRestoreEntity(*a, i);
        Move(a, i, i);
        EXPECT_LE(undo.Journal().StepCount(), 3);
    }
    EXPECT_EQ(undo.Journal().StepCount(), 3);
    for (int i = 0; i < 3; ++i) undo.Undo();
    EXPECT_FALSE(undo.CanUndo());
    // Records 4..6 are back, 2 and 3 (trimmed) stay moved.
    EXPECT_EQ(a->LoadEntityWithRecno(6)->Points()[0], (TVyPoint{50, 0}));
    // Record 4 was moved by 4 and then restored to its original (30, 0).
    EXPECT_EQ(a->LoadEntityWithRecno(4)->Points()[0], (TVyPoint{30, 0}));
    // Move(a, 3, 3) shifted (20, 0) by 3 in x and y to (23, 3); its step was trimmed, so it stays
    // there.
    EXPECT_EQ(a->LoadEntityWithRecno(3)->Points()[0], (TVyPoint{23, 3}));
    EXPECT_NE(Live(), start);
}

TEST_F(UndoFixture, RestoreOfDeletedRecordWritesNothing)
{
    a->DeleteEntity(2);
    const QByteArray state = State();
    // Record 2 is already deleted, so nothing is written and the journal stays at its header, yet
    // a step still counts as undoable.
    undo.AddRestoreEntity(*a, 2);
    EXPECT_EQ(ReadEndOffset(undo.Journal().FileName()), 4);
    EXPECT_TRUE(undo.CanUndo());
    // Undoing that empty step changes no record and consumes the step.
    undo.Undo();
    EXPECT_EQ(State(), state);
    EXPECT_FALSE(undo.CanUndo());
}

TEST_F(UndoFixture, RecordsOfRemovedLayersAreSkipped)
{
    view.ViewSelection().Add(a, 1);
    view.ViewSelection().Add(b, 1);
    undo.AddRestoreSelection();
    Move(b, 1, 5);
    const QByteArray moved = b->RecordBytes();
    // Layer A is destroyed after the step was saved. Undo must still restore ROADS record 1 and
    // use up the step.
    delete a;
    a = nullptr;
    undo.Undo();
    EXPECT_NE(b->RecordBytes(), moved);
    EXPECT_FALSE(undo.CanUndo());
}

TEST_F(UndoFixture, RenumberingDropsTheHistory)
{
    // Each action renumbers records, so a pending recno could point at a different entity. The
    // pool is expected to drop all history, making Undo a no-op.
    for (auto renumber : std::vector<std::function<void()>>{
             [&] { a->BringToFront(2); },
             [&] { b->Zap(); },
         }) {
        // A new step is added on each pass, because the previous renumbering cleared the history.
        undo.AddRestoreEntity(*a, 3);
        Move(a, 3, 1);
        renumber();
        EXPECT_FALSE(undo.CanUndo());
        const QByteArray state = State();
        undo.Undo();
        EXPECT_EQ(State(), state);
    }
}

TEST_F(UndoFixture, DamagedJournalRaisesAndAppliesNothing)
{
    view.ViewSelection().Add(a, 1);
    view.ViewSelection().Add(a, 2);
    undo.AddRestoreSelection();
    Move(a, 1, 1);
    Move(a, 2, 1);
    const QByteArray state = State();
    const QString file = undo.Journal().FileName();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    // The file ends before the step that EndOffset announces.
    bytes.truncate(bytes.size() - 3);
    f.resize(0);
    f.seek(0);
    f.write(bytes);
    f.close();
    // Undo must throw a stream error and leave both layers exactly as moved, with no partial
    // restore.
    EXPECT_THROW(undo.Undo(), EVyStreamError);
    EXPECT_EQ(State(), state);
}

TEST_F(UndoFixture, ClipboardCopiesSelectionAndPastesIntoCurrentLayer)
{
    // Clipboard access needs the GUI test application set up first.
    EnsureGuiTestApp();
    view.ViewSelection().Add(a, 1);
    view.ViewSelection().Add(a, 3);
    view.ViewSelection().Add(a, 5);
    view.ViewSelection().Add(b, 2);
    // Locking ROADS leaves its selected record 2 out of the copy, so only A's records 1, 3 and 5
    // are copied (count 3).
    b->Info().Locked = true;
    undo.CopyToClipboard();
    ASSERT_TRUE(undo.CanPaste());
    const QByteArray data = ClipboardEntityData();
    {
        TVyMemoryStream in(data.constData(), data.size());
        // The clipboard data begins with an int32 entity count.
        EXPECT_EQ(in.ReadInt32(), 3);
    }
    const auto copied = DecodeClipboardEntities(data);
    ASSERT_EQ(copied.size(), 3u);
    // copied[1] is A's record 3, which was built with x = 20.
    EXPECT_EQ(copied[1]->RecordText(), QString::fromUtf8("도로 20"));

    // Into a locked current layer: nothing, and the selection is empty.
    gis.SetCurrentLayerByName("ROADS");
    undo.PasteFromClipboard();
    EXPECT_EQ(b->GetRecordCount(), 6);
    EXPECT_EQ(view.ViewSelection().NumSelected(), 0);

    b->Info().Locked = false;
    undo.PasteFromClipboard();
    // The three pasted entities become ROADS records 7..9 and replace the selection.
    ASSERT_EQ(b->GetRecordCount(), 9);
    EXPECT_EQ(view.ViewSelection().NumSelectedInLayer(b), 3);
    EXPECT_TRUE(view.ViewSelection().IsSelected(b, 9));
    TVyMemoryStream x, y;
    a->LoadEntityWithRecno(5)->Points().SaveToStream(x);
    b->LoadEntityWithRecno(9)->Points().SaveToStream(y);
    // Record 9 is the paste of A's record 5, the last one copied, so the point data sizes and
    // texts match.
    EXPECT_EQ(x.Size(), y.Size());
    EXPECT_EQ(a->LoadEntityWithRecno(5)->RecordText(), b->LoadEntityWithRecno(9)->RecordText());
}

TEST(EntityClipboard, DamagedDataIsRefused)
{
    const std::vector<QByteArray> bad = {
        QByteArray("\x05\x00\x00", 3),                  // short count
        QByteArray("\xff\xff\xff\x7f\x03", 5),          // count beyond the data
        QByteArray("\x01\x00\x00\x00\x63", 5),          // unknown kind
        QByteArray("\x01\x00\x00\x00\x03\x01\x00", 7),  // record cut short
    };
    // EXPECT_THROW with EVyError also accepts its subclasses; every malformed buffer must be
    // refused rather than partly decoded.
    for (const QByteArray &b : bad) EXPECT_THROW(DecodeClipboardEntities(b), EVyError);
}
