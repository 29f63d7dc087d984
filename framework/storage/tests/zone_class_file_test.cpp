// The river-zone class file: its bytes exactly, the class of a row from its
// code, reading back, a damaged (short) file refused, and a rewrite that
// leaves nothing of a longer old file behind.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "framework/model/core/VyErrors.h"
#include "framework/storage/zones/VyZoneClassFile.h"

namespace {

QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values) out.append(char(v));
    return out;
}

TEST(ZoneClassFile, RowFlagsFromTheClassCode)
{
    const struct {
        const char *Code;
        uint8_t A, B;
    } cases[] = {{"H01", 1, 0}, {" h01 ", 1, 0}, {"H02", 0, 1},
                 {"", 0, 1},    {"H011", 0, 1},  {"H99", 0, 1}};
    for (const auto &c : cases)
        EXPECT_EQ(TVyZoneClasses::FlagsOfClass(QString::fromLatin1(c.Code)),
                  (TVyZoneClassFlags{c.A, c.B}))
            << c.Code;
}

TEST(ZoneClassFile, BytesAreTheTwoColoursThenTwoFlagsPerRow)
{
    const TVyZoneClasses z = TVyZoneClasses::FromClasses({"H01", "H02", "H01"});
    EXPECT_EQ(z.ToBytes(),
              Bytes({0x3C, 0xED, 0xEF, 0x00, 0x42, 0xFA, 0xAA, 0x00, 1, 0, 0, 1, 1, 0}));
    const TVyZoneClasses back = TVyZoneClasses::FromBytes(z.ToBytes(), "x");
    EXPECT_EQ(back.ColourA, 0x00EFED3C);
    EXPECT_EQ(back.ColourB, 0x00AAFA42);
    EXPECT_EQ(back.Rows, z.Rows);
    // A trailing odd byte is no row; fewer than two colours is damage.
    EXPECT_EQ(TVyZoneClasses::FromBytes(z.ToBytes() + char(1), "x").Rows.size(), 3u);
    EXPECT_TRUE(TVyZoneClasses::FromBytes(z.ToBytes().left(8), "x").Rows.empty());
    try {
        TVyZoneClasses::FromBytes(z.ToBytes().left(7), "STV017.H012");
        FAIL() << "a short file was read";
    } catch (const EVyError &e) {
        EXPECT_STREQ(e.what(), "STV017.H012 is corrupted");
    }
}

TEST(ZoneClassFile, RewriteReplacesALongerFileWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(ZoneClassFileName);
    WriteZoneClassFile(path, TVyZoneClasses::FromClasses(QStringList(10, "H02")));
    WriteZoneClassFile(path, TVyZoneClasses::FromClasses({"H01"}));
    EXPECT_EQ(QFile(path).size(), 10);
    const TVyZoneClasses z = ReadZoneClassFile(path);
    ASSERT_EQ(z.Rows.size(), 1u);
    EXPECT_EQ(z.Rows[0], (TVyZoneClassFlags{1, 0}));
    EXPECT_THROW(ReadZoneClassFile(dir.filePath("missing.H012")), EVyError);
}

}  // namespace
