// Tables as other programs write and read them: FoxPro headers with the
// 263-byte area after the field terminator, empty memos stored blank, dates
// limited to what the field's digits can hold.
#include "tablelib/core/TqdDBFDate.h"
#include "tablelib/dbf/QDO_dBaseFld.h"
#include "tablelib/dbf/TqdDBFTable.h"
#include "support/DbfTestUtil.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// A FoxPro table of two fields whose header keeps 263 bytes (filled with
// fill) after the terminator, the header length counting them.
std::string foxWithArea(char fill)
{
    // Two fields, NAME of 5 characters and N of 3 digits. "beta   7" splits into "beta " and "
    // 7".
    std::string b =
        MakeTableBytes(0x03, {{"NAME", 'C', 5, 0}, {"N", 'N', 3, 0}}, {"alpha 12", "beta   7"});
    // Only the first byte changes, so the table is read as the FoxPro kind.
    b[0] = static_cast<char>(0xF5);
    // A 32-byte header plus one 32-byte descriptor per field puts the terminator at offset 96. The
    // area is inserted right after it.
    const size_t terminator = 32 + 2 * 32;
    b.insert(terminator + 1, std::string(263, fill));
    // The header length is stored little-endian in bytes 8 and 9. If it was 97, it becomes 360,
    // written as 0x68 then 0x01.
    const int headerLength = static_cast<unsigned char>(b[8]) | static_cast<unsigned char>(b[9])
                                                                    << 8;
    const int longer = headerLength + 263;
    b[8] = static_cast<char>(longer & 0xFF);
    b[9] = static_cast<char>(longer >> 8);
    return b;
}

}  // namespace

TEST(PeerTables, FoxProAreaAfterTheTerminatorHoldsNoFields)
{
    // Zeros, a printable byte and the terminator byte itself fill the area. In every case only two
    // fields may be read, and the records must start after the area.
    for (char fill : {'\0', 'x', '\x0d'}) {
        SCOPED_TRACE(static_cast<int>(fill));
        TempFolder dir;
        dir.WriteBytes("fox.dbf", foxWithArea(fill));
        QDO_dBaseFld t(dir.File("fox.dbf"), false, false);
        ASSERT_EQ(t.FieldCount(), 2);
        EXPECT_EQ(t.RecordCount(), 2);
        t.GoRecord(2);
        EXPECT_EQ(t.FieldGet("NAME"), "beta ");
        EXPECT_EQ(t.FloatGet("N"), 7);
    }
}

TEST(PeerTables, FoxProTableWrittenByPython3Dbf)
{
    TempFolder dir;
    const std::string file = dir.File("pyfox.dbf");
    bool missing = false;
    // Exit status 3 means the dbf module is missing, which sets missing and skips the test.
    const std::string out = RunPython("import sys\n"
                                      "try:\n"
                                      "    import dbf\n"
                                      "except ImportError:\n"
                                      "    sys.exit(3)\n"
                                      "t = dbf.Table('" +
                                          file +
                                          "', 'NAME C(6); QTY N(4,0); NOTE M', dbf_type='fp')\n"
                                          "t.open(dbf.READ_WRITE)\n"
                                          "t.append(('first', 3, ''))\n"
                                          "t.append(('second', 44, 'memo'))\n"
                                          "t.close()\n"
                                          "print('ok')\n",
                                      missing);
    if (missing) GTEST_SKIP() << "python3-dbf is not installed";
    ASSERT_EQ(out, "ok\n");
    QDO_dBaseFld t(file, false, false);
    ASSERT_EQ(t.FieldCount(), 3);
    EXPECT_EQ(t.FieldName(1), "NAME");
    EXPECT_EQ(t.FieldName(3), "NOTE");
    t.GoRecord(2);
    EXPECT_EQ(t.FieldGet("NAME"), "second");
    EXPECT_EQ(t.FloatGet("QTY"), 44);
    EXPECT_EQ(t.MemoGetN(3), "memo");
    t.GoRecord(1);
    // The memo appended as an empty string reads back as empty.
    EXPECT_EQ(t.MemoGetN(3), "");
}

