// The sample river map's layers and document: opened through the storage
// layer with every layer, its record count and its attributes; every record
// inside the map's extent; the layers' keys joining the rows of the map
// database; the river-zone class file agreeing with the zone layer; the
// document written again unchanged; the whole map and the surveyed reach
// drawn by the painter (written beside the map as PNGs to look at).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <map>

#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayerInfo.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/tables/VyBaseTable.h"
#include "framework/model/tables/VyTableClass.h"
#include "framework/storage/VyDbfLibrary.h"
#include "framework/storage/database/VyDatabase.h"
#include "framework/storage/map/VyGIS.h"
#include "framework/storage/map/VyLayerCreators.h"
#include "framework/storage/map/VyMapInfo.h"
#include "framework/storage/tables/VyNATIVEDbfTable.h"
#include "framework/storage/zones/VyZoneClassFile.h"
#include "framework/view/painting/VyPainterObject.h"

namespace {

// USTRAVI_BINARY_DIR is pasted onto the literal by the preprocessor, so it must expand to a string
// literal.
const QString kSample = QStringLiteral(USTRAVI_BINARY_DIR "/resources/sample/");
const QString kMapDir = kSample + QStringLiteral("금강");
const QString kDocument = kMapDir + QStringLiteral("/금강.VM2");

// The document's layers, bottom first.
const char *const kOrder[] = {"STV007", "STV008", "STV009", "STV028", "STV024", "STV022", "STV015",
                              "STV019", "STV020", "STV017", "STV018", "STV021", "STV006", "STV023",
                              "STV004", "STV005", "STV010", "STV013", "STV012", "STV030", "STV027",
                              "STV029", "STV014", "STV016", "STV025", "STV026", "STV031", "STV001",
                              "STV002", "STV003", "STV011"};

// Each test gets the map database and the document opened afresh, the document read-only, and
// closed again after the test.
class SampleLayers : public ::testing::Test {
protected:
    // Runs once for the suite; painting and fonts need a GUI application, made only when none
    // exists yet.
    static void SetUpTestSuite()
    {
        if (!QCoreApplication::instance()) {
            // Picks the offscreen platform unless the environment already names one, so the suite
            // runs without a display.
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
            // argc and argv are static because a Qt application keeps referring to them for its
            // whole life; the application itself is never deleted.
            static int argc = 1;
            static char name[] = "sample_layers_test";
            static char *argv[] = {name, nullptr};
            static QGuiApplication *app = new QGuiApplication(argc, argv);
            QGuiApplication::setFont(QFont(QStringLiteral("NanumGothic")));
            (void)app;
        }
        // The table library is loaded at most once per process; when it is neither loaded nor
        // loadable, the assertion reports LoadError.
        VyDbfLibrary &library = VyDbfLibrary::Instance();
        ASSERT_TRUE(library.Loaded() || library.Load(USTRAVI_BINARY_DIR "/tablelib"))
            << library.LoadError();
    }
    void SetUp() override
    {
        // Set before SetActive so the default table class is in effect while the document's layers
        // open; TearDown resets it.
        SetDefaultTableClass(&TVyNATIVEDbfTable::Class());
        db.Open(kMapDir + QStringLiteral("/금강.mdb"));
        // ReadOnly and the file name must be in place before SetActive opens the document.
        gis.ReadOnly = true;
        gis.SetFileName(kDocument);
        gis.SetActive(true);
    }
    void TearDown() override
    {
        // Closes the document before the table class is cleared, the reverse of SetUp.
        gis.Close();
        SetDefaultTableClass(nullptr);
    }
    TVyBaseLayer *Layer(const char *code)
    {
        // A missing layer adds a non-fatal failure naming the code and returns null.
        TVyBaseLayer *layer = gis.Layers()->LayerByName(QString::fromLatin1(code));
        EXPECT_NE(layer, nullptr) << code;
        return layer;
    }
    int Count(const QString &sql)
    {
        // Returns the first column of the result as an int; a value that isn't a number gives 0
        // through toInt.
        TVyQuery q(&db);
        q.SetSQL(sql);
        q.Open();
        return q.AsString(q.FieldNames().first()).toInt();
    }
    // The attribute row of record n.
    QString Field(TVyBaseLayer *layer, int32_t n, const char *field)
    {
        // Moves the layer table's current record to n, so each call changes that table's position;
        // values are trimmed because DBF character fields are padded with spaces.
        TVyBaseTable *t = layer->GetDBTable();
        t->SetRecNo(n);
        return t->FieldGet(QString::fromLatin1(field)).trimmed();
    }

