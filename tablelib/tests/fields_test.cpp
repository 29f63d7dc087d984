/*
 * Tests field access through QDO_dBaseFld on dBase tables. A fixture writes a one-record table
 * with C, N, F, D, L, B and G fields into a temporary folder, opens it and moves to record 1. Each
 * test then reads and writes through the accessors that take a name and those that take a number.
 * Further tests build a version 0x30 table of binary-encoded fields, compare records with YAML
 * fixtures, and match CP949 field names.
 */
#include "tablelib/core/CorvelErrors.h"
#include "tablelib/dbf/QDO_DBFBuild.h"
#include "tablelib/dbf/QDO_dBaseFld.h"
#include "tablelib/core/TqdDBFDate.h"
#include "support/DbfFixtures.h"
#include "support/DbfTestUtil.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <cstring>

namespace {

struct FieldTable : ::testing::Test {
    TempFolder dir;
    std::unique_ptr<QDO_dBaseFld> t;
    void SetUp() override
    {
        // Each field is given as name, type, length and decimals. The single record is built from
        // an empty string.
        dir.WriteBytes("F.DBF", MakeTableBytes(0x03,
                                               {{"NAME", 'C', 10, 0},
                                                {"AMOUNT", 'N', 10, 2},
                                                {"SHORT", 'N', 5, 1},
                                                {"RATIO", 'F', 8, 3},
                                                {"WHEN", 'D', 8, 0},
                                                {"OK", 'L', 1, 0},
                                                {"BIN", 'B', 10, 0},
                                                {"GEN", 'G', 10, 0}},
                                               {""}));
        t = std::make_unique<QDO_dBaseFld>(dir.File("F.DBF"), true, true);
        // Every accessor works on the current record, so the fixture positions on the only one.
        t->GoRecord(1);
    }
};

// Field numbers run from 1 to FieldCount(). Numbers outside that range, such as 0, FieldCount()+1,
// 99, -1 and 42, return an empty value ("", 0, '\0' or false) instead of throwing.
TEST_F(FieldTable, NumbersOutOfRangeGiveEmptyValues)
{
    EXPECT_EQ(t->FieldGetN(0), "");
    EXPECT_EQ(t->FieldGetN(t->FieldCount() + 1), "");
    EXPECT_FALSE(t->FieldPutN(0, "x"));
    EXPECT_FALSE(t->FloatPutN(99, 1));
    EXPECT_EQ(t->FloatGetN(99), 0);
    EXPECT_EQ(t->FieldType(0), '\0');
    EXPECT_EQ(t->DateGetN(-1), 0);
    EXPECT_FALSE(t->LogicGetN(42));
}

// Lookup folds case and drops trailing blanks but keeps leading ones. A name longer than any field
// name never matches.
TEST_F(FieldTable, NamesAreFoundWithoutCaseAndTrailingBlanks)
{
    EXPECT_EQ(t->FieldNo("name"), 1);
    EXPECT_EQ(t->FieldNo("NAME  "), 1);
    EXPECT_EQ(t->FieldNo(" NAME"), 0);
    EXPECT_EQ(t->FieldNo("AVERYLONGNAME"), 0);
    EXPECT_EQ(t->FieldNo("Amount"), 2);
    EXPECT_EQ(ErrorOf([&] { t->FieldGet("nothing"); }),
              "There is no field name " + t->FileName() + "->nothing");
    // The incorrect-type message quotes the name as the caller spelled it, here in lower case.
    EXPECT_EQ(ErrorOf([&] { t->DateGet("name"); }), "Field name is the incorrect type");
    EXPECT_EQ(ErrorOf([&] { t->FloatGet("when"); }), "Field when is the incorrect type");
    EXPECT_NO_THROW(t->FloatGet("ratio"));  // N also takes F
    EXPECT_NO_THROW(t->MemoSize("bin"));    // G also takes B
}

// In the blank record, AMOUNT displays with its two decimals and a blank date displays as "" and
// reads as 0. B and G fields display a lower-case placeholder while their stored number is zero
// and an upper-case one once it is nonzero.
TEST_F(FieldTable, BlankValuesForDisplay)
{
    EXPECT_EQ(t->StringGet("AMOUNT"), "0.00");
    EXPECT_EQ(t->StringGet("WHEN"), "");
    EXPECT_EQ(t->DateGet("WHEN"), 0);
    EXPECT_EQ(t->FloatGet("AMOUNT"), 0);
    EXPECT_EQ(t->StringGet("BIN"), "--binary--");
    EXPECT_EQ(t->StringGet("GEN"), "-general--");
    t->FieldPut("BIN", "12");
    t->FieldPut("GEN", "3");
    // FieldPut right-aligns "12" in the 10-byte field.
    EXPECT_EQ(t->FieldGet("BIN"), "        12");
    EXPECT_EQ(t->StringGet("BIN"), "--BINARY--");
    EXPECT_EQ(t->StringGet("GEN"), "-GENERAL--");
    t->FieldPut("BIN", "0");
    EXPECT_EQ(t->StringGet("BIN"), "--binary--");
}

// FloatPut rounds to the field's decimals: 123.456 in N(5,1) gives "123.5", which fills all five
// bytes. 12345.6 would need seven bytes, so it throws and the field keeps its previous contents.
TEST_F(FieldTable, FloatPutFormatsAndRefusesOverflow)
{
    EXPECT_TRUE(t->FloatPut("SHORT", 123.456));
    EXPECT_EQ(t->FieldGet("SHORT"), "123.5");
    EXPECT_TRUE(t->FloatPut("AMOUNT", -1.5));
    EXPECT_EQ(t->FieldGet("AMOUNT"), "     -1.50");
    const std::string before = t->FieldGet("SHORT");
    EXPECT_EQ(ErrorOf([&] { t->FloatPut("SHORT", 12345.6); }),
              "numeric value too big in field SHORT - 12345.6");
    EXPECT_EQ(t->FieldGet("SHORT"), before);
    // A number that names a non-numeric field throws, unlike an out-of-range number, which returns
    // false.
    EXPECT_EQ(ErrorOf([&] { t->FloatPutN(1, 1); }), "Field NAME is the incorrect type");
}

// Switches the process to a German locale (decimal comma), building it in a
// temporary folder when the system has none; false when that is impossible.
bool useGermanLocale(const TempFolder &dir)
{
    // An installed German locale is used as is. Otherwise one is compiled into the temporary
    // folder and LOCPATH points the C library there.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8")) return true;
    int code = 0;
    // The exit code is ignored; the second setlocale call alone decides the result.
    RunCommand("localedef -i de_DE -f UTF-8 " + dir.File("de_DE.UTF-8") + " 2>/dev/null", code);
    setenv("LOCPATH", dir.Path().c_str(), 1);
    return std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
}

// All reads and writes happen while the decimal-comma locale is active. The C locale and LOCPATH
// are restored before the captured values are compared, so later tests run under the C locale.
TEST_F(FieldTable, NumbersIgnoreTheProcessLocale)
{
    if (!useGermanLocale(dir)) GTEST_SKIP() << "no German locale";
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 12.5);
    EXPECT_STREQ(probe, "12,5");  // the locale is really in effect
    t->FloatPut("SHORT", 12.5);
    const std::string stored = t->FieldGet("SHORT");
    const double read = t->FloatGet("SHORT");
    t->StringPut("AMOUNT", "3.5");
    const std::string amount = t->FieldGet("AMOUNT");
    std::setlocale(LC_ALL, "C");
    unsetenv("LOCPATH");
    // The value is stored with a point and padded to SHORT's width of five.
    EXPECT_EQ(stored, " 12.5");
    EXPECT_DOUBLE_EQ(read, 12.5);
    EXPECT_EQ(amount, "      3.50");
}

