// The map document: a document written on Windows (CR LF, CP949 names,
// backslash paths, letter case that differs from the files on disk, layers
// in the document's folder, a stored subfolder and the layers folder) opens
// with every layer and saves back byte for byte; the projection section is
// rewritten whole; entries that leave the map's folders are refused; a
// layer that cannot be opened leaves the rest of the map open; a document
// marked read-only writes nothing; the map header's rules.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <functional>
#include <map>
#include <memory>

#include "framework/model/core/VyCodec.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/layers/VyBaseLayerInfo.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/model/system/VyIniFile.h"
#include "framework/model/system/VyReporter.h"
#include "framework/storage/layers/VyLayer.h"
#include "framework/storage/layers/VyUserLayer.h"
#include "framework/storage/layers/VyVirtualLayer.h"
#include "framework/storage/map/VyGIS.h"
#include "framework/storage/map/VyLayerCreators.h"
#include "framework/storage/map/VyLayers.h"
#include "framework/storage/map/VyMapInfo.h"
#include "framework/storage/tests/support/VyMapTestFiles.h"
#include "framework/storage/zones/VyZoneClassFile.h"

namespace {

// Collects each message a TVyGIS reports through OnError, so a test can check how many were raised
// and what they name; the sender, the number and the flag passed with each message are ignored.
struct Errors {
    QStringList Messages;
    void Attach(TVyGIS &gis)
    {
        // Attach replaces any handler already set; the lambda keeps a pointer to this Errors
        // object.
        gis.OnError = [this](void *, const QString &msg, int, bool &) { Messages << msg; };
    }
};

// Map folder "Map" with "Rivers" below it, and a layers folder "Common".
struct WindowsMap {
    // Holds every file of the fixture; one test turns its auto-removal off when the save differs,
    // so the saved copy stays for inspection.
    QTemporaryDir dir;
    QString map, common, doc;
    QByteArray docBytes;

    WindowsMap()
    {
        map = dir.filePath("Map");
        common = dir.filePath("Common");
        QDir().mkpath(map + "/Rivers");
        QDir().mkpath(common);
        doc = map + "/Map1.VM2";
        MakeNativeLayerFiles(map + "/Roads", 3);
        MakeNativeLayerFiles(map + "/Rivers/" + QString::fromUtf8("하천"), 5, 10);
        MakeNativeLayerFiles(common + "/BRIDGES", 2, 20);
        const QString ext = QString::fromUtf8("금강");
        {
            // A map used only so the virtual and user layers have a layer list to be made in; the
            // map itself is never opened or saved.
            TVyGIS g;
            auto *v = new TVyVirtualLayer(g.Layers(), map + "/Virt");
            v->CreateFiles(map + "/Virt");
            // The user layer is made with "rivers" in lower case while its files go under
            // "Rivers", and the document later spells it "Rivers" again, so finding it depends on
            // names matching whatever their letter case.
            auto *u = new TVyUserLayer(g.Layers(), map + "/rivers/" + ext);
            u->CreateFiles(map + "/Rivers/" + ext);
        }
        // The exact bytes a save must reproduce: Windows line ends, CP949 names, and keys in the
        // order the map writes them.
        docBytes = WindowsText({
            "[General]",
            "Version=200",
            "FileID=8206",
            "NumLayers=5",
            "Extension_X1=0.0000000000000000",
            "Extension_Y1=0.0000000000000000",
            "Extension_X2=21.5000000000000000",
            "Extension_Y2=1.0000000000000000",
            QString::fromUtf8("CurrentLayer=하천"),
            "AerialViewLayer=ROADS",
            "LastView_X1=-1.2500000000000000",
            "LastView_Y1=0.0000000000000000",
            "LastView_X2=30.0000000000000000",
            "LastView_Y2=2.5000000000000000",
            "CoordSystem=2",
            "CoordsUnits=0",
            "DrawBoxColor=-16777211",
            "IsAreaClipped=0",
            "AreaClipped_X1=0.0000000000000000",
            "AreaClipped_Y1=0.0000000000000000",
            "AreaClipped_X2=0.0000000000000000",
            "AreaClipped_Y2=0.0000000000000000",
            "ClipAreaKind=0",
            "HGuidelines=2",
            "VGuidelines=0",
            "ClipPolygonalArea=0",
            "[Layers]",
            "FileName0=C:\\GIS\\Map\\ROADS",
            "LayerType0=0",
            QString::fromUtf8("FileName1=C:\\GIS\\Map\\RIVERS\\하천"),
            "LayerType1=0",
            "FileName2=D:\\Shared\\Layers\\Bridges",
            "LayerType2=0",
            "FileName3=C:\\GIS\\Map\\VIRT",
            "LayerType3=4",
            QString::fromUtf8("FileName4=C:\\GIS\\Map\\Rivers\\금강"),
            "LayerType4=5",
            "[Projection]",
            "Datum=Bessel 1841",
            QString::fromUtf8("Name=중부원점"),
            "[HGuidelines]",
            "Coord0=-3.0000000000000000",
            "Coord1=7.5000000000000000",
        });
        // Written only once every layer file exists, so any map that opens it finds all five
        // layers.
        WriteFileBytes(doc, docBytes);
    }
};

// Returns null when the named layer is not a native TVyLayer, because of the dynamic_cast.
TVyLayer *Native(TVyGIS &gis, const QString &name)
{
    return dynamic_cast<TVyLayer *>(gis.Layers()->LayerByName(name));
}

}  // namespace

