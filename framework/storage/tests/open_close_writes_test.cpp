// What opening and closing a map writes, through the real storage code and
// the real table engine, every file of the map's folders compared byte for
// byte (and by inode and time, which show a write of the same bytes):
// - a layer found damaged at open (its table's header, its count, rows
//   beyond the records, its records, its index file) is left as it is, the
//   damage told; rows an unfinished add left are still cut off; an empty
//   layer file beside slots or table rows is damage, while a layer none of
//   whose files holds a record is made at open;
// - a map whose layer was dropped writes only its document at exit;
// - a save that fails on a full disk leaves every file as it was;
// - a layer's header carries only what changed on purpose (the session
//   lock is not stored), and a table nobody wrote keeps its header.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <climits>
#include <cstring>
#include <functional>
#include <map>
#include <memory>

#include "framework/model/entities/VyEntity.h"
#include "framework/model/layers/VyBaseLayerInfo.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/system/VyReporter.h"
#include "framework/model/tables/VyBaseTable.h"
#include "framework/model/tables/VyTableClass.h"
#include "framework/storage/VyDbfLibrary.h"
#include "framework/storage/layers/VyLayer.h"
#include "framework/storage/layers/VyLayerHeader.h"
#include "framework/storage/map/VyGIS.h"
#include "framework/storage/tables/VyNATIVEDbfTable.h"
#include "framework/storage/tests/support/LayerCheck.h"
#include "framework/storage/tests/support/TableTestUtil.h"
#include "framework/storage/tests/support/VyMapTestFiles.h"

namespace {

// The offsets at which two byte strings differ (the longer one's tail too).
QList<int> Differing(const QByteArray &a, const QByteArray &b)
{
    QList<int> out;
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i)
        if (i >= a.size() || i >= b.size() || a[i] != b[i]) out << int(i);
    return out;
}

void Patch(const QString &file, qint64 offset, const QByteArray &bytes)
{
    QByteArray b = ReadFileBytes(file);
    ASSERT_LE(offset + bytes.size(), b.size()) << file.toStdString();
    b.replace(offset, bytes.size(), bytes);
    WriteFileBytes(file, b);
}

QByteArray U16(int v)
{
    return QByteArray(1, char(v & 0xFF)) + char((v >> 8) & 0xFF);
}

QByteArray U32(uint32_t v)
{
    QByteArray b(4, '\0');
    std::memcpy(b.data(), &v, 4);
    return b;
}

// The same pseudo-random bytes from offset to the end of the file.
void Garbage(const QString &file, qint64 from)
{
    QByteArray b = ReadFileBytes(file);
    uint32_t x = 2463534242u;
    for (qsizetype i = from; i < b.size(); ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b[i] = char(x & 0xFF);
    }
    WriteFileBytes(file, b);
}

// Puts the folder back to snapshot (FolderSnapshot): every file of it
// rewritten, every other file removed.
void Restore(const QString &folder, const std::map<QString, QByteArray> &snapshot)
{
    for (const auto &[name, bytes] : FolderSnapshot(folder))
        if (!snapshot.count(name)) QFile::remove(folder + name);
    for (const auto &[name, bytes] : snapshot) WriteFileBytes(folder + name, bytes);
}

struct TDbf {
    QByteArray Bytes;
    int HeaderLength() const { return uint8_t(Bytes[8]) | uint8_t(Bytes[9]) << 8; }
    int RecordLength() const { return uint8_t(Bytes[10]) | uint8_t(Bytes[11]) << 8; }
    QByteArray Row(int n) const
    {
        return Bytes.mid(HeaderLength() + qsizetype(n - 1) * RecordLength(), RecordLength());
    }
    // The header and the first n rows, without the end mark.
    QByteArray Rows(int n) const
    {
        return Bytes.left(HeaderLength() + qsizetype(n) * RecordLength());
    }
};

class MapFiles : public ::testing::Test {
protected:
    static constexpr int Records = 3;  // of the layer that gets damaged

