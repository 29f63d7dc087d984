// A user's session on a map written on Windows: open it, add a memory and a
// virtual layer, filter and order a layer, pack it, save, close and reopen.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "framework/model/core/VyIntegerList.h"
#include "framework/model/core/VyTypes.h"
#include "framework/model/entities/VyRectangle.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/storage/layers/VyLayer.h"
#include "framework/storage/layers/VyMemoryLayer.h"
#include "framework/storage/layers/VyVirtualLayer.h"
#include "framework/storage/map/VyGIS.h"
#include "framework/storage/map/VyLayerCreators.h"
#include "framework/storage/map/VyLayers.h"
#include "framework/storage/tests/support/VyMapTestFiles.h"

namespace {

// Collects record numbers in cursor order, so with a filter active it gives the filtered records
// in the filter's order.
std::vector<int32_t> Walk(TVyBaseLayer &layer)
{
    std::vector<int32_t> records;
    for (layer.First(); !layer.Eof(); layer.Next()) records.push_back(layer.GetRecno());
    return records;
}

TEST(MapScenario, WindowsMapEditedSavedAndReopened)
{
    QTemporaryDir dir;
    const QString map = dir.filePath("Map");
    // A sibling folder whose snapshot is compared at the end to show the session touched nothing
    // outside the map's folder.
    const QString outside = dir.filePath("Outside");
    QDir().mkpath(map + "/Rivers");
    QDir().mkpath(outside);
    MakeNativeLayerFiles(map + "/Roads", 4);
    // A layer in a subfolder with a non-ASCII name, with 3 records.
    MakeNativeLayerFiles(map + "/Rivers/" + QString::fromUtf8("하천"), 3, 10);
    const QString doc = map + "/Map1.VM2";
    // The document names its layers by absolute Windows paths in upper case (ROADS, RIVERS) while
    // the files are Roads and the Korean-named layer under Rivers; the assertions below require
    // these to resolve to the files made in the map folder.
    WriteFileBytes(doc, WindowsText({
                            "[General]",
                            "Version=200",
                            "FileID=8206",
                            "NumLayers=2",
                            "[Layers]",
                            "FileName0=C:\\GIS\\Map\\ROADS",
                            "LayerType0=0",
                            QString::fromUtf8("FileName1=C:\\GIS\\Map\\RIVERS\\하천"),
                            "LayerType1=0",
                        }));
    const auto outsideBefore = FolderSnapshot(outside);

    {
        TVyGIS gis;
        gis.SetFileName(doc);
        gis.SetActive(true);
        ASSERT_EQ(gis.Layers()->Count(), 2);
        // Looked up as "Roads" although the document spells the path ROADS.
        TVyBaseLayer *roads = gis.Layers()->LayerByName("Roads");
        ASSERT_NE(roads, nullptr);
        ASSERT_EQ(roads->GetRecordCount(), 4);

        // A memory layer and a virtual layer join the map.
        TVyBaseLayer *marks = gis.MapLayers()->CreateMemoryLayer(map + "/Marks");
        ASSERT_NE(marks, nullptr);
        // Two unit boxes at x = 0 and x = 5; the second one's X1 is checked after reopening.
        for (double x : {0.0, 5.0}) {
            TVyRectangle box(TVyPoint{x, 0}, TVyPoint{x + 1, 1});
            ASSERT_GT(marks->AddEntity(&box), 0);
        }
        // The count of 4 below shows that constructing the virtual layer with gis.Layers() adds it
        // to the map's list.
        auto *virt = new TVyVirtualLayer(gis.Layers(), map + "/Virt");
        virt->CreateFiles(map + "/Virt");
        ASSERT_EQ(gis.Layers()->Count(), 4);

        // Filter and order: the records after the first, last first.
        ASSERT_TRUE(roads->SetFilterExpression("RECNO > 1 ORDER BY RECNO DESC"));
        EXPECT_EQ(Walk(*roads), (std::vector<int32_t>{4, 3, 2}));
        // Cancelling the filter restores the natural order 1 to 4.
        roads->CancelFilter();
        EXPECT_EQ(Walk(*roads), (std::vector<int32_t>{1, 2, 3, 4}));

        // Delete one road and pack: three records remain, renumbered.
        roads->DeleteEntity(2);
        roads->Pack(false);
        EXPECT_EQ(roads->GetRecordCount(), 3);
        gis.Save();
        // A finished save clears the map's modified state.
        EXPECT_FALSE(gis.Modified());
    }

    TVyGIS gis;
    gis.SetFileName(doc);
    gis.SetActive(true);
    // Four layers on reopening shows the save recorded the memory and virtual layers in the
    // document.
    ASSERT_EQ(gis.Layers()->Count(), 4);
    TVyBaseLayer *roads = gis.Layers()->LayerByName("Roads");
    ASSERT_NE(roads, nullptr);
    EXPECT_EQ(roads->GetRecordCount(), 3);
    TVyBaseLayer *rivers = gis.Layers()->LayerByName(QString::fromUtf8("하천"));
    ASSERT_NE(rivers, nullptr);
    EXPECT_EQ(rivers->GetRecordCount(), 3);
    TVyBaseLayer *marks = gis.Layers()->LayerByName("Marks");
    ASSERT_NE(marks, nullptr);
    EXPECT_EQ(LayerTypeOf(marks), ltMemory);
    EXPECT_EQ(marks->GetRecordCount(), 2);
    TVyRect box;
    // Record 2 of Marks is the box added at x = 5, so X1 = 5 shows both the geometry and the
    // record order survived the save.
    marks->SetRecno(2);
    marks->RecExtension(box);
    EXPECT_EQ(box.X1, 5);
    ASSERT_NE(gis.Layers()->LayerByName("Virt"), nullptr);
    EXPECT_EQ(LayerTypeOf(gis.Layers()->LayerByName("Virt")), ltVirtual);
    // Nothing outside the map's folder was read into or written.
    EXPECT_EQ(FolderSnapshot(outside), outsideBefore);
    // Snapshot names are paths relative to the temporary folder beginning with "/"; every file
    // must lie under Map or Outside.
    for (const auto &[name, bytes] : FolderSnapshot(dir.path()))
        EXPECT_TRUE(name.startsWith("/Map/") || name.startsWith("/Outside/")) << name.toStdString();
}

}  // namespace
