/*
 * Checks the DBF table reader and the table builder against fixture tables on disk and against
 * small tables assembled byte by byte in a temporary folder. The fixture tests open each listed
 * table and walk its records, then compare field layouts, counts and record values with summary
 * and YAML files that the support helpers read. The TableFile tests damage, truncate, encipher and
 * rewrite a two-field table of 12-byte records after a 97-byte header. They check the exact error
 * text, the navigation flags, appends and when the header is updated. The builder tests check how
 * field definitions are normalised, which memo file each builder writes, and that an oversized
 * record leaves no file.
 */
#include "tablelib/core/CorvelErrors.h"
#include "tablelib/dbf/QDO_DBFBuild.h"
#include "tablelib/dbf/QDO_dBaseDBF.h"
#include "tablelib/core/QdCipher.h"
#include "support/DbfFixtures.h"
#include "support/DbfTestUtil.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Strips the trailing padding of a character field: every byte at or below 0x20, so spaces and
// NULs alike. The cast keeps bytes at 0x80 and above, as in code-page text, from comparing as
// negative chars and being stripped.
std::string trimRight(std::string s)
{
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= 0x20) s.pop_back();
    return s;
}

// Tables that must open without an error; the summary test below separately covers versions the
// engine refuses.
const char *const AcceptedFixtures[] = {
    "infused-dbf/cp1251.dbf",
    "infused-dbf/dbase_03.dbf",
    "infused-dbf/dbase_03_cyrillic.dbf",
    "infused-dbf/dbase_30.dbf",
    "infused-dbf/dbase_83.dbf",
    "infused-dbf/dbase_83_missing_memo.dbf",
    "infused-dbf/dbase_8b.dbf",
    "infused-dbf/dbase_f5.dbf",
    "infused-dbf/mazovia.dbf",
    "infused-dbf/polygon.dbf",
    "infused-dbf/foxprodb/calls.dbf",
    "infused-dbf/foxprodb/contacts.dbf",
    "infused-dbf/foxprodb/setup.dbf",
    "infused-dbf/foxprodb/types.dbf",
    "dbd-xbase/afox5.dbf",
    "dbd-xbase/ndx-char.dbf",
    "dbd-xbase/ndx-date.dbf",
    "dbd-xbase/ndx-num.dbf",
    "dbd-xbase/ntx-char.dbf",
    "dbd-xbase/rooms.dbf",
    "dbd-xbase/test.dbf",
    "dbd-xbase/types.dbf",
};

TEST(DbfFixtures, EveryAcceptedTableOpensAndReadsEveryRecord)
{
    for (const char *name : AcceptedFixtures) {
        SCOPED_TRACE(name);
        QDO_dBaseDBF t(DbfFixture(name), true, false);
        EXPECT_GT(t.FieldCount(), -1);
        int seen = 0;
        t.GoRecord(QDO_dBaseDBF::GoFirst);
        // The loop ends on Eof; the RecordCount check also ends it at once for a table with no
        // records.
        while (!t.Eof() && t.RecordCount() > 0) {
            ++seen;
            t.GoRecord(QDO_dBaseDBF::GoNext);
        }
        // Equality shows that GoNext, starting from GoFirst, visits each record exactly once
        // before Eof is raised.
        EXPECT_EQ(seen, t.RecordCount());
    }
}

