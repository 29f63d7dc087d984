// Record sort lists: keys of the four types, their text conversions and the
// multi-key sort.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/model/core/VySortList.h"

namespace {

// Record numbers run from 1 to RecordCount. Visiting each one in turn gives the source record
// numbers in the list's current, sorted order.
std::vector<int32_t> SourceOrder(TVySortList &list)
{
    std::vector<int32_t> out;
    for (int32_t n = 1; n <= list.RecordCount(); ++n) {
        list.SetRecno(n);
        out.push_back(list.GetSourceRecno());
    }
    return out;
}

// Fails if f returns normally. Only EVyError is caught and compared by message; any other
// exception escapes the helper.
void ExpectError(const std::function<void()> &f, const std::string &message)
{
    try {
        f();
        ADD_FAILURE() << "no error, expected " << message;
    } catch (const EVyError &e) {
        EXPECT_EQ(e.what(), message);
    }
}

}  // namespace

// Offset 0 holds the 4-byte source record number, so the first key starts at 4. A string of length
// 10 takes 11 bytes (4 to 14), a float 8, an integer 4 and a boolean 2, which gives 27 + 2 = 29.
TEST(SortList, FieldsTakeTheirSlots)
{
    TVyMemSortList list;
    EXPECT_EQ(list.RecordSize, 4);
    EXPECT_EQ(list.CurrentRecno, -1);
    const TVySortField &s = list.AddField(sftString, 10, false);
    const TVySortField &f = list.AddField(sftFloat, 0, false);
    const TVySortField &i = list.AddField(sftInteger, 0, true);
    const TVySortField &b = list.AddField(sftBoolean, 0, false);
    EXPECT_EQ(std::vector<int>({s.Offset, f.Offset, i.Offset, b.Offset}),
              std::vector<int>({4, 15, 23, 27}));
    EXPECT_EQ(std::vector<int>({s.DataSize, f.DataSize, i.DataSize, b.DataSize}),
              std::vector<int>({11, 8, 4, 2}));
    EXPECT_EQ(list.RecordSize, 29);
    // Without a current record reads answer empty.
    EXPECT_EQ(s.GetAsString(), "");
    EXPECT_EQ(i.GetAsInteger(), 0);
    EXPECT_EQ(list.GetRecordBuffer(), nullptr);
    EXPECT_EQ(list.GetSourceRecno(), 0);
    // Append returns the new record's number and makes it current. SetSourceRecno writes into the
    // leading slot, which shows as the first byte of the record buffer.
    EXPECT_EQ(list.Append(), 1);
    list.SetSourceRecno(77);
    EXPECT_EQ(list.GetSourceRecno(), 77);
    EXPECT_EQ(list.GetRecordBuffer()[0], 77);
    // With one record, only record number 1 is valid, so both 0 and 2 fail.
    ExpectError([&] { list.SetRecno(0); }, "Recno out of range");
    ExpectError([&] { list.SetRecno(2); }, "Recno out of range");
    ExpectError([&] { list.AddField(9, 0, false); }, "Invalid sort field type 9");
    // Clear removes the fields as well as the records, so the next field starts again at offset 4.
    list.Clear();
    EXPECT_EQ(list.RecordCount(), 0);
    EXPECT_EQ(list.Fields().Count(), 0);
    EXPECT_EQ(list.AddField(sftInteger, 0, false).Offset, 4);
}

// The table checks the parsing rules. Strings are cut to the declared length. Floats take a dot
// and an exponent, and empty text gives 0. Integers reject fractions, empty text, and values
// beyond the 32-bit range such as 99999999999. Booleans take any case-insensitive prefix of true
// or false, and empty text gives F.
TEST(SortList, TextConversions)
{
    TVyMemSortList list;
    TVySortField &s = list.AddField(sftString, 3, false);
    TVySortField &f = list.AddField(sftFloat, 0, false);
    TVySortField &i = list.AddField(sftInteger, 0, false);
    TVySortField &b = list.AddField(sftBoolean, 0, false);
    list.Append();

    struct Case {
        TVySortField *field;
        const char *text;
        const char *stored;
        const char *error;
    };
    const Case cases[] = {
        {&s, "abcde", "abc", nullptr},  // cut to the declared length
        {&s, "ab", "ab", nullptr},
        {&f, "", "0", nullptr},
        {&f, "12.5", "12.5", nullptr},
        {&f, "-0.1", "-0.1", nullptr},
        {&f, "1e3", "1000", nullptr},
        {&f, "12,5", nullptr, "Invalid floating point value 12,5"},
        {&f, "abc", nullptr, "Invalid floating point value abc"},
        {&i, "-42", "-42", nullptr},
        {&i, "4.2", nullptr, "Invalid integer value 4.2"},
        {&i, "", nullptr, "Invalid integer value "},
        {&i, "99999999999", nullptr, "Invalid integer value 99999999999"},
        {&b, "t", "T", nullptr},
        {&b, "TRUE", "T", nullptr},
        {&b, "Tr", "T", nullptr},
        {&b, "", "F", nullptr},
        {&b, "fAl", "F", nullptr},
        {&b, "yes", nullptr, "Invalid boolean value yes"},
        {&b, "Truest", nullptr, "Invalid boolean value Truest"},
    };
    for (const Case &c : cases) {
        if (c.error) {
            ExpectError([&] { c.field->SetAsString(QString::fromUtf8(c.text)); }, c.error);
        } else {
            c.field->SetAsString(QString::fromUtf8(c.text));
            EXPECT_EQ(c.field->GetAsString().toStdString(), c.stored) << c.text;
        }
    }
    // Accessors of another type answer 0 and ignore writes.
    s.SetAsInteger(5);
    // The string field still holds "ab" from the last string case, untouched by the integer write.
    EXPECT_EQ(s.GetAsInteger(), 0);
    EXPECT_EQ(s.GetAsString(), "ab");
    EXPECT_FALSE(i.GetAsBoolean());
}

