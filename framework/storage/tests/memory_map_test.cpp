// Memory layers in a map document: they open with their ".VC2" content,
// a save writes that content back, and a layer whose file failed to load
// is reported, stays closed and keeps its file untouched through a save.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "framework/model/core/VyVector.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/storage/layers/VyMemoryLayer.h"
#include "framework/storage/map/VyGIS.h"
#include "framework/storage/map/VyLayerCreators.h"
#include "framework/storage/map/VyLayers.h"
#include "framework/storage/tests/support/VyMapTestFiles.h"

namespace {

// Builds a map document with one memory layer holding `records` two-point polylines and saves it,
// which writes the layer's content to Scratch.VC2 beside the document, then returns the document's
// path.
QString MakeMapWithMemoryLayer(const QTemporaryDir &dir, int records)
{
    const QString doc = dir.filePath("m.VM2");
    TVyGIS gis;
    gis.CreateNew(doc);
    TVyBaseLayer *layer = gis.MapLayers()->CreateMemoryLayer(dir.filePath("Scratch"));
    // EXPECT rather than ASSERT, since gtest's ASSERT macros only compile in functions returning
    // void and this one returns a QString.
    EXPECT_NE(layer, nullptr);
    for (int i = 0; i < records; ++i) {
        TVyPolyLine line(2, true);
        line.Points().AddPoint({double(i), 0});
        line.Points().AddPoint({double(i) + 1, 1});
        layer->AddEntity(&line);
    }
    gis.Save();
    return doc;
}

}  // namespace

TEST(MemoryLayerInMap, OpensWithItsContentAndSaveKeepsIt)
{
    QTemporaryDir dir;
    const QString doc = MakeMapWithMemoryLayer(dir, 3);
    // These bytes, taken right after the first save, are the reference that the later save must
    // reproduce exactly.
    const QByteArray stored = ReadFileBytes(dir.filePath("Scratch.VC2"));
    ASSERT_GT(stored.size(), 325);
    {
        TVyGIS gis;
        gis.SetFileName(doc);
        gis.SetActive(true);
        ASSERT_EQ(gis.Layers()->Count(), 1);
        TVyBaseLayer *layer = gis.Layers()->Items(0);
        EXPECT_EQ(LayerTypeOf(layer), ltMemory);
        EXPECT_EQ(layer->GetRecordCount(), 3);
        // Marks the layer as changed, so the save below must still leave the file byte-identical
        // even though it is asked to write it.
        layer->SetModified(true);
        gis.Save();
    }
    EXPECT_EQ(ReadFileBytes(dir.filePath("Scratch.VC2")), stored);
}

TEST(MemoryLayerInMap, LayerThatFailedToLoadIsNeverWritten)
{
    QTemporaryDir dir;
    const QString doc = MakeMapWithMemoryLayer(dir, 2);
    QByteArray damaged = ReadFileBytes(dir.filePath("Scratch.VC2"));
    // Dropping the last three bytes leaves content that fails to load.
    damaged.chop(3);
    WriteFileBytes(dir.filePath("Scratch.VC2"), damaged);
    QStringList errors;
    {
        TVyGIS gis;
        // Collects each reported message; the test expects exactly one, from the damaged layer.
        gis.OnError = [&](void *, const QString &m, int, bool &) { errors << m; };
        gis.SetFileName(doc);
        gis.SetActive(true);
        ASSERT_EQ(gis.Layers()->Count(), 1);
        TVyBaseLayer *layer = gis.Layers()->Items(0);
        EXPECT_FALSE(layer->GetActive());
        // Even when marked modified, the layer that failed to open must not be written, so the
        // file must still equal the damaged bytes.
        layer->SetModified(true);
        gis.Save();
    }
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(ReadFileBytes(dir.filePath("Scratch.VC2")), damaged);
}
