// The R-tree page stores: the ".RX2" file layout, page allocation and the
// free list, the memory store's references, writing a memory tree out, and
// damaged index files.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <functional>

#include "framework/storage/MemRTree.h"
#include "framework/storage/VyRTree.h"
#include "framework/storage/tests/support/RTreeTestUtil.h"

using namespace rtree;
using namespace rtreetest;

namespace {

// Reads the 32-bit integer at byte offset off of a whole-file image, so the checks below can name
// header and page fields by their offsets.
int32_t I32(const std::vector<uint8_t> &b, size_t off)
{
    return GetI32(b.data(), int(off));
}

// A fresh index file is exactly two 2048-byte blocks: the header block, then one empty root leaf.
// That is why the root's reference is 2048 and the depth is 0.
TEST(RTreeDiskStore, NewIndexFileLayout)
{
    QTemporaryDir dir;
    const QString base = dir.filePath("STV012");
    TVyRTree tree(nullptr, 0, rtOpenReadWrite);
    // The creation time stored in the header must fall between these two readings taken around
    // CreateIndex.
    const double before = RTreeNowDateTime();
    ASSERT_EQ(tree.CreateIndex(base), 0);
    const double after = RTreeNowDateTime();
    EXPECT_TRUE(tree.IsOpen());
    EXPECT_EQ(tree.Root(), 2048);
    EXPECT_EQ(tree.Depth(), 0);

    const auto b = ReadFileBytes(base + ".RX2");
    ASSERT_EQ(b.size(), 4096u);
    // The header fields by offset: root reference at 0, depth at 4, page count at 8 (1, the root
    // alone), and the free-list head at 39, where -1 means an empty list.
    EXPECT_EQ(I32(b, 0), 2048);
    EXPECT_EQ(I32(b, 4), 0);
    EXPECT_EQ(I32(b, 8), 1);
    EXPECT_EQ(I32(b, 12), 1);
    EXPECT_EQ(b[16], 0);
    EXPECT_EQ(b[17], 1);
    EXPECT_EQ(b[18], 0);
    EXPECT_EQ(I32(b, 19), 1001);
    // These are the same 56 and 20 that the memory store reports as its maximum and minimum entry
    // counts.
    EXPECT_EQ(I32(b, 23), 56);
    EXPECT_EQ(I32(b, 27), 20);
    const double created = GetF64(b.data(), 31);
    EXPECT_GE(created, before);
    EXPECT_LE(created, after);
    EXPECT_GT(created, 45000.0);  // a day count since 1899, not seconds
    EXPECT_EQ(I32(b, 39), -1);
    // Everything after the last field, up to the end of the 2048-byte header block, is zero.
    for (size_t i = 43; i < 2048; ++i) ASSERT_EQ(b[i], 0) << "header block byte " << i;
    // Root page: parent -1, count 0, leaf 1, all else zero.
    EXPECT_EQ(I32(b, 2048), -1);
    // The scan starts at 2052 because bytes 2048..2051 hold the parent field, checked above as -1.
    // The entry count stays 0, and only the leaf byte is set.
    for (size_t i = 2052; i < 4096; ++i)
        ASSERT_EQ(b[i], i == 2048 + OffLeaf ? 1 : 0) << "root page byte " << i - 2048;
}

// With an empty free list, each allocation grows the file by one page, so each new reference is
// the previous one plus 2048. Released pages go onto a free list whose head lives in the header.
TEST(RTreeDiskStore, AllocationAndFreeList)
{
    QTemporaryDir dir;
    TVyRTree tree;
    ASSERT_EQ(tree.CreateIndex(dir.filePath("t")), 0);
    auto node = tree.NewNode();
    node->Clear(true);
    std::vector<int32_t> refs;
    for (int i = 0; i < 3; ++i) {
        node->AllocatePage();
        refs.push_back(node->Ref());
    }
    // The three pages follow the root: 2*2048, 3*2048 and 4*2048.
    EXPECT_EQ(refs, (std::vector<int32_t>{4096, 6144, 8192}));
    TRTreeHeader h;
    tree.ReadHeader(h);
    EXPECT_EQ(h.PageCount(), 4);
    // Five blocks of 2048 bytes: the header block, the root and the three new pages.
    EXPECT_EQ(QFileInfo(dir.filePath("t.RX2")).size(), 5 * 2048);

    // Releasing a page makes it the free-list head but leaves the page count at 4.
    node->ReadPage(6144);
    node->ReleasePage();
    tree.ReadHeader(h);
    EXPECT_EQ(h.FreeHead(), 6144);
    // The allocation takes the free head instead of growing the file, which empties the list
    // again.
    node->AllocatePage();
    EXPECT_EQ(node->Ref(), 6144);
    tree.ReadHeader(h);
    EXPECT_EQ(h.FreeHead(), -1);
    EXPECT_EQ(h.PageCount(), 4);

    // Released pages come back in the reverse order of release.
    node->ReadPage(4096);
    // After 4096 and then 8192 are released, the head is 8192, which links on to 4096. The two
    // allocations below therefore return 8192 first and then 4096.
    node->ReleasePage();
    node->ReadPage(8192);
    node->ReleasePage();
    node->AllocatePage();
    EXPECT_EQ(node->Ref(), 8192);
    node->AllocatePage();
    EXPECT_EQ(node->Ref(), 4096);
    tree.ReadHeader(h);
    EXPECT_EQ(h.FreeHead(), -1);

    // The header on disk says the same.
    const auto b = ReadFileBytes(dir.filePath("t.RX2"));
    // The in-memory header and the bytes on disk agree: page count 4 at offset 8 and an empty free
    // list at 39.
    EXPECT_EQ(I32(b, 8), 4);
    EXPECT_EQ(I32(b, 39), -1);
}

// CreateIndex appends ".RX2" to the whole name, but OpenIndex replaces the last extension. So
// "a.b" opens "a.RX2", while "a.b.VD2" opens the "a.b.RX2" that was created.
TEST(RTreeDiskStore, OpenChangesTheExtensionAndDropDeletesTheFile)
{
    QTemporaryDir dir;
    const QString base = dir.filePath("a.b");
    {
        TVyRTree tree;
        ASSERT_EQ(tree.CreateIndex(base), 0);  // appends: a.b.RX2
        ASSERT_EQ(tree.Insert({1, 1, 2, 2}, 1), 0);
    }
    ASSERT_TRUE(QFile::exists(base + ".RX2"));
    TVyRTree tree;
    EXPECT_THROW(tree.OpenIndex(base, rtOpenRead), EVyFileError);  // a.RX2 does not exist
    ASSERT_EQ(tree.OpenIndex(base + ".VD2", rtOpenRead), 0);
    std::vector<int32_t> r;
    // The overlap search over (0,0)-(3,3) finds record 1 written by the first tree, which shows
    // the reopened file holds its data.
    tree.Search(rsOverlap, {0, 0, 3, 3}, true, 10, r);
    EXPECT_EQ(r, std::vector<int32_t>{1});
    EXPECT_THROW(tree.Insert({5, 5, 6, 6}, 2), EVyStreamError);  // opened read-only
    // DropIndex closes the tree and deletes only its file; the temporary folder stays.
    tree.DropIndex();
    EXPECT_FALSE(tree.IsOpen());
    EXPECT_FALSE(QFile::exists(base + ".RX2"));
    EXPECT_TRUE(QFileInfo(dir.path()).exists());
}

// The memory store references pages by index from 1, with the root at 1, rather than by byte
// offset.
TEST(RTreeMemoryStore, ReferencesAndRecreation)
{
    TMemRTree tree;
    ASSERT_EQ(tree.CreateIndex(QString()), 0);
    EXPECT_EQ(tree.Root(), 1);
    TRTreeHeader h;
    tree.ReadHeader(h);
    EXPECT_EQ(h.Root(), 1);
    EXPECT_EQ(GetI32(h.Bytes, HdrMaxEntries), 56);
    EXPECT_EQ(GetI32(h.Bytes, HdrMinEntries), 20);
    EXPECT_EQ(h.Bytes[HdrConst17], 0);
    auto node = tree.NewNode();
    node->Clear(true);
    node->AllocatePage();
    // The first page allocated after the root gets index 2.
    EXPECT_EQ(node->Ref(), 2);
    node->ReleasePage();
    node->AllocatePage();
    EXPECT_EQ(node->Ref(), 2);  // the released index is reused
    // Index 3 was never allocated and index 0 names no page, so both lookups fail with a list
    // error.
    EXPECT_THROW(node->ReadPage(3), EVyListError);
    EXPECT_THROW(node->ReadPage(0), EVyListError);

    // A hundred entries exceed the 56 a page holds, forcing splits, so the tree has several pages
    // before it is closed.
    for (int i = 1; i <= 100; ++i) ASSERT_EQ(tree.Insert({double(i), 0, i + 1.0, 1}, i), 0);
    tree.CloseIndex();
    EXPECT_FALSE(tree.IsOpen());
    // Closing empties the page list. Recreating it then yields exactly one page, the empty root.
    EXPECT_EQ(tree.Pages().Count(), 0);
    ASSERT_EQ(tree.CreateIndex(QString()), 0);
    EXPECT_EQ(tree.Pages().Count(), 1);
    EXPECT_TRUE(tree.IsEmpty());
    EXPECT_EQ(tree.Depth(), 0);
}

// SaveToFile turns each page index k into the file offset k*2048. The header's root is therefore
// Root()*2048, and the file is Count()+1 blocks long, counting the header block.
TEST(RTreeMemoryStore, WrittenOutFileHoldsOffsets)
{
    QTemporaryDir dir;
    const QString base = dir.filePath("m");
    TMemRTree mem;
    ASSERT_EQ(mem.CreateIndex(base), 0);
    // An empty memory tree saved to disk has the same 4096-byte layout as a fresh disk index.
    mem.SaveToFile(base);
    auto b = ReadFileBytes(base + ".RX2");
    ASSERT_EQ(b.size(), 4096u);
    EXPECT_EQ(I32(b, 0), 2048);
    EXPECT_EQ(I32(b, 8), 1);
    EXPECT_EQ(I32(b, 19), 1001);
    EXPECT_EQ(I32(b, 39), -1);

    const auto boxes = RandomBoxes(3000, 41);
    for (int i = 0; i < 3000; ++i) ASSERT_EQ(mem.Insert(boxes[i], i + 1), 0);
    mem.SaveToFile(base);
    b = ReadFileBytes(base + ".RX2");
    // For example, 80 pages in memory give a file of 81*2048 bytes.
    ASSERT_EQ(b.size(), size_t(mem.Pages().Count() + 1) * 2048);
    EXPECT_EQ(I32(b, 0), mem.Root() * 2048);
    EXPECT_EQ(I32(b, 4), mem.Depth());
    EXPECT_EQ(I32(b, 8), mem.Pages().Count());
    std::map<int32_t, TVyRect> live;
    for (int i = 0; i < 3000; ++i) live[i + 1] = boxes[i];
    // CheckTree walks the written image from the header's root and depth, with the lambda turning
    // a file offset into a pointer into the image. Its result must equal the map of all 3000
    // inserted records and their boxes.
    EXPECT_EQ(CheckTree([&](int32_t ref) { return b.data() + ref; }, I32(b, 0), I32(b, 4)), live);
}

// ---------------------------------------------------------------------------
// Damaged files

struct Damage {
    // Used as the test-case name suffix.
    const char *name;
    // Edits the file image in place; root is the byte offset of the root page in that image.
    std::function<void(std::vector<uint8_t> &, int32_t root)> apply;
};

// Runs the same open, search, insert and delete sequence over each damaged image listed below.
class RTreeDamagedFile : public ::testing::TestWithParam<Damage> {};

// A tree of depth 1: a root with a dozen leaves.
std::vector<uint8_t> SmallTreeFile(const QString &base, int32_t &root)
{
    // Builds a real tree of 400 boxes. The root offset is returned through the out parameter
    // because splits move the root away from 2048.
    TVyRTree tree;
    tree.CreateIndex(base);
    const auto boxes = RandomBoxes(400, 51);
    for (int i = 0; i < 400; ++i) tree.Insert(boxes[i], i + 1);
    root = tree.Root();
    EXPECT_EQ(tree.Depth(), 1);
    // The tree is closed before its file is read back as bytes.
    tree.CloseIndex();
    return ReadFileBytes(base + ".RX2");
}

// Truncate makes a shortened image, as in the "Truncated" case, really shorten the file on disk.
void WriteBytes(const QString &path, const std::vector<uint8_t> &b)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(reinterpret_cast<const char *>(b.data()), qint64(b.size()));
}