// The error names the table by its file's base name and quotes the raw bytes with their padding,
// so "12x" appears right-aligned in ten bytes.
TEST_F(FieldTable, InvalidNumbersAndDatesNameTheField)
{
    t->FieldPut("AMOUNT", "12x");
    EXPECT_EQ(ErrorOf([&] { t->FloatGet("AMOUNT"); }),
              "Invalid numeric value in field F->AMOUNT (       12x)");
    t->FieldPut("SHORT", "*****");
    EXPECT_EQ(ErrorOf([&] { t->FloatGet("SHORT"); }),
              "Invalid numeric value in field F->SHORT (*****)");
    // StringGet shows an unreadable number as stored rather than throwing.
    EXPECT_EQ(t->StringGet("SHORT"), "*****");
    t->FieldPut("WHEN", "garbage!");
    EXPECT_EQ(ErrorOf([&] { t->DateGet("WHEN"); }), "Invalid date in field F->WHEN (garbage!)");
}

// Dates are day numbers: 2444240 is stored as "19800101" and displayed with QdDate's DTOC. A
// negative day throws, and 0 blanks the field to eight spaces.
TEST_F(FieldTable, Dates)
{
    EXPECT_TRUE(t->DatePut("WHEN", 2444240));
    EXPECT_EQ(t->FieldGet("WHEN"), "19800101");
    EXPECT_EQ(t->StringGet("WHEN"), QdDate().DTOC(2444240));
    EXPECT_EQ(ErrorOf([&] { t->DatePut("WHEN", -1); }), "Invalid Date value for field WHEN");
    EXPECT_TRUE(t->DatePut("WHEN", 0));
    EXPECT_EQ(t->FieldGet("WHEN"), "        ");
    // DatePutN on a character field returns false, while FloatPutN and LogicPutN on one throw.
    EXPECT_FALSE(t->DatePutN(1, 2444240));  // not a date field
    t->FieldPut("WHEN", "00000000");
    EXPECT_EQ(t->DateGet("WHEN"), 0);
    // StringPut accepts the DTOC text, so a date round-trips through its display form.
    t->StringPut("WHEN", QdDate().DTOC(2444300));
    EXPECT_EQ(t->DateGet("WHEN"), 2444300);
}

