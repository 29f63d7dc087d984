// Virtual and user layers: a header file and nothing else; the record
// operations of an empty layer; style tools that write the header in
// place; what closing writes, and what a read-only map keeps from writing.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstring>

#include "framework/model/core/VyVector.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/storage/layers/VyUserLayer.h"
#include "framework/storage/layers/VyVirtualLayer.h"
#include "framework/storage/map/VyGIS.h"
#include "framework/storage/map/VyLayerCreators.h"
#include "framework/storage/tests/support/VyMapTestFiles.h"

namespace {

// Reads a T at byte offset off with memcpy, so unaligned offsets work. Host byte order is used,
// and off + sizeof(T) must lie within the array.
template <typename T> T At(const QByteArray &b, int off)
{
    T v;
    std::memcpy(&v, b.constData() + off, sizeof(T));
    return v;
}

// Each test gets its own temporary directory and map. path() has no extension; the layer's files
// appear as Over.VD2 and Over.VP2.
template <typename L> struct Fixture {
    QTemporaryDir dir;
    TVyGIS gis;
    QString path() const { return dir.filePath("Over"); }
    L *Make() { return new L(gis.Layers(), path()); }
};

template <typename L> class HeaderLayer : public ::testing::Test {};
using Kinds = ::testing::Types<TVyVirtualLayer, TVyUserLayer>;
// Every typed test runs once for each of the two layer kinds in Kinds.
TYPED_TEST_SUITE(HeaderLayer, Kinds);

}  // namespace

TYPED_TEST(HeaderLayer, AnswersAsAnEmptyLayerAndIgnoresEdits)
{
    Fixture<TypeParam> f;
    auto *layer = f.Make();
    layer->Open();
    ASSERT_TRUE(layer->GetActive());
    TVyPolyLine line(2, true);
    line.Points().AddPoint({0, 0});
    line.Points().AddPoint({1, 1});
    // AddEntity answers 0 and the count stays 0, because these layers hold no records.
    EXPECT_EQ(layer->AddEntity(&line), 0);
    EXPECT_EQ(layer->GetRecordCount(), 0);
    layer->First();
    EXPECT_TRUE(layer->Eof());
    // Loading any record number gives null.
    EXPECT_EQ(layer->LoadEntityWithRecno(1), nullptr);
    // With no records, any filter finds nothing and answers false.
    EXPECT_FALSE(layer->SetFilterExpression("UID > 0"));
    TVyRect r;
    layer->RecalculateExtension(r);
    EXPECT_EQ(r, EmptyRect);
    // Opening alone writes a 325-byte header file, whose values at offsets 0, 2 and 8 are checked
    // exactly.
    const QByteArray file = ReadFileBytes(f.path() + ".VD2");
    ASSERT_EQ(file.size(), 325);
    EXPECT_EQ(At<int16_t>(file, 0), 8003);
    EXPECT_EQ(At<int16_t>(file, 2), 200);
    EXPECT_EQ(At<double>(file, 8), 1e100);
}

TYPED_TEST(HeaderLayer, InvisibleLayerStaysClosedUntilOpen)
{
    Fixture<TypeParam> f;
    auto *layer = f.Make();
    layer->CreateFiles(f.path());
    layer->LayerInfo()->SetVisible(false);
    // While the layer is marked invisible, SetActive(true) does not open it. Open does, and leaves
    // the header's visible byte at 1.
    layer->SetActive(true);
    EXPECT_FALSE(layer->GetActive());
    layer->Open();
    EXPECT_TRUE(layer->GetActive());
    EXPECT_EQ(layer->Header().Byte(TVyLayerHeader::oVisible), 1);
}

TYPED_TEST(HeaderLayer, ConstructorTakesThePreferencesStyles)
{
    // The global preferences are read when the layer is constructed, so they are set before Make.
    GlobalPreferences().DefaultPen.Color = 0x123456;
    GlobalPreferences().DefaultFont.Name = "Arial";
    GlobalPreferences().DefaultTTFont.Name = QString::fromUtf8("굴림");
    Fixture<TypeParam> f;
    auto *layer = f.Make();
    // The info class depends on the layer kind and is chosen at compile time with conditional_t.
    auto &info =
        static_cast<std::conditional_t<std::is_same_v<TypeParam, TVyUserLayer>, TVyUserLayerInfo,
                                       TVyVirtualLayerInfo> &>(*layer->LayerInfo());
    EXPECT_EQ(info.PenTool().GetColor(), 0x123456);
    EXPECT_EQ(info.FontTool().GetName(), QString::fromUtf8("굴림"));
    EXPECT_EQ(layer->Header().Byte(TVyLayerHeader::oFont), 5);  // "Arial"
    // Both font tools work on the record at 111; the one at 161 stays.
    info.FontTool().SetName("Tahoma");
    EXPECT_EQ(info.VectorFontTool().GetName(), "Tahoma");
    // Bytes 162 to 166 still hold the plain default font name after the rename.
    EXPECT_EQ(std::memcmp(layer->Header().Bytes.data() + 162, "Arial", 5), 0);
    // Tool changes land in the header and mark nothing.
    info.PenTool().SetColor(0x0000FF);
    // The pen colour is stored as a 32-bit value at offset 82.
    EXPECT_EQ(layer->Header().template Get<int32_t>(82), 0x0000FF);
    EXPECT_FALSE(layer->Modified());
    // Restores the global pen colour so later tests see the default.
    GlobalPreferences().DefaultPen.Color = 0;
}