// Each damaged image must raise ERTreeCorrupted, naming the file, at some point during the
// sequence. Reaching the end without any error is a failure.
TEST_P(RTreeDamagedFile, RaisesCorruptedInsteadOfReadingBadPages)
{
    QTemporaryDir dir;
    const QString base = dir.filePath("bad");
    int32_t root = 0;
    auto bytes = SmallTreeFile(base, root);
    GetParam().apply(bytes, root);
    WriteBytes(base + ".RX2", bytes);

    auto exercise = [&] {
        TVyRTree tree;
        tree.OpenIndex(base, rtOpenReadWrite);
        std::vector<int32_t> r;
        // Every search mode from 0 to 7 runs over a window covering all the boxes, so the search
        // reaches every page it can.
        for (uint8_t mode = 0; mode < 8; ++mode) tree.Search(mode, {0, 0, 2000, 2000}, true, 10, r);
        // Two hundred inserts drive splits and page allocation, which reach the parent links and
        // the free list.
        for (int i = 0; i < 200; ++i)
            tree.Insert({i * 5.0, i * 5.0, i * 5.0 + 3, i * 5.0 + 3}, 500 + i);
        // The same count and seed as SmallTreeFile, so each delete names a record's real box.
        const auto boxes = RandomBoxes(400, 51);  // those of SmallTreeFile
        for (int i = 1; i <= 400; ++i) tree.Delete(boxes[size_t(i - 1)], i);
    };
    try {
        exercise();
        ADD_FAILURE() << "no error";
    } catch (const ERTreeCorrupted &e) {
        EXPECT_NE(std::string(e.what()).find("bad.RX2 is corrupted"), std::string::npos)
            << e.what();
    }
}