TEST(DbfFixtures, FieldsAndCountsMatchTheSummaries)
{
    int checked = 0;
    // Only files ending in _summary.txt are used; the suffix test skips every other file in the
    // folder.
    for (const auto &entry : std::filesystem::directory_iterator(DbfFixture("infused-dbf"))) {
        const std::string path = entry.path().string();
        const std::string suffix = "_summary.txt";
        if (path.size() < suffix.size() ||
            path.compare(path.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        const FixtureSummary s = ReadFixtureSummary(path);
        SCOPED_TRACE(s.database);
        const std::string table = DbfFixture("infused-dbf/" + s.database);
        // Characters 1 and 2 of the summary's type text are parsed as hexadecimal, so the pair 8b
        // would give version byte 0x8B.
        const unsigned char version =
            static_cast<unsigned char>(std::stoi(s.type.substr(1, 2), nullptr, 16));
        if (!QdIsTableVersion(version)) {
            // Versions the engine does not know are refused.
            const std::string full = std::filesystem::absolute(table).lexically_normal().string();
            EXPECT_EQ(ErrorOf([&] { QDO_dBaseDBF t(table, true, false); }),
                      "Table Header for " + full + " is invalid");
            continue;
        }
        QDO_dBaseDBF t(table, true, false);
        EXPECT_EQ(t.RecordCount(), s.records);
        EXPECT_EQ(t.HasMemo(), s.memoFile);
        // The reader of the summaries leaves out FoxPro's hidden null-flag field.
        std::vector<const TqdFieldDesc *> visible;
        for (const auto &f : t.Fields())
            if (f.type != '0') visible.push_back(&f);
        // ASSERT stops this table here, because the loop below indexes both lists by the summary's
        // count.
        ASSERT_EQ(visible.size(), s.fields.size());
        for (size_t i = 0; i < s.fields.size(); ++i) {
            EXPECT_EQ(visible[i]->name, s.fields[i].name);
            EXPECT_EQ(visible[i]->type, s.fields[i].type);
            EXPECT_EQ(visible[i]->width, s.fields[i].length);
            EXPECT_EQ(visible[i]->decimals, s.fields[i].decimals);
        }
        ++checked;
    }
    // A floor on the count keeps the test from passing when the folder yields too few summaries.
    EXPECT_GE(checked, 7);
}

TEST(DbfFixtures, RecordTextAndNumbersMatchTheYaml)
{
    for (const char *name : {"dbase_83_record_0.yml", "dbase_83_record_9.yml"}) {
        SCOPED_TRACE(name);
        const auto values = ReadFixtureRecord(DbfFixture(std::string("infused-dbf/") + name));
        QDO_dBaseDBF t(DbfFixture("infused-dbf/dbase_83.dbf"), true, false);
        // The YAML files number records from 0 and the engine numbers them from 1, so record_9
        // maps to record 10 and record_0 to record 1.
        const int recno = std::string(name).find("_9") != std::string::npos ? 10 : 1;
        t.GoRecord(recno);
        ASSERT_EQ(static_cast<int>(values.size()), t.FieldCount());
        for (int n = 1; n <= t.FieldCount(); ++n) {
            const TqdFieldDesc &f = *t.Field(n);
            const FixtureValue &v = values[static_cast<size_t>(n - 1)];
            const std::string raw = RawField(t, n);
            // Only C, N and L fields are compared. C is compared after trimming its padding and N
            // by parsing the raw text. L counts as true only when the raw byte is exactly T.
            if (f.type == 'C') {
                EXPECT_EQ(trimRight(raw), v.text) << f.name;
            } else if (f.type == 'N') {
                EXPECT_DOUBLE_EQ(std::stod(raw), v.number) << f.name;
            } else if (f.type == 'L') {
                EXPECT_EQ(raw == "T", v.boolean) << f.name;
            }
        }
    }
}

TEST(DbfFixtures, VersionWithoutMemoFlagHasNoMemo)
{
    QDO_dBaseDBF withMemo(DbfFixture("dbd-xbase/afox5.dbf"), true, false);
    EXPECT_TRUE(withMemo.HasMemo());
    // HasMemo must be true for afox5.dbf and false for setup.dbf, whose version lacks the memo
    // flag.
    QDO_dBaseDBF noMemo(DbfFixture("infused-dbf/foxprodb/setup.dbf"), true, false);
    EXPECT_FALSE(noMemo.HasMemo());
}

// Gives each test a temporary folder; Make writes raw bytes under a name and returns the full path
// to open.
struct TableFile : ::testing::Test {
    TempFolder dir;
    std::string Make(const std::string &name, const std::string &bytes)
    {
        dir.WriteBytes(name, bytes);
        return dir.File(name);
    }
    // Builds a version 0x03 table of NAME C(10) and NUM N(1). Each record is one deletion byte
    // plus 11 data bytes, 12 in all, after a 97-byte header: 32 bytes, two 32-byte descriptors and
    // one terminator. Record 2, for example, is NAME2 padded to ten bytes, followed by the digit
    // 2.
    std::string Small(int records = 3)
    {
        std::vector<std::string> recs;
        for (int i = 1; i <= records; ++i)
            recs.push_back("NAME" + std::to_string(i) + "     " + std::to_string(i % 10));
        return MakeTableBytes(0x03, {{"NAME", 'C', 10, 0}, {"NUM", 'N', 1, 0}}, recs);
    }
};

TEST_F(TableFile, DamagedHeadersAreRefused)
{
    const std::string good = Small();
    struct Case {
        const char *what;
        std::string bytes;
        const char *message;
    };
    // Each case patches one field of the standard header, where all values are little-endian: byte
    // 0 is the version, bytes 4 to 7 the record count, bytes 8 and 9 the header length, and bytes
    // 10 and 11 the record length.
    std::vector<Case> cases;
    // 20 bytes end inside the 32-byte main header, which fails as a read error rather than a
    // header error.
    cases.push_back({"short", good.substr(0, 20), "Error on Read of file %s"});
    cases.push_back(
        {"truncated descriptors", good.substr(0, 60), "Table Header for %s is invalid"});
    std::string widths = good;
    widths[10] = 13;  // record length 13, fields add up to 12
    cases.push_back({"widths", widths, "Table Header for %s is invalid"});
    std::string zero = good;
    zero[10] = 0;
    zero[11] = 0;
    cases.push_back({"record length 0", zero, "Table Header for %s is invalid"});
    std::string huge = good;
    huge[8] = '\xff';
    huge[9] = '\xff';
    // A header length of 0xFFFF would imply about two thousand descriptors, far more than the file
    // holds, hence the case name.
    cases.push_back({"huge field count", huge, "Table Header for %s is invalid"});
    std::string shortHeader = good;
    shortHeader[8] = 20;
    shortHeader[9] = 0;
    // A header length of 20 cannot hold the 32-byte main header and its terminator, so anything
    // under 33 is refused.
    cases.push_back({"header below 33", shortHeader, "Table Header for %s is invalid"});
    std::string version = good;
    version[0] = 0x02;
    cases.push_back({"version", version, "Table Header for %s is invalid"});
    std::string fox = good;
    fox[0] = 0x30;  // too short for the FoxPro tail
    cases.push_back({"fox tail", fox, "Table Header for %s is invalid"});
    for (const Case &c : cases) {
        const std::string path = Make("BAD.DBF", c.bytes);
        std::string expected = c.message;
        // The path is spliced in where %s stands, so each message names the file exactly as Make
        // returned it.
        expected.replace(expected.find("%s"), 2, path);
        EXPECT_EQ(ErrorOf([&] { QDO_dBaseDBF t(path, true, false); }), expected) << c.what;
    }
}

TEST_F(TableFile, CountComesFromTheFileSize)
{
    // The count is derived from the file size, not from byte 4. After the 97 header bytes there
    // are 36 bytes of records and 9 partial bytes, and (36 + 9) / 12 = 3 whole records; the
    // missing end marker and the stored 9 are both ignored.
    std::string bytes = Small(3);
    bytes[4] = 9;      // stored count disagrees
    bytes.pop_back();  // no end marker
    bytes += "  partial";
    QDO_dBaseDBF t(Make("T.DBF", bytes), true, false);
    EXPECT_EQ(t.RecordCount(), 3);
}

TEST_F(TableFile, Navigation)
{
    QDO_dBaseDBF t(Make("T.DBF", Small(3)), true, false);
    // Before any Go the table sits before the first record: Bof is set and RecNo is 0.
    EXPECT_TRUE(t.Bof());
    EXPECT_EQ(t.RecNo(), 0);
    t.GoRecord(QDO_dBaseDBF::GoFirst);
    EXPECT_EQ(t.RecNo(), 1);
    EXPECT_EQ(RawField(t, 1), "NAME1     ");
    // Moving before record 1 sets Bof but leaves the position on record 1; GoNext past the last
    // record likewise stays on 3.
    t.GoRecord(QDO_dBaseDBF::GoPrior);
    EXPECT_TRUE(t.Bof());
    EXPECT_EQ(t.RecNo(), 1);
    t.GoRecord(QDO_dBaseDBF::GoLast);
    EXPECT_EQ(RawField(t, 2), "3");
    t.GoRecord(QDO_dBaseDBF::GoNext);
    EXPECT_TRUE(t.Eof());
    EXPECT_EQ(t.RecNo(), 3);
    // One past the count is allowed and only sets Eof; 5 or a negative number throws.
    t.GoRecord(4);
    EXPECT_TRUE(t.Eof());
    EXPECT_EQ(ErrorOf([&] { t.GoRecord(5); }), "Record number 5 is not in table " + t.FileName());
    EXPECT_EQ(ErrorOf([&] { t.GoRecord(-9); }), "Record number -9 is not in table " + t.FileName());
    t.GoRecord(2);
    // GoReread reads the current record again from the file, so record 2's bytes come back.
    t.GoRecord(QDO_dBaseDBF::GoReread);
    EXPECT_EQ(RawField(t, 1), "NAME2     ");
}

TEST_F(TableFile, EmptyTableSetsBothFlags)
{
    QDO_dBaseDBF t(Make("T.DBF", Small(0)), true, false);
    t.GoRecord(QDO_dBaseDBF::GoFirst);
    EXPECT_TRUE(t.Eof());
    EXPECT_TRUE(t.Bof());
}

TEST_F(TableFile, WriteAndAppend)
{
    const std::string path = Make("T.DBF", Small(2));
    {
        QDO_dBaseDBF t(path, true, true);
        t.GoRecord(2);
        PutRaw(t, 1, "CHANGED");
        t.WriteRecord(2);
        PutRaw(t, 1, "APPENDED0");
        // WriteRecord(0) appends a new record instead of overwriting one, so the count goes from 2
        // to 3.
        t.WriteRecord(0);
        EXPECT_EQ(t.RecordCount(), 3);
        PutRaw(t, 1, "APPENDED5");
        // A number past the end also appends, as record 4 rather than record 8, so no gap of blank
        // records appears.
        t.WriteRecord(t.RecordCount() + 5);
        EXPECT_EQ(t.RecordCount(), 4);
        EXPECT_EQ(t.RecNo(), 4);
    }
    const std::string bytes = dir.ReadBytes("T.DBF");
    // 97 header bytes, four 12-byte records and one 0x1A end marker. Byte 4 is the low byte of the
    // stored count, which is 4 once the table object is gone.
    EXPECT_EQ(bytes.size(), 97u + 4 * 12 + 1);
    EXPECT_EQ(bytes.back(), '\x1a');
    EXPECT_EQ(static_cast<unsigned char>(bytes[4]), 4);  // stored count
    QDO_dBaseDBF t(path, false, false);
    t.GoRecord(2);
    // Padded fields come back space-filled to their width of 10.
    EXPECT_EQ(RawField(t, 1), "CHANGED   ");
    t.GoRecord(4);
    EXPECT_EQ(RawField(t, 1), "APPENDED5 ");
}

TEST_F(TableFile, ReadOnlyTableRefusesWrites)
{
    QDO_dBaseDBF t(Make("T.DBF", Small(2)), true, false);
    t.GoRecord(1);
    // Opened without write access, both a write to an existing record and an append fail with the
    // same message.
    EXPECT_EQ(ErrorOf([&] { t.WriteRecord(1); }), "Error writing to " + t.FileName());
    EXPECT_EQ(ErrorOf([&] { t.AppendRecord(); }), "Error writing to " + t.FileName());
    // The failed append released its lock and counted nothing.
    EXPECT_EQ(t.LockCount(), 0);
    EXPECT_EQ(t.RecordCount(), 2);
}

TEST_F(TableFile, MissingTableAndDefaultExtension)
{
    // A name without an extension gets .DBF appended, and the error names that full path.
    EXPECT_EQ(ErrorOf([&] { QDO_dBaseDBF t(dir.File("none"), true, false); }),
              "File " + dir.File("none.DBF") + " could not be found");
    Make("ROADS.DBF", Small(1));
    QDO_dBaseDBF t(dir.File("roads"), true, false);
    // The lower-case name still finds ROADS.DBF, and the alias is the upper-case base name.
    EXPECT_EQ(t.Alias(), "ROADS");
    EXPECT_EQ(t.RecordCount(), 1);
}

TEST_F(TableFile, Passwords)
{
    const std::string plain = Make("PLAIN.DBF", Small(2));
    try {
        // A password given for a table whose header carries no encryption flag is an error, not
        // ignored.
        QDO_dBaseDBF t(plain, true, false, "pw");
        FAIL();
    } catch (const ECorvelEncryption &e) {
        EXPECT_EQ(std::string(e.what()), "A Password is included for unencrypted file " + plain);
    }
    // Encipher by hand: flag, descriptors, each record.
    std::string bytes = Small(2);
    // Byte 15 is the header's encryption flag.
    bytes[15] = 1;
    // The cipher covers the 64 descriptor bytes from offset 32 up to, but not including, the
    // terminator at 96. Each 12-byte record from 97 on is then enciphered separately.
    QdCipher("pw", bytes.data() + 32, bytes.data() + 32, 97 - 33, true);
    for (int r = 0; r < 2; ++r)
        QdCipher("pw", bytes.data() + 97 + 12 * r, bytes.data() + 97 + 12 * r, 12, true);
    const std::string enc = Make("ENC.DBF", bytes);
    try {
        QDO_dBaseDBF t(enc, true, false);
        FAIL();
    } catch (const ECorvelEncryption &e) {
        EXPECT_EQ(std::string(e.what()), "No Password for encrypted file " + enc);
    }
    try {
        QDO_dBaseDBF t(enc, true, false, "wrong");
        FAIL();
    } catch (const ECorvelEncryption &e) {
        EXPECT_EQ(std::string(e.what()), "Invalid Password for encrypted file " + enc);
        // The error text must not echo the wrong password.
        EXPECT_EQ(std::string(e.what()).find("wrong"), std::string::npos);
    }
    {
        QDO_dBaseDBF t(enc, true, true, "pw");
        EXPECT_TRUE(t.Encrypted());
        t.GoRecord(2);
        EXPECT_EQ(RawField(t, 1), "NAME2     ");
        PutRaw(t, 1, "NEW");
        // The buffer of record 2, edited to NEW, is appended as record 3.
        t.AppendRecord();
    }
    const std::string after = dir.ReadBytes("ENC.DBF");
    // NEW is absent from the raw file, so the append was enciphered, while the 0x1A end marker
    // stays plain.
    EXPECT_EQ(after.find("NEW"), std::string::npos);
    EXPECT_EQ(after.back(), '\x1a');
    QDO_dBaseDBF t(enc, true, false, "pw");
    t.GoRecord(3);
    EXPECT_EQ(RawField(t, 1), "NEW       ");
}

TEST_F(TableFile, HeaderIsWrittenOnAppendAndClose)
{
    const std::string path = Make("T.DBF", Small(1));
    {
        QDO_dBaseDBF t(path, false, true);
        // While the table lock is held, the stored count in byte 4 is held back until Release.
        ASSERT_TRUE(t.LockTable());
        PutRaw(t, 1, "X");
        t.AppendRecord();
        // Under a table lock the header waits.
        EXPECT_EQ(static_cast<unsigned char>(dir.ReadBytes("T.DBF")[4]), 1);
        t.Release();
        // Release writes the header with the new count of 2.
        EXPECT_EQ(static_cast<unsigned char>(dir.ReadBytes("T.DBF")[4]), 2);
    }
}

TEST(DbfBuild, FieldRules)
{
    TempFolder dir;
    // Surrounding spaces are trimmed and .DBF is added, as FileName shows after Write.
    QDO_DBFBuild b(" " + dir.File("new") + " ");
    // Names over ten letters are cut to ten and upper-cased, and lower-case type letters are
    // upper-cased.
    b.AddField("averyveryverylongname", 'c', 300, 0);
    // The field with an empty name is not added, nor is the N field of width 256, which throws, so
    // four fields remain.
    b.AddField("", 'N', 5, 0);
    // D fields get width 8 and L fields width 1, whatever width and decimals were asked for.
    b.AddField("when", 'd', 3, 3);
    b.AddField("flag", 'l', 9, 0);
    b.AddField("amount", 'N', 12, 2);
    EXPECT_THROW(b.AddField("bad", 'N', 256, 0), std::out_of_range);
    EXPECT_EQ(b.FieldCount(), 4);
    // 322 bytes: the deletion flag, then C 300, D 8, L 1 and N 12.
    EXPECT_EQ(b.RecordLength(), 1 + 300 + 8 + 1 + 12);
    // A C width over 255 is split across the descriptor: 300 = 1 * 256 + 44, with the low byte in
    // byte 16 and the high byte in the decimals byte 17.
    EXPECT_EQ(b.Descriptor(0)[16], 44);
    EXPECT_EQ(b.Descriptor(0)[17], 1);
    EXPECT_FALSE(b.HasMemo());
    b.Write();
    EXPECT_EQ(b.FileName(), dir.File("new.DBF"));
    // 162 bytes: the 32-byte header, four 32-byte descriptors, the terminator and the end marker,
    // written here as 32 * 4 + 34.
    EXPECT_EQ(std::filesystem::file_size(dir.File("new.DBF")), 32u * 4 + 34);
    QDO_dBaseDBF t(dir.File("new.DBF"), false, false);
    EXPECT_EQ(t.Version(), 0x03);
    EXPECT_EQ(t.Field(1)->name, "AVERYVERYV");
    EXPECT_EQ(t.Field(1)->width, 300);
    EXPECT_EQ(t.Field(2)->type, 'D');
    EXPECT_EQ(t.Field(2)->width, 8);
    // Offsets count the deletion flag, so field 4 starts at 1 + 300 + 8 + 1 = 310.
    EXPECT_EQ(t.Field(4)->offset, 1 + 300 + 8 + 1);
    EXPECT_EQ(t.RecordCount(), 0);
}

TEST(DbfBuild, MemoFilesOfEachKind)
{
    TempFolder dir;
    struct Case {
        std::unique_ptr<QDO_DBFBuild> builder;
        unsigned char version;
        const char *memo;
        size_t size;
    };
    // Each builder class fixes the version byte and the memo file it writes: a 513-byte .dbt for
    // 0x83, a 24-byte .dbt for 0x8B and a 512-byte .fpt for 0xF5.
    Case cases[] = {
        {std::make_unique<QDO_DBFBuild>(dir.File("d3.dbf")), 0x83, "d3.dbt", 513},
        {std::make_unique<QDO_DB4Build>(dir.File("d4.dbf")), 0x8B, "d4.dbt", 24},
        {std::make_unique<QDO_DBFoxBuild>(dir.File("fx.dbf")), 0xF5, "fx.fpt", 512},
    };
    for (Case &c : cases) {
        // M fields become width 10, and the width and decimals given are ignored.
        c.builder->AddField("NOTE", 'M', 4, 2);
        c.builder->Write();
        EXPECT_EQ(std::filesystem::file_size(dir.File(c.memo)), c.size) << c.memo;
        QDO_dBaseDBF t(c.builder->FileName(), false, false);
        EXPECT_EQ(t.Version(), c.version);
        EXPECT_EQ(t.Field(1)->width, 10);
    }
    const std::string d3 = dir.ReadBytes("d3.dbt");
    // The .dbt header starts with next free block 1, little-endian, and holds the base name from
    // byte 8. A 0x1A at byte 512 closes the 512-byte header block.
    EXPECT_EQ(d3.substr(0, 4), std::string("\1\0\0\0", 4));
    EXPECT_EQ(d3.substr(8, 2), "d3");
    EXPECT_EQ(d3[512], '\x1a');
    const std::string fx = dir.ReadBytes("fx.fpt");
    // The .fpt header holds next free block 8 and block size 64, both big-endian; 8 * 64 is the
    // 512-byte size checked above.
    EXPECT_EQ(fx.substr(0, 8), std::string("\0\0\0\x08\0\0\0\x40", 8));
}

TEST(DbfBuild, RecordLengthLimit)
{
    TempFolder dir;
    QDO_DBFBuild b(dir.File("big.dbf"));
    // Each C field may be 65535 wide, but two of them plus the flag byte make 131071 bytes, more
    // than a 16-bit record length holds, so Write throws.
    for (int i = 0; i < 2; ++i) b.AddField("F" + std::to_string(i), 'C', 65535, 0);
    EXPECT_THROW(b.Write(), std::out_of_range);
    // A failed build leaves no file behind.
    EXPECT_FALSE(std::filesystem::exists(dir.File("big.dbf")));
}

}  // namespace
