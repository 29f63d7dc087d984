// Expressions over a table's current record (through the record source
// interface, here a small in-memory table), and CP949 text.
#include "xbase_eval.h"

#include "tablelib/core/TqdDBFDate.h"
#include "tablelib/expr/TqdExpTableLink.h"
#include "tablelib/core/TqdVariant.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One column as the record source reports it: name, one-letter xBase type, width and decimals.
struct FieldDef {
    std::string name;
    char type;
    int len;
    int dec;
};

// A table in memory: raw field texts per record, memo texts by field.
class MemoryTable : public TqdExpRecordSource {
public:
    // fields, records and deleted are parallel by position, and recNo is 1-based, so record r is
    // records[r - 1].
    std::vector<FieldDef> fields;
    std::vector<std::vector<std::string>> records;
    std::vector<bool> deleted;
    int recNo = 1;

    // Field numbers are 1-based as well, so every accessor subtracts one; callers must pass 1 to
    // FieldCount().
    int FieldCount() const override { return static_cast<int>(fields.size()); }
    std::string FieldName(int n) const override { return fields[n - 1].name; }
    char FieldType(int n) const override { return fields[n - 1].type; }
    int FieldLen(int n) const override { return fields[n - 1].len; }
    int FieldDec(int n) const override { return fields[n - 1].dec; }
    // Both sides go through QdExpUpperName, so the lookup ignores letter case; it returns 0 when
    // no field matches, which FIELDNO('nosuch') shows as N:0.
    int FieldNo(std::string_view name) const override
    {
        for (size_t i = 0; i < fields.size(); ++i)
            if (QdExpUpperName(fields[i].name) == QdExpUpperName(name))
                return static_cast<int>(i + 1);
        return 0;
    }
    std::string TableFileName() const override { return "/data/PARCELS.DBF"; }
    // The stored text is padded with blanks to the field width, as a DBF character field would be:
    // "ABC" in the 10-wide NAME comes back as "ABC" plus seven blanks, and a longer text would be
    // cut to the width.
    std::string FieldGetN(int n) override
    {
        std::string raw = records[recNo - 1][n - 1];
        raw.resize(fields[n - 1].len, ' ');
        return raw;
    }
    // A blank or empty numeric text reads as 0 instead of reaching std::stod, which throws on it;
    // record 3's empty AMOUNT takes this path.
    double FloatGetN(int n) override
    {
        const std::string raw = records[recNo - 1][n - 1];
        return raw.find_first_not_of(' ') == std::string::npos ? 0 : std::stod(raw);
    }
    // The blank date text of record 2 passes through CTOD and becomes the blank date that the
    // blank-date tests expect.
    int32_t DateGetN(int n) override { return QdDate().CTOD(records[recNo - 1][n - 1]); }
    // Only exactly "T" reads as true, so record 3's "?" counts as false.
    bool LogicGetN(int n) override { return records[recNo - 1][n - 1] == "T"; }
    // The memo is returned unpadded; record 1's memo holds an embedded NUL, and the expected
    // "C:memo" shows that only the part before it reaches the result.
    std::string MemoGetN(int n) override { return records[recNo - 1][n - 1]; }
    int RecNo() const override { return recNo; }
    bool Deleted() const override { return deleted[recNo - 1]; }
    // Bof and Eof are true on the first and the last record themselves, so record 2 is the only
    // one where both are false.
    bool Bof() const override { return recNo == 1; }
    bool Eof() const override { return recNo == static_cast<int>(records.size()); }
};

class FieldExpr : public testing::Test {
protected:
    void SetUp() override
    {
        // The six fields cover the types C, N, D, L, M and B; the three records give full values,
        // blanks and an unknown logical.
        table.fields = {{"NAME", 'C', 10, 0},  {"AMOUNT", 'N', 8, 2}, {"BORN", 'D', 8, 0},
                        {"ACTIVE", 'L', 1, 0}, {"NOTES", 'M', 10, 0}, {"PIC", 'B', 10, 0}};
        table.records = {
            {"ABC", "  123.50", "19800101", "T", std::string("memo\0tail", 9), "         7"},
            {"AB", "   -1.00", "        ", "F", "", "         0"},
            {"XAB", "", "19991231", "?", "x", ""},
        };
        table.deleted = {false, true, false};
        // The binding registers the table under the alias PARCELS, which is the alias the
        // qualified-name tests use.
        QdBindTableToLink(link, table, "PARCELS");
    }