// Points every entry of the root at the same reference, so any descent into a child meets the
// damaged reference.
void SetRootEntryRefs(std::vector<uint8_t> &b, int32_t root, int32_t ref)
{
    const int n = GetI32(b.data() + root, OffCount);
    for (int i = 0; i < n; ++i) PutRef(b.data() + root, i, ref);
}

// A few cases sit just past a valid value. RootCount57 is one above the 56 entries a page holds,
// DepthTooLarge claims 2 on a depth-1 tree, and ChildNotOnAPage uses 3000, which is not a multiple
// of 2048.
INSTANTIATE_TEST_SUITE_P(
    Cases, RTreeDamagedFile,
    ::testing::Values(
        Damage{"RootCount57", [](auto &b, int32_t r) { PutI32(b.data() + r, OffCount, 57); }},
        Damage{
            "LeafCountNegative",
            [](auto &b, int32_t r) { PutI32(b.data() + GetRef(b.data() + r, 0), OffCount, -1); }},
        Damage{"LeafCountHuge",
               [](auto &b, int32_t r) {
                   // The count of the root's fourth child leaf becomes the largest int32.
                   PutI32(b.data() + GetRef(b.data() + r, 3), OffCount, 0x7fffffff);
               }},
        Damage{"ChildOutsideFile", [](auto &b, int32_t r) { SetRootEntryRefs(b, r, 2048 * 5000); }},
        Damage{"ChildNotOnAPage", [](auto &b, int32_t r) { SetRootEntryRefs(b, r, 3000); }},
        Damage{"ChildNegative", [](auto &b, int32_t r) { SetRootEntryRefs(b, r, -2048); }},
        Damage{"ChildIsTheRoot", [](auto &b, int32_t r) { SetRootEntryRefs(b, r, r); }},
        Damage{"ChildIsTheHeader", [](auto &b, int32_t r) { SetRootEntryRefs(b, r, 0); }},
        Damage{"LeafFlagOnRoot", [](auto &b, int32_t r) { b[size_t(r) + OffLeaf] = 1; }},
        Damage{"LeafFlagSeven",
               [](auto &b, int32_t r) { b[size_t(GetRef(b.data() + r, 1)) + OffLeaf] = 7; }},
        Damage{"RecordNumberZero",
               [](auto &b, int32_t r) {
                   // The root's first child, a leaf on this depth-1 tree.
                   uint8_t *leaf = b.data() + GetRef(b.data() + r, 0);
                   // Every record number in that leaf becomes 0.
                   for (int i = 0; i < GetI32(leaf, OffCount); ++i) PutRef(leaf, i, 0);
               }},
        Damage{"DepthHuge", [](auto &b, int32_t) { PutI32(b.data(), HdrDepth, 100000); }},
        Damage{"DepthTooLarge", [](auto &b, int32_t) { PutI32(b.data(), HdrDepth, 2); }},
        Damage{"DepthNegative", [](auto &b, int32_t) { PutI32(b.data(), HdrDepth, -1); }},
        Damage{"RootOutsideFile", [](auto &b, int32_t) { PutI32(b.data(), HdrRoot, 1 << 30); }},
        Damage{"PageCountBeyondFile",
               [](auto &b, int32_t) { PutI32(b.data(), HdrPageCount, 1 << 20); }},
        Damage{"PageCountZero", [](auto &b, int32_t) { PutI32(b.data(), HdrPageCount, 0); }},
        Damage{"Truncated", [](auto &b, int32_t) { b.resize(3000); }},
        Damage{"FreeHeadOutsideFile",
               [](auto &b, int32_t) { PutI32(b.data(), HdrFreeHead, 2048 * 9999); }},
        Damage{"RootIsItsOwnParent", [](auto &b, int32_t r) { PutI32(b.data() + r, OffParent, r); }},
        // A live leaf offered as a free page would be overwritten.
        Damage{"FreeHeadIsALiveLeaf",
               [](auto &b, int32_t r) { PutI32(b.data(), HdrFreeHead, GetRef(b.data() + r, 2)); }},
        Damage{"NaNBoxInLeaf",
               [](auto &b, int32_t r) {
                   uint8_t *leaf = b.data() + GetRef(b.data() + r, 1);
                   // Entry 3 of the root's second leaf gets a NaN as its first coordinate.
                   PutBox(leaf, 3, {std::nan(""), 0, 1, 1});
               }}),
    [](const auto &testInfo) { return std::string(testInfo.param.name); });

