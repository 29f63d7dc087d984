// The attribute table contract's own behaviour: field aliases, dates,
// the record number field, field copies, memo streams and file helpers.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "framework/model/core/VyStream.h"
#include "framework/model/tables/VyTableDates.h"
#include "framework/model/tests/support/VyTestTable.h"

namespace {
// Fails the running test and returns from this helper if the file cannot be opened; the QFile
// closes at scope end, so the bytes are on disk before a table reads them.
void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The tests count field numbers from 1 in this order, so NAME is 1, BUILT 3, NOTE 4 and UID 5; UID
// is the field Append fills with the record number.
std::vector<TVyTestField> Fields()
{
    return {{"NAME", "C"}, {"WIDTH", "N"}, {"BUILT", "D"}, {"NOTE", "M"}, {"UID", "N"}};
}
}  // namespace

TEST(BaseTable, AliasesResolveWithoutRegardToCaseAndUntrimmed)
{
    QTemporaryDir dir;
    // CP949 "도로명" as the alias of NAME; blanks around "=" are kept.
    WriteFile(dir.filePath("ROADS.VF2"), QByteArray("NAME=\xb5\xb5\xb7\xce\xb8\xed\r\n"
                                                    "WIDTH = breadth\r\n"
                                                    "no pair here\r\n"
                                                    "UID=key=id\r\n"));
    // The aliases are read when the table is built, from the .VF2 file with the table's base name
    // in the same folder.
    TVyTestTable table(Fields(), dir.filePath("ROADS.dbf"));
    EXPECT_EQ(table.Aliases().size(), 4);
    EXPECT_EQ(table.FieldNoByAlias(QString::fromUtf8("도로명")), 1);
    // The key was stored as " breadth" with its leading blank, so the bare word matches no alias
    // and gives -1.
    EXPECT_EQ(table.FieldNoByAlias("breadth"), -1);
    // Keys match without regard to case; 0 means the alias was found but names a field, "WIDTH "
    // with its trailing blank, that the table lacks.
    EXPECT_EQ(table.FieldNoByAlias(" BREADTH"), 0);  // alias found, field "WIDTH " is not
    // Only the first "=" splits a line, so the key is "key=id" and it leads to UID, field 5.
    EXPECT_EQ(table.FieldNoByAlias("KEY=ID"), 5);
    EXPECT_EQ(table.FieldNoByAlias("missing"), -1);
}

TEST(BaseTable, FileNameWithoutFolderLoadsNoAliases)
{
    QTemporaryDir dir;
    WriteFile(dir.filePath("ROADS.VF2"), "NAME=road\n");
    const QString old = QDir::currentPath();
    QDir::setCurrent(dir.path());
    // A name with no folder part loads no aliases even though ROADS.VF2 sits in the current
    // directory.
    TVyTestTable table(Fields(), "ROADS.dbf");
    // Restored right after construction, so the checks and the removal of dir do not run with it
    // as the current directory.
    QDir::setCurrent(old);
    EXPECT_TRUE(table.Aliases().isEmpty());
    EXPECT_EQ(table.FieldNoByAlias("road"), -1);
}

// Day 0 is 18991230, so 18991231 is 1 and 17000101 is negative; 19000301 gives 61 because 1900 has
// no 29 February. Short, non-digit, impossible, all-zero or empty text gives 0, and trailing
// blanks are ignored.
TEST(BaseTable, DateTexts)
{
    struct Case {
        const char *Text;
        double Day;
    } cases[] = {
        {"20071105", 39391}, {"20071105  ", 39391}, {"18991230", 0},
        {"18991231", 1},     {"00000000", 0},       {"", 0},
        {"2007110", 0},      {"20070230", 0},       {"2007ab05", 0},
        {"20000229", 36585}, {"19000301", 61},      {"17000101", -73046},
    };
    for (const Case &c : cases) EXPECT_EQ(DateTextToDayNumber(c.Text), c.Day) << c.Text;
    EXPECT_EQ(DayNumberToDateText(39391), "20071105");
    // The fraction of a day is dropped when the number becomes text again.
    EXPECT_EQ(DayNumberToDateText(39391.75), "20071105");
    EXPECT_EQ(DayNumberToDateText(1), "18991231");
    EXPECT_EQ(DayNumberToDateText(-73046), "17000101");
}

TEST(BaseTable, BlankDateStaysBlank)
{
    TVyTestTable table(Fields());
    table.Append(1);
    table.DatePut("BUILT", 39391);
    EXPECT_EQ(table.FieldGet("BUILT"), "20071105");
    EXPECT_EQ(table.DateGet("BUILT"), 39391);
    // Zero writes an empty field rather than the text of day 0, and the empty field reads back as
    // 0.
    table.DatePutN(3, 0);
    EXPECT_EQ(table.FieldGetN(3), "");
    EXPECT_EQ(table.DateGetN(3), 0);
    EXPECT_EQ(table.DateGet("NOSUCH"), 0);
}

TEST(BaseTable, AppendWritesRecordNumberIntoUid)
{
    TVyTestTable table(Fields());
    table.Append(7);
    EXPECT_EQ(table.RecordCount(), 1);
    EXPECT_EQ(table.IntegerGet("UID"), 7);
    EXPECT_EQ(table.Posts, 1);

    // Without a UID field the record is still added and posted once, and field 1 stays empty.
    TVyTestTable bare(std::vector<TVyTestField>{{"NAME", "C"}});
    bare.Append(7);
    EXPECT_EQ(bare.RecordCount(), 1);
    EXPECT_EQ(bare.FieldGetN(1), "");
    EXPECT_EQ(bare.Posts, 1);
}

