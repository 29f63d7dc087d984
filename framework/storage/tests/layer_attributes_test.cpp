// Attributes of native layers: row n of the layer's table is record n,
// through adding, closing, reopening read-only and read-write, deleting
// and undeleting, with Korean field names and values stored as CP949; the
// projection text; the style tools over the layer header.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <map>

#include "framework/model/core/VyCodec.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/entities/VyArc.h"
#include "framework/model/entities/VyEllipse.h"
#include "framework/model/entities/VyGroupEntity.h"
#include "framework/model/entities/VyMTrueTypeText.h"
#include "framework/model/entities/VyNetwork.h"
#include "framework/model/entities/VyPlace.h"
#include "framework/model/entities/VyPointEntities.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/model/entities/VyRectangle.h"
#include "framework/model/entities/VySpline.h"
#include "framework/model/entities/VyTrueTypeText.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/spatial/RTree.h"
#include "framework/model/tables/VyTableClass.h"
#include "framework/model/tests/support/VyTestMap.h"
#include "framework/storage/VyDbfLibrary.h"
#include "framework/storage/layers/VyLayer.h"
#include "framework/storage/layers/VyLayerHeader.h"
#include "framework/storage/layers/VyLayerInfo.h"
#include "framework/storage/tables/VyNATIVEDbfTable.h"
#include "support/TableTestUtil.h"

namespace {

// Each entry gives name, type letter, width and decimal places, and GetFieldList hands the same
// strings back after a round trip. With the one-byte delete flag ahead of the fields, a row is
// 1+11+30+20+12+8+10 = 92 bytes long, the length the damaged-table test contradicts.
const QStringList Fields = {QStringLiteral("UID;N;11;0"),    QStringLiteral("NAME;C;30;0"),
                            QStringLiteral("하천명;C;20;0"), QStringLiteral("AREA;N;12;2"),
                            QStringLiteral("DAY;D;8;0"),     QStringLiteral("NOTE;M;10;0")};

// The files of one layer set under a common base name; Snapshot reads each of them, so every
// before-and-after comparison covers all six.
const char *const SetExtensions[] = {".VD2", ".VX2", ".RX2", ".dbf", ".fpt", ".VP2"};

// Reads a whole file; a file that cannot be opened yields the marker text "(missing)" rather than
// empty bytes, so an absent file compares equal only to another absent one and never to an empty
// file.
QByteArray FileBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray("(missing)");
    return f.readAll();
}

// Appends the points in order to the entity's point list and hands the same entity back, so a line
// can be built in one expression inside push_back or a call.
std::unique_ptr<TVyPolyLine> Line(std::unique_ptr<TVyPolyLine> e,
                                  std::initializer_list<TVyPoint> pts)
{
    for (const TVyPoint &p : pts) e->Points().AddPoint(p);
    return e;
}

// One entity of every stored kind, each with its own place.
std::vector<std::unique_ptr<TVyEntity>> EveryKind()
{
    std::vector<std::unique_ptr<TVyEntity>> v;
    v.push_back(std::make_unique<TVyPointEntity>(TVyPoint{1, 1}, 0xFF));
    v.push_back(std::make_unique<TVyPlace>(TVyPoint{2, 3}));
    v.push_back(std::make_unique<TVyNode>(TVyPoint{4, 4}));
    v.push_back(Line(std::make_unique<TVyNodeLink>(2, true), {{4, 4}, {9, 6}}));
    v.push_back(Line(std::make_unique<TVyPolyLine>(2, true), {{0, 0}, {10, 5}, {20, 0}}));
    v.push_back(Line(std::make_unique<TVySpline>(2, true), {{0, 10}, {5, 15}, {10, 10}}));
    auto pg = std::make_unique<TVyPolygon>(2, true);
    pg->Points().AddPoints({{30, 30}, {40, 30}, {42, 36}, {35, 39}, {30, 30}});
    v.push_back(std::move(pg));
    v.push_back(std::make_unique<TVyRectangle>(TVyPoint{50, 50}, TVyPoint{60, 58}));
    v.push_back(std::make_unique<TVyArc>(TVyPoint{71, 70}, TVyPoint{70, 71}, TVyPoint{69, 70}));
    v.push_back(std::make_unique<TVyEllipse>(TVyPoint{80, 80}, TVyPoint{-3, 1}));
    v.push_back(
        std::make_unique<TVyTrueTypeText>(TVyPoint{100, 100}, QStringLiteral("금강 제방"), 2.5, 0));
    v.push_back(std::make_unique<TVyMTrueTypeText>(TVyPoint{110, 110},
                                                   QStringLiteral("한강\n수위표"), 20, 10, 2.5, 0));
    // The group nests a place and a polyline, so its saved record carries child entities as well
    // as its own data.
    auto group = std::make_unique<TVyGroupEntity>();
    group->Add(std::make_unique<TVyPlace>(TVyPoint{120, 120}));
    group->Add(Line(std::make_unique<TVyPolyLine>(2, true), {{120, 120}, {125, 128}}));
    v.push_back(std::move(group));
    return v;
}