TEST(MapDocument, WindowsDocumentOpensEveryLayerAndSavesTheSameBytes)
{
    WindowsMap w;
    TVyGIS gis;
    Errors errors;
    errors.Attach(gis);
    // Without this, BRIDGES, listed under D:\Shared\Layers, would have no folder on this machine
    // to be found in.
    gis.LayersSubdir = w.common;
    gis.SetFileName(w.doc);
    gis.SetActive(true);
    ASSERT_TRUE(gis.Active());
    EXPECT_TRUE(errors.Messages.isEmpty()) << errors.Messages.join("|").toStdString();
    // One layer per entry, kept in the document's order.
    ASSERT_EQ(gis.Layers()->Count(), 5);
    const struct {
        const char *name;
        int type;
        int records;
        const char *path;
    } want[] = {
        {"Roads", ltNative, 3, "Map/Roads"},        {"하천", ltNative, 5, "Map/Rivers/하천"},
        {"BRIDGES", ltNative, 2, "Common/BRIDGES"}, {"Virt", ltVirtual, 0, "Map/Virt"},
        {"금강", ltUser, 0, "Map/Rivers/금강"},
    };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(want[i].name);
        TVyBaseLayer *layer = gis.Layers()->Items(i);
        EXPECT_EQ(layer->Name(), QString::fromUtf8(want[i].name));
        // LayerType 0, 4 and 5 in the document give the native, virtual and user types.
        EXPECT_EQ(LayerTypeOf(layer), want[i].type);
        EXPECT_TRUE(layer->GetActive());
        EXPECT_EQ(layer->GetRecordCount(), want[i].records);
        // FileName is the path found on disk, not the entry: "C:\GIS\Map\ROADS" becomes
        // <tmp>/Map/Roads, in the letter case the disk has.
        EXPECT_EQ(layer->FileName(), QDir(w.dir.path()).filePath(QString::fromUtf8(want[i].path)));
    }
    EXPECT_EQ(gis.Info()->GetCurrentLayer(), QString::fromUtf8("하천"));
    // The stored name keeps the document's spelling "ROADS" even though the layer itself is named
    // "Roads".
    EXPECT_EQ(gis.Info()->GetAerialViewLayer(), "ROADS");
    TVyRect lastView;
    gis.Info()->GetLastView(lastView);
    // Built from LastView_X1, Y1, X2 and Y2, in that order.
    EXPECT_EQ(lastView, (TVyRect{-1.25, 0, 30, 2.5}));
    EXPECT_EQ(gis.ProjectionParameters,
              QStringList({"Datum=Bessel 1841", QString::fromUtf8("Name=중부원점")}));
    // Only HGuidelines is checked; the document's VGuidelines=0 lists none.
    ASSERT_EQ(gis.HGuidelines.Count(), 2);
    EXPECT_EQ(gis.HGuidelines[0], -3.0);
    // DrawBoxColor=-16777211 is read as an unsigned value: -16777211 + 4294967296 = 4278190085 =
    // 0xFF000005.
    EXPECT_EQ(gis.Info()->GetDrawBoxColor(), 0xFF000005u);

    gis.Save();
    const QByteArray saved = ReadFileBytes(w.doc);
    if (saved != w.docBytes) WriteFileBytes(w.dir.filePath("saved.txt"), saved);
    EXPECT_TRUE(saved == w.docBytes)
        << "saved form differs: " << w.dir.filePath("saved.txt").toStdString();
    w.dir.setAutoRemove(saved == w.docBytes);
}

// Replacing the parameter list and saving must drop the old Datum and Name lines, not merge the
// new line into them; reopening shows only what was written.
TEST(MapDocument, ProjectionSectionIsRewrittenWhole)
{
    WindowsMap w;
    {
        TVyGIS gis;
        gis.LayersSubdir = w.common;
        gis.SetFileName(w.doc);
        gis.SetActive(true);
        // Both Bessel 1841 and Name=중부원점 go with this assignment.
        gis.ProjectionParameters = QStringList{"Datum=WGS84"};
        gis.Save();
    }
    TVyGIS gis;
    gis.LayersSubdir = w.common;
    gis.SetFileName(w.doc);
    gis.SetActive(true);
    EXPECT_EQ(gis.ProjectionParameters, QStringList{"Datum=WGS84"});
}

