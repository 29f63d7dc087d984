// Parts of the R-tree that stand alone: the memory page list, the search
// result collector and the box containment test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "framework/model/spatial/DiskPageList.h"
#include "framework/model/spatial/RTree.h"
#include "framework/model/spatial/RTreeSearchList.h"

using namespace rtree;

// Capacity grows in steps that depend on its size: from 76 a quarter is 19, giving 95, and from 95
// the integer quarter is 23, giving 118.
TEST(DiskPageList, GrowsReusesAndChecksIndexes)
{
    TDiskPageList list;
    uint8_t page[PageSize];
    std::vector<int> capacities;
    for (int i = 0; i < 100; ++i) {
        // Each page is filled with its own index, so any byte read back later shows which page it
        // came from.
        std::memset(page, i, PageSize);
        ASSERT_EQ(list.AddPage(page), i);
        // A capacity is recorded only when it changes, so the vector holds each distinct capacity
        // reached while the 100 pages are added.
        if (capacities.empty() || capacities.back() != list.Capacity())
            capacities.push_back(list.Capacity());
    }
    // 4 at a time up to 8, 16 at a time up to 64, then a quarter.
    EXPECT_EQ(capacities, (std::vector<int>{4, 8, 12, 28, 44, 60, 76, 95, 118}));
    // Page 42 was filled with 42 from end to end, so matching its first and last bytes shows the
    // whole PageSize was stored and read back.
    list.ReadPage(42, page);
    EXPECT_EQ(page[0], 42);
    EXPECT_EQ(page[PageSize - 1], 42);

    // Released indexes are reused in the order they were freed (7, then 3). Once none are left,
    // AddPage appends at the count, which is 100 here.
    list.FreePage(7);
    list.FreePage(3);
    std::memset(page, 0xAB, PageSize);
    EXPECT_EQ(list.AddPage(page), 7);  // first released index first
    EXPECT_EQ(list.AddPage(page), 3);
    EXPECT_EQ(list.AddPage(page), 100);
    // Data gives direct access to a stored page, which shows that the reused slot 3 now holds the
    // new contents.
    EXPECT_EQ(list.Data(3)[5], 0xAB);

    // After the adds, pages 0 to 100 exist, so 101 is the first index past the end, even though
    // the capacity is larger; 1 << 30 is far outside.
    for (int bad : {-1, 101, 1 << 30}) {
        EXPECT_THROW(list.ReadPage(bad, page), EVyListError) << bad;
        EXPECT_THROW(list.WritePage(bad, page), EVyListError) << bad;
        EXPECT_THROW(list.FreePage(bad), EVyListError) << bad;
    }
    try {
        list.ReadPage(500, page);
    } catch (const EVyListError &e) {
        EXPECT_STREQ(e.what(), "Word List error");
    }
    // The list holds 101 pages, so a capacity of 50 is refused, as is any capacity above
    // MaxCapacity.
    EXPECT_THROW(list.SetCapacity(50), EVyListError);
    EXPECT_THROW(list.SetCapacity(TDiskPageList::MaxCapacity + 1), EVyListError);
    // Clear drops both the pages and the allocated capacity.
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Capacity(), 0);
    EXPECT_EQ(list.AddPage(page), 0);  // the released indexes went with Clear
}

TEST(SearchList, AscendingWithoutDuplicatesDenseOrSparse)
{
    struct Case {
        std::vector<int32_t> added;
        std::vector<int32_t> expected;
    };
    const Case cases[] = {
        {{5, 3, 5, 4, 3}, {3, 4, 5}},                          // dense: bit set
        {{2000000000, 1, 7, 2000000000}, {1, 7, 2000000000}},  // sparse: sorted
        {{64, 63, 65, 0x7fffffff}, {63, 64, 65, 0x7fffffff}},
    };
    for (const Case &c : cases) {
        TSearchList list(100);
        for (int32_t r : c.added) list.Add(r);
        EXPECT_EQ(list.Count(), int32_t(c.added.size()));
        std::vector<int32_t> out{-9};
        list.AppendTo(out);
        std::vector<int32_t> expected{-9};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(out, expected);
    }
}

TEST(SearchList, ManyHitsComeOutSorted)
{
    std::mt19937 rng(7);
    for (int32_t range : {200, 1000000, 2000000000}) {  // bit set, radix, radix
        std::uniform_int_distribution<int32_t> pick(1, range);
        std::vector<int32_t> added;
        for (int i = 0; i < 3000; ++i) added.push_back(pick(rng));
        added.push_back(added.front());  // a duplicate
        TSearchList list(10);
        for (int32_t r : added) list.Add(r);
        std::vector<int32_t> out;
        list.AppendTo(out);
        std::sort(added.begin(), added.end());
        added.erase(std::unique(added.begin(), added.end()), added.end());
        EXPECT_EQ(out, added) << "range " << range;
    }
}

TEST(RTreeBoxContains, BoundariesIncluded)
{
    const TVyRect outer{0, 0, 10, 10};
    EXPECT_TRUE(RTreeBoxContains(outer, outer));
    EXPECT_TRUE(RTreeBoxContains(outer, {10, 10, 10, 10}));
    EXPECT_TRUE(RTreeBoxContains(outer, {2, 3, 4, 5}));
    EXPECT_FALSE(RTreeBoxContains(outer, {2, 3, 10.5, 5}));
    EXPECT_FALSE(RTreeBoxContains(outer, {-0.1, 3, 4, 5}));
    EXPECT_FALSE(RTreeBoxContains({0, 0, 0, 0}, {0, 0, 0, 1e-300}));
}
