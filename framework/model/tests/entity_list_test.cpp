/*
 * Checks that TVyEntityList owns what it holds: Delete, Replace, Clear and the list's destruction
 * free entities, while ExtractAt and ExtractAll hand them back unfreed. LoggedLine pushes its tag
 * into the fixture's freed vector when destroyed, so each test can compare exactly which entities
 * were freed and in what order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/model/entities/VyEntityList.h"
#include "framework/model/core/VyErrors.h"
#include "framework/model/entities/VyPolyLine.h"

namespace {

// A line that records its destruction in a shared log.
class LoggedLine : public TVyPolyLine {
public:
    // log points at the fixture's freed vector, which outlives every line the tests create.
    LoggedLine(int tag, std::vector<int> *log) : TVyPolyLine(2, true), tag_(tag), log_(log) {}
    ~LoggedLine() override { log_->push_back(tag_); }

private:
    int tag_;
    std::vector<int> *log_;
};

class EntityListTest : public ::testing::Test {
protected:
    // A list holding lines 0, 1, 2.
    void Fill(TVyEntityList &list)
    {
        // Add returns the new item's index, so the three lines sit at 0, 1 and 2 with tags equal
        // to their indices.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(list.Add(new LoggedLine(i, &freed)), i);
    }
    std::vector<int> freed;
};

TEST_F(EntityListTest, ItemsAnswersNoneOutsideTheList)
{
    TVyEntityList list;
    Fill(list);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_NE(list.Items(0), nullptr);
    // Out-of-range indices, including negative ones, give nullptr from Items instead of raising.
    for (int bad : {-1, 3, 100}) EXPECT_EQ(list.Items(bad), nullptr) << bad;
}

TEST_F(EntityListTest, DeleteFreesAndRemoves)
{
    TVyEntityList list;
    Fill(list);
    TVyEntity *last = list.Items(2);
    list.Delete(1);
    EXPECT_EQ(freed, std::vector<int>{1});
    EXPECT_EQ(list.Count(), 2);
    // Deleting index 1 frees only that line and shifts the later item down into its place.
    EXPECT_EQ(list.Items(1), last);
}

TEST_F(EntityListTest, BadIndexOfDeleteAndExtractRaisesListError)
{
    TVyEntityList list;
    Fill(list);
    for (int bad : {-1, 3}) {
        // Both calls must raise EVyListError before touching the list, so nothing is freed and the
        // count stays 3.
        EXPECT_THROW(list.Delete(bad), EVyListError) << bad;
        EXPECT_THROW(list.ExtractAt(bad), EVyListError) << bad;
    }
    EXPECT_EQ(list.Count(), 3);
    EXPECT_TRUE(freed.empty());
}

TEST_F(EntityListTest, ReplaceFreesTheOldEntityAndKeepsTheNew)
{
    TVyEntityList list;
    Fill(list);
    auto *fresh = new LoggedLine(9, &freed);
    list.Replace(1, fresh);
    EXPECT_EQ(freed, std::vector<int>{1});
    EXPECT_EQ(list.Items(1), fresh);
    EXPECT_EQ(list.Count(), 3);
}

TEST_F(EntityListTest, ReplaceOutsideTheListNeitherFreesNorStores)
{
    for (int bad : {-1, 3, 4, 50}) {
        freed.clear();
        {
            TVyEntityList list;
            Fill(list);
            LoggedLine outsider(9, &freed);
            // outsider lives on the stack. If the list stored it, Clear would delete a stack
            // object, so the list must ignore a bad index without taking ownership.
            list.Replace(bad, &outsider);
            EXPECT_TRUE(freed.empty()) << bad;
            EXPECT_EQ(list.Count(), 3) << bad;
            for (int i = 0; i < 3; ++i) EXPECT_NE(list.Items(i), &outsider) << bad;
            list.Clear();  // the outsider is still the caller's
            EXPECT_EQ(freed, (std::vector<int>{0, 1, 2})) << bad;
        }
    }
}

TEST_F(EntityListTest, ReplacingAnEntityWithItselfKeepsItAlive)
{
    TVyEntityList list;
    Fill(list);
    TVyEntity *same = list.Items(0);
    // Replacing an entity with the same pointer must not free it, or the list would hold a
    // dangling pointer.
    list.Replace(0, same);
    EXPECT_TRUE(freed.empty());
    EXPECT_EQ(list.Items(0), same);
}

TEST_F(EntityListTest, ExtractHandsEntitiesBackWithoutFreeing)
{
    TVyEntityList list;
    Fill(list);
    std::unique_ptr<TVyEntity> taken(list.ExtractAt(0));
    EXPECT_EQ(list.Count(), 2);
    std::vector<std::unique_ptr<TVyEntity>> rest;
    // ExtractAll drops the list's ownership without freeing. The remaining items are therefore
    // taken into unique_ptrs first and freed when the test ends.
    for (int i = 0; i < list.Count(); ++i) rest.emplace_back(list.Items(i));
    list.ExtractAll();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(freed.empty());
}

TEST_F(EntityListTest, ClearAndDestructionFreeFromIndexZeroUpward)
{
    {
        TVyEntityList list;
        Fill(list);
        // Clear frees from index 0 upward, and the destructor at the end of the block frees in the
        // same order.
        list.Clear();
        EXPECT_EQ(list.Count(), 0);
        EXPECT_EQ(freed, (std::vector<int>{0, 1, 2}));
        freed.clear();
        Fill(list);
    }
    EXPECT_EQ(freed, (std::vector<int>{0, 1, 2}));
}

}  // namespace