    // The sample's map database, used by Count and the join queries.
    TVyDatabase db;
    // The sample document, opened read-only by SetUp.
    TVyGIS gis;
};

TEST_F(SampleLayers, EveryLayerOpensInOrderWithItsRecordsAndFields)
{
    // The layer count and then each position must match kOrder, bottom layer first.
    ASSERT_EQ(gis.Layers()->Count(), int(std::size(kOrder)));
    for (int i = 0; i < gis.Layers()->Count(); ++i) {
        TVyBaseLayer *layer = gis.Layers()->Items(i);
        EXPECT_EQ(layer->Name(), QString::fromLatin1(kOrder[i]));
        EXPECT_EQ(LayerTypeOf(layer), ltNative) << kOrder[i];
        EXPECT_NE(layer->GetDBTable(), nullptr) << kOrder[i];
    }
    // Record counts: from the database where the layer draws its rows.
    const struct {
        // Layer code; it may appear more than once when a layer matches two tables.
        const char *Code;
        const char *Sql;  // a count, or nullptr for Fixed
        int Fixed;
    } counts[] = {
        {"STV001", nullptr, 2},
        {"STV002", nullptr, 4},
        {"STV003", "SELECT COUNT(*) FROM JIJUK_DRAWING", 0},
        {"STV006", "SELECT COUNT(*) FROM HA_BASIC", 0},
        {"STV007", "SELECT COUNT(*) FROM DONG WHERE D_CODE LIKE '__00000000'", 0},
        {"STV008",
         "SELECT COUNT(*) FROM DONG WHERE D_CODE LIKE '_____00000' AND D_CODE NOT LIKE "
         "'__00000000'",
         0},
        {"STV009",
         "SELECT COUNT(*) FROM DONG WHERE D_CODE LIKE '________00' AND D_CODE NOT LIKE "
         "'_____00000'",
         0},
        {"STV012", "SELECT COUNT(*) + 1 FROM BANK", 0},  // one levee in two pieces
        {"STV013", "SELECT COUNT(*) FROM S_BANK_REVET", 0},
        {"STV014",
         "SELECT COUNT(*) FROM STRUCTURE WHERE F_CODE IN ('S01', 'S02', 'S03', 'S04', 'S05', "
         "'S06')",
         0},
        {"STV016",
         "SELECT COUNT(*) FROM STRUCTURE WHERE F_CODE NOT IN ('S01', 'S02', 'S03', 'S04', 'S05', "
         "'S06')",
         0},
        {"STV017", "SELECT COUNT(*) FROM DISTRICT WHERE F_CODE IN ('H01', 'H02')", 0},
        {"STV018", "SELECT COUNT(*) FROM DISTRICT WHERE F_CODE = 'H03'", 0},
        {"STV021",
         "SELECT (SELECT COUNT(*) FROM DISTRICT WHERE F_CODE IN ('H09', 'H10', 'H99')) + "
         "(SELECT COUNT(*) FROM APPROVAL WHERE F_CODE = 'H08')",
         0},
        {"STV023", "SELECT COUNT(*) FROM JIBUN", 0},
        {"STV023", "SELECT COUNT(*) FROM STV023_", 0},
        {"STV029", "SELECT 2 * COUNT(*) FROM HYD_PLAN", 0},
        {"STV030", "SELECT 2 * (COUNT(*) - 1) FROM HYD_PLAN", 0},
        {"STV031", "SELECT COUNT(*) FROM SURVEY", 0},
        {"STV010", nullptr, 50},
        {"STV011", nullptr, 6},
        {"STV025", nullptr, 5},
        {"STV026", nullptr, 10},
        {"STV027", nullptr, 26},
    };
    // STV007 to STV009 split DONG by the trailing zeros of D_CODE: eight zeros, five zeros but not
    // eight, two zeros but not five. STV029 has two records per HYD_PLAN row and STV030 two per
    // row after the first, so ten rows give 20 and 18. STV023 must match both JIBUN and STV023_.
    for (const auto &c : counts) {
        SCOPED_TRACE(c.Code);
        const int expected = c.Sql ? Count(QString::fromLatin1(c.Sql)) : c.Fixed;
        // The expected count must be positive, so an emptied table cannot make an empty layer
        // pass.
        ASSERT_GT(expected, 0);
        EXPECT_EQ(Layer(c.Code)->GetRecordCount(), expected);
    }
    // Layers absent from the table above must still have records.
    for (const char *code : kOrder) EXPECT_GT(Layer(code)->GetRecordCount(), 0) << code;

    // The fields the program reads from each layer.
    const std::map<std::string, QStringList> fields = {
        {"STV001", {"R_STREAM", "DO_COUNT"}},
        {"STV002", {"R_STREAM", "DO_COUNT"}},
        {"STV003", {"R_STREAM", "DO_COUNT"}},
        {"STV007", {"D_CODE"}},
        {"STV008", {"D_CODE"}},
        {"STV009", {"D_CODE"}},
        {"STV012", {"R_STREAM", "F_CODE", "S_CODE", "STV012_NAM"}},
        {"STV013", {"R_STREAM", "F_CODE", "S_CODE"}},
        {"STV014", {"R_STREAM", "F_CODE", "S_CODE"}},
        {"STV016", {"R_STREAM", "F_CODE", "S_CODE"}},
        {"STV017", {"R_STREAM", "F_CODE", "S_CODE"}},
        {"STV018", {"R_STREAM", "F_CODE", "S_CODE"}},
        {"STV019", {"R_STREAM", "F_CODE", "S_CODE"}},
        {"STV020", {"R_STREAM", "F_CODE", "S_CODE"}},
        {"STV021", {"R_STREAM", "F_CODE", "S_CODE"}},
        {"STV023", {"R_STREAM", "S_CODE", "BON_BUN", "BU_BUN", "SAN_CODE", "CLASS_CODE", "D_CODE"}},
        {"STV027", {"R_STREAM", "ST_BON"}},
        {"STV029", {"R_STREAM", "ST_BON", "ST_BU"}},
        {"STV030", {"R_STREAM", "ST_BON", "F_CODE"}},
        {"STV031", {"R_STREAM", "F_CODE", "S_CODE"}},
    };
    // FieldNo above zero counts as found, so 0 stands for a missing field here.
    for (const auto &[code, names] : fields) {
        TVyBaseTable *t = Layer(code.c_str())->GetDBTable();
        ASSERT_NE(t, nullptr) << code;
        for (const QString &name : names)
            EXPECT_GT(t->FieldNo(name), 0) << code << " " << name.toStdString();
    }

    // Attributes as the map database and the program's record keys give them.
    TVyBaseLayer *levees = Layer("STV012");
    // Records 1 and 2 share S_CODE 1, the two pieces of one levee counted by the extra one for
    // STV012 above.
    EXPECT_EQ(Field(levees, 1, "S_CODE"), "1");
    EXPECT_EQ(Field(levees, 2, "S_CODE"), "1");
    EXPECT_EQ(Field(levees, 1, "STV012_NAM"), QStringLiteral("우성제"));
    TVyBaseLayer *structures = Layer("STV014");
    QStringList kinds;
    // Reads F_CODE in record order; the expected list keeps upper-case S05 and lower-case s05 as
    // separate values and has no S04.
    for (int32_t n = 1; n <= structures->GetRecordCount(); ++n)
        kinds << Field(structures, n, "F_CODE");
    EXPECT_EQ(kinds, (QStringList{"S01", "S02", "S03", "S05", "s05", "S06"}));
    TVyBaseLayer *banks = Layer("STV030");
    EXPECT_EQ(Field(banks, 1, "F_CODE"), "E02");
    EXPECT_EQ(Field(banks, 2, "F_CODE"), "E03");
    EXPECT_EQ(Field(banks, 40, "ST_BON"), "20");
    EXPECT_EQ(Field(Layer("STV029"), 1, "ST_BU"), "0");
    // STV001 is hidden while STV017 is visible and is both the current and the aerial view layer.
    EXPECT_FALSE(Layer("STV001")->LayerInfo()->GetVisible());
    EXPECT_TRUE(Layer("STV017")->LayerInfo()->GetVisible());
    EXPECT_EQ(gis.Info()->GetCurrentLayer(), "STV017");
    EXPECT_EQ(gis.Info()->GetAerialViewLayer(), "STV017");
}

TEST_F(SampleLayers, AttributeTablesReadByDbfread)
{
    // A Python script with the dbfread package reads every attribute table in cp949 and prints,
    // per file, the row count, one space and the field names joined by commas; it needs
    // /usr/bin/python3 with dbfread installed.
    QProcess py;
    QStringList args = {
        QStringLiteral("-c"),
        QStringLiteral("import sys, dbfread\n"
                       "for p in sys.argv[1:]:\n"
                       "    t = dbfread.DBF(p, encoding='cp949')\n"
                       "    rows = list(t)\n"
                       "    print(len(rows), ','.join(f.name for f in t.fields))\n")};
    // Files are passed in kOrder, so output line i belongs to kOrder[i].
    for (const char *code : kOrder)
        args << kMapDir + u'/' + QString::fromLatin1(code) + QStringLiteral(".dbf");
    py.start(QStringLiteral("/usr/bin/python3"), args);
    // Waits up to 120 s for the script.
    ASSERT_TRUE(py.waitForFinished(120000));
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    // SkipEmptyParts drops the empty piece after the last newline.
    const QStringList lines =
        QString::fromUtf8(py.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), int(std::size(kOrder)));
    for (int i = 0; i < lines.size(); ++i) {
        TVyBaseLayer *layer = Layer(kOrder[i]);
        // Exactly two parts come out only while no field name contains a space.
        const QStringList parts = lines[i].split(u' ');
        ASSERT_EQ(parts.size(), 2) << kOrder[i];
        EXPECT_EQ(parts[0].toInt(), layer->GetRecordCount()) << kOrder[i];
        const QStringList names = parts[1].split(u',');
        // Every table's first field must be UID.
        EXPECT_EQ(names.first(), "UID") << kOrder[i];
        TVyBaseTable *t = layer->GetDBTable();
        // The program's field count must equal the number of names dbfread lists, UID included.
        EXPECT_EQ(names.size(), t->FieldCount()) << kOrder[i];
    }
}