    // Every call builds a fresh handler over the link, so it reads whatever record recNo points
    // at.
    std::string eval(const std::string &text, bool caseInsensitive = false)
    {
        return Eval(text, &link, caseInsensitive);
    }

    // The table is declared before the link, so the link bound to it is destroyed first.
    MemoryTable table;
    TqdExpUserLink link;
};

// From record 1: AMOUNT * 2 gives 123.50 * 2 = 247, and STR(AMOUNT) uses width 10 with no
// decimals, rounding 123.5 to 124.
TEST_F(FieldExpr, FieldVariablesReadTheCurrentRecord)
{
    EXPECT_EQ(eval("NAME"), "C:ABC       ");
    EXPECT_EQ(eval("AMOUNT * 2"), "N:247");
    EXPECT_EQ(eval("STR(AMOUNT)"), "C:       124");
    EXPECT_EQ(eval("STR(AMOUNT, 8, 2)"), "C:  123.50");
    EXPECT_EQ(eval("BORN"), "D:2444240");
    EXPECT_EQ(eval("ACTIVE"), "L:T");
    EXPECT_EQ(eval("NOTES"), "C:memo");
    // The B field is a value the engine will not treat as text: comparing it with a text
    // mismatches the sides, and comparing it with itself is rejected.
    EXPECT_EQ(eval("PIC = '         7'"), "E:The two sides of an operation do not match");
    EXPECT_EQ(eval("PIC = PIC"), "E:A assigned value is required but invalid");
    // Moving recNo is enough to change what the next evaluation reads.
    table.recNo = 2;
    EXPECT_EQ(eval("NAME"), "C:AB        ");
    EXPECT_EQ(eval("AMOUNT"), "N:-1");
    EXPECT_EQ(eval("ACTIVE"), "L:F");
    EXPECT_EQ(eval("NOTES"), "C:");
}

// A field can be qualified with the alias by "." or "->" in any letter case; an unknown alias or
// name falls through to function lookup, hence "There is no function for". The ACTIVE.AND..T. case
// needs no blanks between the field and the dotted operator.
TEST_F(FieldExpr, NamesWithAliasAndLetterCase)
{
    EXPECT_EQ(eval("parcels.name"), "C:ABC       ");
    EXPECT_EQ(eval("PARCELS->AMOUNT"), "N:123.5");
    EXPECT_EQ(eval("Name + 'x'"), "C:ABC       x");
    EXPECT_EQ(eval("NOSUCH"), "E:There is no function for NOSUCH");
    EXPECT_EQ(eval("OTHER.NAME"), "E:There is no function for OTHER.NAME");
    EXPECT_EQ(eval("ACTIVE.AND..T."), "L:T");
    EXPECT_EQ(eval("NAME = 'ABC' .AND. ACTIVE"), "L:T");
}

// NAME is padded to 10, so "NAME = 'AB'" fails on record 1 (no prefix match) but holds on record 2
// (trailing blanks ignored), and == compares the padding, so it needs TRIM.
TEST_F(FieldExpr, TextComparisonsOfFields)
{
    struct {
        int rec;
        const char *expr;
        const char *expected;
    } cases[] = {
        {1, "NAME = 'AB*'", "L:T"},        {1, "NAME = 'AB'", "L:F"},   {2, "NAME = 'AB'", "L:T"},
        {3, "NAME = 'AB*'", "L:F"},        {3, "NAME = '*AB*'", "L:T"}, {1, "NAME == 'ABC'", "L:F"},
        {1, "TRIM(NAME) == 'ABC'", "L:T"}, {1, "NAME > 'AB'", "L:T"},
    };
    for (const auto &c : cases) {
        table.recNo = c.rec;
        EXPECT_EQ(eval(c.expr), c.expected) << c.rec << ": " << c.expr;
    }
    table.recNo = 1;
    EXPECT_EQ(eval("NAME = 'abc'", true), "L:T");
    EXPECT_EQ(eval("NAME = 'ab*'", true), "L:T");
}

