// The one converter between stored text (bytes in the Korean Windows code
// page CP949, as files made on Windows hold it) and QString. Nothing else in
// the program calls a character-set converter directly.
//
// Also the CP949-aware byte helpers: case mapping and case-insensitive
// comparison skip the trail bytes of double-byte characters, which can be
// ASCII letters.
#pragma once

#include <cstddef>
#include <cstdint>

#include <QByteArray>
#include <QString>

class TVyCodec {
public:
    // CP949 bytes -> text. Malformed bytes become U+FFFD; never fails.
    static QString ToUnicode(const char *data, qsizetype length);
    static QString ToUnicode(const QByteArray &bytes)
    {
        return ToUnicode(bytes.constData(), bytes.size());
    }
    // Text -> CP949 bytes. Characters CP949 cannot hold become "?".
    static QByteArray FromUnicode(const QString &text);

    // UTF-8 helpers for files that may be either encoding (INI files).
    static bool IsValidUtf8(const char *data, qsizetype length);
    static QString FromUtf8(const QByteArray &bytes) { return QString::fromUtf8(bytes); }
    static QByteArray ToUtf8(const QString &text) { return text.toUtf8(); }
};

// Convenience forms of the codec.
inline QString Cp949ToString(const QByteArray &bytes)
{
    return TVyCodec::ToUnicode(bytes);
}
inline QByteArray StringToCp949(const QString &text)
{
    return TVyCodec::FromUnicode(text);
}

// A byte that starts a double-byte CP949 character (0x81..0xFE) when it is
// not itself a trail byte.
inline bool IsCp949LeadByte(uint8_t b)
{
    return b >= 0x81 && b <= 0xFE;
}

// ASCII upper/lower case of CP949 bytes in place; double-byte characters
// (lead byte and its trail byte) are left alone.
void Cp949UpperCase(char *data, size_t length);
void Cp949LowerCase(char *data, size_t length);
QByteArray Cp949UpperCase(QByteArray bytes);

// Case-insensitive comparison of CP949 bytes (ASCII letters only fold;
// trail bytes compare as they are). <0, 0, >0 like memcmp.
int Cp949CompareText(const char *a, size_t na, const char *b, size_t nb);