TEST_F(SampleLayers, EveryRecordLiesInsideTheMapExtent)
{
    TVyRect extent;
    // The document's stored extent, which every record's box is checked against.
    gis.Info()->GetExtension(extent);
    // Korea 2000 central belt, around the Geum river.
    EXPECT_GT(extent.X1, 100000.0);
    EXPECT_LT(extent.X2, 400000.0);
    EXPECT_GT(extent.Y1, 250000.0);
    EXPECT_LT(extent.Y2, 550000.0);
    for (const char *code : kOrder) {
        TVyBaseLayer *layer = Layer(code);
        int records = 0;
        // Walks every record; RecExtension gives the current record's bounding box, which must lie
        // inside the extent, borders included.
        for (layer->First(); !layer->Eof(); layer->Next()) {
            TVyRect box;
            layer->RecExtension(box);
            ASSERT_TRUE(box.X1 >= extent.X1 && box.X2 <= extent.X2 && box.Y1 >= extent.Y1 &&
                        box.Y2 <= extent.Y2)
                << code << " record " << layer->GetRecno();
            ++records;
        }
        // The walk must visit exactly GetRecordCount records.
        EXPECT_EQ(records, layer->GetRecordCount()) << code;
    }
}

TEST_F(SampleLayers, LayerKeysJoinTheDatabaseRows)
{
    // Each record's key fields, as parameters, find a row of its table.
    const struct {
        const char *Code;
        // Space-separated field names; the i-th is bound to :Pi.
        const char *Fields;  // layer fields, in the parameters' order
        const char *Sql;
    } joins[] = {
        {"STV017", "R_STREAM F_CODE S_CODE",
         "SELECT COUNT(*) FROM DISTRICT WHERE R_STREAM = :P0 AND F_CODE = :P1 AND S_CODE = :P2"},
        {"STV018", "R_STREAM F_CODE S_CODE",
         "SELECT COUNT(*) FROM DISTRICT WHERE R_STREAM = :P0 AND F_CODE = :P1 AND S_CODE = :P2"},
        {"STV021", "R_STREAM F_CODE S_CODE",
         "SELECT COUNT(*) FROM (SELECT R_STREAM, F_CODE, S_CODE FROM DISTRICT WHERE F_CODE <> "
         "'H08' UNION ALL SELECT R_STREAM, F_CODE, S_CODE FROM APPROVAL) AS Z WHERE R_STREAM = :P0 "
         "AND F_CODE = :P1 AND S_CODE = :P2"},
        {"STV012", "R_STREAM F_CODE S_CODE STV012_NAM",
         "SELECT COUNT(*) FROM BANK WHERE R_STREAM = :P0 AND F_CODE = :P1 AND S_CODE = :P2 AND "
         "NAME = :P3"},
        {"STV013", "R_STREAM F_CODE S_CODE",
         "SELECT COUNT(*) FROM S_BANK_REVET WHERE R_STREAM = :P0 AND F_CODE = :P1 AND S_CODE = "
         ":P2"},
        {"STV014", "R_STREAM F_CODE S_CODE NAME",
         "SELECT COUNT(*) FROM STRUCTURE WHERE R_STREAM = :P0 AND F_CODE = :P1 AND S_CODE = :P2 "
         "AND NAME = :P3"},
        {"STV016", "R_STREAM F_CODE S_CODE NAME",
         "SELECT COUNT(*) FROM STRUCTURE WHERE R_STREAM = :P0 AND F_CODE = :P1 AND S_CODE = :P2 "
         "AND NAME = :P3"},
        {"STV023", "R_STREAM S_CODE D_CODE BON_BUN SAN_CODE",
         "SELECT COUNT(*) FROM JIBUN WHERE R_STREAM = :P0 AND S_CODE = :P1 AND DCODE = :P2 AND "
         "BON = :P3 AND SAN_CODE = :P4"},
        {"STV023", "D_CODE", "SELECT COUNT(*) FROM DONG WHERE D_CODE = :P0"},
        {"STV023", "R_STREAM S_CODE BON_BUN BU_BUN SAN_CODE CLASS_CODE D_CODE",
         "SELECT COUNT(*) FROM STV023_ WHERE R_STREAM = :P0 AND S_CODE = :P1 AND BON_BUN = :P2 AND "
         "BU_BUN = :P3 AND SAN_CODE = :P4 AND CLASS_CODE = :P5 AND D_CODE = :P6"},
        {"STV031", "R_STREAM F_CODE S_CODE SD_NO",
         "SELECT COUNT(*) FROM SURVEY WHERE R_STREAM = :P0 AND F_CODE = :P1 AND S_CODE = :P2 AND "
         "SD_NO = :P3"},
        {"STV029", "R_STREAM ST_BON ST_BU",
         "SELECT COUNT(*) FROM HYD_PLAN WHERE R_STREAM = :P0 AND BON = :P1 AND BU = :P2"},
        {"STV003", "R_STREAM DO_COUNT",
         "SELECT COUNT(*) FROM JIJUK_DRAWING WHERE R_STREAM = :P0 AND DISCRIPT = :P1"},
        {"STV006", "R_STREAM NAME",
         "SELECT COUNT(*) FROM HA_BASIC WHERE R_STREAM = :P0 AND NAME = :P1"},
        {"STV007", "D_CODE NAME", "SELECT COUNT(*) FROM DONG WHERE D_CODE = :P0 AND SD_NAME = :P1"},
        {"STV008", "D_CODE NAME",
         "SELECT COUNT(*) FROM DONG WHERE D_CODE = :P0 AND SGG_NAME = :P1"},
        {"STV009", "D_CODE NAME",
         "SELECT COUNT(*) FROM DONG WHERE D_CODE = :P0 AND UMD_NAME = :P1"},
    };
    // For every record of each layer, the trimmed field values are bound and the query must count
    // at least one row; the STV021 entry searches DISTRICT without H08 joined with all of
    // APPROVAL.
    for (const auto &j : joins) {
        TVyBaseLayer *layer = Layer(j.Code);
        const QStringList names = QString::fromLatin1(j.Fields).split(u' ');
        for (int32_t n = 1; n <= layer->GetRecordCount(); ++n) {
            TVyQuery q(&db);
            q.SetSQL(QString::fromLatin1(j.Sql));
            for (int i = 0; i < names.size(); ++i)
                q.SetParam(QStringLiteral("P%1").arg(i),
                           Field(layer, n, names[i].toLatin1().constData()));
            q.Open();
            EXPECT_GE(q.AsString(q.FieldNames().first()).toInt(), 1)
                << j.Code << " record " << n << " " << j.Sql;
        }
    }
    // Every zone, levee, parcel and benchmark of the database is on the map.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DISTRICT WHERE F_CODE IN ('H01', 'H02', 'H03', 'H09', "
                    "'H10', 'H99')"),
              Layer("STV017")->GetRecordCount() + Layer("STV018")->GetRecordCount() +
                  Layer("STV021")->GetRecordCount() - Count("SELECT COUNT(*) FROM APPROVAL"));
    // Benchmarks stand where the database puts them.
    TVyBaseLayer *marks = Layer("STV031");
    // Each benchmark's first point must equal, within 1e-6, the X and Y of the SURVEY row found by
    // its S_CODE alone.
    for (int32_t n = 1; n <= marks->GetRecordCount(); ++n) {
        TVyQuery q(&db);
        q.SetSQL(QStringLiteral("SELECT X, Y FROM SURVEY WHERE S_CODE = :S"));
        q.SetParam(QStringLiteral("S"), Field(marks, n, "S_CODE"));
        q.Open();
        std::unique_ptr<TVyEntity> e = marks->LoadEntityWithRecno(n);
        ASSERT_NE(e, nullptr);
        EXPECT_NEAR(e->Points()[0].X, q.FieldByName(QStringLiteral("X")).toDouble(), 1e-6);
        EXPECT_NEAR(e->Points()[0].Y, q.FieldByName(QStringLiteral("Y")).toDouble(), 1e-6);
    }
}