// A full root leaf that names itself as its parent: the split that the
// next insert needs must not walk up a parent chain that never ends.
TEST(RTreeDamaged, FullRootLeafNamingItselfAsParent)
{
    QTemporaryDir dir;
    const QString base = dir.filePath("loop");
    int32_t root = 0;
    {
        TVyRTree tree;
        tree.CreateIndex(base);
        // Exactly MaxEntries boxes fill the root leaf without splitting it, which the depth-0
        // check confirms.
        const auto boxes = RandomBoxes(MaxEntries, 7);
        for (int i = 0; i < MaxEntries; ++i) tree.Insert(boxes[size_t(i)], i + 1);
        ASSERT_EQ(tree.Depth(), 0);
        root = tree.Root();
    }
    auto bytes = ReadFileBytes(base + ".RX2");
    // The root's parent field is set to the root's own offset.
    PutI32(bytes.data() + root, OffParent, root);
    WriteBytes(base + ".RX2", bytes);
    TVyRTree tree;
    tree.OpenIndex(base, rtOpenReadWrite);
    EXPECT_THROW(tree.Insert({1, 1, 2, 2}, 100), ERTreeCorrupted);
    // The failed insert must not keep adding pages; the file stays within 8 blocks of 2048 bytes.
    EXPECT_LE(QFileInfo(base + ".RX2").size(), 8 * 2048);
}