// Serializes an entity through its own SaveToStream; the bytes of each added entity are later
// compared with those of the entity LoadEntityWithRecno returns, so anything lost on the way shows
// up.
QByteArray Record(TVyEntity &e)
{
    TVyMemoryStream s;
    e.SaveToStream(s);
    return s.ToByteArray();
}

// Expected attribute values of one row; UID is left out because ExpectRow checks it against the
// record number directly.
struct Row {
    QString name, river;
    double area;
    double day;
    QByteArray note;
};

// Derives every value from the record number, so the writer and the readers share no state. For
// record 6: name "facility 6", river "금강6", area 12.5*6 = 75.0, day 38352+6 = 38358, and since 6 %
// 3 == 0 a CP949 note "제방 점검 6"; record 7 gets an empty note, which also stands for no memo saved.
Row RowFor(int recno)
{
    return {QStringLiteral("facility %1").arg(recno), QStringLiteral("금강%1").arg(recno),
            12.5 * recno, 38352.0 + recno,
            recno % 3 == 0 ? StringToCp949(QStringLiteral("제방 점검 %1").arg(recno))
                           : QByteArray()};
}

class LayerAttributes : public ::testing::Test {
protected:
    // The native DBF class must be the default table class before a layer is created, or
    // CreateFiles makes no table file, as WithoutDefaultTableClassNoTableIsMade shows.
    void SetUp() override
    {
        ASSERT_TRUE(tabletest::LoadTableLibrary()) << VyDbfLibrary::Instance().LoadError();
        SetDefaultTableClass(&TVyNATIVEDbfTable::Class());
        ASSERT_TRUE(dir.isValid());
    }
    // The default table class is process-wide, so it is cleared after each test rather than left
    // for the next one.
    void TearDown() override { SetDefaultTableClass(nullptr); }

    // A Korean base name, so every file of the set goes through a non-ASCII path.
    QString Base() const { return dir.filePath(QStringLiteral("하천시설")); }
    // Builds an unopened layer over the .VD2 file inside the test map's layer list; callers decide
    // when to Open it, and which files exist decides what Open finds.
    std::unique_ptr<TVyLayer> Make()
    {
        return std::make_unique<TVyLayer>(gis.Layers(), Base() + QStringLiteral(".VD2"));
    }
    // Creates the set's files with the given fields and opens the layer; an empty field list still
    // yields the single UID field.
    std::unique_ptr<TVyLayer> CreateWithTable(const QStringList &fields = Fields)
    {
        auto l = Make();
        l->CreateFiles(Base(), true, false, 0, 0, fields);
        l->Open();
        return l;
    }
    // Reads every file of the set into a map keyed by extension, so two snapshots compare as whole
    // sets in one EXPECT_EQ.
    std::map<QString, QByteArray> Snapshot() const
    {
        std::map<QString, QByteArray> files;
        for (const char *ext : SetExtensions)
            files[QLatin1String(ext)] = FileBytes(Base() + QLatin1String(ext));
        return files;
    }

    QTemporaryDir dir;
    TVyTestGIS gis;
};

