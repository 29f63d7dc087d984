// Converting a Jet map database. mdbtools only reads Jet files and none can
// be made here, so the tools are stood in for by a runner that answers
// mdb-tables and mdb-export the way they print (CSV with a header, text in
// double quotes with quotes doubled, null as an empty unquoted field, binary
// columns as hex) from the sample SQLite database; the converted database
// must read the same as that original.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "app/shell/database/DM.h"
#include "app/shell/database/RiverMapSchema.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/model/system/VyReporter.h"
#include "framework/storage/database/VyDatabaseError.h"
#include "framework/storage/database/VyJetFile.h"
#include "framework/storage/database/VyJetValue.h"

namespace {

const QString kSampleDb =
    QStringLiteral(USTRAVI_BINARY_DIR "/resources/sample/") + QStringLiteral("금강/금강.mdb");

// Doubles inner quotes and wraps the whole text: say "hi" becomes "say ""hi""".
QString Quote(const QString &s)
{
    QString q = s;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

// mdb-tables / mdb-export answered from an SQLite file.
TVyJetConverter::Runner DumpOf(const QString &original, QStringList *calls = nullptr)
{
    // Captures the file path and the calls list by value, so the runner outlives this function.
    // Each call opens the database anew.
    return [original, calls](const QString &program, const QStringList &args) -> QByteArray {
        if (calls) *calls << program + u' ' + args.join(u' ');
        TVyDatabase db;
        db.Open(original);
        // One table name per line, ending with a newline.
        if (program == u"mdb-tables") return db.TableNames().join(u'\n').toUtf8() + '\n';
        TVyQuery q(&db);
        // The table to export is taken as the last argument.
        q.SetSQL(QStringLiteral("SELECT * FROM [%1]").arg(args.last()));
        q.Open();
        QStringList lines, header;
        for (const QString &f : q.FieldNames()) header << Quote(f);
        lines << header.join(u',');
        for (q.First(); !q.Eof(); q.Next()) {
            QStringList fields;
            for (int i = 0; i < q.FieldNames().size(); ++i) {
                const QVariant v = q.Field(i);
                // Null gives an empty unquoted field, text is quoted, binary is hex, doubles keep
                // 17 significant digits so they read back unchanged, and anything else uses its
                // plain text.
                if (v.isNull())
                    fields << QString();
                else if (v.typeId() == QMetaType::QString)
                    fields << Quote(v.toString());
                else if (v.typeId() == QMetaType::QByteArray)
                    fields << QString::fromLatin1(v.toByteArray().toHex());
                else if (v.typeId() == QMetaType::Double)
                    fields << QString::number(v.toDouble(), 'g', 17);
                else
                    fields << v.toString();
            }
            lines << fields.join(u',');
        }
        // Lines end in CRLF, the last one included.
        return lines.join(u"\r\n").toUtf8() + "\r\n";
    };
}

// Every table of a database as text, rows in stored order.
QStringList Contents(const QString &file)
{
    TVyDatabase db;
    db.Open(file);
    QStringList out;
    for (const QString &t : db.TableNames()) {
        // sqlite_sequence is SQLite's own bookkeeping and is left out of the comparison.
        if (t == u"sqlite_sequence") continue;
        TVyQuery q(&db);
        q.SetSQL(QStringLiteral("SELECT * FROM [%1]").arg(t));
        q.Open();
        out << t + u':' + q.FieldNames().join(u',');
        for (q.First(); !q.Eof(); q.Next()) {
            QStringList f;
            for (int i = 0; i < q.FieldNames().size(); ++i) {
                const QVariant v = q.Field(i);
                // Binary values compare as hex, everything else by its Jet display text.
                f << (v.typeId() == QMetaType::QByteArray
                          ? QString::fromLatin1(v.toByteArray().toHex())
                          : JetDisplayText(v));
            }
            out << f.join(u'|');
        }
    }
    return out;
}

// A file that starts like a Jet 4 database.
void WriteJetHeader(const QString &file)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A 24-byte header followed by zeros.
    QByteArray head("\x00\x01\x00\x00Standard Jet DB\x00\x01\x00\x00\x00", 24);
    // Padded to 2048 bytes.
    head.append(2048 - head.size(), '\0');
    f.write(head);
}

// An unreadable or missing file reads as an empty array.
QByteArray Bytes(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(JetConvert, ConvertedSampleReadsAsTheOriginal)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("converted.mdb"));
    TVyJetConverter(DumpOf(kSampleDb))
        .Convert(QStringLiteral("jet.mdb"), target, RiverMapSchemaScript());
    const QStringList original = Contents(kSampleDb), converted = Contents(target);
    // More than 500 lines guards against two empty dumps comparing equal.
    ASSERT_GT(original.size(), 500);
    EXPECT_EQ(converted, original);
    // Text columns still compare without regard to case after conversion.
    TVyDatabase db;
    db.Open(target);
    TVyQuery q(&db);
    // 'S05' matches the two structures the sample holds.
    q.SetSQL(QStringLiteral("SELECT COUNT(*) AS N FROM STRUCTURE WHERE F_CODE = 'S05'"));
    q.Open();
    EXPECT_EQ(q.AsString(QStringLiteral("N")), QStringLiteral("2"));
}