// Boxes that cannot be ordered are refused, so they never poison covers:
// every other record stays findable by its own box.
TEST(RTreeInsert, RefusesNonFiniteAndInvertedBoxes)
{
    const double nan = std::nan(""), inf = HUGE_VAL;
    // There is a NaN in each coordinate in turn, an infinite X2, a negative infinite X1, and two
    // boxes inverted on one axis (5 > 1).
    const TVyRect bad[] = {{nan, 0, 1, 1}, {0, nan, 1, 1},  {0, 0, nan, 1}, {0, 0, 1, nan},
                           {0, 0, inf, 1}, {-inf, 0, 1, 1}, {5, 0, 1, 1},   {0, 5, 1, 1}};
    TMemRTree mem;
    ASSERT_EQ(mem.CreateIndex(QString()), 0);
    const auto boxes = RandomBoxes(3000, 9);
    for (int i = 0; i < 3000; ++i) {
        ASSERT_EQ(mem.Insert(boxes[size_t(i)], i + 1), 0);
        // The bad boxes are tried every 400 inserts, so each refusal meets a different tree shape.
        if (i % 400 == 0) {
            for (const TVyRect &b : bad) EXPECT_THROW(mem.Insert(b, 9999), ERTreeError);
        }
    }
    // A box with X1 == X2 and Y1 == Y2 is not inverted.
    EXPECT_EQ(mem.Insert({1, 1, 1, 1}, 5000), 0);  // a point box is fine
    for (int i = 0; i < 3000; ++i) {
        std::vector<int32_t> hits;
        // An rsEqual search on each record's own box must still find that record.
        mem.Search(rsEqual, boxes[size_t(i)], true, 0, hits);
        EXPECT_NE(std::find(hits.begin(), hits.end(), i + 1), hits.end()) << i;
    }
    try {
        // The message is compared exactly with SRTreeInvalidBox.
        mem.Insert(bad[0], 1);
    } catch (const ERTreeError &e) {
        EXPECT_STREQ(e.what(), SRTreeInvalidBox);
    }
}

}  // namespace