TEST_F(SampleLayers, ZoneClassFileFollowsTheZoneLayer)
{
    // The class file is found in the map folder under ZoneClassFileName.
    const TVyZoneClasses z =
        ReadZoneClassFile(kMapDir + u'/' + QString::fromLatin1(ZoneClassFileName));
    EXPECT_EQ(z.ColourA, 0x00EFED3C);
    EXPECT_EQ(z.ColourB, 0x00AAFA42);
    TVyBaseLayer *zones = Layer("STV017");
    // One row per zone record, in record order: row n - 1 belongs to record n.
    ASSERT_EQ(int(z.Rows.size()), zones->GetRecordCount());
    int h01 = 0;
    for (int32_t n = 1; n <= zones->GetRecordCount(); ++n) {
        const bool isH01 = Field(zones, n, "F_CODE") == QLatin1String("H01");
        h01 += isH01;
        // The first flag is set only for H01, the second for every other code; an H02 record must
        // give {0, 1}.
        EXPECT_EQ(z.Rows[size_t(n - 1)], (TVyZoneClassFlags{uint8_t(isH01), uint8_t(!isH01)}));
    }
    // The H01 rows seen must match the H01 rows of DISTRICT.
    EXPECT_EQ(h01, Count("SELECT COUNT(*) FROM DISTRICT WHERE F_CODE = 'H01'"));
}

