// The layer list of a map document: new layers get valid, unique names in
// the document's folder; the map's events can veto; a read-only or closed
// map refuses.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "framework/model/core/VyErrors.h"
#include "framework/model/tables/VyBaseTable.h"
#include "framework/model/tables/VyTableClass.h"
#include "framework/storage/VyDbfLibrary.h"
#include "framework/storage/layers/VyLayer.h"
#include "framework/storage/map/VyGIS.h"
#include "framework/storage/map/VyLayers.h"
#include "framework/storage/map/VyMapInfo.h"
#include "framework/storage/tables/VyNATIVEDbfTable.h"
#include "framework/storage/tests/support/VyMapTestFiles.h"
#include "support/TableTestUtil.h"

namespace {

// The fixture owns a temporary folder and a map document created in it as "m.VM2". Members are
// destroyed in reverse order, so the map goes before the folder that holds its files.
struct Map {
    QTemporaryDir dir;
    TVyGIS gis;
    Map() { gis.CreateNew(dir.filePath("m.VM2")); }
    // MapLayers() is dereferenced without a check, so every test depends on CreateNew having
    // produced a layer list.
    TVyLayers &layers() { return *gis.MapLayers(); }
};

}  // namespace

TEST(LayerList, NamesAreMadeValidAndUniqueInTheDocumentFolder)
{
    Map m;
    // The cases run in order on one map. "ROADS" meets the earlier "Roads" and gets a trailing
    // underscore, "1 river" gets a leading letter and an underscore for its space, and Korean
    // letters are kept as given.
    const struct {
        const char *given;
        const char *made;
    } cases[] = {
        {"Roads", "Roads"},
        {"ROADS", "ROADS_"},
        {"1 river", "A1_river"},
        {"하천", "하천"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.given);
        TVyBaseLayer *layer = m.layers().CreateLayer(QString::fromUtf8(c.given));
        ASSERT_NE(layer, nullptr);
        EXPECT_TRUE(layer->GetActive());
        EXPECT_EQ(layer->Name(), QString::fromUtf8(c.made));
        // Every created layer gets both a .VD2 and a .VX2 file under its made name, in the
        // document's temporary folder.
        EXPECT_TRUE(QFile::exists(m.dir.filePath(QString::fromUtf8(c.made) + ".VD2")));
        EXPECT_TRUE(QFile::exists(m.dir.filePath(QString::fromUtf8(c.made) + ".VX2")));
    }
    // A name of spaces only cannot be made into a valid name, so creation throws EVyError instead
    // of returning null.
    EXPECT_THROW(m.layers().CreateLayer("  "), EVyError);
}

TEST(LayerList, NativeLayerGetsItsAttributeTableWithTheGivenFields)
{
    // The native DBF tables need the table library loaded. The default table class is set before
    // the map is made and set back to null at the end, so later tests do not inherit it.
    ASSERT_TRUE(tabletest::LoadTableLibrary()) << VyDbfLibrary::Instance().LoadError();
    SetDefaultTableClass(&TVyNATIVEDbfTable::Class());
    Map m;
    // Both creation routes are given field specs as strings. Each layer must then expose a table
    // that holds the fields named for it.
    for (TVyBaseLayer *layer :
         {m.layers().CreateLayer("Parcels", {"UID;N;11;0", "BON_BUN;C;8;0"}),
          m.layers().CreateLayerEx("Zones", 0, 0, {"UID;N;11;0", "F_CODE;C;3;0"})}) {
        ASSERT_NE(layer, nullptr);
        SCOPED_TRACE(layer->Name().toStdString());
        // The attribute table lies beside the layer as <name>.dbf.
        EXPECT_TRUE(QFile::exists(m.dir.filePath(layer->Name() + ".dbf")));
        TVyBaseTable *table = layer->GetDBTable();
        ASSERT_NE(table, nullptr);
        // A field number above zero means the table has the field.
        EXPECT_GT(table->FieldNo("UID"), 0);
        EXPECT_GT(table->FieldNo(layer->Name() == "Parcels" ? "BON_BUN" : "F_CODE"), 0);
    }
    // Without a field list the table has the record number only.
    TVyBaseLayer *plain = m.layers().CreateLayer("Plain");
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(plain->GetDBTable(), nullptr);
    EXPECT_GT(plain->GetDBTable()->FieldNo("UID"), 0);
    m.gis.Close();
    SetDefaultTableClass(nullptr);
}