// The tables and columns here use spaces, a leading digit, an embedded quote, commas, newlines and
// a null. All of them must survive the CSV round trip, including the extra column on LAYER.
TEST(JetConvert, TablesOutsideTheSchemaKeepTheirColumns)
{
    QTemporaryDir dir;
    const QString original = dir.filePath(QStringLiteral("o.mdb"));
    {
        TVyDatabase db;
        // The inner block closes this database before the converter reads it.
        db.Open(original, true);
        db.ExecScript(
            QStringLiteral("CREATE TABLE \"개인 메모\" (\"1차\" TEXT, \"x\"\"y\" TEXT, N REAL);"
                           "INSERT INTO \"개인 메모\" VALUES ('a,b', 'say \"hi\"', 2.5), "
                           "('line1\nline2', NULL, 3);"
                           "CREATE TABLE LAYER (LY_CODE TEXT, LY_NAME TEXT, EXTRA TEXT);"
                           "INSERT INTO LAYER VALUES ('STV017', '하천구역', 'e');"));
    }
    const QString target = dir.filePath(QStringLiteral("t.mdb"));
    TVyJetConverter(DumpOf(original))
        .Convert(QStringLiteral("jet.mdb"), target, RiverMapSchemaScript());
    TVyDatabase db;
    db.Open(target);
    TVyQuery q(&db);
    q.SetSQL(QStringLiteral("SELECT [1차], [x\"y], N FROM [개인 메모]"));
    q.Open();
    ASSERT_EQ(q.RecordCount(), 2);
    EXPECT_EQ(q.AsString(QStringLiteral("1차")), QStringLiteral("a,b"));
    EXPECT_EQ(q.AsString(QStringLiteral("x\"y")), QStringLiteral("say \"hi\""));
    q.Next();
    EXPECT_EQ(q.AsString(QStringLiteral("1차")), QStringLiteral("line1\nline2"));
    // The empty unquoted field came back as null, not as an empty text.
    EXPECT_TRUE(q.FieldByName(QStringLiteral("x\"y")).isNull());
    q.SetSQL(QStringLiteral("SELECT LY_CODE, EXTRA FROM LAYER WHERE LY_NAME = '하천구역'"));
    q.Open();
    EXPECT_EQ(q.AsString(QStringLiteral("EXTRA")), QStringLiteral("e"));
}

// Three broken exports: a row shorter than its header, an unclosed quote, and no output at all.
// Each throws EVyDatabaseError.
TEST(JetConvert, BadExportLeavesNothingBehind)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("t.mdb"));
    const char *bad[] = {"\"A\",\"B\"\n\"1\"\n", "\"A\"\n\"open\n", ""};
    for (const char *csv : bad) {
        TVyJetConverter converter([csv](const QString &program, const QStringList &) {
            return program == u"mdb-tables" ? QByteArray("T\n") : QByteArray(csv);
        });
        EXPECT_THROW(converter.Convert(QStringLiteral("jet.mdb"), target, QString()),
                     EVyDatabaseError)
            << csv;
        // A failed conversion leaves no partial target file.
        EXPECT_FALSE(QFile::exists(target));
    }
}

// The format is told from the file's first bytes, not from its extension.
TEST(JetConvert, FormatByHeader)
{
    QTemporaryDir dir;
    const QString jet = dir.filePath(QStringLiteral("j.mdb"));
    WriteJetHeader(jet);
    EXPECT_EQ(DatabaseFormat(jet), TVyDatabaseFormat::Jet);
    EXPECT_EQ(DatabaseFormat(kSampleDb), TVyDatabaseFormat::SQLite);
    EXPECT_EQ(DatabaseFormat(dir.filePath(QStringLiteral("none.mdb"))), TVyDatabaseFormat::Missing);
    const QString text = dir.filePath(QStringLiteral("t.mdb"));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The right signature at the wrong place does not count as Jet.
    f.write("Standard Jet DB but not at offset 4");
    f.close();
    EXPECT_EQ(DatabaseFormat(text), TVyDatabaseFormat::Unknown);
    TDModule dm;
    // ConnectMap throws for an unknown format and for a missing file, rather than answering false.
    EXPECT_THROW(dm.ConnectMap(text), EVyDatabaseError);
    EXPECT_THROW(dm.ConnectMap(dir.filePath(QStringLiteral("none.mdb"))), EVyDatabaseError);
}

