// Our tables read by other programs (python3-dbfread, python3-dbf, shapelib's
// dbfdump) and their files read by us. Skipped when a tool is missing.
#include "tablelib/dbf/QDO_DBFBuild.h"
#include "tablelib/dbf/QDO_dBaseFld.h"
#include "tablelib/core/TqdDBFDate.h"
#include "support/DbfFixtures.h"
#include "support/DbfTestUtil.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <unistd.h>

namespace {

// Each byte becomes two lowercase hex digits, high nibble first, so "A\n" gives "410a". This is
// the same form binascii.hexlify prints, so memo bytes from both readers compare as plain strings.
std::string hex(const std::string &bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Splits on newlines with getline, which drops each newline; a final newline adds no empty entry,
// so "a\nb\n" gives {"a", "b"}.
std::vector<std::string> lines(const std::string &text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) out.push_back(line);
    return out;
}

// Each record's memo fields as dbfread returns them: hex, or "-" for none.
std::string dbfreadMemos(const std::string &table, bool &missing)
{
    // The script exits with code 3 when dbfread cannot be imported, and callers skip when missing
    // comes back set. load=False streams the records. In a version 30h table B is not a memo type,
    // the same rule ourMemos applies, and dbfread's None for an absent memo is printed as "-".
    return RunPython(R"(
import sys, binascii
try:
    import dbfread
except ImportError:
    sys.exit(3)
t = dbfread.DBF()"
                     "'" +
                         table +
                         "'"
                         R"(, encoding='latin-1', load=False)
types = 'MG' if t.header.dbversion == 0x30 else 'MBG'
memo = [f.name for f in t.fields if f.type in types]
for r in t:
    out = []
    for n in memo:
        v = r[n]
        if v is None:
            out.append('-')
        else:
            if isinstance(v, str):
                v = v.encode('latin-1')
            out.append(binascii.hexlify(bytes(v)).decode())
    print('|'.join(out))
)",
                     missing);
}

// Builds the same text as dbfreadMemos using our reader: one line per undeleted record (dbfread's
// iteration leaves deleted ones out), with the memo columns in field order joined by '|'.
std::string ourMemos(QDO_dBaseFld &t)
{
    std::string out;
    const bool v30 = t.IsVersion30();
    for (int r = 1; r <= t.RecordCount(); ++r) {
        t.GoRecord(r);
        if (t.Deleted()) continue;
        std::string line;
        bool first = true;
        for (int n = 1; n <= t.FieldCount(); ++n) {
            const char type = t.FieldType(n);
            if (!(type == 'M' || type == 'G' || (type == 'B' && !v30))) continue;
            if (!first) line += '|';
            first = false;
            // The memo field's numeric value is read as its block number; zero or less means no
            // memo and is written "-", matching dbfread's None.
            const double block = t.FloatGetN(n);
            line += block <= 0 ? "-" : hex(t.MemoGetN(n));
        }
        // Every line ends in a newline, as Python's print does, so the two outputs compare whole.
        out += line + "\n";
    }
    return out;
}

