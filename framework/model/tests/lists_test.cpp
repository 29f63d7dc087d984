/*
 * Tests the list containers. TVyDoubleList must follow its capacity growth steps, throw
 * EVyListError on any bad index, count or capacity while keeping its contents, and sort ascending.
 * TVyIntegerList must renumber values to ranks, remove by value and survive a stream round trip,
 * and it must refuse a count larger than the stream holds. TVyNodeAssocList must write back
 * exactly the bytes it read and throw on a truncated stream.
 */
#include <gtest/gtest.h>

#include "framework/model/core/VyIntegerList.h"
#include "framework/model/core/VyRecordList.h"
#include "framework/model/core/VyStream.h"

TEST(DoubleList, GrowthSteps)
{
    TVyDoubleList list;
    std::vector<int> capacities;
    for (int i = 0; i < 77; ++i) {
        const int before = list.Capacity();
        list.Add(i);
        if (list.Capacity() != before) capacities.push_back(list.Capacity());
    }
    // The capacity grows by 4 up to 12, then by 16 from 12 to 76, then by 19 at 76, which is a
    // quarter of 76.
    EXPECT_EQ(capacities, (std::vector<int>{4, 8, 12, 28, 44, 60, 76, 95}));
}

TEST(DoubleList, RangeErrorsLeaveTheListUnchanged)
{
    TVyDoubleList list;
    list.Add(1.0);
    list.Add(2.0);
    EXPECT_THROW(list.Items(2), EVyListError);
    EXPECT_THROW(list.PutItem(-1, 0), EVyListError);
    EXPECT_THROW(list.Delete(5), EVyListError);
    // 134217728 is 2^27.
    EXPECT_THROW(list.SetCount(134217728), EVyListError);
    EXPECT_THROW(list.SetCount(-1), EVyListError);
    // A capacity below the current count of 2 is refused.
    EXPECT_THROW(list.SetCapacity(1), EVyListError);
    try {
        list.Items(7);
    } catch (const EVyListError &e) {
        // The test pins this exact message text for a double list as well.
        EXPECT_STREQ(e.what(), "Word List error");
    }
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list[1], 2.0);
    // Growing the count fills the new slots with 0.0.
    list.SetCount(4);
    EXPECT_EQ(list[3], 0.0);
    list.Delete(0);
    EXPECT_EQ(list[0], 2.0);
    EXPECT_EQ(list.Count(), 3);
}

TEST(DoubleList, SortAscending)
{
    TVyDoubleList list;
    for (double v : {5.0, -1.0, 3.0, 3.0, 0.0, 9.5, -7.25}) list.Add(v);
    list.Sort();
    std::vector<double> got;
    for (int i = 0; i < list.Count(); ++i) got.push_back(list[i]);
    EXPECT_EQ(got, (std::vector<double>{-7.25, -1.0, 0.0, 3.0, 3.0, 5.0, 9.5}));
}

TEST(IntegerList, RenumberAndEdits)
{
    TVyIntegerList list;
    for (int v : {0, 0, 3, 3, 3, 7}) list.Add(v);
    // Each distinct value is replaced by its rank among the distinct values in order: 0 becomes 0,
    // 3 becomes 1 and 7 becomes 2.
    list.Renumber();
    EXPECT_EQ(list.Values(), (std::vector<int32_t>{0, 0, 1, 1, 1, 2}));
    // One element whose value is 1 is removed; removing index 1 instead would have left {0, 1, 1,
    // 1, 2}.
    list.Remove(1);
    EXPECT_EQ(list.Values(), (std::vector<int32_t>{0, 0, 1, 1, 2}));
    // A value that is not in the list is ignored without an error.
    list.Remove(42);
    EXPECT_EQ(list.IndexOf(2), 4);
    EXPECT_EQ(list.IndexOf(9), -1);
    list.Insert(0, -3);
    list.Sort();
    EXPECT_EQ(list[0], -3);
    // After the insert the count is 6, so index 6 is out of range, and so is inserting at position
    // 8.
    EXPECT_THROW(list.Items(6), EVyListError);
    EXPECT_THROW(list.Insert(8, 1), EVyListError);
}

TEST(IntegerList, StreamRoundTripAndCorruptCount)
{
    TVyIntegerList list;
    for (int v : {1, -2, 300000}) list.Add(v);
    TVyMemoryStream s;
    list.SaveToStream(s);
    // 16 bytes are a 4-byte count plus three 4-byte values.
    EXPECT_EQ(s.Size(), 16);
    s.SetPosition(0);
    TVyIntegerList back;
    back.LoadFromStream(s);
    EXPECT_EQ(back, list);

    TVyMemoryStream bad;
    bad.WriteInt32(1000000000);  // far more than remains
    bad.WriteInt32(5);
    bad.SetPosition(0);
    // The count claims far more items than the four remaining bytes hold, so the load throws.
    EXPECT_THROW(back.LoadFromStream(bad), EVyStreamError);
}

TEST(NodeAssocList, StreamReproducesBytes)
{
    QByteArray bytes;
    // The stream is built by hand as one leading byte, an int32 count of 2 in host byte order and
    // 28 bytes of items, which makes 14 bytes per item.
    bytes.append('\x01');
    const int32_t n = 2;
    bytes.append(reinterpret_cast<const char *>(&n), 4);
    for (int i = 0; i < 28; ++i) bytes.append(char(i * 7));
    TVyMemoryStream in(bytes.constData(), bytes.size());
    TVyNodeAssocList list;
    list.LoadFromStream(in);
    EXPECT_EQ(list.Count(), 2);
    TVyMemoryStream out;
    list.SaveToStream(out);
    EXPECT_EQ(out.ToByteArray(), bytes);

    // Dropping the last byte leaves the second item short.
    QByteArray truncated = bytes.left(bytes.size() - 1);
    TVyMemoryStream in2(truncated.constData(), truncated.size());
    EXPECT_THROW(list.LoadFromStream(in2), EVyStreamError);
}
