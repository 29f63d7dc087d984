#include <gtest/gtest.h>

#include "framework/model/VyCodec.h"

// "하천관리" in CP949.
static const QByteArray kHacheon("\xC7\xCF\xC3\xB5\xB0\xFC\xB8\xAE");

TEST(Codec, KoreanRoundTrip) {
  EXPECT_EQ(Cp949ToString(kHacheon), QStringLiteral("하천관리"));
  EXPECT_EQ(StringToCp949(QStringLiteral("하천관리")), kHacheon);
  // A syllable outside KS X 1001 but inside the extended code page.
  const QString ttom = QStringLiteral("똠");
  const QByteArray bytes = StringToCp949(ttom);
  EXPECT_EQ(bytes, QByteArray("\x8C\x63"));
  EXPECT_EQ(Cp949ToString(bytes), ttom);
  EXPECT_EQ(Cp949ToString(StringToCp949(QStringLiteral("STV012 제방"))), QStringLiteral("STV012 제방"));
}

TEST(Codec, MalformedBytesAndUnmappableCharacters) {
  // A lone lead byte at the end, and an invalid pair.
  EXPECT_EQ(Cp949ToString(QByteArray("A\xC7")), QStringLiteral("A\uFFFD"));
  EXPECT_EQ(Cp949ToString(QByteArray("\xFF" "B")), QStringLiteral("\uFFFD" "B"));
  EXPECT_EQ(StringToCp949(QStringLiteral("a\u0E01b")), QByteArray("a?b"));
  EXPECT_EQ(StringToCp949(QString::fromUcs4(U"x\U0001F600y")), QByteArray("x?y"));
}

TEST(Codec, Utf8Validation) {
  const QByteArray utf8 = QStringLiteral("하천").toUtf8();
  EXPECT_TRUE(TVyCodec::IsValidUtf8(utf8.constData(), utf8.size()));
  EXPECT_FALSE(TVyCodec::IsValidUtf8(kHacheon.constData(), kHacheon.size()));
  EXPECT_FALSE(TVyCodec::IsValidUtf8(utf8.constData(), utf8.size() - 1));
  EXPECT_FALSE(TVyCodec::IsValidUtf8("\xC0\x80", 2));  // overlong
}

TEST(Codec, CaseMappingSkipsTrailBytes) {
  // 0x8C 0x63: the trail byte is ASCII 'c' and must stay lower case.
  QByteArray s("ab\x8C\x63z");
  EXPECT_EQ(Cp949UpperCase(s), QByteArray("AB\x8C\x63Z"));
  EXPECT_EQ(Cp949CompareText("\x8C\x63x", 3, "\x8C\x43X", 3), 1);
  EXPECT_EQ(Cp949CompareText("stv\x8C\x63", 5, "STV\x8C\x63", 5), 0);
  EXPECT_LT(Cp949CompareText("ab", 2, "ABC", 3), 0);
}