// Moves the table cursor to the record, then checks every column against RowFor. Character fields
// come back padded to their width, hence the trimmed compares; a row with no memo must load as
// empty bytes.
void ExpectRow(TVyBaseTable &t, int recno)
{
    const Row want = RowFor(recno);
    t.SetRecNo(recno);
    EXPECT_EQ(t.IntegerGet(QStringLiteral("UID")), recno);
    EXPECT_EQ(t.FieldGet(QStringLiteral("NAME")).trimmed(), want.name);
    EXPECT_EQ(t.FieldGet(QStringLiteral("하천명")).trimmed(), want.river);
    EXPECT_DOUBLE_EQ(t.FloatGet(QStringLiteral("AREA")), want.area);
    EXPECT_EQ(t.DateGet(QStringLiteral("DAY")), want.day);
    TVyMemoryStream memo;
    t.MemoLoad(QStringLiteral("NOTE"), memo);
    EXPECT_EQ(memo.ToByteArray(), want.note) << "row " << recno;
}

}  // namespace

TEST_F(LayerAttributes, EveryKindWithKoreanAttributesThroughCloseReopenDeleteUndelete)
{
    // These three settings are the whole content of the .VP2 text checked below: coordinate
    // system, units, then the projection parameters in order, each line ended by CRLF.
    gis.Info().CoordSystem = 2;
    gis.Info().CoordsUnits = TVyCoordsUnits(1);
    gis.ProjectionParameters = {QStringLiteral("Name=중부원점"), QStringLiteral("Scale=1.0")};
    std::vector<QByteArray> records;
    {
        // The layer lives only inside this block, so its destruction closes and writes every file
        // before the snapshot is taken.
        auto l = CreateWithTable();
        EXPECT_EQ(l->Header().Byte(TVyLayerHeader::oHasTable), 1);
        TVyBaseTable *t = l->GetDBTable();
        ASSERT_NE(t, nullptr);
        for (auto &e : EveryKind()) {
            const int32_t recno = l->AddEntity(e.get());
            ASSERT_GT(recno, 0);
            records.push_back(Record(*e));
            // The row count follows the record number after each add, so row n is record n. UID is
            // never written here, yet ExpectRow later finds it equal to the record number, so
            // adding the entity fills it.
            EXPECT_EQ(t->RecordCount(), recno);
            const Row row = RowFor(recno);
            t->SetRecNo(recno);
            // Edit opens the current row for changes and Post writes them; the puts in between
            // belong to that edit.
            t->Edit();
            t->FieldPut(QStringLiteral("NAME"), row.name);
            t->FieldPut(QStringLiteral("하천명"), row.river);
            t->FloatPut(QStringLiteral("AREA"), row.area);
            t->DatePut(QStringLiteral("DAY"), row.day);
            // Only rows whose number divides by 3 get a memo, so the memo file holds notes for
            // records 3, 6, 9 and 12.
            if (!row.note.isEmpty()) {
                TVyMemoryStream memo(row.note);
                t->MemoSave(QStringLiteral("NOTE"), memo);
            }
            t->Post();
        }
        QStringList fields;
        l->GetFieldList(fields);
        // The field list, Korean name included, reads back exactly as it was given.
        EXPECT_EQ(fields, Fields);
    }
    // EveryKind makes 13 entities, so records 1 to 13 exist from here on.
    const int count = int(records.size());
    auto written = Snapshot();
    EXPECT_EQ(written.at(".VP2"),
              StringToCp949(QStringLiteral("[Projection]\r\nCoordSystem=2\r\nCoordsUnits=1\r\n"
                                           "Name=중부원점\r\nScale=1.0\r\n")));
    // The name and the values are CP949 bytes in the table file.
    EXPECT_TRUE(written.at(".dbf").contains(StringToCp949(QStringLiteral("하천명"))));
    EXPECT_TRUE(written.at(".dbf").contains(StringToCp949(QStringLiteral("금강3"))));

    // Read-only: every record and row as written, and no byte changes.
    gis.ReadOnly = true;
    {
        auto l = Make();
        l->Open();
        ASSERT_TRUE(l->GetActive());
        ASSERT_EQ(l->GetRecordCount(), count);
        TVyBaseTable *t = l->GetDBTable();
        ASSERT_NE(t, nullptr);
        for (int r = 1; r <= count; ++r) {
            auto e = l->LoadEntityWithRecno(r);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(Record(*e), records[size_t(r - 1)]) << "record " << r;
            ExpectRow(*t, r);
        }
        // Synchronize moves the table cursor to the layer's current record, here row 5.
        l->SetRecno(5);
        l->Synchronize();
        EXPECT_EQ(t->GetRecNo(), 5);
        EXPECT_THROW(t->Edit(), std::runtime_error);
    }
    EXPECT_EQ(Snapshot(), written);

    // Read-write: a delete marks the slot, the data record and the row; an
    // undelete clears all three.
    gis.ReadOnly = false;
    {
        auto l = Make();
        l->Open();
        TVyBaseTable *t = l->GetDBTable();
        ASSERT_NE(t, nullptr);
        // The delete goes through the layer; the checks below find its mark both on the layer
        // record and on table row 7.
        l->DeleteEntity(7);
        l->SetRecno(7);
        EXPECT_TRUE(l->RecIsDeleted());
        t->SetRecNo(7);
        EXPECT_TRUE(t->Deleted());
        EXPECT_EQ(t->RecordCount(), count);  // the row keeps its place
        l->SetRecno(8);
        // Syncing to the next record shows the neighbouring row is untouched by the delete.
        l->Synchronize();
        EXPECT_EQ(t->GetRecNo(), 8);
        ExpectRow(*t, 8);
    }
    {
        const QByteArray dbf = FileBytes(Base() + ".dbf");
        // The dBase header keeps the header length at bytes 8-9 and the record length at bytes
        // 10-11, low byte first. Record 7 is the seventh fixed-size row, so its first byte, the
        // delete flag, sits at headerLength + 6 * recordLength and must be '*'.
        const int headerLength = uint8_t(dbf[8]) | uint8_t(dbf[9]) << 8;
        const int recordLength = uint8_t(dbf[10]) | uint8_t(dbf[11]) << 8;
        EXPECT_EQ(dbf[headerLength + 6 * recordLength], '*');
        bool missing = false;
        // dbfread reads the file with the cp949 encoding outside this code; the script exits with
        // code 3 when the module cannot be imported, and the test is skipped when the helper
        // reports it missing.
        const std::string out = tabletest::RunPython(
            "import sys\n"
            "try:\n"
            "    import dbfread\n"
            "except ImportError:\n"
            "    sys.exit(3)\n"
            "t = dbfread.DBF('" +
                QFile::encodeName(Base() + ".dbf").toStdString() +
                "', encoding='cp949', load=True)\n"
                "print(len(t.records), len(t.deleted), t.deleted[0]['UID'], "
                "t.deleted[0]['하천명'])\n"
                "r = t.records[5]\n"
                "print(r['UID'], r['하천명'], r['AREA'], r['DAY'].isoformat(), r['NOTE'])\n",
            missing);
        if (missing) GTEST_SKIP() << "python3-dbfread is not installed";
        // Of 13 rows with record 7 deleted, dbfread lists 12 live records and 1 deleted one, UID
        // 7. Its live list skips the deleted row, so index 5 is record 6: area 75.0 and the note
        // given to multiples of 3.
        EXPECT_EQ(out, std::string("12 1 7 금강7\n") + "6 금강6 75.0 2005-01-06 제방 점검 6\n");
    }
    {
        auto l = Make();
        l->Open();
        // Undelete in a fresh read-write session: the row returns with every value it had.
        l->UndeleteEntity(7);
        TVyBaseTable *t = l->GetDBTable();
        t->SetRecNo(7);
        EXPECT_FALSE(t->Deleted());
        ExpectRow(*t, 7);
    }
    auto after = Snapshot();
    // Every write of the table stamps its header with the date (bytes 1-3)
    // and the time of day (bytes 16-19); the rest is as written.
    for (auto *files : {&after, &written}) {
        QByteArray &dbf = (*files)[QStringLiteral(".dbf")];
        ASSERT_GT(dbf.size(), 32);
        for (int i : {1, 2, 3, 16, 17, 18, 19}) dbf[i] = 0;
    }
    for (const char *ext : SetExtensions) {
        // The tree file is left out of the byte compare; the window search at the end checks the
        // tree by what it returns.
        if (QLatin1String(ext) == QLatin1String(".RX2")) continue;
        EXPECT_EQ(after.at(ext), written.at(ext)) << ext;
    }
    // The tree answers as before: a window over everything finds every
    // record again.
    auto l = Make();
    l->Open();
    ASSERT_NE(l->RTree, nullptr);
    std::vector<int32_t> found;
    // The window reaches -1000 to 1000 on both axes, far beyond every coordinate given in
    // EveryKind, so each of the 13 records, 7 included after its undelete, must come back, in
    // ascending order.
    l->RTree->Search(rsWithin, {-1000, -1000, 1000, 1000}, true, 1000, found);
    std::vector<int32_t> want(static_cast<size_t>(count));
    for (int r = 1; r <= count; ++r) want[size_t(r - 1)] = r;
    EXPECT_EQ(found, want);
}

