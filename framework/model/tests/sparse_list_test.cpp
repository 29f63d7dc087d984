// Sparse lists: the two-level pointer array, the counted list and the
// string list with objects, OnChange and its stream form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/model/core/VySparseList.h"
#include "framework/model/core/VyStream.h"

namespace {

// Turns small integers into distinct non-null pointer values that the lists store and compare but
// never dereference.
void *Ptr(intptr_t n)
{
    return reinterpret_cast<void *>(n);
}

// ForAll visits only occupied slots, in ascending index order. The callback returns 0 so the walk
// continues.
std::vector<int32_t> Indexes(const TSparseList &list)
{
    std::vector<int32_t> out;
    list.ForAll([&](int32_t i, void *) { return out.push_back(i), 0; });
    return out;
}

}  // namespace

// For each quantum, storing one pointer creates exactly one section, and the directory grows just
// far enough to reach that section. MaxIndex is the highest index the quantum allows, and
// MakePointer rejects anything past it.
TEST(SparsePointerArray, SectionsDirectoryAndHighBound)
{
    struct Case {
        TSPAQuantum quantum;
        int32_t index;
        int directory;
        int max;
    };
    const Case cases[] = {{SPASmall, 1000, 63, 1048559},
                          {SPALarge, 1000, 4, 65535 * 256 - 1},
                          {SPASmall, 0, 1, 1048559}};
    for (const Case &c : cases) {
        TSparsePointerArray a(c.quantum);
        EXPECT_EQ(a.HighBound(), -1);
        a.PutAt(c.index, Ptr(7));
        EXPECT_EQ(a.DirectorySize(), c.directory);
        EXPECT_EQ(a.SectionCount(), 1);
        EXPECT_EQ(a.HighBound(), c.index);
        EXPECT_EQ(a.Get(c.index), Ptr(7));
        EXPECT_EQ(a.Get(c.index + 1), nullptr);
        EXPECT_EQ(a.MaxIndex(), c.max);
        EXPECT_THROW(a.MakePointer(c.max + 1), EVyListError);
    }
    TSparsePointerArray a(SPASmall);
    // Storing nullptr where nothing exists allocates neither a directory nor a section.
    a.PutAt(5, nullptr);  // nothing to empty: nothing made
    EXPECT_EQ(a.DirectorySize(), 0);
    a.PutAt(3, Ptr(1));
    a.PutAt(40, Ptr(2));
    EXPECT_EQ(a.Get(40), Ptr(2));  // cached
    // HighBound follows the highest non-null slot, so clearing 40 drops it back to 3.
    a.PutAt(40, nullptr);
    EXPECT_EQ(a.HighBound(), 3);
    EXPECT_EQ(a.Get(40), nullptr);
    std::vector<int32_t> seen;
    a.PutAt(20, Ptr(3));
    // ForAll stops at the first nonzero callback result and returns that value, and the cleared
    // slot 40 is not visited.
    EXPECT_EQ(a.ForAll([&](int32_t i, void *) {
        seen.push_back(i);
        return i == 20 ? 9 : 0;
    }),
              9);
    EXPECT_EQ(seen, (std::vector<int32_t>{3, 20}));
}

// Count is the highest occupied index plus one: clearing 1000 leaves index 4, giving 5, and
// clearing 4 leaves nothing, giving 0.
TEST(SparseList, CountInsertDeleteExchange)
{
    TSparseList list;
    list.Put(1000, Ptr(1));
    EXPECT_EQ(list.Count(), 1001);
    EXPECT_EQ(list.Get(5), nullptr);
    list.Put(4, Ptr(2));
    list.Put(1000, nullptr);
    EXPECT_EQ(list.Count(), 5);
    list.Put(4, nullptr);
    EXPECT_EQ(list.Count(), 0);

    list.Put(0, Ptr(1));
    list.Put(1, Ptr(2));
    list.Insert(3, Ptr(3));  // beyond the end: position 2 stays empty
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list.Get(2), nullptr);
    // Inserting at 0 moves every occupied index up by one, so 0, 1 and 3 become 1, 2 and 4.
    list.Insert(0, Ptr(4));  // everything moves up
    EXPECT_EQ(Indexes(list), (std::vector<int32_t>{0, 1, 2, 4}));
    EXPECT_EQ(list.Count(), 5);
    // Deleting shifts the later items down: Ptr(2) moves from 2 to 1 and Ptr(3) from 4 to 3.
    list.Delete(1);
    EXPECT_EQ(Indexes(list), (std::vector<int32_t>{0, 1, 3}));
    EXPECT_EQ(list.Get(1), Ptr(2));
    EXPECT_EQ(list.Count(), 4);
    // An index at or past Count is ignored rather than rejected, unlike the negative indexes
    // below, which throw.
    list.Delete(4);  // out of range: nothing
    EXPECT_EQ(list.Count(), 4);
    list.Exchange(0, 3);
    EXPECT_EQ(list.Get(0), Ptr(3));
    EXPECT_EQ(list.Get(3), Ptr(4));

    for (auto bad :
         std::vector<std::function<void()>>{[&] { list.Get(-1); }, [&] { list.Put(-1, Ptr(1)); },
                                            [&] { list.Insert(-1, Ptr(1)); }}) {
        try {
            bad();
            ADD_FAILURE() << "no error";
        } catch (const EVyListError &e) {
            EXPECT_STREQ(e.what(), "List Index Error!");
        }
    }
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Get(0), nullptr);
}

