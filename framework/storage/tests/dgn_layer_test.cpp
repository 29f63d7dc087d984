// The DGN layer: records are the drawing's elements, the R-tree file is
// written on first open and read afterwards, the settings file, window
// filters and the refused edits; the optional attribute table.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "framework/model/core/VyVector.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/spatial/RTree.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/model/tables/VyBaseTable.h"
#include "framework/model/tables/VyTableClass.h"
#include "framework/storage/VyDbfLibrary.h"
#include "framework/storage/dgn/VyDGNFile.h"
#include "framework/storage/dgn/VyDGNLayer.h"
#include "framework/storage/tables/VyNATIVEDbfTable.h"
#include "framework/storage/tests/support/DgnTestWriter.h"
#include "framework/storage/tests/support/PeerTools.h"
#include "framework/storage/tests/support/TableTestUtil.h"

namespace {

// Each test gets a fresh temporary copy of the GDAL-written provinces drawing at base + ".DGN",
// and dialogs go to a recorder while the fixture lives.
class DgnLayer : public ::testing::Test {
protected:
    QTemporaryDir dir;
    TVyRecordingDialogs dialogs;
    TVyDialogsScope scope{dialogs};
    // base has no extension; the .RX2 and .VYG side files sit next to it with the same stem.
    QString base = dir.filePath(QStringLiteral("provinces"));