TEST(VirtualLayer, SettingsAnswerZerosAndCloseWritesOnlyTheProjection)
{
    Fixture<TVyVirtualLayer> f;
    // On close, these parameters are written into the .VP2 file after the CoordSystem and
    // CoordsUnits lines.
    f.gis.ProjectionParameters = QStringList{"Datum=Bessel"};
    auto *layer = f.Make();
    layer->Open();
    // The header bytes are kept so the test can show that close leaves them unchanged.
    const QByteArray header = ReadFileBytes(f.path() + ".VD2");
    TVyRect r;
    layer->LayerInfo()->GetExtension(r);
    // A virtual layer answers NullRect for its extension, and it ignores SetCoordSystem(1), so the
    // system reads back 0.
    EXPECT_EQ(r, NullRect);
    layer->LayerInfo()->SetCoordSystem(1);
    EXPECT_EQ(layer->LayerInfo()->GetCoordSystem(), 0);
    // The pen change marks nothing, so close has no reason to rewrite the header.
    static_cast<TVyVirtualLayerInfo *>(layer->LayerInfo())->PenTool().SetColor(0xFF);
    layer->DoClose();
    // Not modified: the header file keeps its bytes.
    EXPECT_EQ(ReadFileBytes(f.path() + ".VD2"), header);
    EXPECT_EQ(ReadFileBytes(f.path() + ".VP2"),
              QByteArray("[Projection]\r\nCoordSystem=0\r\nCoordsUnits=0\r\nDatum=Bessel\r\n"));
}

TEST(UserLayer, CloseWritesTheWholeHeaderAndUnitsStayAsSet)
{
    Fixture<TVyUserLayer> f;
    auto *layer = f.Make();
    layer->Open();
    layer->LayerInfo()->SetCoordSystem(1);
    // Unlike the virtual layer, the user layer keeps the units it is given.
    layer->LayerInfo()->SetCoordsUnits(TVyCoordsUnits(5));
    EXPECT_EQ(layer->LayerInfo()->GetCoordsUnits(), TVyCoordsUnits(5));
    static_cast<TVyUserLayerInfo *>(layer->LayerInfo())->BrushTool().SetForeColor(0xABCDEF);
    // Closing writes the full header: the brush colour lands at offset 96 and the units byte at
    // offset 50.
    layer->DoClose();
    const QByteArray file = ReadFileBytes(f.path() + ".VD2");
    EXPECT_EQ(At<int32_t>(file, 96), 0xABCDEF);
    EXPECT_EQ(uint8_t(file[50]), 5);
    EXPECT_TRUE(QFile::exists(f.path() + ".VP2"));
}

TEST(UserLayer, AssignHeaderCopiesAllButTheLastIdentifier)
{
    Fixture<TVyUserLayer> f;
    // A and B are user layers and V is a virtual one; all three share the fixture's map.
    auto *a = new TVyUserLayer(f.gis.Layers(), f.dir.filePath("A"));
    auto *b = new TVyUserLayer(f.gis.Layers(), f.dir.filePath("B"));
    auto *v = new TVyVirtualLayer(f.gis.Layers(), f.dir.filePath("V"));
    a->Header().SetLastEntityID(7);
    a->Header().SetByte(TVyLayerHeader::oPen, 3);
    b->Header().SetLastEntityID(9);
    // AssignHeader takes A's pen byte but keeps B's own last entity id of 9. It answers false for
    // a header from a layer of the other kind.
    EXPECT_TRUE(b->AssignHeader(*a));
    EXPECT_EQ(b->Header().Byte(TVyLayerHeader::oPen), 3);
    EXPECT_EQ(b->Header().LastEntityID(), 9);
    EXPECT_FALSE(b->AssignHeader(*v));
}

TYPED_TEST(HeaderLayer, ReadOnlyMapCreatesAndWritesNothing)
{
    Fixture<TypeParam> f;
    // With the map read-only, neither Open nor closing a modified layer creates any file.
    f.gis.ReadOnly = true;
    auto *layer = f.Make();
    layer->Open();
    layer->SetModified(true);
    layer->DoClose();
    EXPECT_FALSE(QFile::exists(f.path() + ".VD2"));
    EXPECT_FALSE(QFile::exists(f.path() + ".VP2"));
}

TYPED_TEST(HeaderLayer, SavedMapBringsTheLayerBackAsItsKind)
{
    QTemporaryDir dir;
    const QString doc = dir.filePath("m.VM2");
    {
        TVyGIS gis;
        gis.CreateNew(doc);
        auto *layer = new TypeParam(gis.Layers(), dir.filePath("Over"));
        layer->CreateFiles(dir.filePath("Over"));
        layer->DoOpen();
        // Selectable is cleared only in the layer info; whether that survives depends on the layer
        // kind.
        layer->LayerInfo()->SetSelectable(false);
        gis.Save();
    }
    TVyGIS gis;
    gis.SetFileName(doc);
    // Activating the map loads its saved layer list and opens the layer.
    gis.SetActive(true);
    ASSERT_EQ(gis.Layers()->Count(), 1);
    TVyBaseLayer *layer = gis.Layers()->Items(0);
    // The layer comes back as the same class it was saved as.
    EXPECT_NE(dynamic_cast<TypeParam *>(layer), nullptr);
    EXPECT_TRUE(layer->GetActive());
    const bool user = std::is_same_v<TypeParam, TVyUserLayer>;
    // Only the user layer writes its header at close.
    EXPECT_EQ(layer->LayerInfo()->GetSelectable(), !user);
}