TEST_F(SampleLayers, DocumentWrittenAgainIsUnchanged)
{
    QTemporaryDir dir;
    const QDir source(kMapDir);
    // Copies the layer files, documents and DBF tables into a temporary folder, so saving never
    // touches the sample itself.
    for (const QString &f : source.entryList(
             {QStringLiteral("STV0*"), QStringLiteral("*.VM2"), QStringLiteral("*.dbf")},
             QDir::Files))
        ASSERT_TRUE(QFile::copy(source.filePath(f), dir.filePath(f))) << f.toStdString();
    const QString copy = dir.filePath(QStringLiteral("금강.VM2"));
    auto bytes = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray before = bytes(copy);
    ASSERT_FALSE(before.isEmpty());
    QStringList names;
    TVyRect extent;
    {
        TVyGIS writable;
        writable.SetFileName(copy);
        writable.SetActive(true);
        ASSERT_EQ(writable.Layers()->Count(), int(std::size(kOrder)));
        // Saving over the copy must reproduce the same bytes, checked after the block.
        writable.Save();
        writable.Info()->GetExtension(extent);
        // Writes a second document into the same temporary folder as the copied layer files.
        writable.SaveAs(dir.filePath(QStringLiteral("사본.VM2")));
    }
    EXPECT_EQ(bytes(copy), before);
    TVyGIS again;
    again.ReadOnly = true;
    again.SetFileName(dir.filePath(QStringLiteral("사본.VM2")));
    again.SetActive(true);
    ASSERT_EQ(again.Layers()->Count(), int(std::size(kOrder)));
    for (int i = 0; i < again.Layers()->Count(); ++i) {
        EXPECT_EQ(again.Layers()->Items(i)->Name(), QString::fromLatin1(kOrder[i]));
        // Record counts must match the fixture's read-only sample layer by layer.
        EXPECT_EQ(again.Layers()->Items(i)->GetRecordCount(), Layer(kOrder[i])->GetRecordCount());
    }
    TVyRect extentAgain;
    again.Info()->GetExtension(extentAgain);
    EXPECT_EQ(extentAgain, extent);
    EXPECT_EQ(again.ProjectionParameters, gis.ProjectionParameters);
    // The projection text must still carry this parameter after the round trip.
    EXPECT_TRUE(again.ProjectionParameters.contains(QStringLiteral("y_0=600000")));
    EXPECT_EQ(again.Info()->GetCurrentLayer(), "STV017");
}