    void SetUp() override
    {
        ASSERT_TRUE(tabletest::LoadTableLibrary()) << VyDbfLibrary::Instance().LoadError();
        SetDefaultTableClass(&TVyNATIVEDbfTable::Class());
        ASSERT_TRUE(dir.isValid());
        // Two layers with their tables (a memo field among the fields), and
        // the document.
        map = dir.filePath(QStringLiteral("map"));
        QDir().mkpath(map);
        for (const auto &[name, count] : {std::pair{"STV012", Records}, std::pair{"STV016", 2}}) {
            TVyGIS gis;
            const QString base = map + QLatin1Char('/') + QLatin1String(name);
            auto *l = static_cast<TVyLayer *>(gis.CreateLayer(base, 1));
            l->CreateFiles(base, true, false, 0, 0, layercheck::Fields());
            l->Open();
            for (int n = 1; n <= count; ++n) layercheck::AddNamed(*l, 10 * n, 0);
        }
        WriteFileBytes(Doc(), WindowsText({"[General]", "Version=200", "FileID=8206", "NumLayers=2",
                                           "[Layers]", "FileName0=STV012", "LayerType0=0",
                                           "FileName1=STV016", "LayerType1=0"}));
        // Opened and closed once, so that every file the map keeps is there
        // (the layers' projection texts).
        {
            TVyGIS gis;
            gis.SetFileName(Doc());
            gis.SetActive(true);
            ASSERT_EQ(gis.Layers()->Count(), 2);
        }
        TakeReports();
    }
    void TearDown() override { SetDefaultTableClass(nullptr); }

    QString Doc() const { return map + QStringLiteral("/a.VM2"); }
    QString File(const char *name) const { return map + QLatin1Char('/') + QLatin1String(name); }

    // Opens the map writable as the program does, reads every record of
    // every open layer (as a drawing would; what cannot be read is left),
    // does work, saves the map when it is modified (unless told not to)
    // and closes it. What was told.
    QStringList OpenReadAndClose(const std::function<void(TVyGIS &)> &work = {},
                                 bool saveIfModified = true)
    {
        QStringList told;
        {
            TVyGIS gis;
            gis.OnError = [&told](void *, const QString &m, int, bool &) { told << m; };
            gis.SetFileName(Doc());
            gis.SetActive(true);
            EXPECT_FALSE(gis.ReadOnly);
            for (const TVyReport &r : TakeReports()) told << r.Text;
            for (int i = 0; i < gis.Layers()->Count(); ++i) {
                TVyBaseLayer *l = gis.Layers()->Items(i);
                if (!l->GetActive()) continue;
                try {
                    for (l->First(); !l->Eof(); l->Next()) l->RecLoadEntity();
                } catch (const std::exception &) {
                    // The painter tells it; the files stay as they are.
                }
            }
            if (work) work(gis);
            if (saveIfModified && gis.Modified()) gis.Save();
        }
        for (const TVyReport &r : TakeReports()) told << r.Text;
        return told;
    }
    // Whether the layer opens when the map is opened again.
    bool OpenAfter(const QString &name)
    {
        TVyGIS gis;
        gis.SetFileName(Doc());
        gis.SetActive(true);
        TVyBaseLayer *l = gis.Layers()->LayerByName(name);
        const bool open = l && l->GetActive();
        TakeReports();
        return open;
    }

    QTemporaryDir dir;
    QString map;
};

struct TDamage {
    const char *Name;
    std::function<void(const QString &base, const TDbf &dbf)> Make;  // base: map + "/STV012"
    const char *Told;  // what the messages at open hold; null: nothing told
    bool Refused;      // the layer stays closed
    bool Cut;          // the table is cut back to its records (its bytes as before)
};

