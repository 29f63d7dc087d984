// The sample river map made by tools/make_sample_map.py: every table filled,
// district codes well formed, the drawings and pictures the tables list are
// there and read by their peers (ezdxf for DXF, Qt's JPEG reader), except the
// drawing left out and the one damaged on purpose.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QSet>

#include "app/shell/database/RiverMapSchema.h"
#include "framework/storage/database/VyDatabase.h"

namespace {

// The sample map folder in the build tree.
const QString kMapDir =
    QStringLiteral(USTRAVI_BINARY_DIR "/resources/sample/") + QStringLiteral("금강");

// Each test opens the sample database; Column walks every row of a query and collects its first
// column as text.
class SampleMap : public ::testing::Test {
protected:
    void SetUp() override { db.Open(kMapDir + QStringLiteral("/금강.mdb")); }
    QStringList Column(const QString &sql)
    {
        TVyQuery q(&db);
        q.SetSQL(sql);
        q.Open();
        QStringList out;
        for (q.First(); !q.Eof(); q.Next()) out << q.AsString(q.FieldNames().first());
        return out;
    }
    TVyDatabase db;
};

TEST_F(SampleMap, EveryTableOfTheSchemaHasRows)
{
    TVyDatabase schema;
    // An in-memory database given the program's schema is the reference list of tables.
    schema.Open(QStringLiteral(":memory:"), true);
    CreateRiverMapSchema(schema);
    QStringList expected = schema.TableNames();
    // SQLite makes sqlite_sequence for AUTOINCREMENT tables, so it is dropped from both lists; the
    // lists are also compared in order.
    expected.removeAll(QStringLiteral("sqlite_sequence"));
    QStringList actual = db.TableNames();
    actual.removeAll(QStringLiteral("sqlite_sequence"));
    EXPECT_EQ(actual, expected);
    for (const QString &t : expected)
        EXPECT_GT(Column(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(t)).value(0).toInt(), 0)
            << t.toStdString();
}

TEST_F(SampleMap, DistrictCodesNestByLevel)
{
    const QStringList codes = Column(QStringLiteral("SELECT D_CODE FROM DONG"));
    const QSet<QString> all(codes.begin(), codes.end());
    ASSERT_GT(codes.size(), 100);
    for (const QString &c : codes) {
        // Each code has ten digits; a code 1234567891 needs rows 1200000000, 1234500000 and
        // 1234567800 above it.
        ASSERT_EQ(c.size(), 10) << c.toStdString();
        for (QChar ch : c) ASSERT_TRUE(ch.isDigit()) << c.toStdString();
        // The row of every level above exists.
        if (!c.endsWith(u"00000000")) {
            EXPECT_TRUE(all.contains(c.left(2) + QStringLiteral("00000000"))) << c.toStdString();
        }
        if (!c.endsWith(u"00000")) {
            EXPECT_TRUE(all.contains(c.left(5) + QStringLiteral("00000"))) << c.toStdString();
        }
        if (!c.endsWith(u"00")) {
            EXPECT_TRUE(all.contains(c.left(8) + QStringLiteral("00"))) << c.toStdString();
        }
    }
    // Real boundary codes: Gongju and Buyeo of South Chungcheong.
    EXPECT_TRUE(all.contains(QStringLiteral("3402000000")));
    EXPECT_TRUE(all.contains(QStringLiteral("3433000000")));
    // Layer codes STV001 to STV031.
    EXPECT_EQ(
        Column(QStringLiteral("SELECT COUNT(*) FROM LAYER WHERE LY_CODE LIKE 'STV0__'")).value(0),
        QStringLiteral("31"));
}

TEST_F(SampleMap, DrawingsAreThereAndReadByEzdxf)
{
    struct {
        const char *Folder;
        const char *Sql;
    } lists[] = {{"종단도", "SELECT FILENAME FROM VERTICAL"},
                 {"횡단도", "SELECT FILENAME FROM [CROSS]"},
                 {"무제부지적도", "SELECT FILENAME FROM JIJUK_DRAWING"},
                 {"구조물도", "SELECT FILENAME FROM STRUCTURE_DRAWING"}};
    QStringList present, missing;
    for (auto &l : lists)
        for (const QString &name : Column(QString::fromUtf8(l.Sql))) {
            // Each listed name becomes CadData/<folder>/<name>.DXF in the map folder.
            const QString path = kMapDir + QStringLiteral("/CadData/") +
                                 QString::fromUtf8(l.Folder) + u'/' + name + QStringLiteral(".DXF");
            (QFile::exists(path) ? present : missing) << path;
        }
    // Exactly one listed drawing may be absent, H004.
    ASSERT_EQ(missing.size(), 1);
    EXPECT_TRUE(missing[0].endsWith(u"/H004.DXF"));
    ASSERT_GT(present.size(), 30);

    // ezdxf reads each present drawing; ok needs at least three entities in modelspace, and any
    // exception prints bad, so the script still exits 0.
    QProcess py;
    QStringList args = {QStringLiteral("-c"),
                        QStringLiteral("import sys, ezdxf\n"
                                       "for p in sys.argv[1:]:\n"
                                       "    try:\n"
                                       "        d = ezdxf.readfile(p)\n"
                                       "        n = len(d.modelspace())\n"
                                       "        print('ok' if n >= 3 else 'empty', p)\n"
                                       "    except Exception as e:\n"
                                       "        print('bad', p)\n")};
    py.start(QStringLiteral("/usr/bin/python3"), args + present);
    ASSERT_TRUE(py.waitForFinished(120000));
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    QStringList bad;
    for (const QString &line : QString::fromUtf8(py.readAllStandardOutput()).split(u'\n'))
        if (!line.isEmpty() && !line.startsWith(u"ok ")) bad << line;
    // Exactly one drawing fails, H003, and it must fail to read rather than hold too few entities.
    ASSERT_EQ(bad.size(), 1) << bad.join(u'\n').toStdString();
    EXPECT_TRUE(bad[0].startsWith(u"bad ") && bad[0].endsWith(u"/H003.DXF"));
}

TEST_F(SampleMap, PicturesAreJpegs)
{
    int argc = 0;
    // A local GUI application for this test, with argc 0 and no arguments.
    QGuiApplication app(argc, nullptr);
    int count = 0;
    struct {
        const char *Folder;
        const char *Sql;
    } lists[] = {{"Image/제방상세", "SELECT FILENAME FROM BANK_DRAW"},
                 {"Image/인허가", "SELECT FILENAME FROM APPROVAL_DRAW"}};
    for (auto &l : lists)
        for (const QString &name : Column(QString::fromUtf8(l.Sql))) {
            QImage image(kMapDir + u'/' + QString::fromUtf8(l.Folder) + u'/' + name +
                             QStringLiteral(".jpg"),
                         "JPEG");
            // An unreadable file gives a null image, whose size fails this check.
            EXPECT_EQ(image.size(), QSize(160, 120)) << name.toStdString();
            ++count;
        }
    // 46 pictures across both tables.
    EXPECT_EQ(count, 46);
    TVyQuery q(&db);
    q.SetSQL(QStringLiteral("SELECT IMAGE FROM IMAGE_"));
    q.Open();
    QImage stored;
    // Only the first row of IMAGE_ is read; its bytes must decode as a JPEG.
    ASSERT_TRUE(stored.loadFromData(q.FieldByName(QStringLiteral("IMAGE")).toByteArray(), "JPEG"));
    EXPECT_EQ(stored.width(), 160);
}

}  // namespace