// Per the table below, "y" and "J" store T, while "", "no", "0" and "0.5" store F. The non-zero
// whole numbers "2" and "-3" store T.
TEST_F(FieldTable, Logicals)
{
    struct Case {
        const char *text;
        const char *stored;
    };
    for (const Case &c : {Case{"y", "T"}, Case{"2", "T"}, Case{"0", "F"}, Case{"", "F"},
                          Case{"J", "T"}, Case{"no", "F"}, Case{"0.5", "F"}, Case{"-3", "T"}}) {
        t->StringPut("OK", c.text);
        EXPECT_EQ(t->FieldGet("OK"), c.stored) << c.text;
    }
    EXPECT_EQ(ErrorOf([&] { t->StringPut("OK", "x"); }), "Invalid Logical value for field OK");
    // A raw byte that is not a known logical reads as false and displays as "F". A lower-case "t"
    // still reads as true.
    t->FieldPut("OK", "?");
    EXPECT_FALSE(t->LogicGet("OK"));
    EXPECT_EQ(t->StringGet("OK"), "F");
    t->FieldPut("OK", "t");
    EXPECT_TRUE(t->LogicGet("OK"));
    EXPECT_EQ(ErrorOf([&] { t->LogicPutN(1, true); }), "Invalid Logical value for field NAME");
}

// StringPut stores F fields as given, right-aligned, but reformats N fields to their decimals:
// 3.14159 becomes "3.14", and blanks become "0.00". Text longer than a C field is cut to its
// length. StringGet trims trailing blanks only.
TEST_F(FieldTable, StringPutByType)
{
    t->StringPut("RATIO", "12.5");
    EXPECT_EQ(t->FieldGet("RATIO"), "    12.5");  // raw, right-aligned, unformatted
    t->StringPut("AMOUNT", "3.14159");
    EXPECT_EQ(t->FieldGet("AMOUNT"), "      3.14");
    t->StringPut("AMOUNT", "   ");
    EXPECT_EQ(t->FieldGet("AMOUNT"), "      0.00");
    EXPECT_EQ(ErrorOf([&] { t->StringPut("AMOUNT", "abc"); }),
              "Invalid Number value for field AMOUNT");
    t->StringPut("NAME", "a very long text");
    EXPECT_EQ(t->FieldGet("NAME"), "a very lon");
    t->StringPut("NAME", "  x  ");
    EXPECT_EQ(t->StringGet("NAME"), "  x");
}

// ChangeFlags is indexed by the 1-based field number, so entry 6 is OK.
TEST_F(FieldTable, ChangeFlagsAndDeletion)
{
    EXPECT_FALSE(t->RecordModified());
    t->FieldPut("OK", "T");
    EXPECT_TRUE(t->RecordModified());
    EXPECT_EQ(t->ChangeFlags()[6], 1);
    // Moving to the record again, even the same one, clears the change flags.
    t->GoRecord(1);
    EXPECT_EQ(t->ChangeFlags()[6], 0);
    EXPECT_FALSE(t->RecordModified());
    t->Delete();
    EXPECT_TRUE(t->Deleted());
    // Delete and Recall write the deletion byte, the first byte of record 1, which sits at
    // HeaderLength(), to the file at once.
    EXPECT_EQ(dir.ReadBytes("F.DBF")[t->HeaderLength()], '*');
    t->Recall();
    EXPECT_EQ(dir.ReadBytes("F.DBF")[t->HeaderLength()], ' ');
}