TEST_F(LayerAttributes, NewLayerGetsTheUidFieldAndRowNIsRecordN)
{
    // An empty field list still creates the UID field, and AddEntity numbers records from 1.
    auto l = CreateWithTable({});
    QStringList fields;
    l->GetFieldList(fields);
    EXPECT_EQ(fields, QStringList{QStringLiteral("UID;N;11;0")});
    auto a = Line(std::make_unique<TVyPolyLine>(2, true), {{0, 0}, {1, 1}});
    auto b = Line(std::make_unique<TVyPolyLine>(2, true), {{2, 2}, {3, 3}});
    EXPECT_EQ(l->AddEntity(a.get()), 1);
    EXPECT_EQ(l->AddEntity(b.get()), 2);
    TVyBaseTable *t = l->GetDBTable();
    t->SetRecNo(2);
    // Field 1 is UID, which holds the record number: 2 for the second add.
    EXPECT_EQ(t->IntegerGetN(1), 2);
}

TEST_F(LayerAttributes, MissingTableClearsHasTableAndLayerOpens)
{
    {
        // The block closes the layer so its table file can be removed from disk.
        auto l = CreateWithTable();
    }
    ASSERT_TRUE(QFile::remove(Base() + ".dbf"));
    auto l = Make();
    // Opening without the .dbf still succeeds: the layer has no table, its has-table flag is
    // cleared and it counts as modified.
    l->Open();
    EXPECT_TRUE(l->GetActive());
    EXPECT_EQ(l->GetDBTable(), nullptr);
    EXPECT_FALSE(l->LayerInfo()->GetHasTable());
    EXPECT_TRUE(l->Modified());
    auto e = Line(std::make_unique<TVyPolyLine>(2, true), {{0, 0}, {1, 1}});
    // Entities can still be added, as record 1 since none were added before; with no table the
    // field list is empty.
    EXPECT_EQ(l->AddEntity(e.get()), 1);
    QStringList fields;
    l->GetFieldList(fields);
    EXPECT_TRUE(fields.isEmpty());
}

