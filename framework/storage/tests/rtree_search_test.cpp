// The R-tree algorithm over both page stores: split, search modes against
// a brute-force filter, deletion with condensing, extents.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "framework/storage/MemRTree.h"
#include "framework/storage/VyRTree.h"
#include "framework/storage/tests/support/RTreeTestUtil.h"

using namespace rtree;
using namespace rtreetest;

namespace {

// Chooses the page store behind the fixture's tree, so that each parameterised test runs once per
// store.
enum class Store { Memory, Disk };

class RTreeTest : public ::testing::TestWithParam<Store> {
protected:
    // Each test gets a fresh tree whose index is created at base_ inside its own temporary folder.
    // CreateIndex returns 0 when it succeeds.
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        base_ = dir_.filePath("layer");
        if (GetParam() == Store::Memory)
            tree_ = std::make_unique<TMemRTree>();
        else
            tree_ = std::make_unique<TVyRTree>();
        ASSERT_EQ(tree_->CreateIndex(base_), 0);
    }

    // Maps a page reference to that page's bytes. Memory references are 1-based page numbers,
    // hence ref - 1. Disk references are byte offsets into the .RX2 file, which is read once per
    // call into file_. A disk getter therefore sees the file as it was when Pages was called, and
    // it returns null for a page that would run past the end.
    PageGetter Pages()
    {
        if (GetParam() == Store::Memory) {
            auto *mem = static_cast<TMemRTree *>(tree_.get());
            return [mem](int32_t ref) { return mem->Pages().Data(ref - 1); };
        }
        file_ = ReadFileBytes(base_ + ".RX2");
        return [this](int32_t ref) {
            return size_t(ref) + PageSize <= file_.size() ? file_.data() + ref : nullptr;
        };
    }

    // Walks the whole tree through CheckTree and returns each record with its box.
    std::map<int32_t, TVyRect> Check() { return CheckTree(Pages(), tree_->Root(), tree_->Depth()); }

    // Passes true and a limit of 100, and collects the results into a fresh vector.
    std::vector<int32_t> Find(uint8_t mode, const TVyRect &q)
    {
        std::vector<int32_t> r;
        tree_->Search(mode, q, true, 100, r);
        return r;
    }

    QTemporaryDir dir_;
    QString base_;
    std::unique_ptr<TRTree> tree_;
    std::vector<uint8_t> file_;
};

TEST_P(RTreeTest, NewTreeIsEmpty)
{
    EXPECT_TRUE(tree_->IsEmpty());
    EXPECT_EQ(tree_->Depth(), 0);
    // Every mode from 0 to 7 finds nothing in an empty tree.
    for (uint8_t mode = 0; mode < 8; ++mode)
        EXPECT_TRUE(Find(mode, {-1e9, -1e9, 1e9, 1e9}).empty());
    TVyRect ext{1, 1, 1, 1};
    tree_->Extension(ext);
    // SameBytes compares the rectangles byte for byte.
    EXPECT_TRUE(SameBytes(ext, NullRect));  // the zero-filled root, not an extent

    ASSERT_EQ(tree_->Insert({1, 2, 3, 4}, 7), 0);
    ASSERT_EQ(tree_->Insert({-1, 5, 0, 9}, 8), 0);
    EXPECT_FALSE(tree_->IsEmpty());
    tree_->Extension(ext);
    // The extent is the union of both boxes: X1 = min(1, -1) = -1, Y1 = min(2, 5) = 2, X2 = max(3,
    // 0) = 3, Y2 = max(4, 9) = 9.
    EXPECT_TRUE(SameBytes(ext, TVyRect{-1, 2, 3, 9}));

    ASSERT_EQ(tree_->Delete({1, 2, 3, 4}, 7), 0);
    ASSERT_EQ(tree_->Delete({-1, 5, 0, 9}, 8), 0);
    EXPECT_TRUE(tree_->IsEmpty());  // whatever stale box Extension still yields
}

