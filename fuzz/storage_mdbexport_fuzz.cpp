// The text mdb-export prints for a table of a Jet file (outside data): parsed
// as CSV and imported into an SQLite table. Every failure must be an
// EVyDatabaseError; nothing may read outside the text or loop.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

#include "framework/storage/database/VyDatabaseError.h"
#include "framework/storage/database/VyJetFile.h"
#include "framework/storage/database/VyJetSql.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray csv(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        (void)ParseMdbCsv(csv);
    } catch (const EVyDatabaseError &) {}
    try {
        const TVyJetConverter converter([&csv](const QString &program, const QStringList &) {
            return program == u"mdb-tables" ? QByteArray("T\n") : csv;
        });
        converter.Convert(QStringLiteral("jet.mdb"), QStringLiteral(":memory:"), QString());
    } catch (const EVyDatabaseError &) {}
    // The same bytes as query text: translated or refused, never more.
    try {
        (void)TranslateJetSql(QString::fromUtf8(csv));
    } catch (const EVyDatabaseError &) {}
    return 0;
}