// A blank date sorts below any real date and renders as eight blanks in DTOS; record 3's
// 1999-12-31 plus one gives 20000101.
TEST_F(FieldExpr, BlankDateFieldIsEmptyAndEqualsTheBlankDate)
{
    table.recNo = 2;
    EXPECT_EQ(eval("BORN"), "D:blank");
    EXPECT_EQ(eval("EMPTY(BORN)"), "L:T");
    EXPECT_EQ(eval("BORN = CTOD('')"), "L:T");
    EXPECT_EQ(eval("BORN = {}"), "L:T");
    EXPECT_EQ(eval("DTOS(BORN)"), "C:        ");
    EXPECT_EQ(eval("BORN < CTOD('19000101')"), "L:T");
    table.recNo = 3;
    EXPECT_EQ(eval("BORN > CTOD('')"), "L:T");
    EXPECT_EQ(eval("DTOS(BORN + 1)"), "C:20000101");
}

// RECNO, DELETED, BOF and EOF read the record source directly: record 2 is deleted and neither
// first nor last.
TEST_F(FieldExpr, TableFunctions)
{
    table.recNo = 2;
    EXPECT_EQ(eval("RECNO()"), "N:2");
    EXPECT_EQ(eval("DELETED()"), "L:T");
    EXPECT_EQ(eval("BOF() .OR. EOF()"), "L:F");
    EXPECT_EQ(eval("TYPE('born')"), "C:D");
    EXPECT_EQ(eval("FIELDNO('amount')"), "N:2");
    EXPECT_EQ(eval("FIELDNO('nosuch')"), "N:0");
    // The library's LEN takes precedence over the table's.
    EXPECT_EQ(eval("LEN('NAME')"), "N:4");
    // A handler is used directly so the test can catch ECorvelError and check the full text, which
    // names the table file and the upper-cased field.
    TqdExpHandler h(&link, false, "TYPE('nosuch')");
    TqdExpValue v;
    try {
        h.EvaluateValue(v);
        FAIL() << "TYPE of a missing field must raise";
    } catch (const ECorvelError &e) {
        EXPECT_STREQ(e.what(), "There is no field name /data/PARCELS.DBF->NOSUCH");
    }
}

TEST_F(FieldExpr, IndexKeyIsEvaluatedPerRecord)
{
    // One handler is parsed once and evaluated per record, as an index key would be; record 2's
    // blank date adds eight blanks, so every key has 18 characters.
    TqdExpHandler key(&link, false, "UPPER(NAME) + DTOS(BORN)");
    EXPECT_EQ(key.Width(), 10);
    TqdVariant typed;
    std::vector<std::string> keys;
    for (int r = 1; r <= 3; ++r) {
        table.recNo = r;
        key.EvaluateTyped(typed);
        ASSERT_EQ(typed.Type(), TqdVarType::Text);
        keys.push_back(typed.AsText());
    }
    EXPECT_EQ(keys[0], "ABC       19800101");
    EXPECT_EQ(keys[1], "AB                ");
    EXPECT_EQ(keys[2], "XAB       19991231");

    // A bare field takes its width and decimals from the field definition, 8 and 2.
    TqdExpHandler numeric(&link, false, "AMOUNT");
    EXPECT_EQ(numeric.Width(), 8);
    EXPECT_EQ(numeric.Decimals(), 2);
    TqdExpHandler date(&link, false, "BORN");
    table.recNo = 2;
    date.EvaluateTyped(typed);
    EXPECT_EQ(typed.Type(), TqdVarType::Date);
    EXPECT_EQ(typed.AsJulian(), 0);
}

// The hits follow the grouping in the comment above: record 1 is active and not deleted (1),
// record 2 is deleted but has AMOUNT -1 < 0 (1), and record 3 has a false ACTIVE and AMOUNT 0 (0).
TEST_F(FieldExpr, FilterWithTheFixedNotPrecedence)
{
    // (ACTIVE .AND. .NOT. DELETED()) .OR. AMOUNT < 0
    const char *filter = "ACTIVE .AND. .NOT. DELETED() .OR. AMOUNT < 0";
    std::string hits;
    for (int r = 1; r <= 3; ++r) {
        table.recNo = r;
        hits += eval(filter) == "L:T" ? '1' : '0';
    }
    EXPECT_EQ(hits, "110");
}