// Guidelines added as 5 then -2 come back in ascending order, -2 then 5.
TEST(MapDocument, GuidelinesAndClipPolygonRoundTrip)
{
    QTemporaryDir dir;
    const QString doc = dir.filePath("a.VM2");
    {
        TVyGIS gis;
        gis.CreateNew(doc);
        gis.HGuidelines.Add(5);
        gis.HGuidelines.Add(-2);
        gis.Save();
        const QByteArray text = ReadFileBytes(doc);
        // Matching "=2\n" only works if a document made by CreateNew ends its lines with LF alone,
        // unlike the CR LF of the Windows document.
        EXPECT_TRUE(text.contains("HGuidelines=2\n"));
        EXPECT_TRUE(text.contains("ClipPolygonalArea=0\n"));
        // With no points in the clip polygon, only its count line is written and no section of its
        // own.
        EXPECT_FALSE(text.contains("[ClipPolygonalArea]"));
        gis.ClipPolygonalArea().AddPoint2D(1, 2);
        gis.ClipPolygonalArea().AddPoint2D(3, 4);
        // The second save, now with two points, must write the section that the first save left
        // out.
        gis.Save();
    }
    TVyGIS gis;
    gis.SetFileName(doc);
    gis.SetActive(true);
    ASSERT_EQ(gis.HGuidelines.Count(), 2);
    EXPECT_EQ(gis.HGuidelines[0], -2.0);
    EXPECT_EQ(gis.HGuidelines[1], 5.0);
    ASSERT_EQ(gis.ClipPolygonalArea().Count(), 2);
    EXPECT_EQ(gis.ClipPolygonalArea()[1].Y, 4.0);
}

// A document with no [General] section shows exactly one box and loads none of the layers that
// [Layers] lists.
TEST(MapDocument, DocumentWithoutGeneralShowsOneBoxAndLoadsNothing)
{
    QTemporaryDir dir;
    const QString doc = dir.filePath("a.VM2");
    WriteFileBytes(doc, "[Layers]\r\nFileName0=X\r\n");
    // Records boxes instead of showing them, for as long as the scope on the next line lasts.
    TVyRecordingDialogs dialogs;
    TVyDialogsScope scope(dialogs);
    // Reports of the lower layers show as boxes, as in the program.
    TVyDialogsReporter scopeBoxes;
    // Routes reports from lower layers into those boxes, so any extra report would become a second
    // box and fail the count of one.
    TVyReporterScope scopeReports{scopeBoxes};
    TVyGIS gis;
    gis.SetFileName(doc);
    gis.SetActive(true);
    ASSERT_EQ(dialogs.Shown.size(), 1u);
    EXPECT_EQ(dialogs.Shown[0].Text, "This file is not a VyCAD file !");
    EXPECT_EQ(dialogs.Shown[0].Caption, "Error");
    // The header keeps FileID 0, since no [General] section was read.
    EXPECT_EQ(gis.Info()->Header().FileID, 0);
    EXPECT_EQ(gis.Layers()->Count(), 0);
}

// The entry's folder Q:\Gone\Away does not exist, so the layer is looked up by its last name
// "roads" in the document's folder and found as Roads, with no error reported.
TEST(MapDocument, EntryWhoseFolderIsGoneIsFoundInTheDocumentFolder)
{
    QTemporaryDir dir;
    MakeNativeLayerFiles(dir.filePath("Roads"), 1);
    const QString doc = dir.filePath("a.VM2");
    WriteFileBytes(doc, WindowsText({"[General]", "Version=200", "FileID=8206", "NumLayers=1",
                                     "[Layers]", "FileName0=Q:\\Gone\\Away\\roads"}));
    TVyGIS gis;
    Errors errors;
    errors.Attach(gis);
    gis.SetFileName(doc);
    gis.SetActive(true);
    EXPECT_TRUE(errors.Messages.isEmpty());
    ASSERT_EQ(gis.Layers()->Count(), 1);
    EXPECT_EQ(LayerTypeOf(gis.Layers()->Items(0)), ltNative);
    EXPECT_EQ(gis.Layers()->Items(0)->GetRecordCount(), 1);
}

