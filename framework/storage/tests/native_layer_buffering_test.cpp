// A native layer read while buffering (through a memory map of its files)
// answers as it does without, and a write during buffering is seen by the
// reads after it.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "framework/model/core/VyVector.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/layers/VyLayerHost.h"
#include "framework/storage/layers/VyLayer.h"
#include "framework/storage/layers/VyLayerError.h"

namespace {

class Host : public TVyLayerHost {
public:
    bool IsReadOnly() const override { return false; }
    void SetModified(bool) override {}
    std::vector<TVySelection *> ViewSelections() override { return {}; }
    void DoBeforeOpenLayer(const QString &) override {}
    void DoBeforeCloseLayer(const QString &) override {}
    void DoAfterDeleteLayer(void *, const QString &) override {}
    void DoSelectableLayerChange(void *, const QString &) override {}
    void DoVisibleLayerChange(void *, const QString &) override {}
    bool DoBeforeInsertEntity(TVyBaseLayer *, TVyEntity *) override { return true; }
    void DoAfterInsertEntity(TVyBaseLayer *, int32_t) override {}
    bool DoBeforeDeleteEntity(TVyBaseLayer *, int32_t) override { return true; }
    void DoAfterDeleteEntity(TVyBaseLayer *, int32_t) override {}
    void DoEntityChanged(TVyBaseLayer *, int32_t) override {}
};

void AddLine(TVyLayer &l, double y, int points)
{
    TVyPolyLine pl(2, true);
    for (int i = 0; i < points; ++i) pl.Points().AddPoint({double(i), y});
    l.AddEntity(&pl);
}

TEST(NativeLayerBuffering, ReadsMatchAndWritesEndTheMap)
{
    QTemporaryDir dir;
    Host host;
    TVyBaseLayers layers(&host);
    TVyLayer l(&layers, dir.filePath("L.VD2"));
    l.CreateFiles(dir.filePath("L"), false, 0, 0);
    l.Open();
    for (int i = 1; i <= 50; ++i) AddLine(l, i, 2 + i % 7);
    auto walk = [&] {
        std::vector<std::pair<int, double>> seen;
        for (l.First(); !l.Eof(); l.Next()) {
            TVyPolyLine pl(2, true);
            l.RecLoadIntoEntity(pl);
            TVyRect box;
            l.RecExtension(box);
            seen.push_back({pl.Points().Count(), box.Y2});
        }
        return seen;
    };
    const auto plain = walk();
    l.StartBuffering();
    EXPECT_EQ(walk(), plain);
    // A write while buffering: the new record is read back whole.
    AddLine(l, 99, 9);
    std::unique_ptr<TVyEntity> e = l.LoadEntityWithRecno(51);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Points().Count(), 9);
    l.StartBuffering();
    e = l.LoadEntityWithRecno(51);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Points().GetPoint(8).Y, 99);
    l.EndBuffering();
    EXPECT_EQ(walk().size(), 51u);
}

// The maps stay between walks: the writing handle's write in place is seen
// through them, and a record moved past their end makes the next walk map
// the files anew.
TEST(NativeLayerBuffering, KeptMapsFollowAnotherHandlesWrites)
{
    QTemporaryDir dir;
    Host host;
    TVyBaseLayers layers(&host);
    TVyLayer l(&layers, dir.filePath("L.VD2"));
    l.CreateFiles(dir.filePath("L"), false, 0, 0);
    l.Open();
    for (int i = 1; i <= 20; ++i) AddLine(l, i, 3);
    l.WriteHeaders(true);
    auto firstY = [&](int32_t recno) {
        l.StartBuffering();
        std::unique_ptr<TVyEntity> e = l.LoadEntityWithRecno(recno);
        l.EndBuffering();
        return e ? e->Points().GetPoint(0).Y : -1.0;
    };
    // The other handle writes (it holds the write lock), this one reads.
    l.DoClose();
    TVyBaseLayers otherLayers(&host);
    TVyLayer other(&otherLayers, dir.filePath("L.VD2"));
    other.Open();
    l.Open();
    ASSERT_TRUE(l.WriteLockedElsewhere());
    EXPECT_EQ(firstY(1), 1);
    ASSERT_EQ(other.GetRecordCount(), 20);
    TVyPolyLine same(2, true);
    for (int i = 0; i < 3; ++i) same.Points().AddPoint({double(i), 55});
    other.UpdateEntity(2, &same, nullptr);
    EXPECT_EQ(firstY(2), 55);
    TVyPolyLine longer(2, true);
    for (int i = 0; i < 9; ++i) longer.Points().AddPoint({double(i), 66});
    other.UpdateEntity(3, &longer, nullptr);
    EXPECT_EQ(firstY(3), 66);
    EXPECT_EQ(firstY(1), 1);
}

}  // namespace