TEST(Interop, FixtureMemosReadAsDbfreadReadsThem)
{
    // Fixture tables of several versions and FoxPro memo layouts, each read by both dbfread and
    // us.
    const char *tables[] = {"infused-dbf/dbase_30.dbf",
                            "infused-dbf/dbase_83.dbf",
                            "infused-dbf/dbase_8b.dbf",
                            "infused-dbf/dbase_f5.dbf",
                            "infused-dbf/foxprodb/calls.dbf",
                            "infused-dbf/foxprodb/contacts.dbf",
                            "dbd-xbase/test.dbf",
                            "dbd-xbase/afox5.dbf"};
    for (const char *name : tables) {
        SCOPED_TRACE(name);
        const std::string path = DbfFixture(name);
        bool missing = false;
        const std::string theirs = dbfreadMemos(path, missing);
        // Skips the whole test, because without dbfread no table can be compared.
        if (missing) GTEST_SKIP() << "python3-dbfread is not installed";
        QDO_dBaseFld t(path, true, false);
        const std::string ours = ourMemos(t);
        if (t.Version() != 0x8B) {
            EXPECT_EQ(ours, theirs);
        } else {
            // dbfread reads a dBase IV memo up to 8 bytes too far (it takes the
            // stored length, which counts the block header, as the data
            // length) and stops at 1Fh: ours must be the start of each of its.
            const auto a = lines(ours), b = lines(theirs);
            // The line counts must match first, so a record seen by only one reader fails here
            // rather than shifting the prefix checks.
            ASSERT_EQ(a.size(), b.size());
            for (size_t i = 0; i < a.size(); ++i) {
                // Our hex must be a prefix of dbfread's, and dbfread may add at most 16 hex digits
                // after it.
                EXPECT_EQ(b[i].substr(0, a[i].size()), a[i]);
                EXPECT_LE(b[i].size(), a[i].size() + 16);  // 8 bytes in hex
            }
        }
        EXPECT_NE(ours.find_first_not_of("-|\n"), std::string::npos);  // some memo was read
    }
}

// A row for writeRows. date is a Julian day number; 0 leaves the field blank, which dbfread reads
// as None.
struct Row {
    std::string name;
    double amount;
    int32_t date;
    bool flag;
    std::string memo;
};

const std::vector<Row> &rows()
{
    // The second row holds empty and zero values; the third has a 1303-byte memo, far longer than
    // the others.
    static const std::vector<Row> r = {
        {"Han River", 12.5, 2444240, true, "first memo\r\nwith two lines"},
        {"", -3.25, 0, false, ""},
        {"Nakdong", 1234567.89, 2460000, true, std::string(1300, 'm') + "end"},
    };
    return r;
}

// Creates a table of the builder's kind holding rows().
std::string writeRows(const TempFolder &dir, const std::string &name, int kind, bool withMemo)
{
    // kind selects the builder: 3 the plain one, 4 QDO_DB4Build, 5 QDO_DBFoxBuild; callers pass
    // only these three values.
    std::unique_ptr<QDO_DBFBuild> b;
    const std::string file = dir.File(name);
    if (kind == 3) b = std::make_unique<QDO_DBFBuild>(file);
    if (kind == 4) b = std::make_unique<QDO_DB4Build>(file);
    if (kind == 5) b = std::make_unique<QDO_DBFoxBuild>(file);
    b->AddField("NAME", 'C', 20, 0);
    b->AddField("AMOUNT", 'N', 12, 2);
    b->AddField("WHEN", 'D', 8, 0);
    b->AddField("FLAG", 'L', 1, 0);
    if (withMemo) b->AddField("NOTE", 'M', 10, 0);
    // Write creates the empty table file; it is then reopened to append the rows.
    b->Write();
    QDO_dBaseFld t(b->FileName(), true, true);
    for (const Row &r : rows()) {
        // Clears the record buffer, so fields that are not put stay blank: the appended "Reuse"
        // row reads back with amount 0.0 and with None for date and flag.
        t.BlankRecord();
        t.StringPut("NAME", r.name);
        t.FloatPut("AMOUNT", r.amount);
        t.DatePut("WHEN", r.date);
        t.LogicPut("FLAG", r.flag);
        if (withMemo) t.StringPut("NOTE", r.memo);
        t.AppendRecord();
    }
    // A rewritten memo: dBase IV reuses the freed blocks for the next one.
    if (withMemo) {
        t.GoRecord(3);
        // Keeps the memo field's raw text from before the rewrite, so it can be compared with the
        // next memo's.
        const std::string oldBlock = t.FieldGet("NOTE");
        t.StringPut("NOTE", "shorter now");
        // The shortened memo is stored before the append, which lets the new memo take the freed
        // space.
        t.WriteRecord(3);
        t.BlankRecord();
        t.StringPut("NAME", "Reuse");
        t.StringPut("NOTE", "in freed blocks");
        t.AppendRecord();
        if (kind == 4) {
            // Only for the builder of kind 4: the new memo's field text equals the old one, so it
            // starts where the 1303-byte memo was.
            EXPECT_EQ(t.FieldGet("NOTE"), oldBlock);
        }
    }
    return b->FileName();
}