// Entries that lead out of the map's folders: a relative climb, an
// absolute path of this machine and a symbolic link inside the folder.
TEST(MapDocument, EntriesLeavingTheMapFoldersAreRefusedByName)
{
    QTemporaryDir dir;
    // The outside folder sits next to the map folder, so a ".." step from the map reaches it.
    const QString map = dir.filePath("map"), outside = dir.filePath("outside");
    QDir().mkpath(map);
    QDir().mkpath(outside);
    MakeNativeLayerFiles(outside + "/Secret", 1);
    // A link inside the map folder that leads to the outside folder; the test stops if the link
    // cannot be made.
    ASSERT_TRUE(QFile::link(outside, map + "/link"));
    // Proves later that no file in the outside folder was made, changed or removed.
    const auto before = FolderSnapshot(outside);
    const QString doc = map + "/a.VM2";
    // Four entries: a relative climb, this machine's absolute path, a path through the link, and a
    // virtual layer whose file does not exist yet. Only the last has a LayerType line.
    WriteFileBytes(doc, WindowsText({"[General]", "Version=200", "FileID=8206", "NumLayers=4",
                                     "[Layers]", "FileName0=..\\outside\\Secret",
                                     "FileName1=" + outside + "/Secret", "FileName2=link\\Secret",
                                     "FileName3=..\\outside\\Ghost", "LayerType3=4"}));
    TVyGIS gis;
    Errors errors;
    errors.Attach(gis);
    // The layers folder is the map folder itself, so it offers no second place to look.
    gis.LayersSubdir = map;
    gis.SetFileName(doc);
    gis.SetActive(true);
    // Each entry must raise exactly one message that starts with its own key, so one refusal
    // cannot stand in for another.
    for (const char *entry : {"FileName0", "FileName1", "FileName2", "FileName3"})
        EXPECT_EQ(
            errors.Messages.filter(QString::fromLatin1(entry) + " names a folder outside").size(),
            1)
            << entry << ": " << errors.Messages.join("|").toStdString();
    // The three native entries are not found anywhere else; the virtual
    // layer gets its header in the map's own folder.
    ASSERT_EQ(gis.Layers()->Count(), 1);
    // Only the virtual entry makes a layer, named by its last part and placed in the map's folder.
    EXPECT_EQ(gis.Layers()->Items(0)->FileName(), map + "/Ghost");
    EXPECT_TRUE(QFile::exists(map + "/Ghost.VD2"));
    EXPECT_FALSE(QFile::exists(outside + "/Ghost.VD2"));
    // Closing before the snapshot makes anything written when the map closes count too.
    gis.Close();
    EXPECT_EQ(FolderSnapshot(outside), before);
}

TEST(MapDocument, LayerThatCannotOpenLeavesTheRestOpenAndItsEntryKept)
{
    QTemporaryDir dir;
    MakeNativeLayerFiles(dir.filePath("Good"), 2);
    MakeNativeLayerFiles(dir.filePath("Bad"), 2);
    // An index that holds fewer slots than the header's record count.
    QByteArray index = ReadFileBytes(dir.filePath("Bad.VX2"));
    // Keeps only the first 76 bytes of the index, fewer than the header's two records need.
    index.truncate(38 + 38);
    WriteFileBytes(dir.filePath("Bad.VX2"), index);
    // Taken after the damage, so the check at the end shows opening and saving did not repair or
    // rewrite Bad's files.
    const auto before = FolderSnapshot(dir.path());
    const QString doc = dir.filePath("a.VM2");
    WriteFileBytes(
        doc, WindowsText({"[General]", "Version=200", "FileID=8206", "NumLayers=2", "[Layers]",
                          "FileName0=Bad", "LayerType0=0", "FileName1=Good", "LayerType1=0"}));
    const QByteArray docBytes = ReadFileBytes(doc);
    {
        TVyGIS gis;
        Errors errors;
        errors.Attach(gis);
        gis.SetFileName(doc);
        gis.SetActive(true);
        // Exactly one message, naming the layer and calling it corrupted; Good raises none.
        ASSERT_EQ(errors.Messages.size(), 1) << errors.Messages.join("|").toStdString();
        EXPECT_TRUE(errors.Messages[0].contains("Bad")) << errors.Messages[0].toStdString();
        EXPECT_TRUE(errors.Messages[0].contains("corrupted")) << errors.Messages[0].toStdString();
        // The failed layer stays in the list, inactive, so its entry can still be saved; Good
        // opens with its 2 records.
        ASSERT_EQ(gis.Layers()->Count(), 2);
        EXPECT_FALSE(gis.Layers()->Items(0)->GetActive());
        EXPECT_TRUE(gis.Layers()->Items(1)->GetActive());
        EXPECT_EQ(gis.Layers()->Items(1)->GetRecordCount(), 2);
        gis.Save();
    }
    const QByteArray saved = ReadFileBytes(doc);
    // The entry of the layer that failed to open is saved unchanged, with its type on the next
    // line.
    EXPECT_TRUE(saved.contains("FileName0=Bad\r\nLayerType0=0")) << saved.toStdString();
    auto after = FolderSnapshot(dir.path());
    for (const char *f : {"/Bad.VD2", "/Bad.VX2"})
        EXPECT_EQ(after[QString::fromLatin1(f)], before.at(QString::fromLatin1(f))) << f;
}