TEST_P(RTreeTest, FiftySeventhInsertSplitsTheLeaf)
{
    // The first 56 boxes fit in a leaf root at depth 0. The 57th splits that leaf into 28 and 29
    // entries under a new root with two entries, giving depth 1.
    const auto boxes = RandomBoxes(57, 11);
    for (int i = 0; i < 56; ++i) ASSERT_EQ(tree_->Insert(boxes[i], i + 1), 0);
    EXPECT_EQ(tree_->Depth(), 0);
    ASSERT_EQ(tree_->Insert(boxes[56], 57), 0);
    ASSERT_EQ(tree_->Depth(), 1);

    auto page = Pages();
    const uint8_t *root = page(tree_->Root());
    ASSERT_EQ(GetI32(root, OffCount), 2);
    EXPECT_EQ(root[OffLeaf], 0);
    std::vector<int> halves;
    for (int i = 0; i < 2; ++i) {
        const uint8_t *leaf = page(GetRef(root, i));
        halves.push_back(GetI32(leaf, OffCount));
        TVyRect cover = NullBox;
        // The cover starts from NullBox and takes the union of each leaf entry. The root's entry
        // for that leaf must match it byte for byte.
        for (int k = 0; k < GetI32(leaf, OffCount); ++k) cover = Union(cover, GetBox(leaf, k));
        EXPECT_TRUE(SameBytes(cover, GetBox(root, i))) << "root entry " << i << " is not exact";
        // A split leaf's parent field must hold the new root's reference.
        EXPECT_EQ(GetI32(leaf, OffParent), tree_->Root());
    }
    std::sort(halves.begin(), halves.end());
    EXPECT_EQ(halves, (std::vector<int>{28, 29}));
    EXPECT_EQ(Check().size(), 57u);
}

TEST_P(RTreeTest, DeleteCondensesAndShrinksTheRoot)
{
    const auto boxes = RandomBoxes(57, 12);
    for (int i = 0; i < 57; ++i) ASSERT_EQ(tree_->Insert(boxes[i], i + 1), 0);
    ASSERT_EQ(tree_->Depth(), 1);
    auto page = Pages();
    const uint8_t *root = page(tree_->Root());
    // Picks the 28-entry leaf. Deleting its first 9 records leaves 19 entries, and 57 - 9 = 48
    // records remain in the tree.
    int smaller = GetI32(page(GetRef(root, 0)), OffCount) == 28 ? 0 : 1;
    const uint8_t *leaf = page(GetRef(root, smaller));
    std::vector<int32_t> victims;
    for (int k = 0; k < 9; ++k) victims.push_back(GetRef(leaf, k));

    std::map<int32_t, TVyRect> live;
    for (int i = 0; i < 57; ++i) live[i + 1] = boxes[i];
    for (int32_t r : victims) {
        ASSERT_EQ(tree_->Delete(live[r], r), 0);
        live.erase(r);
    }
    // The leaf fell to 19 entries: removed, its entries reinserted, and the
    // root left with one child gave way to it.
    EXPECT_EQ(tree_->Depth(), 0);
    // After condensing, the tree still holds exactly the 48 remaining records with their boxes.
    EXPECT_EQ(Check(), live);
}

TEST_P(RTreeTest, DeleteMatchesByRecordUnderACoveringBox)
{
    ASSERT_EQ(tree_->Insert({0, 0, 10, 10}, 1), 0);
    // In a tree whose root is a leaf, record 1 is removed even though the given box lies far from
    // its own.
    EXPECT_EQ(tree_->Delete({50, 50, 60, 60}, 1), 0);  // one leaf root: box not compared
    const auto boxes = RandomBoxes(300, 13);
    for (int i = 0; i < 300; ++i) ASSERT_EQ(tree_->Insert(boxes[i], i + 1), 0);
    ASSERT_GE(tree_->Depth(), 1);
    // Once the tree has inner pages, the box steers the descent. A box that no cover holds returns
    // -1 even for record 5, which is indexed.
    EXPECT_EQ(tree_->Delete({1e6, 1e6, 1e6 + 1, 1e6 + 1}, 5), -1);  // no cover holds it
    EXPECT_EQ(tree_->Delete(boxes[4], 999), -1);                    // not indexed
    EXPECT_EQ(Find(rsEqual, boxes[4]).size() >= 1, true);
    EXPECT_EQ(tree_->Delete(boxes[4], 5), 0);
    // Record 5 is already gone, so a second delete returns -1.
    EXPECT_EQ(tree_->Delete(boxes[4], 5), -1);
}