// Every field is declared with length 4. Row r becomes record r + 1. String fields take a, then b,
// booleans take a, and the other types take n as text. In the first case, "B" (record 5) comes
// first. Then the two "a" rows follow by n descending, 5 (record 4) before 2 (record 2). Then the
// "b" rows follow, 9 (record 3) before 1 (record 1).
TEST(SortList, SortsOnSeveralKeys)
{
    struct Row {
        const char *a;
        const char *b;
        int32_t n;
    };
    struct Case {
        const char *name;
        std::vector<uint8_t> types;
        std::vector<bool> descending;
        std::vector<Row> rows;
        std::vector<int32_t> order;  // source record numbers after sorting
    };
    const std::vector<Case> cases = {
        {"string up, integer down",
         {sftString, sftInteger},
         {false, true},
         {{"b", "", 1}, {"a", "", 2}, {"b", "", 9}, {"a", "", 5}, {"B", "", 3}},
         {5, 4, 2, 3, 1}},  // "B" < "a" < "b" by character codes
        // "ab"+"c" and "a"+"bc" join to the same text and form one run.
        {"runs by joined text",
         {sftString, sftString, sftInteger},
         {false, false, false},
         {{"ab", "c", 1}, {"a", "bc", 2}},
         {1, 2}},
        {"one record", {sftInteger}, {false}, {{"", "", 5}}, {1}},
        {"no records", {sftInteger}, {false}, {}, {}},
        {"float descending with ties",
         {sftFloat},
         {true},
         {{"", "", 1}, {"", "", 3}, {"", "", 2}, {"", "", 3}},
         {2, 4, 3, 1}},
        {"booleans false first",
         {sftBoolean, sftInteger},
         {false, false},
         {{"t", "", 2}, {"f", "", 9}, {"t", "", 1}},
         {2, 3, 1}},
    };
    for (const Case &c : cases) {
        TVyMemSortList list;
        for (size_t k = 0; k < c.types.size(); ++k) list.AddField(c.types[k], 4, c.descending[k]);
        for (size_t r = 0; r < c.rows.size(); ++r) {
            list.Append();
            list.SetSourceRecno(int32_t(r + 1));
            int strings = 0;
            for (int k = 0; k < list.Fields().Count(); ++k) {
                TVySortField &f = list.Fields().Items(k);
                switch (f.FieldType) {
                case sftString: f.SetAsString(strings++ == 0 ? c.rows[r].a : c.rows[r].b); break;
                case sftBoolean: f.SetAsString(c.rows[r].a); break;
                default: f.SetAsString(QString::number(c.rows[r].n)); break;
                }
            }
        }
        // In the boolean case, the false row (record 2) comes first, then the true rows by
        // integer: 1 (record 3), then 2 (record 1).
        list.Sort();
        auto order = SourceOrder(list);
        if (c.name == std::string("float descending with ties")) {
            // Records 2 and 4 tie; their order between them is not fixed.
            ASSERT_EQ(order.size(), 4u);
            EXPECT_EQ(std::vector<int32_t>(order.begin() + 2, order.end()),
                      std::vector<int32_t>({3, 1}));
            continue;
        }
        EXPECT_EQ(order, c.order) << c.name;
    }
}

// With no key fields, Sort leaves the records in the order they were appended.
TEST(SortList, SortWithoutKeysChangesNothing)
{
    TVyMemSortList list;
    for (int r = 3; r >= 1; --r) {
        list.Append();
        list.SetSourceRecno(r);
    }
    list.Sort();
    EXPECT_EQ(SourceOrder(list), std::vector<int32_t>({3, 2, 1}));
}