TEST(MapDocument, ReadOnlyDocumentOpensEveryLayerAndWritesNothing)
{
    WindowsMap w;
    // Leaves only read permission for owner and group, which makes the map open read-only.
    ASSERT_TRUE(QFile::setPermissions(w.doc, QFile::ReadOwner | QFile::ReadGroup));
    const auto before = FolderSnapshot(w.dir.path());
    {
        TVyGIS gis;
        gis.LayersSubdir = w.common;
        gis.SetFileName(w.doc);
        gis.SetActive(true);
        EXPECT_TRUE(gis.ReadOnly);
        ASSERT_EQ(gis.Layers()->Count(), 5);
        // All five layers open even though the document cannot be written.
        for (int i = 0; i < 5; ++i) EXPECT_TRUE(gis.Layers()->Items(i)->GetActive()) << i;
        EXPECT_EQ(Native(gis, "Roads")->GetRecordCount(), 3);
        gis.Save();
    }
    const auto after = FolderSnapshot(w.dir.path());
    // Catches files that changed or were added; the size check below catches files that were
    // removed.
    for (const auto &[name, bytes] : after) {
        const auto it = before.find(name);
        EXPECT_TRUE(it != before.end() && it->second == bytes) << name.toStdString();
    }
    EXPECT_EQ(after.size(), before.size());
}

// A document whose counts do not read cleanly is kept as it is: opening
// says so (naming the file), saving writes nothing until confirmed.
TEST(MapDocument, DocumentThatDidNotReadCleanlyIsNotWrittenBack)
{
    // A negative count, a count that is not a number, a count larger than the entries listed, and
    // a negative guideline count.
    const char *counts[] = {"NumLayers=-7", "NumLayers=x", "NumLayers=9", "HGuidelines=-1"};
    for (const char *count : counts) {
        SCOPED_TRACE(count);
        QTemporaryDir dir;
        MakeNativeLayerFiles(dir.filePath("Roads"), 2);
        const QString doc = dir.filePath("a.VM2");
        QStringList lines = {"[General]", "Version=200",     "FileID=8206", count,
                             "[Layers]",  "FileName0=Roads", "LayerType0=0"};
        // For the HGuidelines case a valid NumLayers=1 is added, so only the guideline count is at
        // fault.
        if (!QByteArray(count).startsWith("NumLayers")) lines.insert(3, "NumLayers=1");
        WriteFileBytes(doc, WindowsText(lines));
        const QByteArray before = ReadFileBytes(doc);
        {
            TVyGIS gis;
            gis.SetFileName(doc);
            gis.SetActive(true);
            // Reading went wrong, so writing back is held, and the single notice names the
            // document's full path.
            EXPECT_TRUE(gis.WriteBackHeld());
            ASSERT_EQ(gis.OpenNotices().size(), 1);
            EXPECT_TRUE(gis.OpenNotices()[0].contains(doc)) << gis.OpenNotices()[0].toStdString();
            gis.Save();
            // Saving under the document's own name is held too, like Save.
            gis.SaveAs(doc);
            EXPECT_EQ(ReadFileBytes(doc), before);
            // Under another name it is a new document.
            gis.SaveAs(dir.filePath("b.VM2"));
            EXPECT_TRUE(QFile::exists(dir.filePath("b.VM2")));
        }
        // Closing the map does not write the held document either.
        EXPECT_EQ(ReadFileBytes(doc), before);
    }
    // Confirmed, it is written.
    QTemporaryDir dir;
    const QString doc = dir.filePath("a.VM2");
    WriteFileBytes(doc, WindowsText({"[General]", "Version=200", "FileID=8206", "NumLayers=-7"}));
    TVyGIS gis;
    gis.SetFileName(doc);
    gis.SetActive(true);
    // Only after confirming is the document written, its negative count now stored as 0.
    gis.ConfirmWriteBack();
    gis.Save();
    EXPECT_TRUE(ReadFileBytes(doc).contains("NumLayers=0"));
}

TEST(MapHeader, GeographicSystemForcesDegrees)
{
    TVyGIS gis;
    TVyMapInfo &info = *gis.Info();
    // System 1 sets the units to degrees, and a later attempt to set units 3 is ignored while it
    // stays.
    info.SetCoordSystem(1);
    EXPECT_EQ(info.GetCoordsUnits(), cudeg);
    info.SetCoordsUnits(TVyCoordsUnits(3));
    EXPECT_EQ(info.GetCoordsUnits(), cudeg);
    info.SetCoordSystem(0);
    // Under system 0 the same units are kept as given.
    info.SetCoordsUnits(TVyCoordsUnits(3));
    EXPECT_EQ(info.GetCoordsUnits(), TVyCoordsUnits(3));
}