// Setting empty text frees an item only when it holds no object. An item with an object stays and
// keeps the count.
TEST(StringSparseList, TextsObjectsAndChanges)
{
    TStringSparseList list;
    int changes = 0;
    list.OnChange = [&](TStringSparseList *sender) {
        EXPECT_EQ(sender, &list);
        ++changes;
    };
    list.Put(1000, "far");
    EXPECT_EQ(list.GetCount(), 1001);
    EXPECT_EQ(list.Get(5), "");
    EXPECT_EQ(list.List().Array().DirectorySize(), 63);
    EXPECT_EQ(list.List().Array().SectionCount(), 1);

    list.Put(2, "two");
    list.Put(1000, "");
    EXPECT_EQ(list.GetCount(), 3);
    int object = 0;
    list.PutObject(2, &object);
    list.Put(2, "");  // the object keeps the item
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetObject(2), &object);
    list.PutObject(2, nullptr);
    list.Put(2, "");
    EXPECT_EQ(list.GetCount(), 0);

    // Attaching an object where no item exists throws. Passing nullptr there changes nothing but
    // still raises OnChange once.
    try {
        list.PutObject(7, &object);
        ADD_FAILURE() << "no error";
    } catch (const EStringSparseListError &e) {
        EXPECT_STREQ(e.what(), "Put Object Error!");
    }
    const int before = changes;
    list.PutObject(7, nullptr);  // nothing to set
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(changes, before + 1);

    list.Put(0, "a");
    list.Put(1, "b");
    list.Insert(3, "x");
    EXPECT_EQ(list.GetCount(), 4);
    EXPECT_EQ(list.Get(2), "");
    list.Delete(0);
    EXPECT_EQ(list.Get(0), "b");
    EXPECT_EQ(list.Get(2), "x");
    EXPECT_EQ(list.GetCount(), 3);
    const int beforeExchange = changes;
    // Exchange raises no OnChange.
    list.Exchange(0, 2);
    EXPECT_EQ(changes, beforeExchange);
    EXPECT_EQ(list.Get(0), "x");
    EXPECT_THROW(list.Get(-1), EVyListError);
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
}

// Loading replaces the previous contents, so "old" at 0 is gone. Gaps come back as empty text, and
// the non-ASCII text survives the round trip.
TEST(StringSparseList, StreamsTextsAtTheirPositions)
{
    TStringSparseList list;
    list.Put(2, "둑");
    list.Put(7, "seven");
    TVyMemoryStream s;
    list.SaveToStream(s);
    TStringSparseList back;
    back.Put(0, "old");
    s.SetPosition(0);
    back.LoadFromStream(s);
    EXPECT_EQ(back.GetCount(), 8);
    EXPECT_EQ(back.Get(0), "");
    EXPECT_EQ(back.Get(2), "둑");
    EXPECT_EQ(back.Get(7), "seven");

    // Damaged: a count beyond what remains, a negative, huge or repeated
    // position.
    const QByteArray good = s.ToByteArray();
    struct Case {
        int at;
        QByteArray with;
    };
    // Each case overwrites bytes of the good stream at the given offset. Loading must throw and
    // leave the target's existing item intact.
    for (const Case &c :
         {Case{0, QByteArray::fromHex("ffffff7f")}, Case{4, QByteArray::fromHex("ffffffff")},
          Case{4, QByteArray::fromHex("00001000")},
          Case{14, QByteArray::fromHex("02000000")}}) {  // not ascending
        QByteArray bad = good;
        bad.replace(c.at, c.with.size(), c.with);
        TVyMemoryStream in(bad);
        TStringSparseList target;
        target.Put(1, "kept");
        EXPECT_THROW(target.LoadFromStream(in), EVyStreamError);
        EXPECT_EQ(target.Get(1), "kept");
    }
    // Every truncated prefix of the good stream, including the empty one, must be rejected.
    for (int n = 0; n < good.size(); ++n) {
        TVyMemoryStream in(good.left(n));
        TStringSparseList target;
        EXPECT_THROW(target.LoadFromStream(in), EVyStreamError) << n;
    }
}