// Draws the map's window w into a picture of the given width.
QImage Draw(TVyGIS &gis, const TVyRect &w, int width, TVyGrapher &grapher)
{
    // Keeps the window's aspect ratio, truncated to whole pixels: width 1000 for a window 4000
    // wide and 3000 high gives 750.
    const int height = int(width * (w.Y2 - w.Y1) / (w.X2 - w.X1));
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    // The viewport is given by its last pixel, width - 1 and height - 1; SetWindow takes X1, X2,
    // Y1, Y2, not the rectangle's order.
    grapher.SetViewport(0, 0, width - 1, height - 1);
    grapher.SetWindow(w.X1, w.X2, w.Y1, w.Y2);
    QPainter p(&image);
    TVyPaintContext c;
    // The paint context's rectangle is taken from the grapher after its window is set.
    c.Rect = grapher.Window();
    c.GIS = &gis;
    c.Canvas = &p;
    c.Grapher = &grapher;
    TVyPainterObject painter;
    painter.DrawEntities(c);
    return image;
}

bool Bluish(QRgb c)
{
    // Blue must exceed 150 and beat red by more than 40: (60, 120, 200) passes, (180, 180, 200)
    // fails since 200 is not above 220.
    return qBlue(c) > qRed(c) + 40 && qBlue(c) > 150;
}