TEST_F(MapFiles, ADamagedLayerIsLeftAsItIsAndTheDamageTold)
{
    const auto dbfFile = [](const QString &base) { return base + QStringLiteral(".dbf"); };
    const TDamage cases[] = {
        {"table header length 33",
         [&](const QString &b, const TDbf &) { Patch(dbfFile(b), 8, U16(33)); }, "Table Header for",
         true, false},
        {"table record length one short",
         [&](const QString &b, const TDbf &d) { Patch(dbfFile(b), 10, U16(d.RecordLength() - 1)); },
         "Table Header for", true, false},
        {"table record count beyond the file",
         [&](const QString &b, const TDbf &) { Patch(dbfFile(b), 4, U32(Records + 3)); },
         "counts 6 rows, but the file holds 3", false, false},
        {"table record count 2^31-1",
         [&](const QString &b, const TDbf &) { Patch(dbfFile(b), 4, U32(INT_MAX)); },
         "counts 2147483647 rows", false, false},
        {"table record count below the file",
         [&](const QString &b, const TDbf &) { Patch(dbfFile(b), 4, U32(1)); }, nullptr, false,
         false},
        {"rows beyond the records, the last one cut short",
         [&](const QString &b, const TDbf &d) {
             WriteFileBytes(dbfFile(b), d.Rows(Records) + d.Row(Records) +
                                            d.Row(Records).left(d.RecordLength() / 2));
         },
         "are not those of an unfinished add", false, false},
        {"rows beyond the records, the header counting fewer than the records",
         [&](const QString &b, const TDbf &d) {
             WriteFileBytes(dbfFile(b), d.Rows(Records) + d.Row(Records) + '\x1A');
             Patch(dbfFile(b), 4, U32(Records - 1));
         },
         "are not those of an unfinished add", false, false},
        {"a row an unfinished add left, counted by the table",
         [&](const QString &b, const TDbf &d) {
             WriteFileBytes(dbfFile(b), d.Rows(Records) + d.Row(Records) + '\x1A');
             Patch(dbfFile(b), 4, U32(Records + 1));
         },
         nullptr, false, true},
        {"a row an unfinished add left, not yet counted by the table",
         [&](const QString &b, const TDbf &d) {
             WriteFileBytes(dbfFile(b), d.Rows(Records) + d.Row(Records) + '\x1A');
         },
         nullptr, false, true},
        {"layer file garbage from byte 64 on",
         [](const QString &b, const TDbf &) { Garbage(b + QStringLiteral(".VD2"), 64); }, nullptr,
         false, false},
        {"layer records garbage, its tree left out of step by a writer that died",
         [](const QString &b, const TDbf &) {
             Garbage(b + QStringLiteral(".VD2"), TVyLayerHeader::Size);
             Patch(b + QStringLiteral(".VD2"), TVyLayerHeader::oTreeOutOfStep, "\x01");
         },
         "is corrupted", true, false},
        {"layer records garbage, its tree file gone",
         [](const QString &b, const TDbf &) {
             Garbage(b + QStringLiteral(".VD2"), TVyLayerHeader::Size);
             QFile::remove(b + QStringLiteral(".RX2"));
         },
         "is corrupted", true, false},
        {"layer index file gone",
         [](const QString &b, const TDbf &) { QFile::remove(b + QStringLiteral(".VX2")); },
         "is corrupted", true, false},
        // What a power cut while the layer file is written often leaves.
        {"layer file emptied beside its slots and its table",
         [](const QString &b, const TDbf &) { WriteFileBytes(b + QStringLiteral(".VD2"), {}); },
         "STV012.VD2 is empty while STV012.VX2 and STV012.dbf hold records", true, false},
        {"layer, index and tree files emptied beside the table",
         [](const QString &b, const TDbf &) {
             for (const char *ext : {".VD2", ".VX2", ".RX2"})
                 WriteFileBytes(b + QLatin1String(ext), {});
         },
         "STV012.VD2 is empty while STV012.dbf holds records", true, false},
    };
    const QString base = File("STV012");
    const auto undamaged = FolderSnapshot(map);
    const TDbf dbf{ReadFileBytes(dbfFile(base))};
    ASSERT_EQ(dbf.Bytes.size(), dbf.HeaderLength() + Records * dbf.RecordLength() + 1);
    for (const TDamage &c : cases) {
        SCOPED_TRACE(c.Name);
        Restore(map, undamaged);
        c.Make(base, dbf);
        const auto before = FileStates(map);
        const QStringList told = OpenReadAndClose();
        if (c.Told) {
            EXPECT_EQ(told.filter(QString::fromUtf8(c.Told)).size(), 1)
                << told.join('\n').toStdString();
            EXPECT_EQ(told.size(), 1) << told.join('\n').toStdString();
        } else {
            EXPECT_EQ(told, QStringList()) << told.join('\n').toStdString();
        }
        const QStringList changed = ChangedFiles(before, FileStates(map));
        if (c.Cut) {
            EXPECT_EQ(changed, QStringList{QStringLiteral("STV012.dbf")});
            EXPECT_EQ(Differing(ReadFileBytes(dbfFile(base)), dbf.Bytes), QList<int>());
        } else {
            EXPECT_EQ(changed, QStringList());
        }
        EXPECT_EQ(OpenAfter(QStringLiteral("STV012")), !c.Refused);
    }
}