// BlankRecord fills C and D fields with spaces but writes a zero formatted to each numeric field's
// decimals, and it counts as a modification.
TEST_F(FieldTable, BlankRecordZeroesNumbers)
{
    t->FieldPut("NAME", "x");
    t->BlankRecord();
    EXPECT_EQ(t->FieldGet("NAME"), "          ");
    EXPECT_EQ(t->FieldGet("AMOUNT"), "      0.00");
    EXPECT_EQ(t->FieldGet("RATIO"), "   0.000");
    EXPECT_EQ(t->FieldGet("WHEN"), "        ");
    EXPECT_TRUE(t->RecordModified());
}

// ExpLink exposes the record's fields as expression variables. They can be found as alias.name,
// where the alias is the file's base name, or by the bare name. Character values keep their
// padding.
TEST_F(FieldTable, ExpressionVariablesReadTheRecord)
{
    t->StringPut("NAME", "abc");
    t->FloatPut("AMOUNT", 7.25);
    TqdUserDefFieldVar *v = t->ExpLink().FindVariable("F.AMOUNT");
    ASSERT_NE(v, nullptr);
    TqdExpValue value;
    int type = 0;
    v->Evaluate(value, type);
    EXPECT_EQ(type, etNumber);
    EXPECT_DOUBLE_EQ(value.Number(), 7.25);
    ASSERT_NE(t->ExpLink().FindVariable("NAME"), nullptr);
    t->ExpLink().FindVariable("NAME")->Evaluate(value, type);
    EXPECT_EQ(value.Text(), "abc       ");
    EXPECT_NE(t->ExpLink().FindFunction("RECNO"), nullptr);
}

TEST(Fields30, BinaryEncodings)
{
    TempFolder dir;
    // T: day 2 451 545 and 43 200 000 ms; I: -5; Y: 12.3456; B: 0.25.
    std::string rec;
    // le writes the low n bytes of v in little-endian order; the cast to uint64_t gives negative
    // values their two's-complement bytes.
    auto le = [](int64_t v, int n) {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += static_cast<char>((static_cast<uint64_t>(v) >> (8 * i)) & 0xFF);
        return s;
    };
    double quarter = 0.25;
    uint64_t bits;
    std::memcpy(&bits, &quarter, 8);
    // Y is stored as the value times 10^4 (123456 for 12.3456), B as the raw IEEE bits of 0.25,
    // and the memo field as four blanks.
    rec = le(2451545, 4) + le(43200000, 4) + le(-5, 4) + le(123456, 8) +
          le(static_cast<int64_t>(bits), 8) + "    ";
    dir.WriteBytes("V.DBF", MakeTableBytes(0x30,
                                           {{"STAMP", 'T', 8, 0},
                                            {"COUNT", 'I', 4, 0},
                                            {"PRICE", 'Y', 8, 4},
                                            {"REAL", 'B', 8, 0},
                                            {"NOTE", 'M', 4, 0}},
                                           {rec}));
    QDO_dBaseFld t(dir.File("V.DBF"), false, true);
    EXPECT_FALSE(t.HasMemo());
    t.GoRecord(1);
    // A T field reads as milliseconds: (2451545 − 1721425) × 86400000 + 43200000, that is 730120
    // days plus half a day.
    EXPECT_DOUBLE_EQ(t.FloatGetN(1), (2451545.0 - 1721425.0) * 86400000.0 + 43200000.0);
    EXPECT_EQ(t.FloatGetN(2), -5);
    EXPECT_DOUBLE_EQ(t.FloatGetN(3), 12.3456);
    EXPECT_EQ(t.FloatGetN(4), 0.25);
    EXPECT_EQ(t.FloatGetN(5), 0);   // four blanks
    EXPECT_EQ(t.MemoSizeN(5), 0u);  // no memo file: nothing to read
    const double stamp = (2460000.0 - 1721425.0) * 86400000.0 + 1234.0;
    // FloatPutN splits the milliseconds back into the day 2460000 and 1234 ms.
    t.FloatPutN(1, stamp);
    EXPECT_EQ(t.FieldGetN(1), le(2460000, 4) + le(1234, 4));
    // Zero is written as eight zero bytes, not as day 1721425.
    t.FloatPutN(1, 0);
    EXPECT_EQ(t.FieldGetN(1), std::string(8, '\0'));
    t.FloatPutN(3, 0.00005);  // ties to even: 0.5 -> 0
    EXPECT_EQ(t.FieldGetN(3), le(0, 8));
    t.FloatPutN(3, 0.00035);  // 3.5 -> 4
    EXPECT_EQ(t.FieldGetN(3), le(4, 8));
    t.FloatPutN(3, -0.00025);  // -2.5 -> -2
    EXPECT_EQ(t.FieldGetN(3), le(-2, 8));
    t.FloatPutN(2, -7.9);
    EXPECT_EQ(t.FieldGetN(2), le(-7, 4));
    EXPECT_EQ(ErrorOf([&] { t.FloatPutN(2, 3e9); }), "Invalid Number value for field COUNT");
    t.BlankRecord();
    EXPECT_EQ(t.FieldGetN(2), std::string(4, '\0'));
    EXPECT_EQ(t.FieldGetN(5), std::string(4, '\0'));
}