TEST(MapHeader, StoredFormIsPackedLittleEndian)
{
    // Starts from the initial header, so the bytes left unset hold their default values.
    TVyMapHeader h = TVyMapHeader::Initial();
    h.CurrentLayer = CutMapHeaderName(QString(70, QLatin1Char('x')));
    h.CoordsUnits = 5;
    const QByteArray b = h.ToBytes();
    // The packed header is 232 bytes; its first two bytes, low byte first, hold 8206.
    ASSERT_EQ(b.size(), 232);
    EXPECT_EQ(uint8_t(b[0]) | uint8_t(b[1]) << 8, 8206);
    EXPECT_EQ(uint8_t(b[38]), 60);  // cut to 60
    // CoordsUnits is stored as a single byte.
    EXPECT_EQ(uint8_t(b[193]), 5);
    // The default colour 0xFF000005 is stored low byte first: 5 at byte 228 and 0xFF at byte 231.
    EXPECT_EQ(uint8_t(b[228]), 5);  // clWindow: system colour 5
    EXPECT_EQ(uint8_t(b[231]), 0xFF);
    const TVyMapHeader back = TVyMapHeader::FromBytes(b);
    // Packing what was read back gives the same bytes again.
    EXPECT_EQ(back.ToBytes(), b);
    // One byte short of 232 is refused with EVyStreamError.
    EXPECT_THROW(TVyMapHeader::FromBytes(b.left(231)), EVyStreamError);
    // A name cut inside a double-byte character keeps whole characters.
    EXPECT_EQ(CutMapHeaderName(QString(31, QChar(0xD558))).size(), 60);
    // With one more byte in front the total is 63 bytes; cutting at 60 would split a character, so
    // it drops to 1 + 29×2 = 59.
    EXPECT_EQ(CutMapHeaderName(QStringLiteral("a") + QString(31, QChar(0xD558))).size(), 59);
}

TEST(MapHeader, CurrentLayerChangesOnlyForAnotherName)
{
    TVyGIS gis;
    int events = 0;
    gis.OnCurrentLayerChange = [&](void *, const QString &) { ++events; };
    // The first call changes the layer and raises the single event.
    gis.Info()->SetCurrentLayer("Roads");
    // A name that differs only in letter case counts as the same layer: no event, and "Roads"
    // stays stored.
    gis.Info()->SetCurrentLayer("ROADS");
    EXPECT_EQ(events, 1);
    EXPECT_EQ(gis.Info()->GetCurrentLayer(), "Roads");
}

// A document listing a shapefile (type 2) and a DGN drawing (type 3) makes
// both layers from their files (their tables are the layers' own tests').
TEST(MapDocument, ShapefileAndDgnEntriesOpenTheirLayers)
{
    QTemporaryDir dir;
    const QString map = dir.filePath("Map");
    QDir().mkpath(map);
    const QString korea = QStringLiteral(USTRAVI_FIXTURES_DIR "/korea/municipalities-5186");
    // The shapefile needs all four files side by side; any copy that fails stops the test.
    for (const char *ext : {".shp", ".shx", ".dbf", ".cpg"})
        ASSERT_TRUE(QFile::copy(korea + ext, map + "/municipalities-5186" + ext));
    ASSERT_TRUE(QFile::copy(QStringLiteral(USTRAVI_FIXTURES_DIR "/dgn/provinces-gdal.dgn"),
                            map + "/provinces-gdal.dgn"));
    const QString doc = map + "/Map1.VM2";
    WriteFileBytes(doc, WindowsText({
                            "[General]",
                            "Version=200",
                            "FileID=8206",
                            "NumLayers=2",
                            "[Layers]",
                            "FileName0=C:\\GIS\\Map\\municipalities-5186",
                            "LayerType0=2",
                            "FileName1=C:\\GIS\\Map\\provinces-gdal",
                            "LayerType1=3",
                        }));
    TVyGIS gis;
    Errors errors;
    errors.Attach(gis);
    gis.SetFileName(doc);
    gis.SetActive(true);
    ASSERT_TRUE(gis.Active());
    ASSERT_EQ(gis.Layers()->Count(), 2) << errors.Messages.join("|").toStdString();
    TVyBaseLayer *shp = gis.Layers()->Items(0);
    EXPECT_EQ(LayerTypeOf(shp), ltShapefile);
    // 251 records come from the fixture shapefile; the DGN test only asks for at least one record.
    EXPECT_EQ(shp->GetRecordCount(), 251);
    TVyBaseLayer *dgn = gis.Layers()->Items(1);
    EXPECT_EQ(LayerTypeOf(dgn), ltDGN);
    EXPECT_GT(dgn->GetRecordCount(), 0);
}