TEST_F(LayerAttributes, DamagedTableRaisesAndLeavesTheLayerClosedAndItsFilesAlone)
{
    {
        auto l = CreateWithTable();
        auto e = Line(std::make_unique<TVyPolyLine>(2, true), {{0, 0}, {1, 1}});
        ASSERT_EQ(l->AddEntity(e.get()), 1);
    }
    // A table header whose record length does not fit its fields.
    QByteArray dbf = FileBytes(Base() + ".dbf");
    // 0x7FFF = 32767 bytes per record, far from the 92 the fields need, so the table header no
    // longer fits its fields.
    dbf[10] = char(0xFF);
    dbf[11] = char(0x7F);
    {
        QFile f(Base() + ".dbf");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(dbf);
    }
    // The snapshot is taken after the damage, so the compare below shows only what the failed Open
    // itself writes.
    auto before = Snapshot();
    auto l = Make();
    // The failure comes out as std::runtime_error and leaves the layer inactive with no table.
    EXPECT_THROW(l->Open(), std::runtime_error);
    EXPECT_FALSE(l->GetActive());
    EXPECT_EQ(l->GetDBTable(), nullptr);
    l.reset();
    // .VP2 is left out on both sides; every other file must be byte for byte as before.
    before.erase(QStringLiteral(".VP2"));
    auto after = Snapshot();
    after.erase(QStringLiteral(".VP2"));
    EXPECT_EQ(after, before);
}

TEST_F(LayerAttributes, WithoutDefaultTableClassNoTableIsMade)
{
    // Overrides the fixture's setting for this test only; TearDown clears it again.
    SetDefaultTableClass(nullptr);
    auto l = CreateWithTable();
    EXPECT_EQ(l->Header().Byte(TVyLayerHeader::oHasTable), 0);
    EXPECT_FALSE(QFile::exists(Base() + ".dbf"));
    EXPECT_EQ(l->GetDBTable(), nullptr);
}