// Records 1 and 10 correspond to the zero-based YAML files 0 and 9. N fields are compared as
// numbers, L fields as booleans and all others as display strings.
TEST(FieldFixtures, Dbase83RecordsMatchTheYaml)
{
    QDO_dBaseFld t(DbfFixture("infused-dbf/dbase_83.dbf"), true, false);
    for (const auto &[yml, recno] :
         {std::pair{"dbase_83_record_0.yml", 1}, std::pair{"dbase_83_record_9.yml", 10}}) {
        SCOPED_TRACE(yml);
        const auto values = ReadFixtureRecord(DbfFixture(std::string("infused-dbf/") + yml));
        t.GoRecord(recno);
        ASSERT_EQ(static_cast<int>(values.size()), t.FieldCount());
        for (int n = 1; n <= t.FieldCount(); ++n) {
            const FixtureValue &v = values[static_cast<size_t>(n - 1)];
            switch (t.FieldType(n)) {
            case 'N': EXPECT_DOUBLE_EQ(t.FloatGetN(n), v.number) << t.FieldName(n); break;
            case 'L': EXPECT_EQ(t.LogicGetN(n), v.boolean) << t.FieldName(n); break;
            default: EXPECT_EQ(t.StringGetN(n), v.text) << t.FieldName(n);
            }
        }
    }
}

// The table opens without its memo file; the error comes only when a memo field is read. It gives
// the absolute, normalized path with the extension replaced by .dbt.
TEST(FieldFixtures, MissingMemoFileIsReportedWhenAMemoIsRead)
{
    const std::string path = DbfFixture("infused-dbf/dbase_83_missing_memo.dbf");
    QDO_dBaseFld t(path, true, false);
    const auto values =
        ReadFixtureRecord(DbfFixture("infused-dbf/dbase_83_missing_memo_record_0.yml"));
    t.GoRecord(1);
    EXPECT_EQ(t.StringGet("NAME"), values[6].text);
    const std::string memo =
        std::filesystem::absolute(path).lexically_normal().replace_extension(".dbt").string();
    EXPECT_EQ(ErrorOf([&] { t.StringGet("DESC"); }), "File " + memo + " could not be found");
}

}  // namespace

namespace {

// Case folding in lookup must leave the trail byte of a double-byte character untouched, so 0x61
// and 0x41 after 0xB0 stay distinct.
TEST(FieldNames, KoreanNamesCompareTrailBytesExactly)
{
    TempFolder dir;
    // Two CP949 names that differ only in the case of a trail byte
    // ("\xB0\x61" and "\xB0\x41" are different characters).
    dir.WriteBytes(
        "K.DBF", MakeTableBytes(0x03, {{"\xB0\x61", 'C', 2, 0}, {"\xB0\x41", 'C', 2, 0}}, {"ab"}));
    QDO_dBaseFld t(dir.File("K.DBF"), true, false);
    EXPECT_EQ(t.FieldNo("\xB0\x41"), 2);
    EXPECT_EQ(t.FieldNo("\xB0\x61"), 1);
}

}  // namespace