// The map's table source is forgotten when the source goes away.
TEST(MapDocument, ProviderIsClearedWhenItGoesAway)
{
    TVyGIS gis;
    EXPECT_EQ(gis.Provider(), nullptr);
    auto provider = std::make_unique<TVyDataSetProvider>();
    gis.SetProvider(provider.get());
    EXPECT_EQ(gis.Provider(), provider.get());
    // Destroying the provider makes the map forget it, so Provider() no longer returns a destroyed
    // object.
    provider.reset();
    EXPECT_EQ(gis.Provider(), nullptr);
}

// A map opened and closed without a change leaves every file as it was,
// not even rewritten with the same bytes: neither the layers' projection
// texts (which here differ from the document's projection), nor headers
// of layers marked modified by changes that came to nothing.
TEST(MapDocument, UnchangedMapLeavesEveryFileAsItWas)
{
    WindowsMap w;
    // Every layer has its projection text (one made by another program).
    for (const char *layer : {"Map/Virt.VP2", "Map/Rivers/금강.VP2"})
        WriteFileBytes(w.dir.filePath(QString::fromUtf8(layer)), "[Projection]\r\n");
    // Taken after those files exist, so only the map's own open and close can make a difference.
    const auto before = FileStates(w.dir.path());
    {
        TVyGIS gis;
        gis.LayersSubdir = w.common;
        gis.SetFileName(w.doc);
        gis.SetActive(true);
        ASSERT_EQ(gis.Layers()->Count(), 5);
        EXPECT_FALSE(gis.Modified());
        // Locked and unlocked again: marked modified, nothing to write.
        for (int i = 0; i < gis.Layers()->Count(); ++i) {
            TVyBaseLayerInfo *info = gis.Layers()->Items(i)->LayerInfo();
            ASSERT_NE(info, nullptr);
            const bool locked = info->GetLocked();
            // Setting the lock and setting it back marks the layer info as changed, while there is
            // still nothing to write.
            info->SetLocked(!locked);
            info->SetLocked(locked);
        }
        // Closing the map, not Save, is the step that must leave the files untouched.
        gis.SetActive(false);
    }
    EXPECT_EQ(ChangedFiles(before, FileStates(w.dir.path())), QStringList());
}

