/*
 * Tests the string and buffered-read helpers on memory streams. A string is written as a 32-bit
 * little-endian byte count followed by its encoded bytes, and the tests check the round trip, that
 * a non-positive count yields an empty string and consumes only the count, and that a count beyond
 * the data raises EVyStreamError. The buffered reader is checked for shrinking its buffer to a
 * small source, reading across block boundaries, serving the field helpers, refusing writes and
 * returning 0 on an empty source.
 */
#include <gtest/gtest.h>

#include "framework/model/core/VyBufferedRead.h"
#include "framework/model/core/VyCodec.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/core/VyStreamStrings.h"

TEST(StreamStrings, RoundTripInCp949)
{
    TVyMemoryStream s;
    WriteStrToStream(QStringLiteral("제방 STV012"), s);
    // An empty string writes only its length, so after both reads nothing is left.
    WriteStrToStream(QString(), s);
    const QByteArray bytes = s.ToByteArray();
    EXPECT_EQ(bytes.left(4), QByteArray("\x0B\0\0\0", 4));  // 2 x 2 bytes + 7
    s.SetPosition(0);
    EXPECT_EQ(ReadStrFromStream(s), QStringLiteral("제방 STV012"));
    EXPECT_EQ(ReadStrFromStream(s), QString());
    EXPECT_EQ(s.Remaining(), 0);
}

TEST(StreamStrings, NonPositiveLengthConsumesOnlyTheLength)
{
    TVyMemoryStream s;
    s.WriteInt32(-5);
    s.WriteInt32(77);
    s.SetPosition(0);
    EXPECT_EQ(ReadStrFromStream(s), QString());
    // Position 4 shows that only the length field was read for -5, so the 77 after it is still
    // readable.
    EXPECT_EQ(s.Position(), 4);
    EXPECT_EQ(s.ReadInt32(), 77);
}

TEST(StreamStrings, LengthBeyondTheDataRaises)
{
    TVyMemoryStream s;
    s.WriteInt32(0x7FFFFFFF);
    s.WriteBytes("abc");
    s.SetPosition(0);
    // A count of 0x7FFFFFFF with only three bytes behind it raises instead of returning a partial
    // string.
    EXPECT_THROW(ReadStrFromStream(s), EVyStreamError);
}

TEST(StreamStrings, TrimTrailingLineBreaks)
{
    // Only the trailing run of CR and LF is removed; the inner "\r\n" stays.
    EXPECT_EQ(TrimTrailingLineBreaks(QStringLiteral("a\r\nb\r\n\n")), QStringLiteral("a\r\nb"));
    EXPECT_EQ(TrimTrailingLineBreaks(QStringLiteral("\r\n")), QString());
}

TEST(BufferedRead, SmallSourceShrinksTheBuffer)
{
    QByteArray data(100, '\0');
    for (int i = 0; i < 100; ++i) data[i] = char(i);
    TVyMemoryStream src(data);
    TVyBufferedRead r(src, 1024);
    // The requested 1024 bytes are cut to the 100 bytes the source holds.
    EXPECT_EQ(r.BufferSize(), 100);
    r.Seek(90, soFromBeginning);
    char out[38];
    // From position 90 only 10 bytes remain, so asking for 38 returns 10.
    EXPECT_EQ(r.Read(out, 38), 10);
    EXPECT_EQ(out[0], 90);
    EXPECT_EQ(out[9], 99);
}

TEST(BufferedRead, ReadsAcrossBlocks)
{
    QByteArray data(1000, '\0');
    for (int i = 0; i < 1000; ++i) data[i] = char(i * 7);
    TVyMemoryStream src(data);
    TVyBufferedRead r(src, 64);
    r.Seek(10, soFromCurrent);  // the offset is a position from the start
    QByteArray got(300, '\0');
    EXPECT_EQ(r.Read(got.data(), 300), 300);
    EXPECT_EQ(got, data.mid(10, 300));
    // 10 + 300 = 310, and with 64-byte blocks this read spans several of them.
    EXPECT_EQ(r.Position(), 310);
    // The field helpers work through it too.
    r.Seek(996, soFromBeginning);
    int32_t v = r.ReadInt32();
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(&v), 4), data.mid(996, 4));
    // 996 + 4 = 1000 is the end of the source, so the next byte throws.
    EXPECT_THROW(r.ReadByte(), EVyStreamError);
    // The reader accepts no writes and reports 0 bytes written.
    EXPECT_EQ(r.Write("x", 1), 0);

    TVyMemoryStream empty;
    TVyBufferedRead e(empty, 1024);
    char c;
    // An empty source gives a zero-length read rather than an exception.
    EXPECT_EQ(e.Read(&c, 1), 0);
}