TEST(Interop, OurTablesReadBackInDbfread)
{
    struct Case {
        int kind;
        bool memo;
        unsigned char version;
    };
    // Pairs each builder kind and memo choice with the version byte dbfread must report, e.g. kind
    // 3 with a memo gives 0x83 and without one 0x03.
    for (const Case &c :
         {Case{3, false, 0x03}, Case{3, true, 0x83}, Case{4, true, 0x8B}, Case{5, true, 0xF5}}) {
        SCOPED_TRACE(c.version);
        TempFolder dir;
        const std::string table = writeRows(dir, "made.dbf", c.kind, c.memo);
        bool missing = false;
        const std::string out = RunPython(R"(
import sys
try:
    import dbfread
except ImportError:
    sys.exit(3)
t = dbfread.DBF()"
                                          "'" +
                                              table +
                                              "'"
                                              R"(, encoding='latin-1')
print(hex(t.header.dbversion))
for r in t:
    memo = r.get('NOTE')
    print(repr((r['NAME'], r['AMOUNT'], r['WHEN'].strftime('%Y%m%d') if r['WHEN'] else None, r['FLAG'], memo)))
)",
                                          missing);
        if (missing) GTEST_SKIP() << "python3-dbfread is not installed";
        const auto got = lines(out);
        // One version line plus one line per record: three rows, and the "Reuse" row when memos
        // are written, so 5 or 4.
        ASSERT_EQ(got.size(), c.memo ? 5u : 4u) << out;
        char version[8];
        // Formats the version byte the way Python's hex() does: 0x83 gives "0x83" and 3 gives
        // "0x3".
        std::snprintf(version, sizeof version, "0x%x", c.version);
        EXPECT_EQ(got[0], version);
        // The dates are the rows' Julian numbers as dbfread formats them: 2444240 gives
        // '19800101', and row 2's 0 gives None.
        const char *expected[] = {
            "('Han River', 12.5, '19800101', True, %s)",
            "('', -3.25, None, False, %s)",
            "('Nakdong', 1234567.89, '20230224', True, %s)",
        };
        const char *memos[] = {"'first memo\\r\\nwith two lines'", "None", "'shorter now'"};
        for (int i = 0; i < 3; ++i) {
            std::string line = expected[i];
            // Fills the %s slot with the memo's repr, or None when the table has no memo field.
            line.replace(line.find("%s"), 2, c.memo ? memos[i] : "None");
            // Row 2's memo is empty and reads as None on both sides, so only rows 1 and 3 take the
            // prefix compare.
            if (c.kind == 4 && c.memo && i != 1) {
                // dbfread reads a dBase IV memo 8 bytes too far (it counts the
                // block header in the data); compare up to our end.
                std::string mine = line.substr(0, line.size() - 2);
                EXPECT_EQ(got[i + 1].substr(0, mine.size()), mine);
            } else {
                EXPECT_EQ(got[i + 1], line);
            }
        }
        if (c.memo) {
            // Only NAME and NOTE were put, so the blank amount reads as 0.0 and the blank date and
            // flag as None.
            const std::string reuse = "('Reuse', 0.0, None, None, 'in freed blocks')";
            if (c.kind == 4) {
                // Same prefix compare as above, with the closing "')" cut off.
                EXPECT_EQ(got[4].substr(0, reuse.size() - 2), reuse.substr(0, reuse.size() - 2));
            } else {
                EXPECT_EQ(got[4], reuse);
            }
        }
    }
}