TEST(BaseTable, CopyFieldByTypes)
{
    TVyTestTable source({{"TEXT", "C"}, {"NUM", "N"}, {"MEMO", "M"}, {"EMPTY", "M"}});
    source.Append(1);
    source.FieldPutN(2, "42");
    source.FieldPutN(3, QString::fromUtf8("긴 메모\n두 줄"));
    TVyTestTable target({{"NUM", "N"}, {"TEXT", "C"}, {"MEMO", "M"}});
    target.Append(1);

    // The cases run in order on the same two records; target fields are NUM 1, TEXT 2 and MEMO 3,
    // so each case checks only the field its own copy wrote.
    struct Case {
        const char *SourceText;  // written into source TEXT when not null
        int From, To;
        QString Expected;
    } cases[] = {
        {"  12.5 ", 1, 1, "12.5"},  // character into numeric: read as a number
        {"abc", 1, 1, "0"},         // not a number
        {"7 apples", 1, 1, "0"},
        {"  keep  ", 1, 2, "  keep  "},  // character into character: unchanged
        {nullptr, 2, 2, "42"},           // numeric into character: its text
        {nullptr, 3, 3, QString::fromUtf8("긴 메모\n두 줄")},  // memo into memo
    };
    for (const Case &c : cases) {
        if (c.SourceText) source.FieldPutN(1, c.SourceText);
        target.CopyField(source, c.From, c.To);
        EXPECT_EQ(target.FieldGetN(c.To), c.Expected) << c.From << "->" << c.To;
    }
    // An empty memo copies nothing; a field number 0 copies nothing.
    target.CopyField(source, 4, 3);
    // Source field 4 is an empty memo, so target MEMO keeps the text of the last case.
    EXPECT_EQ(target.FieldGetN(3), QString::fromUtf8("긴 메모\n두 줄"));
    target.CopyField(source, 0, 1);
    target.CopyField(source, 2, 0);
    // Field 1 still holds the "0" from the "7 apples" case, so neither copy with a zero field
    // number changed it.
    EXPECT_EQ(target.FieldGetN(1), "0");
}

TEST(BaseTable, MemoStreams)
{
    TVyTestTable table(Fields());
    table.Append(1);
    TVyMemoryStream in;
    in.WriteBuffer("skipHELLO", 9);
    in.Seek(4, soFromBeginning);
    // Only the bytes from the stream's current position to its end are stored, so the four skipped
    // bytes are left out and five are kept.
    table.MemoSave("NOTE", in);
    EXPECT_EQ(table.MemoSizeN(4), 5);

    TVyMemoryStream out;
    out.WriteBuffer("ab", 2);
    // The memo is written after "ab" at the stream's position, and the stream is then rewound to
    // 0.
    table.MemoLoadN(4, out);
    EXPECT_EQ(out.Position(), 0);
    ASSERT_EQ(out.Size(), 7);
    char bytes[7];
    out.ReadBuffer(bytes, 7);
    EXPECT_EQ(QByteArray(bytes, 7), "abHELLO");
}

TEST(BaseTable, FileOperations)
{
    QTemporaryDir dir;
    TVyTestTable table(Fields());
    // A .shp name gives the .dbf of the same base, and the field specs are joined with each ending
    // in a backslash.
    EXPECT_EQ(table.CreateTable(dir.filePath("parcels.shp"), {"UID;N;11;0", "NAME;C;20;0"}), 1);
    EXPECT_EQ(table.CreatedFile, dir.filePath("parcels.dbf"));
    EXPECT_EQ(table.CreatedType, 3);
    EXPECT_EQ(table.CreatedFields, "UID;N;11;0\\NAME;C;20;0\\");

    // A missing index file returns 0 without calling the library.
    EXPECT_EQ(table.Index(dir.filePath("none.cdx"), "TAG"), 0);
    EXPECT_EQ(table.LibIndexCalls, 0);
    WriteFile(dir.filePath("some.cdx"), "x");
    EXPECT_EQ(table.Index(dir.filePath("some.cdx"), "TAG"), 1);

    const QString base = dir.filePath("a");
    WriteFile(base + ".dbf", "d");
    WriteFile(base + ".fpt", "f");
    WriteFile(base + ".txt", "keep");
    // The given extension is ignored; the table is found through a.dbf.
    EXPECT_TRUE(table.TableExists(base + ".xyz"));
    // Only .dbf and .fpt move to b; a.txt stays and no .cdx appears where there was none.
    EXPECT_EQ(table.RenameTableFiles(base, dir.filePath("b")), 1);
    EXPECT_TRUE(QFile::exists(dir.filePath("b.dbf")));
    EXPECT_TRUE(QFile::exists(dir.filePath("b.fpt")));
    EXPECT_FALSE(QFile::exists(dir.filePath("b.cdx")));
    EXPECT_EQ(table.DeleteTableFiles(dir.filePath("b")), 1);
    EXPECT_FALSE(QFile::exists(dir.filePath("b.dbf")));
    EXPECT_FALSE(QFile::exists(dir.filePath("b.fpt")));
    EXPECT_TRUE(QFile::exists(base + ".txt"));
    EXPECT_TRUE(table.DropIndexFile(dir.filePath("some.dbf")));
    EXPECT_FALSE(QFile::exists(dir.filePath("some.cdx")));
}
