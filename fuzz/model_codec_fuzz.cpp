// Feeds bytes to the CP949 decoder. Every byte yields at most one UTF-16
// unit; text without bytes >= 0x80 comes back as it is; and decoding is
// stable: the decoded text, encoded and decoded again, is the same text with
// each U+FFFD (which CP949 lacks) turned into "?".
#include <cstdint>
#include <cstdlib>

#include <QByteArray>
#include <QString>

#include "framework/model/core/VyCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QString text = Cp949ToString(bytes);
    if (text.size() > bytes.size()) std::abort();
    bool ascii = true;
    for (uint8_t b : bytes) ascii = ascii && b < 0x80;
    if (ascii && text != QString::fromLatin1(bytes)) std::abort();
    QString expected = text;
    expected.replace(QChar(0xFFFD), QLatin1Char('?'));
    if (Cp949ToString(StringToCp949(text)) != expected) std::abort();
    return 0;
}
