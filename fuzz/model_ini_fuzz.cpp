// Feeds bytes to the INI file reader (UTF-8 or CP949 detection, sections,
// keys, comments). Writing out and reading back must be stable: the same
// bytes and the same sections, keys and values (from the first read when
// it was UTF-8, which loses nothing; CP949 text may lose malformed bytes).
#include <cstdint>
#include <cstdlib>

#include <QByteArray>

#include "framework/model/system/VyIniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    TVyIniFile a(QStringLiteral("/nonexistent/fuzz.ini"));
    a.LoadFromBytes(bytes);
    const QByteArray once = a.ToBytes();
    TVyIniFile b(QStringLiteral("/nonexistent/fuzz.ini"));
    b.LoadFromBytes(once);
    if (b.ToBytes() != once) std::abort();
    TVyIniFile c(QStringLiteral("/nonexistent/fuzz.ini"));
    c.LoadFromBytes(b.ToBytes());
    const TVyIniFile &first = a.Encoding() == TVyIniEncoding::Utf8 ? a : b;
    if (first.ReadSections() != c.ReadSections()) std::abort();
    for (const QString &s : a.ReadSections()) {
        if (first.ReadSectionValues(s) != c.ReadSectionValues(s)) std::abort();
        for (const QString &k : a.ReadSection(s)) {
            double d;
            (void)ParseIniFloat(a.ReadString(s, k, QString()), d);
            (void)ReadIniInteger(a, s, k, 0);
        }
    }
    return 0;
}
