/*
 * Checks that a map saves to one file and loads back the same. The file holds a header, then for
 * each layer an int32 name length, the name bytes, a TVyLayerHeader and that layer's records, then
 * the guidelines and clip polygon at the tail. BuildMap fills a map that each test saves inside
 * its own scope. The test then reloads the file, patches it byte by byte, or damages it through
 * FileBytes and WriteBytes. Loading is checked with a foreign file ID, a layer the insert hook
 * refuses, a layer name rewritten into a path, and files cut short or given counts that run past
 * their end; saving is checked to do nothing without a file name or when read-only.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "framework/model/core/VyCodec.h"
#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/entities/VyRectangle.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/model/system/VyReporter.h"
#include "framework/storage/layers/VyCADMemoryLayer.h"
#include "framework/storage/layers/VyLayerHeader.h"
#include "framework/storage/map/VyCAD.h"
#include "framework/storage/map/VyLayers.h"
#include "framework/storage/map/VyMapInfo.h"

namespace {

// Gives an empty array when the file can't be opened, so a missing file compares as empty instead
// of stopping the test.
QByteArray FileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE inside a void helper only returns from this helper; the calling test goes on after a
// failed open.
void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Creates a memory layer and opens it so AddBox can add records to it; the layer is looked up by
// the index CreateLayerObject returned.
TVyBaseLayer *AddLayer(TVyCAD &map, const QString &name)
{
    const int index = map.MapLayers()->CreateLayerObject(name, lkMemory);
    EXPECT_GE(index, 0);
    TVyBaseLayer *layer = map.Layers()->Items(index);
    layer->DoOpen();
    return layer;
}

// Adds a 10 by 5 rectangle starting at (x, 0), and AddEntity must return a positive record number.
// Boxes at 0, 20 and 40 become records 1, 2 and 3.
void AddBox(TVyBaseLayer *layer, double x)
{
    TVyRectangle box(TVyPoint{x, 0}, TVyPoint{x + 10, 5});
    EXPECT_GT(layer->AddEntity(&box), 0);
}

// Two layers (the first empty), unsorted guidelines and a clip triangle.
void BuildMap(TVyCAD &map)
{
    map.SetActive(true);
    AddLayer(map, "EMPTY");
    // The non-ASCII name makes the save store it as CP949 bytes, which the first test reads back.
    TVyBaseLayer *rivers = AddLayer(map, QString::fromUtf8("하천"));
    AddBox(rivers, 0);
    AddBox(rivers, 20);
    AddBox(rivers, 40);
    // 7.5 goes in before -3, so the saved order differs from the sorted order a load gives back.
    map.HGuidelines.Add(7.5);
    map.HGuidelines.Add(-3);
    map.VGuidelines.Add(1);
    // Three clip points take 3 * 16 bytes at the very end of the file.
    map.ClipPolygonalArea().AddPoint2D(0, 0);
    map.ClipPolygonalArea().AddPoint2D(10, 0);
    map.ClipPolygonalArea().AddPoint2D(5, 5);
    map.ProjectionParameters << "proj=tmerc"
                             << "lat_0=38";
}

TEST(CadMap, SavesTheFileLayoutAndLoadsItBack)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("page.cad");
    {
        TVyCAD map;
        BuildMap(map);
        // Deletes record 2, the box at x = 20, so the file holds two boxes and the one at 40
        // becomes record 2 on load.
        map.Layers()->Items(1)->DeleteEntity(2);
        map.SaveAs(file);
        EXPECT_FALSE(map.Modified());
        // Saving keeps the map's projection parameters.
        EXPECT_EQ(map.ProjectionParameters, QStringList({"proj=tmerc", "lat_0=38"}));
        // The layers keep no files of their own.
        EXPECT_FALSE(QFile::exists(dir.filePath("EMPTY.VC2")));
    }
    // The file is read only after the saving map has gone out of scope.
    const QByteArray bytes = FileBytes(file);
    TVyMemoryStream s(bytes.constData(), bytes.size());
    const TVyMapHeader header = TVyMapHeader::FromBytes(s.ReadBytes(TVyMapHeader::Size));
    EXPECT_EQ(header.FileID, 8206);
    EXPECT_EQ(header.Version, 200);
    EXPECT_EQ(header.NumLayers, 2);
    ASSERT_EQ(s.ReadInt32(), 5);
    EXPECT_EQ(s.ReadBytes(5), QByteArray("EMPTY"));
    TVyLayerHeader empty;
    s.ReadBuffer(empty.Bytes.data(), TVyLayerHeader::Size);
    EXPECT_EQ(empty.RecordCount(), 0);
    // The stored length is the CP949 byte count, not the character count.
    const QByteArray rivers = StringToCp949(QString::fromUtf8("하천"));
    ASSERT_EQ(s.ReadInt32(), rivers.size());
    EXPECT_EQ(s.ReadBytes(rivers.size()), rivers);
    TVyLayerHeader second;
    s.ReadBuffer(second.Bytes.data(), TVyLayerHeader::Size);
    EXPECT_EQ(second.RecordCount(), 2);  // the deleted record is not saved
    // The tail: guideline counts and values, then the clip polygon.
    const int64_t tail = 4 + 4 + 8 * 3 + 4 + 16 * 3;
    // tail = 4 + 4 + 8 * 3 + 4 + 16 * 3 = 84 bytes: the two guideline counts, three doubles, the
    // clip point count and three points of two doubles each.
    s.SetPosition(bytes.size() - tail);
    // The horizontal count (2) comes first, then the vertical count (1), then every horizontal
    // value before the vertical one.
    EXPECT_EQ(s.ReadInt32(), 2);
    EXPECT_EQ(s.ReadInt32(), 1);
    EXPECT_EQ(s.ReadDouble(), 7.5);  // in list order
    EXPECT_EQ(s.ReadDouble(), -3);
    EXPECT_EQ(s.ReadDouble(), 1);
    EXPECT_EQ(s.ReadInt32(), 3);

    // A load goes through SetFileName followed by SetActive(true).
    TVyCAD loaded;
    loaded.SetFileName(file);
    loaded.SetActive(true);
    ASSERT_TRUE(loaded.Active());
    ASSERT_EQ(loaded.Layers()->Count(), 2);
    TVyBaseLayer *layer = loaded.Layers()->Items(1);
    EXPECT_EQ(layer->Name(), QString::fromUtf8("하천"));
    ASSERT_EQ(layer->GetRecordCount(), 2);
    TVyRect box;
    layer->SetRecno(2);
    layer->RecExtension(box);
    EXPECT_EQ(box.X1, 40);                 // the third box is record 2 now
    EXPECT_EQ(loaded.HGuidelines[0], -3);  // sorted on load
    EXPECT_EQ(loaded.HGuidelines[1], 7.5);
    EXPECT_EQ(loaded.ClipPolygonalArea().Count(), 3);
    EXPECT_FALSE(loaded.Modified());
    EXPECT_NE(dynamic_cast<TVyCADMemoryLayer *>(layer), nullptr);

    // Saved again, the file is the same but for the guidelines' order.
    loaded.SaveAs(dir.filePath("again.cad"));
    const QByteArray again = FileBytes(dir.filePath("again.cad"));
    // Only the three guideline doubles may differ. The head up to the tail and the last 52 bytes
    // (clip count and points) must match, while the sorted -3, 7.5 replaces the saved 7.5, -3.
    ASSERT_EQ(again.size(), bytes.size());
    EXPECT_EQ(again.left(bytes.size() - tail), bytes.left(bytes.size() - tail));
    EXPECT_EQ(again.right(16 * 3 + 4), bytes.right(16 * 3 + 4));
}

TEST(CadMap, WrongHeaderIsReportedOnceAndTheRestLoads)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("page.cad");
    {
        TVyCAD map;
        BuildMap(map);
        // Names a layer the map doesn't hold, so the load has to clear it.
        map.Info()->SetAerialViewLayer("NOSUCHLAYER");
        map.SaveAs(file);
    }
    QByteArray bytes = FileBytes(file);
    // Changes only the first byte, which the comment marks as the file ID; every layer's bytes
    // stay intact.
    bytes[0] = 0x11;  // file ID
    WriteBytes(file, bytes);
    TVyRecordingDialogs dialogs;
    TVyDialogsScope scope(dialogs);
    // Reports of the lower layers show as boxes, as in the program.
    TVyDialogsReporter scopeBoxes;
    TVyReporterScope scopeReports{scopeBoxes};
    TVyCAD map;
    map.SetFileName(file);
    map.SetActive(true);
    // The wrong header is shown once even though the layers go on loading.
    ASSERT_EQ(dialogs.Shown.size(), 1u);
    EXPECT_EQ(dialogs.Shown[0].Text, "This file is not a VyCAD file !");
    EXPECT_EQ(dialogs.Shown[0].Caption, "Error");
    EXPECT_EQ(map.Layers()->Count(), 2);
    // The aerial-view name that names no layer is cleared; still unmodified.
    EXPECT_TRUE(map.Info()->GetAerialViewLayer().isEmpty());
    // Clearing the dangling aerial-view name doesn't mark the map modified.
    EXPECT_FALSE(map.Modified());
}

TEST(CadMap, VetoedLayerIsSkippedAndTheFileStaysInStep)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("page.cad");
    {
        TVyCAD map;
        BuildMap(map);
        // A third layer after the vetoed one shows whether the reader steps over the vetoed
        // layer's bytes.
        AddBox(AddLayer(map, "THIRD"), 100);
        map.SaveAs(file);
    }
    TVyCAD map;
    // The hook sets proceed to false only for the rivers layer, so EMPTY and THIRD load.
    map.OnBeforeInsertLayer = [](void *, const QString &name, bool &proceed) {
        proceed = name != QString::fromUtf8("하천");
    };
    map.SetFileName(file);
    map.SetActive(true);
    ASSERT_EQ(map.Layers()->Count(), 2);
    EXPECT_EQ(map.Layers()->Items(1)->Name(), "THIRD");
    // THIRD lands at index 1 with its one record, and the guideline count after it reads 2.
    // Together these show the skipped layer's records were passed over in full.
    EXPECT_EQ(map.Layers()->Items(1)->GetRecordCount(), 1);
    EXPECT_EQ(map.HGuidelines.Count(), 2);
}

// Layer names come from the file: a name with a path never makes the
// layer read or write a file there.
TEST(CadMap, LayerNamesReachNoFiles)
{
    QTemporaryDir dir;
    const QString outside = dir.filePath("outside");
    const QString file = dir.filePath("page.cad");
    {
        TVyCAD map;
        map.SetActive(true);
        AddBox(AddLayer(map, "L"), 0);
        map.SaveAs(file);
    }
    // Rename the stored layer to a path that holds a ".VC2" file.
    QByteArray bytes = FileBytes(file);
    // The stored name "L" is one byte. The new file keeps the header, writes the path's length and
    // bytes, then copies everything after the old 4-byte length and 1-byte name.
    const QByteArray path = outside.toLocal8Bit();
    QByteArray changed = bytes.left(TVyMapHeader::Size);
    const int32_t n = int32_t(path.size());
    changed.append(reinterpret_cast<const char *>(&n), 4);
    changed.append(path);
    changed.append(bytes.mid(TVyMapHeader::Size + 4 + 1));
    WriteBytes(file, changed);
    // The file sits where a layer file named after the path would be; load and save must leave it
    // untouched.
    WriteBytes(outside + ".VC2", "not a layer");

    TVyCAD map;
    map.SetFileName(file);
    map.SetActive(true);
    ASSERT_EQ(map.Layers()->Count(), 1);
    // The layer still gets its one record from the map file itself.
    EXPECT_EQ(map.Layers()->Items(0)->GetRecordCount(), 1);
    map.SaveAs(dir.filePath("copy.cad"));
    EXPECT_EQ(FileBytes(outside + ".VC2"), QByteArray("not a layer"));
}

// One way to damage a saved file, with a label for the failure messages.
struct TBadCase {
    const char *What;
    std::function<void(QByteArray &)> Damage;
};

TEST(CadMap, DamagedFilesRaiseAndLeaveTheFileAlone)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("page.cad");
    {
        TVyCAD map;
        BuildMap(map);
        map.SaveAs(file);
    }
    const QByteArray good = FileBytes(file);
    const int64_t tail = 4 + 4 + 8 * 3 + 4 + 16 * 3;
    // Overwrites four bytes in place with an int32.
    auto putInt = [](QByteArray &b, qsizetype at, int32_t v) { std::memcpy(b.data() + at, &v, 4); };
    // The first name's length becomes 1 << 30, and the horizontal count at the start of the
    // 84-byte tail becomes 100000000 doubles. The clip count 52 bytes from the end becomes
    // 50000000 points. The last cut stops 100 bytes past the name EMPTY, inside the first layer
    // header.
    const TBadCase cases[] = {
        {"cut in the header", [](QByteArray &b) { b.truncate(100); }},
        {"more layers than the file holds",
         [](QByteArray &b) {
             // Puts 300 in the two bytes at offset 4, which the case treats as the layer count;
             // the file holds 2 layers.
             const int16_t layers = 300;
             std::memcpy(b.data() + 4, &layers, 2);
         }},
        {"name longer than the file",
         [&](QByteArray &b) { putInt(b, TVyMapHeader::Size, 1 << 30); }},
        {"guideline count past the end",
         [&](QByteArray &b) { putInt(b, b.size() - tail, 100000000); }},
        {"clip count past the end",
         [&](QByteArray &b) { putInt(b, b.size() - 16 * 3 - 4, 50000000); }},
        {"cut in a layer", [](QByteArray &b) { b.truncate(TVyMapHeader::Size + 4 + 5 + 100); }},
    };
    for (const TBadCase &c : cases) {
        QByteArray bytes = good;
        c.Damage(bytes);
        WriteBytes(file, bytes);
        TVyCAD map;
        map.SetFileName(file);
        // Every damage must make SetActive throw EVyError.
        EXPECT_THROW(map.SetActive(true), EVyError) << c.What;
        // A failed load must not write anything back to the file.
        EXPECT_EQ(FileBytes(file), bytes) << c.What;
    }
}

TEST(CadMap, ReadOnlyOrNamelessSaveDoesNothing)
{
    QTemporaryDir dir;
    TVyCAD map;
    BuildMap(map);
    // A save with no file name writes nothing.
    map.SaveAs(QString());
    map.ReadOnly = true;
    // With ReadOnly set, SaveAs doesn't create the file.
    map.SaveAs(dir.filePath("x.cad"));
    EXPECT_FALSE(QFile::exists(dir.filePath("x.cad")));
    map.SetAbout("other");
    // The About text keeps its default after SetAbout on this map, which is now read-only.
    EXPECT_EQ(map.About(), "VyCAD 2.0");
}

}  // namespace
