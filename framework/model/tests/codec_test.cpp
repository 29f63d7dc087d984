#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStringDecoder>
#include <QStringList>

#include <random>

#include "framework/model/core/VyCodec.h"

// "하천관리" in CP949.
static const QByteArray kHacheon("\xC7\xCF\xC3\xB5\xB0\xFC\xB8\xAE");

TEST(Codec, KoreanRoundTrip)
{
    EXPECT_EQ(Cp949ToString(kHacheon), QStringLiteral("하천관리"));
    EXPECT_EQ(StringToCp949(QStringLiteral("하천관리")), kHacheon);
    // A syllable outside KS X 1001 but inside the extended code page.
    const QString ttom = QStringLiteral("똠");
    const QByteArray bytes = StringToCp949(ttom);
    EXPECT_EQ(bytes, QByteArray("\x8C\x63"));
    EXPECT_EQ(Cp949ToString(bytes), ttom);
    EXPECT_EQ(Cp949ToString(StringToCp949(QStringLiteral("STV012 제방"))),
              QStringLiteral("STV012 제방"));
}

TEST(Codec, MalformedBytesAndUnmappableCharacters)
{
    // A lone lead byte at the end, and an invalid pair.
    EXPECT_EQ(Cp949ToString(QByteArray("A\xC7")), QStringLiteral("A\uFFFD"));
    EXPECT_EQ(Cp949ToString(QByteArray("\xFF"
                                       "B")),
              QStringLiteral("\uFFFD"
                             "B"));
    EXPECT_EQ(StringToCp949(QStringLiteral("a\u0E01b")), QByteArray("a?b"));
    EXPECT_EQ(StringToCp949(QString::fromUcs4(U"x\U0001F600y")), QByteArray("x?y"));
}

// A byte that does not start a character becomes one U+FFFD and decoding
// goes on at the next byte, whatever that byte is. A2 E8 is a pair iconv
// takes whole and then rejects; it must not swallow the byte after it nor
// read past the end.
TEST(Codec, EachMalformedByteIsOneReplacement)
{
    const struct {
        QByteArray bytes;
        QString text;
    } cases[] = {
        {QByteArray("\x80"
                    "A"),
         QStringLiteral("\uFFFD"
                        "A")},
        {QByteArray("\xC7"
                    "A"),
         QStringLiteral("\uFFFD"
                        "A")},
        {QByteArray("\xC7\xCF\xC7"), QStringLiteral("하\uFFFD")},
        {QByteArray("X\xA2\xE8YZ"), QStringLiteral("X\uFFFD\uFFFDYZ")},
        {QByteArray("X\xA2\xE8"), QStringLiteral("X\uFFFD\uFFFD")},
        // The byte after a rejected lead starts the next character (E8 C7).
        {QByteArray("\xA2\xE8\xC7\xCF"), QStringLiteral("\uFFFD\u5B8C\uFFFD")},
        {QByteArray("abcdefgh\xFF"), QStringLiteral("abcdefgh\uFFFD")},
    };
    for (const auto &c : cases) EXPECT_EQ(Cp949ToString(c.bytes), c.text) << c.bytes.toHex().data();
}

// Texts mixing ASCII runs of every length up to 20 with double-byte
// characters decode as ICU decodes them, in both directions.
TEST(Codec, MixedTextsAgreeWithIcu)
{
    if (!QStringDecoder("windows-949").isValid()) GTEST_SKIP() << "Qt without ICU";
    const QByteArray pairs[] = {QByteArray("\xC7\xCF"), QByteArray("\x8C\x63"),
                                QByteArray("\xB0\xFC"), QByteArray("\xA2\xE6"),
                                QByteArray("\xC9\xA1")};
    std::mt19937 rng(949);
    for (int round = 0; round < 2000; ++round) {
        QByteArray bytes;
        const int pieces = int(rng() % 12);
        for (int k = 0; k < pieces; ++k) {
            if (rng() % 2) {
                bytes += pairs[rng() % std::size(pairs)];
            } else {
                const int run = int(rng() % 21);
                for (int i = 0; i < run; ++i) bytes += char(0x20 + rng() % 0x5F);
            }
        }
        QStringDecoder icu("windows-949");
        const QString expected = icu.decode(bytes);
        ASSERT_EQ(Cp949ToString(bytes), expected) << bytes.toHex().data();
        ASSERT_EQ(StringToCp949(expected), bytes) << bytes.toHex().data();
    }
}