TEST_F(LayerAttributes, CopyRecordAttributesCopiesEveryFieldAndRespectsLocks)
{
    auto l = CreateWithTable();
    // Three records, 1 to 3, with blank attributes apart from UID.
    for (int i = 0; i < 3; ++i) {
        auto e = Line(std::make_unique<TVyPolyLine>(2, true), {{0, 0}, {1.0 + i, 1}});
        l->AddEntity(e.get());
    }
    TVyBaseTable *t = l->GetDBTable();
    t->SetRecNo(1);
    t->Edit();
    t->FieldPut(QStringLiteral("하천명"), QStringLiteral("낙동강"));
    t->DatePut(QStringLiteral("DAY"), 38352);
    TVyMemoryStream memo(StringToCp949(QStringLiteral("메모")));
    t->MemoSave(QStringLiteral("NOTE"), memo);
    t->Post();

    // CopyRecordAttributes copies every field, UID included, so row 2's UID becomes 1 and its memo
    // gets the same bytes.
    l->CopyRecordAttributes(1, 2);
    t->SetRecNo(2);
    EXPECT_EQ(t->IntegerGet(QStringLiteral("UID")), 1);  // every field, UID included
    EXPECT_EQ(t->FieldGet(QStringLiteral("하천명")).trimmed(), QStringLiteral("낙동강"));
    EXPECT_EQ(t->DateGet(QStringLiteral("DAY")), 38352);
    TVyMemoryStream copied;
    t->MemoLoad(QStringLiteral("NOTE"), copied);
    EXPECT_EQ(copied.ToByteArray(), StringToCp949(QStringLiteral("메모")));

    // A locked layer refuses the copy without an error; row 3 stays blank.
    l->LayerInfo()->SetLocked(true);
    l->CopyRecordAttributes(1, 3);
    t->SetRecNo(3);
    EXPECT_EQ(t->FieldGet(QStringLiteral("하천명")).trimmed(), QString());
    // Out-of-range numbers change nothing.
    l->LayerInfo()->SetLocked(false);
    // Target 9 is past the three rows; the copy neither appends a row nor fails.
    l->CopyRecordAttributes(1, 9);
    EXPECT_EQ(t->RecordCount(), 3);
}