TEST_P(RTreeTest, UpdateMovesARecord)
{
    ASSERT_EQ(tree_->Insert({0, 0, 1, 1}, 3), 0);
    // Moves record 3 from its old box to the new one, so only a query around the new box finds it.
    tree_->Update({0, 0, 1, 1}, 3, {5, 5, 6, 6});
    EXPECT_TRUE(Find(rsOverlap, {0, 0, 2, 2}).empty());
    EXPECT_EQ(Find(rsOverlap, {4, 4, 7, 7}), std::vector<int32_t>{3});
    tree_->Update({0, 0, 1, 1}, 4, {8, 8, 9, 9});  // not indexed: nothing inserted
    EXPECT_TRUE(Find(rsOverlap, {7.5, 7.5, 9.5, 9.5}).empty());
}

TEST_P(RTreeTest, SearchEdgeCases)
{
    ASSERT_EQ(tree_->Insert({5, 5, 5, 5}, 1), 0);      // a point inside the query
    ASSERT_EQ(tree_->Insert({10, 2, 12, 4}, 2), 0);    // shares the query's right edge
    ASSERT_EQ(tree_->Insert({0, 0, 10, 10}, 3), 0);    // equal to the query
    ASSERT_EQ(tree_->Insert({20, 20, 30, 30}, 4), 0);  // far away
    const TVyRect q{0, 0, 10, 10};
    // Overlap finds the inner point and the equal box, but not box 2, which only shares the right
    // edge. Touch finds box 2 alone.
    EXPECT_EQ(Find(rsOverlap, q), (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(Find(rsTouch, q), (std::vector<int32_t>{2}));  // opposite edges only
    EXPECT_EQ(Find(rsDisjoint, q), (std::vector<int32_t>{4}));
    EXPECT_EQ(Find(rsEqual, q), (std::vector<int32_t>{3}));
    // A difference of 1e-9 in one coordinate is enough to fail rsEqual.
    EXPECT_TRUE(Find(rsEqual, {0, 0, 10, 10.000000001}).empty());
    // Mode 8 is past the eight modes and finds nothing.
    EXPECT_TRUE(Find(8, q).empty());

    std::vector<int32_t> acc{100};
    // With false, results are added after what acc already holds, so 100 stays first.
    tree_->Search(rsDisjoint, q, false, 10, acc);  // appends
    EXPECT_EQ(acc, (std::vector<int32_t>{100, 4}));
    // Mode 255 adds nothing to acc.
    tree_->Search(255, q, false, 10, acc);
    EXPECT_EQ(acc.size(), 2u);
}

// Record boxes that touch the query along one axis only, and points on the
// query's edge, lie in covers that need not overlap the query.
TEST_P(RTreeTest, TouchAndWithinReachEveryLevel)
{
    const TVyRect q{0, 0, 10, 10};
    std::map<int32_t, TVyRect> live;
    int32_t n = 0;
    // 400 rounds of 3 records each make 1200 records. The second kind keeps Y below 11, and the
    // third keeps points at x = 10 with y between 0 and 2.49375.
    for (int i = 0; i < 400; ++i) {
        const double t = i * 0.25;
        live[++n] = {10 + t, 100 + t, 11 + t, 101 + t};  // X1 = 10 at i = 0 only
        live[++n] = {10, t / 10, 12 + t, t / 10 + 1};    // starts on the right edge
        live[++n] = {10, t / 40, 10, t / 40};            // points on the right edge
    }
    for (const auto &[r, b] : live) ASSERT_EQ(tree_->Insert(b, r), 0);
    ASSERT_GE(tree_->Depth(), 1);
    // Every mode is compared with a brute-force filter over the same records.
    for (uint8_t mode = 0; mode < 8; ++mode)
        EXPECT_EQ(Find(mode, q), BruteForce(mode, q, live)) << "mode " << int(mode);
}

// The name generator labels each instance Memory or Disk.
INSTANTIATE_TEST_SUITE_P(Stores, RTreeTest, ::testing::Values(Store::Memory, Store::Disk),
                         [](const auto &testInfo) {
                             return testInfo.param == Store::Memory ? "Memory" : "Disk";
                         });

// ---------------------------------------------------------------------------
// 100,000 random boxes against the brute-force filter

void ExpectSameAsBruteForce(TRTree &tree, const std::map<int32_t, TVyRect> &live,
                            const std::vector<TVyRect> &queries, const char *phase)
{
    // got is reused for every query and mode. Passing true lets each comparison see this search's
    // results alone, unlike the appending call made with false.
    std::vector<int32_t> got;
    const Records records(live.begin(), live.end());
    for (const TVyRect &q : queries) {
        for (uint8_t mode = 0; mode < 8; ++mode) {
            tree.Search(mode, q, true, int32_t(live.size()), got);
            ASSERT_EQ(got, BruteForce(mode, q, records))
                << phase << ": mode " << int(mode) << " query " << q.X1 << "," << q.Y1 << ","
                << q.X2 << "," << q.Y2;
        }
    }
}

constexpr size_t BigCount = 100000;

TEST(RTreeRandom, DiskTreeMatchesBruteForce)
{
    QTemporaryDir dir;
    const QString base = dir.filePath("big");
    // Fixed seeds make the boxes and the 30 queries the same on every run.
    const auto boxes = RandomBoxes(BigCount, 21);
    const auto queries = Queries(boxes, 30, 22);
    std::map<int32_t, TVyRect> live;
    auto tree = std::make_unique<TVyRTree>();
    ASSERT_EQ(tree->CreateIndex(base), 0);
    for (size_t i = 0; i < boxes.size(); ++i) {
        ASSERT_EQ(tree->Insert(boxes[i], int32_t(i + 1)), 0);
        live[int32_t(i + 1)] = boxes[i];
    }
    ExpectSameAsBruteForce(*tree, live, queries, "built");

    tree->CloseIndex();
    // This reopen passes the name with .VD2, while the later one passes base alone; both are
    // expected to return 0.
    ASSERT_EQ(tree->OpenIndex(base + ".VD2", rtOpenReadWrite), 0);
    ExpectSameAsBruteForce(*tree, live, queries, "reopened");

    // A seeded shuffle picks half of the records, 50000, to delete in random order.
    std::mt19937 rng(23);
    std::vector<int32_t> order;
    for (const auto &kv : live) order.push_back(kv.first);
    std::shuffle(order.begin(), order.end(), rng);
    order.resize(order.size() / 2);
    for (int32_t r : order) {
        ASSERT_EQ(tree->Delete(live[r], r), 0);
        live.erase(r);
    }
    ExpectSameAsBruteForce(*tree, live, queries, "half deleted");

    tree->CloseIndex();
    // The tree is reopened for reading only, and searches must still match the brute-force filter.
    ASSERT_EQ(tree->OpenIndex(base, rtOpenRead), 0);
    ExpectSameAsBruteForce(*tree, live, queries, "reopened after deleting");
    const auto bytes = ReadFileBytes(base + ".RX2");
    // On disk, references are byte offsets, so a page is valid only if PageSize bytes fit in the
    // file from there.
    const auto found = CheckTree(
        [&](int32_t ref) {
            return size_t(ref) + PageSize <= bytes.size() ? bytes.data() + ref : nullptr;
        },
        tree->Root(), tree->Depth());
    EXPECT_EQ(found, live);
}

TEST(RTreeRandom, MemoryTreeMatchesBruteForceAndWritesOut)
{
    QTemporaryDir dir;
    const QString base = dir.filePath("mem");
    const auto boxes = RandomBoxes(BigCount, 31);
    const auto queries = Queries(boxes, 30, 32);
    std::map<int32_t, TVyRect> live;
    TMemRTree mem;
    // The memory tree is created with an empty name.
    ASSERT_EQ(mem.CreateIndex(QString()), 0);
    for (size_t i = 0; i < boxes.size(); ++i) {
        ASSERT_EQ(mem.Insert(boxes[i], int32_t(i + 1)), 0);
        live[int32_t(i + 1)] = boxes[i];
    }
    ExpectSameAsBruteForce(mem, live, queries, "memory");

    // Delete half, so that the page list holds released pages too.
    for (int32_t r = 1; r <= int32_t(BigCount); r += 2) {
        ASSERT_EQ(mem.Delete(live[r], r), 0);
        live.erase(r);
    }
    ExpectSameAsBruteForce(mem, live, queries, "memory, half deleted");
    EXPECT_EQ(
        CheckTree([&](int32_t ref) { return mem.Pages().Data(ref - 1); }, mem.Root(), mem.Depth()),
        live);

    mem.SaveToFile(base);
    TVyRTree disk;
    ASSERT_EQ(disk.OpenIndex(base, rtOpenReadWrite), 0);
    // A memory reference r becomes byte offset r * PageSize in the written file, so a root of 5
    // becomes 5 * PageSize.
    EXPECT_EQ(disk.Root(), mem.Root() * PageSize);
    EXPECT_EQ(disk.Depth(), mem.Depth());
    ExpectSameAsBruteForce(disk, live, queries, "written out");

    // The written file is a working tree: it takes new records.
    ASSERT_EQ(disk.Insert({-5, -5, -4, -4}, int32_t(BigCount + 1)), 0);
    live[int32_t(BigCount + 1)] = {-5, -5, -4, -4};
    ExpectSameAsBruteForce(disk, live, queries, "written out, extended");
}

}  // namespace

// The library's integrity check: a sound tree of either store lists its
// records; each kind of damage to a copy of its pages is reported as a
// corrupted index.
TEST(RTreeIntegrity, SoundTreesPassAndDamagedPagesAreCorrupted)
{
    // 3000 boxes are enough to reach depth 2, so there is an inner page below the root whose first
    // entry the cycle case can point back up.
    const std::vector<TVyRect> boxes = RandomBoxes(3000, 7);
    std::map<int32_t, TVyRect> live;
    TMemRTree mem;
    ASSERT_EQ(mem.CreateIndex(QString()), 0);
    for (size_t i = 0; i < boxes.size(); ++i) {
        ASSERT_EQ(mem.Insert(boxes[i], int32_t(i + 1)), 0);
        live[int32_t(i + 1)] = boxes[i];
    }
    ASSERT_GE(mem.Depth(), 2);  // so that an internal page can point back up
    // CheckIntegrity returns each record with its box when the tree is sound.
    EXPECT_EQ(mem.CheckIntegrity(), live);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString base = dir.filePath("layer");
    mem.SaveToFile(base);
    TVyRTree disk;
    ASSERT_EQ(disk.OpenIndex(base, rtOpenReadWrite), 0);
    EXPECT_EQ(disk.CheckIntegrity(), live);

    // A copy of the memory pages (reference r is page r - 1).
    const int32_t count = mem.Pages().Count();
    // Each case damages its own copy of these pages, so the sound tree is never changed.
    std::vector<std::vector<uint8_t>> sound(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        sound[size_t(i)].assign(mem.Pages().Data(i), mem.Pages().Data(i) + PageSize);
    const int32_t root = mem.Root();
    // child is the root's first entry. The loop follows first entries down until it reaches a page
    // whose leaf flag is 1.
    const int32_t child = GetRef(sound[size_t(root - 1)].data(), 0);
    // The first leaf below the root's first entry.
    int32_t leaf = child;
    while (sound[size_t(leaf - 1)][OffLeaf] != 1) leaf = GetRef(sound[size_t(leaf - 1)].data(), 0);

    struct Case {
        const char *name;
        std::function<void(std::vector<std::vector<uint8_t>> &)> damage;
    } cases[] = {
        {"wrong parent", [&](auto &p) { PutI32(p[size_t(child - 1)].data(), OffParent, 9999); }},
        {"inexact cover",
         [&](auto &p) {
             TVyRect b = GetBox(p[size_t(leaf - 1)].data(), 0);
             b.X1 -= 1000;
             PutBox(p[size_t(leaf - 1)].data(), 0, b);
         }},
        {"record twice",
         [&](auto &p) {
             uint8_t *l = p[size_t(leaf - 1)].data();
             PutRef(l, 1, GetRef(l, 0));
         }},
        {"leaf flag", [&](auto &p) { p[size_t(leaf - 1)][OffLeaf] = 0; }},
        {"count too high", [&](auto &p) { PutI32(p[size_t(leaf - 1)].data(), OffCount, 57); }},
        {"under-full", [&](auto &p) { PutI32(p[size_t(leaf - 1)].data(), OffCount, 3); }},
        {"cycle", [&](auto &p) { PutRef(p[size_t(child - 1)].data(), 0, root); }},
        {"missing page", [&](auto &p) { PutRef(p[size_t(root - 1)].data(), 0, count + 5); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<uint8_t>> pages = sound;
        c.damage(pages);
        // Serves references 1 to count from the damaged copy and returns null for any other
        // reference.
        const TRTreePageReader reader = [&](int32_t ref) -> const uint8_t * {
            return ref >= 1 && ref <= count ? pages[size_t(ref - 1)].data() : nullptr;
        };
        std::string failure;
        // Each damage must throw ERTreeCorrupted and leave a description in failure.
        EXPECT_THROW(CheckRTreeIntegrity(reader, root, mem.Depth(), count, "layer", &failure),
                     ERTreeCorrupted);
        EXPECT_FALSE(failure.empty());
    }
}