// A layer none of whose files holds a record is new: the open makes it
// without a word (its data and index headers written, its table as it
// was), and records are added to it.
TEST_F(MapFiles, ALayerWhoseFilesHoldNoRecordIsMadeAtOpen)
{
    const QString base = File("STV012");
    const auto file = [&base](const char *ext) { return base + QLatin1String(ext); };
    const TDbf dbf{ReadFileBytes(file(".dbf"))};
    QByteArray noRows = dbf.Rows(0) + '\x1A';
    noRows.replace(4, 4, U32(0));
    const QByteArray indexHeader = ReadFileBytes(file(".VX2")).left(TVyLayer::SlotSize);
    const struct {
        const char *Name;
        std::function<void()> Make;
        bool Table;  // the layer keeps its table
    } cases[] = {
        {"every layer file empty, the table without rows",
         [&] {
             for (const char *ext : {".VD2", ".VX2", ".RX2"}) WriteFileBytes(file(ext), {});
             WriteFileBytes(file(".dbf"), noRows);
         },
         true},
        {"the layer file empty beside an index header and a table without rows",
         [&] {
             WriteFileBytes(file(".VD2"), {});
             WriteFileBytes(file(".VX2"), indexHeader);
             Patch(file(".VX2"), 4, U32(0));
             QFile::remove(file(".RX2"));
             WriteFileBytes(file(".dbf"), noRows);
         },
         true},
        {"the layer file empty and no other file",
         [&] {
             WriteFileBytes(file(".VD2"), {});
             for (const char *ext : {".VX2", ".RX2", ".dbf", ".fpt"}) QFile::remove(file(ext));
         },
         false},
    };
    const auto undamaged = FolderSnapshot(map);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        Restore(map, undamaged);
        c.Make();
        const QByteArray table = ReadFileBytes(file(".dbf"));
        QStringList told = OpenReadAndClose([&](TVyGIS &gis) {
            auto *l = static_cast<TVyLayer *>(gis.Layers()->LayerByName(QStringLiteral("STV012")));
            ASSERT_TRUE(l && l->GetActive());
            EXPECT_EQ(l->GetRecordCount(), 0);
            EXPECT_EQ(ReadFileBytes(file(".VD2")).size(), TVyLayerHeader::Size);
            EXPECT_EQ(ReadFileBytes(file(".VX2")).size(), TVyLayer::SlotSize);
            EXPECT_EQ(ReadFileBytes(file(".dbf")), table);
            EXPECT_EQ(layercheck::AddNamed(*l, 10, 0), 1);
        });
        EXPECT_EQ(told, QStringList()) << told.join('\n').toStdString();
        TVyGIS gis;
        gis.SetFileName(Doc());
        gis.SetActive(true);
        auto *l = static_cast<TVyLayer *>(gis.Layers()->LayerByName(QStringLiteral("STV012")));
        ASSERT_TRUE(l && l->GetActive());
        EXPECT_EQ(l->GetRecordCount(), 1);
        EXPECT_EQ(layercheck::Faults(*l, true),
                  c.Table ? QStringList() : QStringList{QStringLiteral("no table")});
        EXPECT_EQ(TakeReports().size(), 0u);
    }
}