// CP949: 똠 = 8C 63 ("c"), 갂 = 81 41 ("A"), 쌰 = 9B 58 ("X"), 한글 = C7 D1 B1 DB.
TEST(Cp949Text, CaseMappingKeepsTrailBytes)
{
    // UPPER and LOWER must leave each double-byte character whole, even where its trail byte falls
    // in the ASCII letter range, while still converting the single-byte letters between them.
    const std::string han = "\xC7\xD1\xB1\xDB";
    const std::string ddom = "\x8C\x63", gak = "\x81\x41", ssya = "\x9B\x58";
    EXPECT_EQ(Eval("UPPER('" + han + "')"), "C:" + han);
    EXPECT_EQ(Eval("LOWER('" + han + "')"), "C:" + han);
    EXPECT_EQ(Eval("UPPER('" + ddom + "a" + gak + "b')"), "C:" + ddom + "A" + gak + "B");
    EXPECT_EQ(Eval("LOWER('" + gak + "Z" + ssya + "Y')"), "C:" + gak + "z" + ssya + "y");
    EXPECT_EQ(Eval("PROPER('a" + ddom + "B " + gak + "c')"), "C:A" + ddom + "b " + gak + "c");
}

TEST(Cp949Text, EveryLetterTrailByteSurvivesUpperAndLower)
{
    // Every double-byte character whose trail byte is an ASCII letter.
    std::string all;
    // The loop pairs every lead byte from 0x81 to 0xFE with every ASCII letter as the trail byte,
    // skipping the six codes between "Z" and "a".
    for (int lead = 0x81; lead <= 0xFE; ++lead)
        for (int trail = 0x41; trail <= 0x7A; ++trail)
            if (trail <= 0x5A || trail >= 0x61) {
                all += static_cast<char>(lead);
                all += static_cast<char>(trail);
            }
    EXPECT_EQ(Eval("UPPER('" + all + "')"), "C:" + all);
    EXPECT_EQ(Eval("LOWER('" + all + "')"), "C:" + all);
    EXPECT_EQ(Eval("PROPER('" + all + "')"), "C:" + all);
    // With case-insensitive comparison the whole string must still equal itself.
    EXPECT_EQ(Eval("'" + all + "' = '" + all + "'", nullptr, true), "L:T");
}

TEST(Cp949Text, SearchesMatchWholeCharactersOnly)
{
    const std::string ddom = "\x8C\x63", gak = "\x81\x41", ssya = "\x9B\x58";
    // AT returns 1-based byte positions and never matches inside a double-byte character: the "c"
    // that is a trail byte is skipped, and the free "c" at byte 3 is found.
    EXPECT_EQ(Eval("AT('c', '" + ddom + "c')"), "N:3");
    EXPECT_EQ(Eval("AT('A', '" + gak + gak + "A')"), "N:5");
    EXPECT_EQ(Eval("AT('" + gak + "', 'x" + gak + "')"), "N:2");
    EXPECT_EQ(Eval("ATC('x', '" + ssya + "x')"), "N:3");
    EXPECT_EQ(Eval("'c' $ '" + ddom + "'"), "L:F");
    EXPECT_EQ(Eval("STRTRAN('" + ddom + "c', 'c', 'x')"), "C:" + ddom + "x");
    // "?" consumes one whole double-byte character, so the following "X" must be a separate
    // character.
    EXPECT_EQ(Eval("'" + ssya + "X' = '?X*'"), "L:T");
    EXPECT_EQ(Eval("'" + ssya + "' = '?X*'"), "L:F");
    // The double-byte character leaves the SOUNDEX code unchanged, R163, the same as for "Robert".
    EXPECT_EQ(Eval("SOUNDEX('R" + ddom + "bert')"), "C:R163");
}

TEST(Cp949Text, CaseInsensitiveComparisonSkipsTrailBytes)
{
    // 똠 (8C 63) and 똂 (8C 43) differ only in a trail byte that looks like
    // c / C: they are different characters in any letter case.
    EXPECT_EQ(Eval("'\x8C\x63' = '\x8C\x43'", nullptr, true), "L:F");
    // The single-byte letter still folds, so "a" matches "A" while the identical double-byte
    // characters compare equal.
    EXPECT_EQ(Eval("'a\x8C\x63' = 'A\x8C\x63'", nullptr, true), "L:T");
}

}  // namespace
