/*
 * Tests the memory and file streams. Fixed-width fields are written little-endian and read back
 * byte for byte, and any read past the end raises EVyStreamError. A memory stream built over
 * outside bytes is read-only. Seeking past the end and then writing fills the gap with zeros. A
 * file stream round trip also covers a non-ASCII file name and the EVyFileError raised when a
 * missing file is opened.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "framework/model/core/VyStream.h"

TEST(MemoryStream, LittleEndianRoundTripIsByteExact)
{
    TVyMemoryStream s;
    s.WriteByte(0xAB);
    s.WriteInt16(-2);
    s.WriteInt32(0x01020304);
    s.WriteUInt32(0xFFFFFFFEu);
    s.WriteDouble(-0.0);
    s.WriteDouble(1.5);
    const QByteArray bytes = s.ToByteArray();
    ASSERT_EQ(bytes.size(), 1 + 2 + 4 + 4 + 8 + 8);
    // Offset 3 skips the byte and the int16; 0x01020304 is stored with its least significant byte
    // first.
    EXPECT_EQ(QByteArray(bytes.constData() + 3, 4), QByteArray("\x04\x03\x02\x01", 4));
    // Offset 11 is 1 + 2 + 4 + 4. Negative zero has only the sign bit set, and that bit lands in
    // the last of the 8 bytes.
    EXPECT_EQ(bytes.mid(11, 8), QByteArray("\0\0\0\0\0\0\0\x80", 8));

    TVyMemoryStream r(bytes.constData(), bytes.size());
    EXPECT_EQ(r.ReadByte(), 0xAB);
    EXPECT_EQ(r.ReadInt16(), -2);
    EXPECT_EQ(r.ReadInt32(), 0x01020304);
    EXPECT_EQ(r.ReadUInt32(), 0xFFFFFFFEu);
    EXPECT_TRUE(std::signbit(r.ReadDouble()));
    EXPECT_EQ(r.ReadDouble(), 1.5);
    EXPECT_EQ(r.Remaining(), 0);
    EXPECT_THROW(r.ReadByte(), EVyStreamError);
}

TEST(MemoryStream, ShortReadsAndOversizedCountsFail)
{
    const char data[3] = {1, 2, 3};
    TVyMemoryStream r(data, 3);
    EXPECT_THROW(r.ReadInt32(), EVyStreamError);
    r.SetPosition(0);
    EXPECT_THROW(r.ReadBytes(4), EVyStreamError);
    // A negative count raises just as an oversized one does.
    EXPECT_THROW(r.ReadBytes(-1), EVyStreamError);
    // CheckAvailable weighs count times size against what remains: 2 x 2 = 4 exceeds the 3 bytes,
    // while 1 x 3 = 3 fits.
    EXPECT_THROW(r.CheckAvailable(2, 2), EVyStreamError);
    EXPECT_NO_THROW(r.CheckAvailable(1, 3));
    // The product INT64_MAX/2 x 16 overflows int64, and it still has to raise rather than wrap
    // round to a small value.
    EXPECT_THROW(r.CheckAvailable(INT64_MAX / 2, 16), EVyStreamError);
    EXPECT_EQ(r.ReadBytes(3), QByteArray(data, 3));
    // A read-only view refuses writes.
    EXPECT_THROW(r.WriteInt32(1), EVyStreamError);
}

TEST(MemoryStream, SeekBeyondEndThenWriteZeroFills)
{
    TVyMemoryStream s;
    s.Seek(4, soFromBeginning);
    s.WriteByte(7);
    EXPECT_EQ(s.ToByteArray(), QByteArray("\0\0\0\0\x07", 5));
    // The size is 5, so one byte back from the end is offset 4.
    EXPECT_EQ(s.Seek(-1, soFromEnd), 4);
    EXPECT_THROW(s.Seek(-1, soFromBeginning), EVyStreamError);
    s.SetSize(2);
    // Shrinking to 2 pulls the position back from 5 to the new end.
    EXPECT_EQ(s.Position(), 2);
}

TEST(FileStream, CreateWriteReopenRead)
{
    QTemporaryDir dir;
    // The Hangul file name exercises non-ASCII paths.
    const QString name = dir.filePath(QStringLiteral("시험.bin"));
    {
        TVyFileStream f(name, fmCreate);
        f.WriteInt32(42);
        f.WriteDouble(3.25);
        // 4 bytes of int32 plus 8 bytes of double gives 12.
        EXPECT_EQ(f.Size(), 12);
    }
    TVyFileStream f(name, fmOpenRead);
    EXPECT_EQ(f.ReadInt32(), 42);
    EXPECT_EQ(f.ReadDouble(), 3.25);
    EXPECT_EQ(f.Remaining(), 0);
    EXPECT_THROW(f.ReadByte(), EVyStreamError);
    // A missing file raises EVyFileError, which is a different type from the stream's own read
    // error.
    EXPECT_THROW(TVyFileStream(dir.filePath("missing"), fmOpenRead), EVyFileError);
}