// A layer whose files are gone, or whose entry leads out of the map's
// folder, is dropped from the map, which is then saved at exit without it:
// only the document changes, not the other layers (locked for the session
// as the program's layer panel does).
TEST_F(MapFiles, ADroppedLayerChangesOnlyTheDocument)
{
    const QString outside = dir.filePath(QStringLiteral("outside"));
    QDir().mkpath(outside);
    const struct {
        const char *Name;
        std::function<void()> Make;
    } cases[] = {
        {"files gone",
         [&] {
             for (const char *ext : {".VD2", ".VX2", ".RX2", ".dbf", ".fpt", ".VP2"})
                 QFile::remove(File("STV016") + QLatin1String(ext));
         }},
        {"entry outside the map's folder",
         [&] {
             for (const char *ext : {".VD2", ".VX2", ".RX2", ".dbf", ".fpt", ".VP2"})
                 QFile::rename(File("STV016") + QLatin1String(ext),
                               outside + QStringLiteral("/STV016") + QLatin1String(ext));
             QByteArray doc = ReadFileBytes(Doc());
             WriteFileBytes(Doc(),
                            doc.replace("FileName1=STV016", "FileName1=..\\outside\\STV016"));
         }},
    };
    const auto undamaged = FolderSnapshot(map);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        Restore(map, undamaged);
        c.Make();
        const auto before = FileStates(dir.path());
        OpenReadAndClose([](TVyGIS &gis) {
            EXPECT_TRUE(gis.Modified());
            for (int i = 0; i < gis.Layers()->Count(); ++i)
                gis.Layers()->Items(i)->LayerInfo()->SetSessionLocked(true);
        });
        EXPECT_EQ(ChangedFiles(before, FileStates(dir.path())),
                  QStringList{QStringLiteral("map/a.VM2")});
        EXPECT_FALSE(ReadFileBytes(Doc()).contains("STV016"));
        EXPECT_TRUE(OpenAfter(QStringLiteral("STV012")));
    }
}

// A save of the map that fails on a full disk leaves every file as it was,
// and so does closing the map after it: no table header is rewritten.
TEST_F(MapFiles, ASaveThatFailsOnAFullDiskLeavesEveryFileAsItWas)
{
    const auto before = FileStates(map);
    OpenReadAndClose(
        [](TVyGIS &gis) {
            // The view moved: only the document would change.
            gis.SetModified(true);
            TFileSizeLimit full(16);
            EXPECT_ANY_THROW(gis.Save());
        },
        false);
    EXPECT_EQ(ChangedFiles(before, FileStates(map)), QStringList());
}

// The layers locked for the session and made unselectable, one table row
// edited: each layer header changes in its Selectable byte alone (the
// stored lock stays as it was), the edited table is written, the other
// table keeps its header.
TEST_F(MapFiles, ALayerHeaderCarriesOnlyWhatChangedAndAnUnwrittenTableItsHeader)
{
    const auto before = FolderSnapshot(map);
    const auto states = FileStates(map);
    OpenReadAndClose([](TVyGIS &gis) {
        for (int i = 0; i < gis.Layers()->Count(); ++i) {
            TVyBaseLayerInfo *info = gis.Layers()->Items(i)->LayerInfo();
            info->SetSessionLocked(true);
            EXPECT_TRUE(info->GetLocked());
            info->SetSelectable(false);
        }
        auto *l = static_cast<TVyLayer *>(gis.Layers()->LayerByName(QStringLiteral("STV016")));
        EXPECT_EQ(l->AddEntity(layercheck::Square(0, 0).get()), 0);  // locked
        TVyBaseTable *t = l->GetDBTable();
        t->SetRecNo(1);
        t->Edit();
        t->FieldPut(QStringLiteral("NAME"), QStringLiteral("changed"));
        t->Post();
    });
    const auto after = FolderSnapshot(map);
    EXPECT_EQ(ChangedFiles(states, FileStates(map)),
              QStringList({QStringLiteral("STV012.VD2"), QStringLiteral("STV016.VD2"),
                           QStringLiteral("STV016.dbf"), QStringLiteral("a.VM2")}));
    for (const char *layer : {"/STV012.VD2", "/STV016.VD2"})
        EXPECT_EQ(Differing(before.at(QLatin1String(layer)), after.at(QLatin1String(layer))),
                  QList<int>{TVyLayerHeader::oSelectable})
            << layer;
    EXPECT_EQ(uint8_t(after.at(QStringLiteral("/STV016.VD2"))[TVyLayerHeader::oLocked]), 0);
}

}  // namespace