TEST(Interop, OurTablesReadBackInDbfdump)
{
    // Skips when no executable dbfdump exists at that path.
    if (access("/usr/bin/dbfdump", X_OK) != 0) GTEST_SKIP() << "dbfdump is not installed";
    TempFolder dir;
    const std::string table = writeRows(dir, "dump.dbf", 3, false);
    int code = 0;
    const std::string out = RunCommand("/usr/bin/dbfdump -m -r '" + table + "'", code);
    // A nonzero exit means dbfdump failed, and then the parsed values would mean nothing.
    ASSERT_EQ(code, 0);
    std::vector<std::string> values;
    for (std::string line : lines(out)) {
        while (!line.empty() && line.back() == ' ') line.pop_back();
        // rfind(field, 0) == 0 is a starts-with test; lines for other fields are ignored.
        for (const char *field : {"NAME:", "AMOUNT:", "WHEN:", "FLAG:"})
            if (line.rfind(field, 0) == 0) values.push_back(line);
    }
    // Empty names and date 0 print as nothing after the colon, and amounts keep the field's two
    // decimals.
    const std::vector<std::string> expected = {
        "NAME: Han River", "AMOUNT: 12.50",      "WHEN: 19800101", "FLAG: T",
        "NAME:",           "AMOUNT: -3.25",      "WHEN:",          "FLAG: F",
        "NAME: Nakdong",   "AMOUNT: 1234567.89", "WHEN: 20230224", "FLAG: T",
    };
    EXPECT_EQ(values, expected);
}

// Number fields: what python3-dbf writes for each case, and what we write.
TEST(Interop, NumbersAgainstPythonDbf)
{
    // Width and decimals of an N field and the value put into it; the cases include values near
    // rounding ties and values wider than their field.
    struct Case {
        int width, decimals;
        double value;
    };
    const Case cases[] = {
        {5, 1, 123.456}, {8, 2, 0.125},
        {8, 2, 2.675},   {5, 1, -1.25},
        {6, 2, 0.05},    {5, 1, -0.001},
        {3, 0, 12.5},    {3, 0, 13.5},
        {10, 4, -2.5},   {5, 1, 1234.56},
        {4, 0, -999.5},  {12, 2, 1234567.891},
        {19, 0, 87},     {19, 15, 1.23456789012346},
    };
    std::string script = R"(
import sys, os, tempfile
try:
    import dbf
except ImportError:
    sys.exit(3)
folder = tempfile.mkdtemp()
cases = [)";
    for (const Case &c : cases) {
        char buf[96];
        // %.17g prints enough digits for the double to reach the Python list unchanged.
        std::snprintf(buf, sizeof buf, "(%d,%d,%.17g),", c.width, c.decimals, c.value);
        script += buf;
    }
    // For each case the script writes a one-field db3 table and prints the field's bytes in
    // brackets. It finds them from the header length in bytes 8-9 (little-endian) and skips the
    // record's first byte, the deletion flag. It then prints the float read back, or just OVERFLOW
    // when the append fails.
    script += R"(]
for i, (w, d, v) in enumerate(cases):
    path = os.path.join(folder, 't%d.dbf' % i)
    t = dbf.Table(path, 'f N(%d,%d)' % (w, d), dbf_type='db3')
    t.open(dbf.READ_WRITE)
    try:
        t.append({'f': v})
    except dbf.DataOverflowError:
        print('OVERFLOW')
        t.close()
        continue
    t.close()
    b = open(path, 'rb').read()
    hl = int.from_bytes(b[8:10], 'little')
    print('[' + b[hl + 1:hl + 1 + w].decode('ascii') + ']')
    t.open(dbf.READ_ONLY)
    print(repr(float(t[0].f)))
    t.close()
)";
    bool missing = false;
    // Per case: the field text python3-dbf writes and the value it reads
    // back from it (or OVERFLOW alone).
    std::vector<std::string> theirs, readBack;
    const auto out = lines(RunPython(script, missing));
    if (missing) GTEST_SKIP() << "python3-dbf is not installed";
    // A bracketed text is followed by its read-back line, which the ++k consumes; OVERFLOW has no
    // second line, so its readBack entry is "".
    for (size_t k = 0; k < out.size(); ++k) {
        theirs.push_back(out[k]);
        readBack.push_back(out[k] == "OVERFLOW" || k + 1 >= out.size() ? "" : out[++k]);
    }
    // There must be one entry per case, or the pairing above went out of step.
    ASSERT_EQ(theirs.size(), std::size(cases));
    TempFolder dir;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(theirs[i]);
        // A fresh one-record table with only the case's N field, so each case starts from a blank
        // record.
        dir.WriteBytes("n.dbf", MakeTableBytes(0x03, {{"F", 'N', c.width, c.decimals}}, {""}));
        QDO_dBaseFld t(dir.File("n.dbf"), false, true);
        t.GoRecord(1);
        // Where python3-dbf overflowed, FloatPutN must throw a message beginning with this text.
        if (theirs[i] == "OVERFLOW") {
            EXPECT_EQ(ErrorOf([&] {
                          t.FloatPutN(1, c.value);
                      }).rfind("numeric value too big in field F - ", 0),
                      0u);
            continue;
        }
        t.FloatPutN(1, c.value);
        // Our field text must match python3-dbf's byte for byte, brackets included.
        EXPECT_EQ("[" + t.FieldGetN(1) + "]", theirs[i]);
        // python3-dbf reads our field as it reads its own.
        t.WriteRecord(1);
        const std::string value = RunPython(R"(
import dbf
t = dbf.Table(')" + t.FileName() + R"(')
t.open(dbf.READ_ONLY)
print(repr(float(t[0].f)))
t.close()
)",
                                            missing);
        // RunPython's output carries print's newline, so the expected value gets one too.
        EXPECT_EQ(value, readBack[i] + "\n");
    }
}

