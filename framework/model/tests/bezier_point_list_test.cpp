/*
 * Checks the Bezier point record list: how its capacity grows, that bad indexes and counts throw
 * the list error without touching the content, sorting by segment with a lookup of the first
 * match, zero filling on growth and moving down on delete, and the 37-byte stream record. Rec
 * derives every field of a record from its segment number, so a record can be recognised wherever
 * it ends up.
 */
#include "framework/model/entities/VyBezierPointList.h"
#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyStream.h"

#include <gtest/gtest.h>

namespace {
TVyBezierPoint Rec(int32_t seg)
{
    TVyBezierPoint r;
    r.Segment = seg;
    r.Control1 = {seg + 0.25, -1.5};
    r.Control2 = {seg + 0.75, 2.5};
    r.Corner = uint8_t(seg & 1);
    return r;
}
}  // namespace

TEST(BezierPointList, GrowsByFourThenSixteenThenAQuarter)
{
    TVyBezierPointList list;
    std::vector<int32_t> capacities;
    for (int i = 0; i < 80; ++i) {
        list.Add(Rec(i));
        if (capacities.empty() || capacities.back() != list.Capacity())
            capacities.push_back(list.Capacity());
    }
    // Growth adds 4 while the capacity is at most 8, 16 while it is at most 64, then a quarter: 4,
    // 8, 12, then 28 to 76 in steps of 16, then 76 + 19 = 95.
    EXPECT_EQ(capacities, (std::vector<int32_t>{4, 8, 12, 28, 44, 60, 76, 95}));
}

TEST(BezierPointList, BadIndexesRaiseWordListErrorAndLeaveTheList)
{
    TVyBezierPointList list;
    list.Add(Rec(3));
    TVyBezierPoint r;
    EXPECT_THROW(list.Get(1, r), EVyListError);
    EXPECT_THROW(list.Get(-1, r), EVyListError);
    EXPECT_THROW(list.Put(1, Rec(0)), EVyListError);
    EXPECT_THROW(list.Delete(5), EVyListError);
    EXPECT_THROW(list.SetCapacity(0), EVyListError);
    EXPECT_THROW(list.SetCount(134217728), EVyListError);
    EXPECT_THROW(list.SetCount(-1), EVyListError);
    try {
        list.Delete(7);
    } catch (const EVyError &e) {
        EXPECT_STREQ(e.what(), "Word List error");
    }
    // After every refused call the single record is still there unchanged.
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Item(0).Segment, 3);
}

TEST(BezierPointList, SortOrdersBySegmentAndIndexOfSegmentFindsTheFirst)
{
    TVyBezierPointList list;
    for (int s : {7, 2, 9, 0, 5, 2}) list.Add(Rec(s));
    list.Sort();
    std::vector<int32_t> segs;
    for (int i = 0; i < list.Count(); ++i) segs.push_back(list.Item(i).Segment);
    EXPECT_EQ(segs, (std::vector<int32_t>{0, 2, 2, 5, 7, 9}));
    EXPECT_EQ(list.IndexOfSegment(2), 1);
    EXPECT_EQ(list.IndexOfSegment(4), -1);
}

TEST(BezierPointList, SetCountZeroFillsAndDeleteMovesDown)
{
    TVyBezierPointList list;
    list.Add(Rec(1));
    list.SetCount(3);
    // Records added by SetCount are zero-filled.
    EXPECT_EQ(list.Item(2).Segment, 0);
    EXPECT_EQ(list.Item(2).Control2.Y, 0.0);
    list.Put(2, Rec(4));
    list.Delete(0);
    // Deleting index 0 moves the rest down, so the record put at 2 is now at 1.
    EXPECT_EQ(list.Item(1).Segment, 4);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Capacity(), 0);
}

TEST(BezierPointList, RecordIs37LittleEndianBytes)
{
    TVyMemoryStream s;
    TVyBezierPoint r = Rec(1);
    r.SaveToStream(s);
    ASSERT_EQ(s.Size(), TVyBezierPoint::StreamSize);
    const uint8_t *m = s.Memory();
    // The segment is a 4-byte little-endian integer at the start and the corner flag is the last
    // byte at offset 36; the 32 bytes between carry the control points, checked here only through
    // the round trip.
    EXPECT_EQ(m[0], 1);
    EXPECT_EQ(m[1] | m[2] | m[3], 0);
    EXPECT_EQ(m[36], 1);
    s.SetPosition(0);
    TVyBezierPoint back;
    back.LoadFromStream(s);
    EXPECT_EQ(back.Segment, 1);
    EXPECT_TRUE(back.Control1 == r.Control1);
    EXPECT_TRUE(back.Control2 == r.Control2);
    EXPECT_EQ(back.Corner, 1);
}