// A document that did not read cleanly writes nothing when the map is
// closed: not the document, and not the layers' projection texts that
// would lose the projection the damaged document no longer holds.
TEST(MapDocument, DamagedOrCutShortDocumentWritesNothingAtClose)
{
    // Each damage is applied to the fixture's exact bytes, so everything else in the document
    // stays valid.
    const struct {
        const char *name;
        std::function<QByteArray(const QByteArray &)> damage;
    } cases[] = {
        {"negative layer count",
         [](const QByteArray &doc) {
             QByteArray d = doc;
             return d.replace("NumLayers=5", "NumLayers=-7");
         }},
        {"cut short in [Layers]",
         [](const QByteArray &doc) { return doc.left(doc.indexOf("FileName2=")); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WindowsMap w;
        WriteFileBytes(w.doc, c.damage(w.docBytes));
        const auto before = FileStates(w.dir.path());
        {
            TVyGIS gis;
            gis.LayersSubdir = w.common;
            gis.SetFileName(w.doc);
            gis.SetActive(true);
            // A document that read badly holds writing back and starts out unmodified, so neither
            // Save nor the close that follows writes anything.
            EXPECT_TRUE(gis.WriteBackHeld());
            EXPECT_FALSE(gis.Modified());
            gis.Save();
        }
        EXPECT_EQ(ChangedFiles(before, FileStates(w.dir.path())), QStringList());
    }
}

// A projection text that cannot be written whole (the disk full) keeps
// the old file, and the document is not saved without it: saving raises,
// naming the file. A layer that writes its first projection text when it
// closes has the failure reported, naming the file, when the map closes
// it, and leaves no file behind.
TEST(MapDocument, ProjectionTextThatCannotBeWrittenKeepsTheOldFile)
{
    WindowsMap w;
    const QString roads = w.dir.filePath("Map/Roads.VP2");
    const QString fresh = w.dir.filePath("Map/Fresh");
    const QByteArray old = ReadFileBytes(roads);
    ASSERT_FALSE(old.isEmpty());
    // Collects projection texts, documents and any name containing ".VP2.", so a temporary file
    // left beside a projection text would also make the sets differ.
    const auto projections = [&w] {
        std::map<QString, QByteArray> out;
        for (const auto &[name, bytes] : FolderSnapshot(w.dir.path()))
            if (name.endsWith(".VP2") || name.endsWith(".VM2") || name.contains(".VP2."))
                out[name] = bytes;
        return out;
    };
    const auto before = projections();
    // Clears earlier reports, so the later call sees only what this map raised.
    TakeReports();
    {
        TVyGIS gis;
        gis.LayersSubdir = w.common;
        gis.SetFileName(w.doc);
        gis.SetActive(true);
        // A new layer made in this map; its first projection text is only written when it closes.
        auto *layer = static_cast<TVyLayer *>(gis.CreateLayer(fresh, 1));
        layer->CreateFiles(fresh, false, 0, 0);
        layer->DoOpen();
        gis.ProjectionParameters << QStringLiteral("Scale=0.9996000000000000");
        // While this object lives, a file may not grow beyond half the old Roads.VP2, so the
        // projection text with an extra line cannot be written whole.
        TFileSizeLimit full(old.size() / 2);
        try {
            gis.Save();
            ADD_FAILURE() << "no failure raised";
        } catch (const std::exception &e) {
            // The exception must name Roads.VP2, the projection text that could not be written.
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(roads)) << e.what();
        }
        // Neither the old texts nor the document changed, because the document is not saved
        // without its projection texts.
        EXPECT_EQ(projections(), before);
        // Closed while the size limit still holds, so the new layer's first projection text fails
        // at close.
        gis.SetActive(false);
    }
    // No Fresh.VP2 was left behind, and no other projection text changed.
    EXPECT_EQ(projections(), before);
    bool named = false;
    for (const TVyReport &r : TakeReports()) named = named || r.Text.contains(fresh + ".VP2");
    EXPECT_TRUE(named) << "no report names " << fresh.toStdString() << ".VP2";
    // With room on the disk the changed projection is saved.
    {
        TVyGIS gis;
        gis.LayersSubdir = w.common;
        gis.SetFileName(w.doc);
        gis.SetActive(true);
        gis.ProjectionParameters << QStringLiteral("Scale=0.9996000000000000");
        gis.Save();
    }
    // Each native layer's projection text, including BRIDGES's in the layers folder, ends with the
    // line just added.
    EXPECT_TRUE(ReadFileBytes(roads).endsWith("Scale=0.9996000000000000\r\n"));
    EXPECT_TRUE(ReadFileBytes(w.common + "/BRIDGES.VP2").endsWith("Scale=0.9996000000000000\r\n"));
}

// Files saved whole keep their old contents when the new ones cannot be
// written whole (the disk full): the failure is told, nothing is renamed
// over the old file.
TEST(SavedFiles, FullDiskKeepsTheOldFile)
{
    const struct {
        const char *name;
        std::function<void(const QString &)> writeOld;
        // Returns false only when the failure is told; the zone file counts as told only if the
        // exception names the file.
        std::function<bool(const QString &)> writeNew;  // false: failure told
    } cases[] = {
        {"river-zone class file",
         [](const QString &f) {
             WriteZoneClassFile(f, TVyZoneClasses::FromClasses({QStringLiteral("H01")}));
         },
         [](const QString &f) {
             QStringList codes;
             // Forty codes cycling H00, H01, H02 make the new file longer than the 40-byte limit.
             for (int i = 0; i < 40; ++i) codes << QStringLiteral("H0%1").arg(i % 3);
             try {
                 WriteZoneClassFile(f, TVyZoneClasses::FromClasses(codes));
             } catch (const std::exception &e) {
                 return !QString::fromUtf8(e.what()).contains(f);
             }
             return true;
         }},
        {"INI file", [](const QString &f) { TVyIniFile(f).WriteString("General", "Name", "a"); },
         [](const QString &f) {
             TVyIniFile ini(f);
             // 200 letters push the INI file past the limit; LastWriteOk tells whether the write
             // succeeded.
             ini.WriteString("General", "Name", QString(200, QLatin1Char('b')));
             return ini.LastWriteOk();
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString file = dir.filePath("saved");
        c.writeOld(file);
        const auto before = FolderSnapshot(dir.path());
        ASSERT_EQ(before.size(), 1u);
        // The old file fits under the 40-byte limit, so only the new contents can fail to be
        // written.
        ASSERT_LT(before.begin()->second.size(), 40);
        bool ok = true;
        {
            // The limit lasts only for this block, so the snapshot below is taken without it.
            TFileSizeLimit full(40);
            ok = c.writeNew(file);
        }
        EXPECT_FALSE(ok);
        // The same single file with its old bytes, and no temporary file left beside it.
        EXPECT_EQ(FolderSnapshot(dir.path()), before);
    }
}