TEST(Interop, PythonDbfTablesReadByUs)
{
    TempFolder dir;
    const std::string path = dir.File("py.dbf");
    bool missing = false;
    // python3-dbf writes a db3 table with a memo field: one full record, and one appended empty.
    RunPython(R"(
import sys
try:
    import dbf
except ImportError:
    sys.exit(3)
t = dbf.Table(')" +
                  path + R"(', 'name C(12); amount N(9,3); born D; ok L; note M', dbf_type='db3')
t.open(dbf.READ_WRITE)
t.append({'name': 'Geum', 'amount': -12.345, 'born': dbf.Date(2001, 2, 3), 'ok': True, 'note': 'memo text'})
t.append({})
t.close()
)",
              missing);
    if (missing) GTEST_SKIP() << "python3-dbf is not installed";
    QDO_dBaseFld t(path, true, false);
    ASSERT_EQ(t.RecordCount(), 2);
    t.GoRecord(1);
    EXPECT_EQ(t.StringGet("NAME"), "Geum");
    EXPECT_DOUBLE_EQ(t.FloatGet("AMOUNT"), -12.345);
    EXPECT_EQ(t.DateGet("BORN"), TqdDBFDate::DateToJulian(2001, 2, 3));
    EXPECT_TRUE(t.LogicGet("OK"));
    EXPECT_EQ(t.StringGet("NOTE"), "memo text");
    // The empty append reads back as 0 for the number and the date, false for the logical and ""
    // for the memo.
    t.GoRecord(2);
    EXPECT_EQ(t.FloatGet("AMOUNT"), 0);
    EXPECT_EQ(t.DateGet("BORN"), 0);
    EXPECT_FALSE(t.LogicGet("OK"));
    EXPECT_EQ(t.StringGet("NOTE"), "");
}

}  // namespace