TEST_F(LayerAttributes, StyleToolsReadAndWriteTheHeaderAndMarkTheMap)
{
    auto l = CreateWithTable();
    // Writes the header and clears the map's modified flag, so the checks below start from an
    // unmodified layer and map.
    l->WriteHeaders(true);
    gis.SetModified(false);
    ASSERT_FALSE(l->Modified());
    TVyBaseLayerInfo *info = l->LayerInfo();

    // Each setter, the header bytes it writes, and a value that differs
    // from the default.
    struct Case {
        const char *what;
        std::function<void()> set;
        // Byte offset of the field in the layer header. The fields run back to back: symbol index
        // at 67 takes 2 bytes to reach 69, the float angle adds 4 to reach 73, the double height
        // adds 8 to reach 81.
        int offset;
        QByteArray bytes;
    };
    // Copies a value's raw bytes in host order, so each case's type fixes both the width of the
    // header field and its expected bytes.
    auto le = [](auto v) { return QByteArray(reinterpret_cast<const char *>(&v), sizeof v); };
    // The cases run in order and their changes add up; none puts an earlier value back.
    const std::vector<Case> cases = {
        {"symbol index", [&] { info->GetSymbolTool()->SetIndex(7); }, 67, le(uint16_t(7))},
        {"symbol angle", [&] { info->GetSymbolTool()->SetRotangle(45.0f); }, 69, le(45.0f)},
        {"symbol height", [&] { info->GetSymbolTool()->SetHeight(3.5); }, 73, le(3.5)},
        {"pen style", [&] { info->GetPenTool()->SetStyle(-3); }, 81, le(int8_t(-3))},
        {"pen colour", [&] { info->GetPenTool()->SetColor(0x0000FF); }, 82, le(int32_t(0xFF))},
        {"pen width", [&] { info->GetPenTool()->SetWidth(0.75); }, 86, le(0.75)},
        {"pen flow", [&] { info->GetPenTool()->SetFlow(true); }, 94, le(uint8_t(1))},
        {"brush pattern", [&] { info->GetBrushTool()->SetPattern(5); }, 95, le(int8_t(5))},
        {"brush fore", [&] { info->GetBrushTool()->SetForeColor(0x123456); }, 96,
         le(int32_t(0x123456))},
        {"brush back", [&] { info->GetBrushTool()->SetBackColor(0x654321); }, 100,
         le(int32_t(0x654321))},
        {"gradient", [&] { info->GetBrushTool()->SetGradientFill(true); }, 104, le(uint8_t(1))},
        {"gradient direction",
         [&] { info->GetBrushTool()->SetGradientDirection(TVyFillDirection(2)); }, 105,
         le(uint8_t(2))},
        {"fill direction", [&] { info->GetBrushTool()->SetFillDirection(TVyFillDirection(3)); },
         106, le(uint8_t(3))},
        {"fill factor", [&] { info->GetBrushTool()->SetFillFactor(0.5f); }, 107, le(0.5f)},
        {"font charset", [&] { info->GetFontTool()->SetCharSet(129); }, 193, le(uint8_t(129))},
        {"font style", [&] { info->GetFontTool()->SetStyle(3); }, 194, le(uint8_t(3))},
        {"font colour", [&] { info->GetFontTool()->SetColor(0xABCDEF); }, 195,
         le(int32_t(0xABCDEF))},
        {"font angle", [&] { info->GetVectorFontTool()->SetAngle(90.0f); }, 199, le(90.0f)},
        {"font height", [&] { info->GetFontTool()->SetHeight(2.25); }, 203, le(2.25)},
    };
    for (const Case &c : cases) {
        c.set();
        // A changed value marks both the layer and the map as modified.
        EXPECT_TRUE(l->Modified()) << c.what;
        EXPECT_TRUE(gis.Modified()) << c.what;
        const auto &h = l->Header().Bytes;
        EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(h.data()) + c.offset, c.bytes.size()),
                  c.bytes)
            << c.what;
        // The same value again changes nothing.
        l->WriteHeaders(false);
        gis.SetModified(false);
        c.set();
        EXPECT_FALSE(l->Modified()) << c.what;
        EXPECT_FALSE(gis.Modified()) << c.what;
    }
    // Both font tools share the record; a long Korean name is cut at a
    // character boundary within 31 bytes.
    info->GetFontTool()->SetName(QStringLiteral("가나다라마바사아자차카타파하가나"));
    EXPECT_EQ(l->Header().Byte(161), 30);
    // The vector font tool reads the same header record, so it sees the cut name too.
    EXPECT_EQ(info->GetVectorFontTool()->GetName(),
              QStringLiteral("가나다라마바사아자차카타파하가"));
    l->WriteHeaders(false);
    const auto header = l->Header().Bytes;
    l.reset();
    // The saved header carries every change.
    const QByteArray d = FileBytes(Base() + ".VD2");
    // The first 325 bytes of the .VD2 file equal the header held in memory, so every setter's
    // change reached disk.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(header.data()), 325), d.left(325));
    // Reopening reads the saved header back into the tools.
    auto again = Make();
    again->Open();
    EXPECT_EQ(again->LayerInfo()->GetPenTool()->GetColor(), 0xFF);
    EXPECT_FLOAT_EQ(again->LayerInfo()->GetBrushTool()->GetFillFactor(), 0.5f);
    EXPECT_EQ(again->LayerInfo()->GetFontTool()->GetName(),
              QStringLiteral("가나다라마바사아자차카타파하가"));
}

TEST_F(LayerAttributes, NewLayerStylesComeFromThePreferences)
{
    // A new layer, never opened, already has its tools filled from the global preferences, and
    // filling them marks neither the layer nor the map modified.
    auto l = Make();
    TVyBaseLayerInfo *info = l->LayerInfo();
    EXPECT_EQ(info->GetPenTool()->GetStyle(), 1);
    EXPECT_EQ(info->GetSymbolTool()->GetHeight(), -10.0);
    EXPECT_EQ(info->GetFontTool()->GetName(), QStringLiteral("txt"));
    EXPECT_EQ(info->GetFontTool()->GetHeight(), 12.0);
    EXPECT_FLOAT_EQ(info->GetBrushTool()->GetFillFactor(), 1.0f);
    EXPECT_EQ(info->GetBrushTool()->GetFillDirection(), TVyFillDirection(1));
    EXPECT_FALSE(l->Modified());
    EXPECT_FALSE(gis.Modified());
}