TEST_F(SampleLayers, MapDrawsAsARiverMap)
{
    TVyRect extent;
    gis.Info()->GetExtension(extent);
    TVyGrapher whole;
    // Draws the whole extent 1000 pixels wide; failing to write the PNG beside the map stops the
    // test.
    const QImage map = Draw(gis, extent, 1000, whole);
    ASSERT_TRUE(map.save(kSample + QStringLiteral("금강-map.png")));
    // The river away from the reach: water on the course's centre line.
    TVyBaseLayer *centre = Layer("STV027");
    std::unique_ptr<TVyEntity> down = centre->LoadEntityWithRecno(centre->GetRecordCount() - 4);
    ASSERT_NE(down, nullptr);
    const TVyVector &pts = down->Points();
    int water = 0;
    // Samples every eighth vertex from the second, skipping both ends: with 30 points, indices 1,
    // 9, 17 and 25. One bluish pixel is enough.
    for (int i = 1; i + 1 < pts.Count(); i += 8) {
        const TPoint d = whole.WorldToScreen(pts[i]);
        water += Bluish(map.pixel(d.X, d.Y));
    }
    EXPECT_GT(water, 0);

    // The reach at Gongju: levees red-brown, the river zone tinted, the
    // water blue between the banks.
    TVyBaseLayer *levees = Layer("STV012");
    // Grows from EmptyRect by each levee's box through min and max, giving the box around all
    // levees.
    TVyRect reach = EmptyRect;
    for (int32_t n = 1; n <= levees->GetRecordCount(); ++n) {
        levees->SetRecno(n);
        TVyRect b;
        levees->RecExtension(b);
        reach = {std::min(reach.X1, b.X1), std::min(reach.Y1, b.Y1), std::max(reach.X2, b.X2),
                 std::max(reach.Y2, b.Y2)};
    }
    // Adds 500 map units on every side so the reach is not cut at the picture's edge.
    reach = {reach.X1 - 500, reach.Y1 - 500, reach.X2 + 500, reach.Y2 + 500};
    TVyGrapher near;
    const QImage detail = Draw(gis, reach, 1000, near);
    ASSERT_TRUE(detail.save(kSample + QStringLiteral("금강-reach.png")));
    std::unique_ptr<TVyEntity> levee = levees->LoadEntityWithRecno(3);
    // Record 3's middle vertex must come out red-brown: red above 120 and green below 90.
    const TPoint l = near.WorldToScreen(levee->Points()[levee->Points().Count() / 2]);
    const QRgb lc = detail.pixel(l.X, l.Y);
    EXPECT_TRUE(qRed(lc) > 120 && qGreen(lc) < 90) << std::hex << lc;
    std::unique_ptr<TVyEntity> piece = centre->LoadEntityWithRecno(10);
    // Beside the centre line, halfway between two stations.
    const TPoint m = near.WorldToScreen(piece->Points()[piece->Points().Count() / 2]);
    // The pixel checked is five pixels below the middle vertex on screen.
    EXPECT_TRUE(Bluish(detail.pixel(m.X, m.Y + 5))) << std::hex << detail.pixel(m.X, m.Y + 5);
}

}  // namespace