TEST(LayerList, CoordinatesAndDirectPaintReachTheHeader)
{
    Map m;
    // CreateLayerEx returns a base-layer pointer. The cast both checks that it is a TVyLayer and
    // gives access to its header bytes.
    auto *ex = dynamic_cast<TVyLayer *>(m.layers().CreateLayerEx("Geo", 1, 5));
    ASSERT_NE(ex, nullptr);
    EXPECT_EQ(ex->Header().Byte(TVyLayerHeader::oCoordsUnits), 21);
    auto *dp = dynamic_cast<TVyLayer *>(m.layers().CreateDirectPaintLayer("Paint"));
    ASSERT_NE(dp, nullptr);
    // Direct painting is checked in the written file itself: byte 47 of Paint.VD2 must be 1.
    EXPECT_EQ(ReadFileBytes(m.dir.filePath("Paint.VD2")).at(47), 1);
}

TEST(LayerList, VetoSuppressesCreationAndTheAfterEvent)
{
    Map m;
    int after = 0;
    // The before-insert handler clears proceed for every name, so each of the three creation
    // routes gives up. The two creating calls return null, and CreateLayerObject returns -1.
    m.gis.OnBeforeInsertLayer = [](void *, const QString &, bool &proceed) { proceed = false; };
    m.gis.OnAfterInsertLayer = [&](void *, const QString &) { ++after; };
    EXPECT_EQ(m.layers().CreateLayer("A"), nullptr);
    EXPECT_EQ(m.layers().CreateDirectPaintLayer("B"), nullptr);
    EXPECT_EQ(m.layers().CreateLayerObject(m.dir.filePath("C"), lkNative), -1);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(m.layers().Count(), 0);
}

TEST(LayerList, ReadOnlyOrClosedMapRefuses)
{
    Map m;
    ASSERT_NE(m.layers().CreateLayer("A"), nullptr);
    m.gis.ReadOnly = true;
    EXPECT_EQ(m.layers().CreateLayer("B"), nullptr);
    EXPECT_EQ(m.layers().CreateLayerObject(m.dir.filePath("C"), lkNative), -1);
    EXPECT_FALSE(m.layers().DeleteLayer("A", false));
    m.gis.ReadOnly = false;
    // ReadOnly is cleared first, so the refusal that follows comes from the closed map alone. That
    // refusal happens before the before-delete event, which is why the counter stays at zero.
    m.gis.Close();
    int events = 0;
    m.gis.OnBeforeDeleteLayer = [&](void *, const QString &, bool &) { ++events; };
    EXPECT_FALSE(m.layers().DeleteLayer("A", false));
    EXPECT_EQ(events, 0);
}

TEST(LayerList, DeleteLayerLeavesTheListAndFiresItsEvents)
{
    Map m;
    ASSERT_NE(m.layers().CreateLayer("A"), nullptr);
    QStringList seen;
    m.gis.OnAfterDeleteLayer = [&](void *, const QString &name) { seen << name; };
    // Deleting "a" removes the layer created as "A", so deletion matches names without regard to
    // case. With false, the layer's A.VD2 file is still there afterwards.
    EXPECT_TRUE(m.layers().DeleteLayer("a", false));
    EXPECT_EQ(m.layers().Count(), 0);
    EXPECT_FALSE(seen.isEmpty());
    EXPECT_TRUE(QFile::exists(m.dir.filePath("A.VD2")));
}