// Every double-byte character agrees with ICU's Windows code page 949,
// both ways, user-defined characters (private use area) included.
TEST(Codec, AgreesWithIcuOnEveryDoubleByteCharacter)
{
    if (!QStringDecoder("windows-949").isValid()) GTEST_SKIP() << "Qt without ICU";
    int checked = 0;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x41; trail <= 0xFE; ++trail) {
            const char b[2] = {char(lead), char(trail)};
            const QByteArray bytes(b, 2);
            QStringDecoder icu("windows-949");
            const QString expected = icu.decode(bytes);
            if (expected.size() != 1 || expected[0] == QChar(0xFFFD)) continue;  // not a character
            ASSERT_EQ(Cp949ToString(bytes), expected) << std::hex << lead << " " << trail;
            ASSERT_EQ(StringToCp949(expected), bytes) << std::hex << lead << " " << trail;
            ++checked;
        }
    }
    EXPECT_GT(checked, 17000);
    EXPECT_EQ(Cp949ToString(QByteArray("\xC9\xA1")), QString(QChar(0xE000)));
    EXPECT_EQ(StringToCp949(QString(QChar(0xE0BB))), QByteArray("\xFE\xFE"));
}

TEST(Codec, Utf8Validation)
{
    const QByteArray utf8 = QStringLiteral("하천").toUtf8();
    EXPECT_TRUE(TVyCodec::IsValidUtf8(utf8.constData(), utf8.size()));
    EXPECT_FALSE(TVyCodec::IsValidUtf8(kHacheon.constData(), kHacheon.size()));
    EXPECT_FALSE(TVyCodec::IsValidUtf8(utf8.constData(), utf8.size() - 1));
    EXPECT_FALSE(TVyCodec::IsValidUtf8("\xC0\x80", 2));  // overlong
}

TEST(Codec, CaseMappingSkipsTrailBytes)
{
    // 0x8C 0x63: the trail byte is ASCII 'c' and must stay lower case.
    QByteArray s("ab\x8C\x63z");
    EXPECT_EQ(Cp949UpperCase(s), QByteArray("AB\x8C\x63Z"));
    EXPECT_EQ(Cp949CompareText("\x8C\x63x", 3, "\x8C\x43X", 3), 1);
    EXPECT_EQ(Cp949CompareText("stv\x8C\x63", 5, "STV\x8C\x63", 5), 0);
    EXPECT_LT(Cp949CompareText("ab", 2, "ABC", 3), 0);
}

// Every name of a real CP949 table made by other software decodes as
// dbfread (Python's cp949 codec) reads it, and encodes back to the same
// bytes.
TEST(Codec, AgreesWithPythonOnARealCp949Table)
{
    const QString dbf =
        QStringLiteral(USTRAVI_FIXTURES_DIR "/korea/skorea-municipalities-2012.dbf");
    QFile file(dbf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    ASSERT_GT(data.size(), 32);
    const int headerLength = uint8_t(data[8]) | (uint8_t(data[9]) << 8);
    const int recordLength = uint8_t(data[10]) | (uint8_t(data[11]) << 8);
    const int records = int(uint8_t(data[4]) | (uint8_t(data[5]) << 8));
    // Field "name": 254 bytes after the deletion flag and "code" (254).
    QStringList ours;
    for (int r = 0; r < records; ++r) {
        const QByteArray raw = data.mid(headerLength + r * recordLength + 1 + 254, 254).trimmed();
        const QString text = Cp949ToString(raw);
        EXPECT_EQ(StringToCp949(text), raw) << r;
        ours << text;
    }

    // Only a missing reader skips; dbfread refusing the file fails.
    QProcess probe;
    probe.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-c"), QStringLiteral("import dbfread")});
    if (!probe.waitForFinished(60000) || probe.exitStatus() != QProcess::NormalExit ||
        probe.exitCode() != 0)
        GTEST_SKIP() << "python3 with dbfread is needed";
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             {QStringLiteral("-c"),
              QStringLiteral("import sys, dbfread\n"
                             "for r in dbfread.DBF(sys.argv[1], encoding='cp949'):\n"
                             "    sys.stdout.buffer.write((r['name'] + '\\n').encode('utf-8'))\n"),
              dbf});
    ASSERT_TRUE(py.waitForFinished(60000));
    ASSERT_EQ(py.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(py.exitCode(), 0) << "dbfread refused the table:\n"
                                << py.readAllStandardError().toStdString();
    const QStringList theirs =
        QString::fromUtf8(py.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(ours.size(), theirs.size());
    EXPECT_EQ(ours, theirs);
    EXPECT_TRUE(ours.contains(QStringLiteral("서귀포시")));
}