// ConnectMap asks before converting. Refusing changes nothing; accepting keeps the original Jet
// bytes in a "<name>.jet.mdb" copy and puts SQLite at the map's path.
TEST(JetConvert, AskedOnceAndTheOriginalIsKept)
{
    QTemporaryDir dir;
    const QString map = dir.filePath(QStringLiteral("금강.mdb"));
    WriteJetHeader(map);
    const QByteArray jetBytes = Bytes(map);
    TVyRecordingDialogs dialogs;
    TVyDialogsScope scope(dialogs);
    // Reports of the lower layers show as boxes, as in the program.
    TVyDialogsReporter scopeBoxes;
    TVyReporterScope scopeReports{scopeBoxes};
    QStringList calls;
    TDModule dm;
    dm.Converter = TVyJetConverter(DumpOf(kSampleDb, &calls));

    // The refused question is Shown[0]; the converter must never run.
    dialogs.Answers = {IDNO};
    EXPECT_FALSE(dm.ConnectMap(map));
    EXPECT_EQ(Bytes(map), jetBytes);
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("금강.mdb")});

    dialogs.Answers = {IDYES};
    ASSERT_TRUE(dm.ConnectMap(map));
    ASSERT_EQ(dialogs.Shown.size(), 2u);
    // Shown[1] is the second attempt's question, which names the copy of the original.
    EXPECT_EQ(dialogs.Shown[1].Flags, MB_YESNO | MB_ICONQUESTION);
    EXPECT_TRUE(dialogs.Shown[1].Text.contains(QStringLiteral("금강.jet.mdb")));
    // The first tool call lists the tables of the map at its own path.
    EXPECT_EQ(calls.first(), QStringLiteral("mdb-tables -1 ") + map);
    EXPECT_EQ(Bytes(dir.filePath(QStringLiteral("금강.jet.mdb"))), jetBytes);
    // The converted database now sits at the original path, and dm has it open there.
    EXPECT_EQ(DatabaseFormat(map), TVyDatabaseFormat::SQLite);
    EXPECT_EQ(dm.dBase.FileName(), map);
    QStringList codes, names;
    dm.LoadRiverLists(codes, names);
    EXPECT_EQ(names.size(), 5);

    // Opened again: already SQLite, nothing asked.
    ASSERT_TRUE(dm.ConnectMap(map));
    // The third connect asks nothing, and the folder holds just the map and its Jet copy.
    EXPECT_EQ(dialogs.Shown.size(), 2u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

TEST(JetConvert, FailedConversionLeavesTheJetFile)
{
    QTemporaryDir dir;
    const QString map = dir.filePath(QStringLiteral("m.mdb"));
    WriteJetHeader(map);
    const QByteArray jetBytes = Bytes(map);
    TVyRecordingDialogs dialogs;
    dialogs.Answers = {IDYES};
    TVyDialogsScope scope(dialogs);
    // Reports of the lower layers show as boxes, as in the program.
    TVyDialogsReporter scopeBoxes;
    TVyReporterScope scopeReports{scopeBoxes};
    TDModule dm;
    // A runner that fails on its first call, as a broken file would make the tools do.
    dm.Converter = TVyJetConverter([](const QString &, const QStringList &) -> QByteArray {
        throw EVyDatabaseError("mdb-export failed: broken file");
    });
    // The error is passed on to the caller; the Jet file stays and no copy is made.
    EXPECT_THROW(dm.ConnectMap(map), EVyDatabaseError);
    EXPECT_EQ(Bytes(map), jetBytes);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("m.mdb")});
}

}  // namespace

namespace {

// The real mdbtools on a file that only starts like a Jet database: the
// tools fail, the conversion is refused and the file stays as it was.
TEST(JetConvert, RealToolsRefuseADamagedJetFile)
{
    // Skipped where mdb-tables is not on the path.
    if (QStandardPaths::findExecutable(QStringLiteral("mdb-tables")).isEmpty())
        GTEST_SKIP() << "mdbtools is not installed";
    QTemporaryDir dir;
    const QString map = dir.filePath(QStringLiteral("m.mdb"));
    WriteJetHeader(map);
    const QByteArray jetBytes = Bytes(map);
    TVyRecordingDialogs dialogs;
    dialogs.Answers = {IDYES};
    TVyDialogsScope scope(dialogs);
    // Reports of the lower layers show as boxes, as in the program.
    TVyDialogsReporter scopeBoxes;
    TVyReporterScope scopeReports{scopeBoxes};
    TDModule dm;
    EXPECT_THROW(dm.ConnectMap(map), EVyDatabaseError);
    EXPECT_EQ(Bytes(map), jetBytes);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("m.mdb")});
}

// An empty table list, a lone newline, is refused as no database.
TEST(JetConvert, NoTablesIsNoDatabase)
{
    QTemporaryDir dir;
    TVyJetConverter converter(
        [](const QString &, const QStringList &) { return QByteArray("\n"); });
    EXPECT_THROW(converter.Convert(QStringLiteral("jet.mdb"), dir.filePath(QStringLiteral("t.mdb")),
                                   RiverMapSchemaScript()),
                 EVyDatabaseError);
}

}  // namespace
