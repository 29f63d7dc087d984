// Query-text filters of memory and native layers: the answer tells
// whether records remain, ORDER BY orders the walk, a text that is not
// boolean raises and leaves the layer unfiltered.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "framework/languages/expr/Expression.h"
#include "framework/model/entities/VyRectangle.h"
#include "framework/model/tests/support/VyTestMap.h"
#include "framework/storage/layers/VyLayer.h"
#include "framework/storage/layers/VyMemoryLayer.h"

namespace {

// Returns an owning pointer to a rectangle with corners (x1,y1) and (x2,y2). Its area is
// (x2-x1)*(y2-y1), so (0,0)-(20,20) gives 400, which the ORDER BY AREA(ENT) cases depend on.
std::unique_ptr<TVyEntity> Box(double x1, double y1, double x2, double y2)
{
    return std::make_unique<TVyRectangle>(TVyPoint{x1, y1}, TVyPoint{x2, y2});
}

// Collects record numbers in the layer's current walk order from First to Eof, so one vector shows
// both which records a filter keeps and the order ORDER BY gives them.
template <class L> std::vector<int32_t> Walk(L &l)
{
    std::vector<int32_t> v;
    for (l.First(); !l.Eof(); l.Next()) v.push_back(l.GetRecno());
    return v;
}

// Records 1..4 with areas 100, 400, 25, 900, overlapping at (1,1); then
// record 2 deleted.
template <class L> void Fill(L &l)
{
    l.AddEntity(Box(0, 0, 10, 10).get());
    l.AddEntity(Box(0, 0, 20, 20).get());
    l.AddEntity(Box(0, 0, 5, 5).get());
    l.AddEntity(Box(0, 0, 30, 30).get());
    // After this delete, records 1, 3 and 4 remain, so a filter that names only record 2 finds
    // nothing.
    l.DeleteEntity(2);
}

template <class L> void CheckFilters(L &l)
{
    // Of the remaining records, 3 and 4 are above 1; descending area puts 4 (900) before 3 (25).
    EXPECT_TRUE(l.SetFilterExpression("RECNO > 1 ORDER BY AREA(ENT) DESC"));
    EXPECT_EQ(Walk(l), (std::vector<int32_t>{4, 3}));
    l.CancelFilter();
    // With no ORDER BY, the walk follows record number order.
    EXPECT_TRUE(l.SetFilterExpression("RECNO >= 1"));
    EXPECT_EQ(Walk(l), (std::vector<int32_t>{1, 3, 4}));
    l.CancelFilter();
    // No remaining record matches, so the call answers false and the layer stays unfiltered.
    EXPECT_FALSE(l.SetFilterExpression("RECNO > 10"));
    EXPECT_FALSE(l.Filtered());
    try {
        // A well-formed numeric expression raises EExpression with this exact message instead of
        // answering false, and the filter state must be untouched afterwards.
        l.SetFilterExpression("AREA(ENT)");
        ADD_FAILURE() << "a number was taken as a filter";
    } catch (const EExpression &e) {
        EXPECT_STREQ(e.what(), "Expression is not of boolean type !");
    }
    EXPECT_FALSE(l.Filtered());
    // A syntax error also raises and leaves the layer unfiltered.
    EXPECT_THROW(l.SetFilterExpression("RECNO >"), EExpression);
    EXPECT_FALSE(l.Filtered());
    // The probe (1,1)-(2,2) lies inside every box, so the entity test keeps 1, 3 and 4. The
    // expression then drops 3, and descending area orders 4 (900) before 1 (100).
    auto probe = Box(1, 1, 2, 2);
    EXPECT_TRUE(l.FilterByEntity(probe.get(), 7, "RECNO <> 3 ORDER BY AREA(ENT) DESC"));
    EXPECT_EQ(Walk(l), (std::vector<int32_t>{4, 1}));
    l.CancelFilter();
    // Record 2 is deleted, so nothing passes: the answer is false and no filter is left on.
    EXPECT_FALSE(l.FilterByEntity(probe.get(), 7, "RECNO = 2"));
    EXPECT_FALSE(l.Filtered());
}

TEST(FilterExpression, MemoryLayer)
{
    QTemporaryDir dir;
    TVyTestGIS gis;
    // The layer's files go under a temporary directory that is removed when the test ends.
    auto *l = new TVyMemoryLayer(gis.Layers(), dir.filePath("SCRATCH.VC2"));
    l->CreateFiles(dir.filePath("SCRATCH"), false, false, 0, 0);
    l->Open();
    Fill(*l);
    CheckFilters(*l);
}

TEST(FilterExpression, NativeLayer)
{
    QTemporaryDir dir;
    TVyTestGIS gis;
    auto *l = new TVyLayer(gis.Layers(), dir.filePath("RIVER.VD2"));
    l->CreateFiles(dir.filePath("RIVER"), false, 0, 0);
    l->Open();
    Fill(*l);
    CheckFilters(*l);
    // Starting a query filter over an active one is refused.
    l->SetGraphicFilter(0, {1, 1, 2, 2});
    EXPECT_THROW(l->SetFilterExpression("RECNO > 1"), EVyError);
}

}  // namespace