TEST(PeerTables, EmptyMemoIsStoredBlankAndReadsAsNone)
{
    // Each table kind is tested with three ways of ending up with no memo: empty from the start,
    // emptied after holding text, and "0" written raw.
    for (int kind : {1, 2, 3}) {
        SCOPED_TRACE(kind);
        TempFolder dir;
        const std::string file = dir.File("m.dbf");
        ASSERT_TRUE(TqdDBFTable::CreateDBF(file, "", kind, {"NAME;C;5;0", "NOTE;M;10;0"}));
        {
            QDO_dBaseFld t(file, false, true);
            t.BlankRecord();
            t.FieldPut("NAME", "a");
            uint32_t size = 0;
            // An empty save must leave the memo field as ten blanks.
            EXPECT_EQ(t.MemoSaveN(2, "", size), 0u);
            EXPECT_EQ(RawField(t, 2), std::string(10, ' '));
            t.AppendRecord();
            // A memo emptied again after it held text.
            t.BlankRecord();
            t.FieldPut("NAME", "b");
            // size carries the text's length into the save: 4 for "text", 0 for the empty one.
            size = 4;
            t.MemoSaveN(2, "text", size);
            t.AppendRecord();
            size = 0;
            t.MemoSaveN(2, "", size);
            EXPECT_EQ(RawField(t, 2), std::string(10, ' '));
            // Record 2 is rewritten with its memo now empty.
            t.WriteRecord(2);
            // "0" as other programs may have stored it reads as no memo too.
            t.BlankRecord();
            t.FieldPut("NAME", "c");
            PutRaw(t, 2, "0", false);
            t.AppendRecord();
            // All three records must report size 0 and read as empty.
            for (int r = 1; r <= 3; ++r) {
                t.GoRecord(r);
                EXPECT_EQ(t.MemoSizeN(2), 0u) << r;
                EXPECT_EQ(t.MemoGetN(2), "") << r;
            }
        }
        if (kind == 2) continue;  // python3-dbf reads no dBase IV tables with memos
        bool missing = false;
        const std::string out = RunPython("import sys\n"
                                          "try:\n"
                                          "    import dbf\n"
                                          "except ImportError:\n"
                                          "    sys.exit(3)\n"
                                          "t = dbf.Table('" +
                                              file +
                                              "')\n"
                                              "t.open()\n"
                                              "print([t[i].note.strip() for i in range(2)])\n",
                                          missing);
        if (missing) GTEST_SKIP() << "python3-dbf is not installed";
        // Only the first two records are read by Python, and both notes must be empty.
        EXPECT_EQ(out, "['', '']\n");
    }
}

TEST(PeerTables, DatePutRefusesDaysOutsideTheYears1To9999)
{
    TempFolder dir;
    const std::string file = dir.File("d.dbf");
    ASSERT_TRUE(TqdDBFTable::CreateDBF(file, "", 1, {"D;D;8;0", "NAME;C;4;0"}));
    QDO_dBaseFld t(file, false, true);
    t.BlankRecord();
    const int32_t first = TqdDBFDate::DateToJulian(1, 1, 1);
    const int32_t last = TqdDBFDate::DateToJulian(9999, 12, 31);
    struct Case {
        int32_t julian;
        bool stored;
        const char *raw;
    } cases[] = {
        {first, true, "00010101"},   {last, true, "99991231"},    {0, true, "        "},
        {first - 1, false, nullptr}, {last + 1, false, nullptr},  {INT32_MAX, false, nullptr},
        {-5, false, nullptr},        {INT32_MIN, false, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.julian);
        // The field is reset to 2004-12-01 before each case. A refused value must leave that text
        // unchanged.
        ASSERT_TRUE(t.DatePutN(1, TqdDBFDate::DateToJulian(2004, 12, 1)));
        // A julian of 0 stores blanks. Days before year 1 or after 9999, and negative or extreme
        // values, are refused.
        EXPECT_EQ(t.DatePutN(1, c.julian), c.stored);
        EXPECT_EQ(RawField(t, 1), c.raw ? c.raw : "20041201");
        if (!c.stored) {
            // Refused by name, the same value throws this message instead.
            EXPECT_EQ(ErrorOf([&] { t.DatePut("D", c.julian); }), "Invalid Date value for field D");
        }
    }
    EXPECT_FALSE(t.DatePutN(2, first));  // not a date field
}
