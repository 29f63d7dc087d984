// A table whose header length runs into its first record is neither read
// (its fields would come out shifted) nor written back (its record count
// would shrink): every open says so, naming the file, and the file stays as
// it was. Padding that some writers leave after the field list, and a
// stored count below the file's (an append that ended before its header was
// written), still open.
#include "tablelib/dbf/QDO_dBHandler.h"
#include "tablelib/dbf/TqdDBFTable.h"
#include "tablelib/tests/support/DbfTestUtil.h"
#include "tablelib/tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

std::string nineRecords()
{
    std::vector<std::string> records;
    for (int i = 1; i <= 9; ++i) {
        char text[32];
        std::snprintf(text, sizeof text, "ROW%-7d%5d", i, i * 10);
        records.emplace_back(text);
    }
    return MakeTableBytes(0x03, {{"NAME", 'C', 10, 0}, {"NUM", 'N', 5, 0}}, records);
}

void setU16(std::string &bytes, size_t at, unsigned value)
{
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8);
}

void setU32(std::string &bytes, size_t at, unsigned value)
{
    for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = static_cast<char>(value >> (8 * i));
}

class DamagedHeaderTest : public ::testing::TestWithParam<int> {
protected:
    TempFolder dir;
};

TEST_P(DamagedHeaderTest, IsRefusedNamingTheFileAndLeftUnchanged)
{
    std::string bytes = nineRecords();
    const unsigned headerLength =
        static_cast<unsigned char>(bytes[8]) | (static_cast<unsigned char>(bytes[9]) << 8);
    setU16(bytes, 8, headerLength + static_cast<unsigned>(GetParam()));
    dir.WriteBytes("bad.dbf", bytes);
    const std::string file = dir.File("bad.dbf");

    for (bool readWrite : {false, true}) {
        for (bool shared : {false, true}) {
            const std::string error = ErrorOf([&] {
                TqdDBFTable t(file, shared, readWrite, "");
                t.FlushDBF();  // would write the header back with a smaller count
            });
            EXPECT_EQ(error, "Table Header for " + file + " is invalid: its length " +
                                 std::to_string(headerLength + unsigned(GetParam())) +
                                 " does not end where the records begin");
        }
    }
    EXPECT_EQ(dir.ReadBytes("bad.dbf"), bytes);
}

// The header length grows by 17 (the count comes out 8), by 1 and by 33
// (the count stays 9, the first record starts inside a field).
INSTANTIATE_TEST_SUITE_P(HeaderLengths, DamagedHeaderTest, ::testing::Values(17, 1, 33),
                         [](const auto &p) { return "Plus" + std::to_string(p.param); });

TEST(DamagedHeader, PaddingAfterTheFieldListOpens)
{
    TempFolder dir;
    std::string bytes = nineRecords();
    const unsigned headerLength =
        static_cast<unsigned char>(bytes[8]) | (static_cast<unsigned char>(bytes[9]) << 8);
    setU16(bytes, 8, headerLength + 2);
    bytes.insert(headerLength, std::string(2, '\0'));
    dir.WriteBytes("padded.dbf", bytes);
    TqdDBFTable t(dir.File("padded.dbf"), false, true, "");
    EXPECT_EQ(t.RecordCount(), 9);
    t.Go(4);
    EXPECT_EQ(t.Assigned().FieldGet("NAME"), "ROW4      ");
    EXPECT_EQ(t.Assigned().FieldGet("NUM"), "   40");
}

TEST(DamagedHeader, ACountBelowTheFilesOpensWithTheFilesCount)
{
    TempFolder dir;
    std::string bytes = nineRecords();
    setU32(bytes, 4, 8);  // the ninth record was written, the header not yet
    dir.WriteBytes("short.dbf", bytes);
    TqdDBFTable t(dir.File("short.dbf"), false, true, "");
    EXPECT_EQ(t.RecordCount(), 9);
    t.Go(9);
    EXPECT_EQ(t.Assigned().FieldGet("NAME"), "ROW9      ");
}

}  // namespace