    void SetUp() override
    {
        ASSERT_TRUE(QFile::copy(QStringLiteral(USTRAVI_FIXTURES_DIR "/dgn/provinces-gdal.dgn"),
                                base + QStringLiteral(".DGN")));
    }
};

TEST_F(DgnLayer, RecordsAreTheDrawingsElements)
{
    TDGNLayer layer(nullptr, base + QStringLiteral(".DGN"));
    // The layer is named after the drawing's file name, extension included.
    EXPECT_EQ(layer.Name(), QStringLiteral("provinces.DGN"));
    layer.Open();
    ASSERT_TRUE(layer.GetActive());
    TVyDGNFile reader;
    reader.FileName = base + QStringLiteral(".DGN");
    reader.Load();
    // The layer holds one record per element the reader finds, and its header records the same
    // count.
    ASSERT_EQ(layer.GetRecordCount(), reader.Count());
    EXPECT_EQ(layer.Header().RecordCount(), reader.Count());
    int walked = 0;
    for (layer.First(); !layer.Eof(); layer.Next()) {
        ++walked;
        // Only every 97th record is loaded and compared, while the walk still counts them all.
        if (walked % 97) continue;
        auto ours = layer.RecLoadEntity();
        // Layer records are numbered from 1 and reader elements from 0.
        auto theirs = reader.ReadElement(layer.GetRecno() - 1);
        ASSERT_TRUE(ours && theirs);
        EXPECT_TRUE(ours->Points().IsEqual(theirs->Points()));
        EXPECT_EQ(layer.RecEntityID(), theirs->EntityID());
    }
    EXPECT_EQ(walked, reader.Count());
    // Record 0 and one past the last give no entity, and SetRecno past the end throws.
    EXPECT_FALSE(layer.LoadEntityWithRecno(0));
    EXPECT_FALSE(layer.LoadEntityWithRecno(reader.Count() + 1));
    EXPECT_THROW(layer.SetRecno(reader.Count() + 1), EVyError);
    TVyPolyLine line(2, true);
    line.Points().AddPoint({0, 0});
    line.Points().AddPoint({1, 1});
    // Adding is refused: AddEntity returns 0 and the record count stays as it was.
    EXPECT_EQ(layer.AddEntity(&line), 0);
    EXPECT_EQ(layer.GetRecordCount(), reader.Count());
}

TEST_F(DgnLayer, TreeFileIsWrittenOnceAndWindowsFilter)
{
    int count = 0;
    {
        // The layer is built from the extensionless stem, and its first open writes the .RX2 tree
        // file.
        TDGNLayer layer(nullptr, base);
        layer.Open();
        count = layer.GetRecordCount();
        EXPECT_TRUE(QFileInfo::exists(base + QStringLiteral(".RX2")));
    }
    const QDateTime written = QFileInfo(base + QStringLiteral(".RX2")).lastModified();
    TDGNLayer layer(nullptr, base);
    layer.Open();
    // An unchanged modification time shows the second open read the tree file instead of writing
    // it again.
    EXPECT_EQ(QFileInfo(base + QStringLiteral(".RX2")).lastModified(), written);
    ASSERT_TRUE(layer.RTree);
    EXPECT_FALSE(layer.RTree->IsEmpty());
    // A window over the whole drawing leaves the walk unfiltered.
    layer.SetGraphicFilter(0, {-1e9, -1e9, 1e9, 1e9});
    int walked = 0;
    for (layer.First(); !layer.Eof(); layer.Next()) ++walked;
    EXPECT_EQ(walked, count);
    // A small window finds the record whose box it is, and fewer others.
    auto e = layer.LoadEntityWithRecno(100);
    // With record 100's own extent as the window, the walk must still reach it but skip some of
    // the others.
    layer.SetGraphicFilter(0, e->Extent());
    bool found = false;
    walked = 0;
    for (layer.First(); !layer.Eof(); layer.Next()) {
        found |= layer.GetRecno() == 100;
        ++walked;
    }
    EXPECT_TRUE(found);
    EXPECT_LT(walked, count);
    layer.CancelFilter();
}

TEST_F(DgnLayer, SettingsFileHoldsHeaderMaskAndSwitches)
{
    {
        TDGNLayer layer(nullptr, base);
        layer.Open();
        TVyRect extent;
        // RecalculateExtension fills extent from the records; X1 < X2 shows it spans some width.
        layer.RecalculateExtension(extent);
        EXPECT_LT(extent.X1, extent.X2);
        // DoClose writes the .VYG settings file that is read below.
        layer.DoClose();
    }
    QFile f(base + QStringLiteral(".VYG"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray b = f.readAll();
    // The file is 392 bytes, and the 64 bytes right after the layer header are all 1.
    ASSERT_EQ(b.size(), 392);
    for (int l = 0; l < 64; ++l) EXPECT_EQ(b[TVyLayerHeader::Size + l], 1) << l;
    // A layer whose header says invisible is not loaded.
    QByteArray hidden = b;
    // The saved header and the new layer's header both say invisible, and Open then leaves the
    // layer inactive.
    hidden[TVyLayerHeader::oVisible] = 0;
    f.close();
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(hidden);
    f.close();
    TDGNLayer layer(nullptr, base);
    layer.Header().SetByte(TVyLayerHeader::oVisible, 0);
    layer.Open();
    EXPECT_FALSE(layer.GetActive());
}

TEST_F(DgnLayer, MissingDrawingOpensWithoutRecords)
{
    // The stem has no drawing behind it. Open doesn't throw, gives no records and builds no tree.
    TDGNLayer layer(nullptr, dir.filePath(QStringLiteral("none")));
    layer.Open();
    EXPECT_EQ(layer.GetRecordCount(), 0);
    EXPECT_FALSE(layer.RTree);
}

// DGN layers with the DBF attribute table class set.
class DgnAttributes : public DgnLayer {
protected:
    // Loads the table engine and makes the native DBF class the default for attribute tables.
    // TearDown clears it so later tests don't pick it up.
    void SetUp() override
    {
        DgnLayer::SetUp();
        ASSERT_TRUE(tabletest::LoadTableLibrary()) << VyDbfLibrary::Instance().LoadError();
        SetDefaultTableClass(&TVyNATIVEDbfTable::Class());
    }
    void TearDown() override { SetDefaultTableClass(nullptr); }
};

TEST_F(DgnAttributes, TableRowFollowsTheRecord)
{
    int count = 0;
    {
        // A first open only counts the records, so the table can have one row per record.
        TDGNLayer probe(nullptr, base + QStringLiteral(".DGN"));
        probe.Open();
        count = probe.GetRecordCount();
    }
    ASSERT_GT(count, 10);
    // The settings file the probe left is removed, as it is before each open in the loop. A saved
    // header is read back on the next open, so without this the switch set in code could be
    // overridden.
    QFile::remove(base + QStringLiteral(".VYG"));
    // The table is written by GDAL: row n holds NO = n.
    const QString dbf = base + QStringLiteral(".dbf");
    ASSERT_TRUE(HaveGdalPython()) << "python3-gdal is needed to write the table";
    const char *script = R"(
import sys
from osgeo import ogr
ds = ogr.GetDriverByName('ESRI Shapefile').CreateDataSource(sys.argv[1])
lyr = ds.CreateLayer('provinces', geom_type=ogr.wkbNone)
no = ogr.FieldDefn('NO', ogr.OFTInteger)
no.SetWidth(5)
lyr.CreateField(no)
name = ogr.FieldDefn('NAME', ogr.OFTString)
name.SetWidth(20)
lyr.CreateField(name)
for i in range(1, int(sys.argv[2]) + 1):
    f = ogr.Feature(lyr.GetLayerDefn())
    f.SetField('NO', i)
    f.SetField('NAME', 'row %d' % i)
    lyr.CreateFeature(f)
ds = None
)";
    bool ok = false;
    QString err;
    // The script gets the table path and the record count and writes rows with NO = 1 to count.
    RunPython(QString::fromLatin1(script), {dbf, QString::number(count)}, ok, &err);
    ASSERT_TRUE(ok) << err.toStdString();

    // The same table stored with a lower-case and then an upper-case
    // extension, as drawings made on Windows have it.
    for (const char *ext : {".dbf", ".DBF"}) {
        SCOPED_TRACE(ext);
        if (QLatin1String(ext) == QLatin1String(".DBF")) {
            // The second pass renames the same table to .DBF, so the layer must find it under
            // either case.
            ASSERT_TRUE(QFile::rename(dbf, base + QStringLiteral(".DBF")));
        }
        QFile::remove(base + QStringLiteral(".VYG"));
        TDGNLayer layer(nullptr, base + QStringLiteral(".DGN"));
        // oHasTable = 1 asks Open to attach the table that sits beside the drawing.
        layer.Header().SetByte(TVyLayerHeader::oHasTable, 1);
        layer.Open();
        TVyBaseTable *table = layer.GetDBTable();
        ASSERT_TRUE(table);
        EXPECT_EQ(table->RecordCount(), count);
        QStringList fields;
        layer.GetFieldList(fields);
        // The fields come back as name;type;width;decimals, just as GDAL declared them.
        EXPECT_EQ(fields, QStringList({QStringLiteral("NO;N;5;0"), QStringLiteral("NAME;C;20;0")}));
        // The records are visited out of order (last, first, 7, middle) to check that Synchronize
        // moves the table to the row of the current record.
        for (int32_t r : {count, 1, 7, count / 2}) {
            layer.SetRecno(r);
            layer.Synchronize();
            EXPECT_EQ(table->IntegerGet(QStringLiteral("NO")), r);
            // Character fields come back padded, so the text is trimmed before comparing.
            EXPECT_EQ(table->StringGet(QStringLiteral("NAME")).trimmed(),
                      QStringLiteral("row %1").arg(r));
        }
    }
}

TEST_F(DgnAttributes, MissingTableIsReportedAndTheLayerStaysOpen)
{
    {
        TDGNLayer layer(nullptr, base + QStringLiteral(".DGN"));
        layer.Header().SetByte(TVyLayerHeader::oHasTable, 1);
        try {
            // Open loads the drawing and only then throws EVyError for the table it can't find.
            layer.Open();
            ADD_FAILURE() << "no error for the missing table";
        } catch (const EVyError &e) {
            EXPECT_STREQ(e.what(),
                         "Base datafile of this layer cannot be found.\r\nThe layer is kept "
                         "without an attached DBF file");
        }
        EXPECT_TRUE(layer.GetActive());
        EXPECT_GT(layer.GetRecordCount(), 0);
        EXPECT_FALSE(layer.GetDBTable());
        // The switch is cleared on the header, so the layer stays usable without a table.
        EXPECT_EQ(layer.Header().Byte(TVyLayerHeader::oHasTable), 0);
    }
    // The cleared switch was saved, so the next open goes without a table.
    TDGNLayer again(nullptr, base + QStringLiteral(".DGN"));
    again.Open();
    EXPECT_TRUE(again.GetActive());
    EXPECT_FALSE(again.GetDBTable());
}

}  // namespace
