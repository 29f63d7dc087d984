// The table entity: its record (every column type, byte-identical after a
// reread), its storage size and script text, its columns and rows, its
// editing handles, and its drawing (golden image with the pinned font, and
// pixel checks of the cell geometry).
//
// Regenerate the golden image after an intended change of the drawing with
//   USTRAVI_UPDATE_GOLDEN=1 ./model_table_entity_test
// and look at framework/model/tests/golden/table.png before committing.

#include "framework/model/core/VyCodec.h"
#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/entities/VyEntityRegistry.h"
#include "framework/model/entities/VyTableEntity.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/model/tests/support/VyGoldenImage.h"
#include "framework/model/tests/support/VyGuiTestApp.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

namespace {

// Saves the entity into a fresh memory stream and returns its bytes; comparing two such arrays is
// how the tests check for a byte-identical record.
QByteArray Record(TVyEntity &e)
{
    TVyMemoryStream s;
    e.SaveToStream(s);
    return s.ToByteArray();
}

// Turns bytes back into a table entity through the registry reader for idTable.
std::unique_ptr<TVyEntity> Reread(const QByteArray &bytes)
{
    TVyMemoryStream s;
    s.WriteBytes(bytes);
    // WriteBytes leaves the position after the data, so the stream is rewound before reading.
    s.SetPosition(0);
    return ReadEntityRecord(idTable, s);
}

// Solid, black, zero-width pen and brush pattern 0, so the pixel checks see the same outline style
// in every drawing test.
void Plain(TVyTableEntity &t)
{
    t.PenTool()->Style = 1;
    t.PenTool()->Color = 0;
    t.PenTool()->Width = 0;
    t.BrushTool()->Pattern = 0;
}

// A table with one column of every type, three rows, Korean texts.
std::unique_ptr<TVyTableEntity> EveryColumnType()
{
    auto t = std::make_unique<TVyTableEntity>(TVyPoint{0, 0}, TVyPoint{120, 40});
    Plain(*t);
    // Captions and cells for the six columns, one array row per column type; "abc", "x", the empty
    // name and the picture path leading out of the folder are invalid or edge-case cells for their
    // type.
    const char *captions[] = {"이름", "색", "선", "무늬", "기호", "그림"};
    const char *cells[6][3] = {{"제방", "호안", "수문"}, {"255", "65280", "abc"},
                               {"1", "-2", "3"},         {"2", "5", "x"},
                               {"0", "1", "2"},          {"a.bmp", "", "..\\out.bmp"}};
    for (int k = 0; k < 6; ++k) {
        TVyColumnItem *c = t->Columns().Add();
        // Column k has type k. Alignment cycles 0, 1, 2, colour and font style differ by k, and
        // only column 3 is transparent, so every column's record differs from the others.
        c->ColumnType = uint8_t(k);
        c->Width = 20;
        c->Alignment = uint8_t(k % 3);
        c->Color = 0x00F0F0F0 + k;
        c->Transparent = k == 3;
        c->Font.Name = VyTestFontFamily();
        c->Font.Style = uint8_t(k);
        c->Font.Height = 4;
        c->Font.Color = 0x000080;
        c->Title().Caption = QString::fromUtf8(captions[k]);
        c->Title().Font.Name = VyTestFontFamily();
        c->Title().Font.Height = 5;
        c->Title().Color = 0x00C0FFC0;
        for (int r = 0; r < 3; ++r) c->SetRow(r, QString::fromUtf8(cells[k][r]));
    }
    // Rows are set per column before the count; the count decides how many rows the record holds.
    t->SetRowCount(3);
    t->SetGridColor(0x00404040);
    t->SetGridWidth(0.5);
    t->SetBorderWidth(0.25);
    t->SetLoweredColor(0x00A0A0A0);
    return t;
}

// Each call paints onto a fresh white canvas, so two equal images mean two equal drawings. The
// resolutions are taken from the image before the viewport and window are set.
QImage Draw(TVyEntity &e, const TVyRect &window, int w, int h, TVyDrawMode mode = dmNormal)
{
    QImage canvas(w, h, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter p(&canvas);
    TVyGrapher g(false);
    g.SetResolutionsFromDevice(canvas);
    g.SetViewport(0, 0, w, h);
    g.SetWindow(window.X1, window.X2, window.Y1, window.Y2);
    e.Draw(g, p, g.Window(), mode, nullptr);
    return canvas;
}

}  // namespace

TEST(TableEntity, DefaultsAndCreate)
{
    EnsureGuiTestApp();
    // The corners are given top-left and bottom-right; the table keeps them as given.
    TVyTableEntity t({0, 50}, {100, 0});
    EXPECT_EQ(t.EntityID(), idTable);
    EXPECT_EQ(t.RowCount(), 5);
    EXPECT_DOUBLE_EQ(t.RowHeight(), 10);
    EXPECT_DOUBLE_EQ(t.SecondHeight(), 10);
    EXPECT_EQ(t.LineOptions(), 3);
    EXPECT_TRUE(t.GridVisible());
    EXPECT_EQ(t.GridByte(), 1);
    EXPECT_TRUE(t.CellFrame());
    EXPECT_EQ(t.LoweredColor(), 0x808080);
    EXPECT_EQ(t.Columns().Count(), 0);
    TVyColumnItem *c = t.Columns().Add();
    EXPECT_EQ(c->Title().Alignment, taCenter);
    EXPECT_EQ(c->Alignment, taLeftJustify);
    EXPECT_EQ(c->Color, 0xFFFFFF);
    EXPECT_DOUBLE_EQ(c->Width, 1.0);
    EXPECT_DOUBLE_EQ(c->Font.Height, 1.0);
}

TEST(TableEntity, EveryColumnTypeRereadsByteIdentical)
{
    EnsureGuiTestApp();
    auto t = EveryColumnType();
    t->SetID(41);
    const QByteArray bytes = Record(*t);
    // After a save the stored size must equal the size the formula computes.
    EXPECT_EQ(t->StoredSize(), t->StorageSize());
    std::unique_ptr<TVyEntity> back = Reread(bytes);
    ASSERT_EQ(back->EntityID(), idTable);
    auto &b = static_cast<TVyTableEntity &>(*back);
    // Saving the reread table again must give the same bytes, which covers the fields not checked
    // one by one below.
    EXPECT_EQ(Record(b), bytes);
    ASSERT_EQ(b.Columns().Count(), 6);
    for (int k = 0; k < 6; ++k) {
        const TVyColumnItem &c = *b.Columns().Items(k);
        EXPECT_EQ(c.ColumnType, k);
        EXPECT_EQ(c.Title().Caption, t->Columns().Items(k)->Title().Caption);
        EXPECT_EQ(c.Rows, t->Columns().Items(k)->Rows);
        EXPECT_EQ(c.Font, t->Columns().Items(k)->Font);
    }
    EXPECT_EQ(b.GridColor(), 0x00404040);
    EXPECT_DOUBLE_EQ(b.BorderWidth(), 0.25);
}

// Five rows and no columns: a zero column count must still write and read back.
TEST(TableEntity, EmptyTableRereads)
{
    EnsureGuiTestApp();
    TVyTableEntity t({0, 0}, {10, 10});  // five rows, no columns
    const QByteArray bytes = Record(t);
    EXPECT_EQ(Record(*Reread(bytes)), bytes);
}

TEST(TableEntity, RecordLayoutAndStorageSize)
{
    EnsureGuiTestApp();
    TVyTableEntity t({0, 0}, {10, 10});
    TVyColumnItem *c = t.Columns().Add();
    c->Title().Caption = QStringLiteral("ab");
    t.SetRowCount(2);
    // Row texts are written in CP949, so this one letter takes two bytes where UTF-8 would take
    // three.
    c->SetRow(0, QString::fromUtf8("가"));  // two bytes in CP949
    TVyRectangle plain({0, 0}, {10, 10});
    const int rectangleBytes = int(Record(plain).size());
    const QByteArray bytes = Record(t);
    // Table fields, column count, one column (fixed part 125 + caption),
    // two row texts (4 + 2 and 4 + 0).
    EXPECT_EQ(bytes.size(), rectangleBytes + 49 + 4 + 125 + 2 + 6 + 4);
    // The column's font record: length byte, 31 name bytes, the rest.
    const int fontAt = rectangleBytes + 49 + 4 + 1 + 1 + 4 + 1;
    // The name field holds a length byte and 31 bytes, so the name is cut to its first 31 CP949
    // bytes.
    const QByteArray name = StringToCp949(c->Font.Name).left(31);
    EXPECT_EQ(uint8_t(bytes[fontAt]), name.size());
    EXPECT_EQ(bytes.mid(fontAt + 1, name.size()), name);
    // The size formula: the base entity's + 49 + per column 120 + caption,
    // + per row 4 + text.
    EXPECT_EQ(t.StorageSize(), 4 * 0 + 16 * 2 + 49 + 120 + 2 + 4 + 2 + 4 + 0);
}

TEST(TableEntity, LongFontNameKeepsItsFirst31Bytes)
{
    EnsureGuiTestApp();
    TVyTableEntity t({0, 0}, {10, 10});
    TVyColumnItem *c = t.Columns().Add();
    c->Font.Name = QString(40, QLatin1Char('F'));
    // 16 Korean letters are 32 bytes: the cut never splits a letter.
    c->Title().Font.Name = QString(16, QChar(0xAC00));
    // 40 Latin letters keep 31. Sixteen U+AC00 letters are 32 bytes; a 31-byte cut would split the
    // sixteenth, so 15 letters (30 bytes) are read back.
    auto back = Reread(Record(t));
    const TVyColumnItem &b = *static_cast<TVyTableEntity &>(*back).Columns().Items(0);
    EXPECT_EQ(b.Font.Name, QString(31, QLatin1Char('F')));
    EXPECT_EQ(b.Title().Font.Name, QString(15, QChar(0xAC00)));
}

TEST(TableEntity, DamagedRecordsRaiseAndNeverAllocateFromCounts)
{
    EnsureGuiTestApp();
    TVyTableEntity t({0, 0}, {10, 10});
    t.Columns().Add();
    t.SetRowCount(1);
    const QByteArray good = Record(t);
    TVyRectangle plain({0, 0}, {10, 10});
    // Table fields start after the rectangle's record: the row count lies 9 bytes in, the column
    // count right after the 49 table-field bytes.
    const int at = int(Record(plain).size());
    struct Case {
        const char *what;
        int offset;
        int32_t value;
    } cases[] = {{"negative row count", at + 1 + 8, -1},
                 {"huge row count", at + 1 + 8, 0x7FFFFFFF},
                 {"huge column count", at + 49, 0x10000000},
                 {"negative column count", at + 49, -5}};
    for (const Case &c : cases) {
        QByteArray bad = good;
        // Overwrites four bytes with the value least significant byte first: -1 becomes FF FF FF
        // FF.
        for (int k = 0; k < 4; ++k) bad[c.offset + k] = char((uint32_t(c.value) >> (8 * k)) & 0xFF);
        // Each count out of range must end in a stream error instead of a read of that many items.
        EXPECT_THROW(Reread(bad), EVyStreamError) << c.what;
    }
    // A record cut anywhere raises as well.
    for (int n : {at + 10, at + 60, int(good.size()) - 1})
        EXPECT_THROW(Reread(good.left(n)), EVyStreamError) << n;
}

TEST(TableEntity, RowCountPadsAndTheRecordHoldsOnlyRowCountTexts)
{
    EnsureGuiTestApp();
    TVyTableEntity t({0, 0}, {10, 10});
    TVyColumnItem *c = t.Columns().Add();
    t.SetRowCount(3);
    EXPECT_EQ(c->Rows.size(), 3);
    c->SetRow(2, QStringLiteral("z"));
    // Shrinking the count keeps the texts in memory, but the record holds only RowCount texts per
    // column, so the reread column has one.
    t.SetRowCount(1);
    EXPECT_EQ(c->Rows.size(), 3);  // kept in memory
    auto back = Reread(Record(t));
    const TVyColumnItem &b = *static_cast<TVyTableEntity &>(*back).Columns().Items(0);
    EXPECT_EQ(b.Rows.size(), 1);
    // A negative count (a script's) is 0: the record still reads back.
    t.SetRowCount(-3);
    EXPECT_EQ(t.RowCount(), 0);
    EXPECT_EQ(static_cast<TVyTableEntity &>(*Reread(Record(t))).RowCount(), 0);
}

// Moves swap neighbours and return false when the index or its neighbour is out of range. abc
// becomes bac after MoveDown(0), then bca after MoveUp(2).
TEST(TableEntity, ColumnListMovesAndAssign)
{
    TVyColumnList list;
    for (const char *n : {"a", "b", "c"}) list.Add()->Title().Caption = QLatin1String(n);
    auto names = [&] {
        QString s;
        for (int i = 0; i < list.Count(); ++i) s += list.Items(i)->Title().Caption;
        return s;
    };
    EXPECT_FALSE(list.MoveUp(0));
    EXPECT_FALSE(list.MoveUp(3));
    EXPECT_FALSE(list.MoveDown(2));
    EXPECT_FALSE(list.MoveDown(-1));
    EXPECT_TRUE(list.MoveDown(0));
    EXPECT_EQ(names(), "bac");
    EXPECT_TRUE(list.MoveUp(2));
    EXPECT_EQ(names(), "bca");
    list.Items(1)->Rows = QStringList{"1", "2"};
    list.Items(1)->Title().Font.Style = 3;
    TVyColumnList copy;
    copy.Add();
    // Assign replaces the one existing column, leaving 3, not 4, and copies rows and title font.
    copy.Assign(list);
    ASSERT_EQ(copy.Count(), 3);
    EXPECT_EQ(copy.Items(1)->Rows, (QStringList{"1", "2"}));
    EXPECT_EQ(copy.Items(1)->Title().Font.Style, 3);
    // Copied columns belong to the new list, not the source one.
    EXPECT_EQ(copy.Items(1)->List(), &copy);
    list.Delete(0);
    EXPECT_EQ(names(), "ca");
    // Only indices 0 and 1 remain after the Delete, so index 5 throws.
    EXPECT_THROW(list.Items(5), EVyError);
}

TEST(TableEntity, ScriptText)
{
    EnsureGuiTestApp();
    TVyTableEntity t({0, 0}, {10, 5});
    TVyColumnItem *c = t.Columns().Add();
    c->Font.Name = QStringLiteral("Arial");
    c->Title().Font.Name = QStringLiteral("Arial");
    c->Title().Caption = QStringLiteral("T");
    t.SetRowCount(2);
    c->SetRow(0, QStringLiteral("a"));
    c->SetRow(1, QStringLiteral("b"));
    const QString crlf = QStringLiteral("\r\n");
    // The header holds the points, row count 2, column count 1, three booleans as True/False, grid
    // byte, colours as $ and eight hex digits, widths with two decimals. Lines end in CRLF, "Title
    // " keeps its trailing space, and every row text but the last is followed by a comma.
    const QString expected = QStringLiteral("Table ") + t.Points().AsString() +
                             QStringLiteral(",2,1,True,True,True,1,$00000000,0.00,0.00,$00808080") +
                             crlf + "{" + crlf + "  Column {" + crlf +
                             "    Font \"Arial\",False,False,False,False,$00000000,0" + crlf +
                             "    1.00,False,$00FFFFFF,0,0,1.00" + crlf + "    Title " + crlf +
                             "      Font \"Arial\",False,False,False,False,$00000000,0" + crlf +
                             "      \"T\",2,$00FFFFFF,False,1.00" + crlf + "    Data Info" + crlf +
                             "      \"a\"," + crlf + "      \"b\"" + crlf + "  }" + crlf + "}";
    EXPECT_EQ(t.AsString(), expected);
}

TEST(TableEntity, HandlesMoveColumnBoundariesAndRowHeight)
{
    EnsureGuiTestApp();
    TVyTableEntity t({0, 0}, {50, 20});
    for (int k = 0; k < 3; ++k) t.Columns().Add()->Width = 10;
    auto h = t.GetControlPoints(nullptr);
    // Nine box handles (index 8 the centre), one per inner column boundary (two for three columns)
    // and one for the row height.
    ASSERT_EQ(h->Count(), 9 + 2 + 1);
    EXPECT_EQ(h->GetPoint(8), (TVyPoint{25, 10}));
    EXPECT_EQ(h->GetPoint(9), (TVyPoint{10, 0}));
    EXPECT_EQ(h->GetPoint(10), (TVyPoint{20, 0}));
    // The row handle sits RowHeight below the top edge: 20 - 10 = 10.
    EXPECT_EQ(h->GetPoint(11), (TVyPoint{0, 20 - t.RowHeight()}));
    EXPECT_EQ(t.GetControlPointType(8), cptMove);
    EXPECT_EQ(t.GetControlPointType(9), cptNode);
    // Handle 10 is the right edge of column 1, which starts at x 10, so x 27 gives width 27 - 10 =
    // 17.
    t.UpdateControlPoint(10, {27, 3}, nullptr);
    EXPECT_DOUBLE_EQ(t.Columns().Items(1)->Width, 17);
    // Negative widths are clamped to 0.
    t.UpdateControlPoint(10, {5, 3}, nullptr);  // left of the column's start
    EXPECT_DOUBLE_EQ(t.Columns().Items(1)->Width, 0);
    // The row height is measured down from the top: 20 - 12 = 8; a point above the top gives 0,
    // not -10.
    t.UpdateControlPoint(11, {0, 12}, nullptr);
    EXPECT_DOUBLE_EQ(t.RowHeight(), 8);
    t.UpdateControlPoint(11, {0, 30}, nullptr);
    EXPECT_DOUBLE_EQ(t.RowHeight(), 0);
    // Both corners and the extent move with the centre.
    t.UpdateControlPoint(8, {35, 20}, nullptr);  // the centre moves by (10, 10)
    EXPECT_EQ(t.Points().GetPoint(0), (TVyPoint{10, 10}));
    EXPECT_EQ(t.Points().GetPoint(1), (TVyPoint{60, 30}));
    EXPECT_DOUBLE_EQ(t.Extent().X2, 60);
    // Handle 3 moves the second corner's X alone.
    t.UpdateControlPoint(3, {70, 0}, nullptr);
    EXPECT_DOUBLE_EQ(t.Points().GetPoint(1).X, 70);
}

TEST(TableDrawing, EmptyTableShowsItsFrameAndTheEmptyText)
{
    EnsureGuiTestApp();
    TVyTableEntity t({0, 0}, {100, 50});
    Plain(t);
    const QImage normal = Draw(t, {0, 0, 100, 50}, 200, 100);
    t.SetRowCount(0);
    t.Columns().Add();
    const QImage noRows = Draw(t, {0, 0, 100, 50}, 200, 100);
    // No rows drawn and no columns drawn look the same: the frame and the empty text.
    EXPECT_EQ(normal, noRows);
    // A huge row count draws rows of no height and stops at the box.
    TVyTableEntity huge({0, 0}, {100, 50});
    huge.Columns().Add();
    huge.SetRowCount(0);
    // 21474 rows; the drawing must end, and it draws nothing that is checked afterwards.
    huge.SetRowCount(2147483647 / 100000);
    Draw(huge, {0, 0, 100, 50}, 200, 100);
    int dark = 0;
    for (int y = 35; y < 65; ++y)
        for (int x = 40; x < 160; ++x) dark += qGray(normal.pixel(x, y)) < 128;
    EXPECT_GT(dark, 30);  // the centred text
    // The selection drawing shows no empty text, so the middle stays light.
    const QImage rubber = Draw(t, {0, 0, 100, 50}, 200, 100, dmSelection);
    int darkRubber = 0;
    for (int y = 35; y < 65; ++y)
        for (int x = 40; x < 160; ++x) darkRubber += qGray(rubber.pixel(x, y)) < 128;
    EXPECT_EQ(darkRubber, 0);
}

// Colour values are read with red in the low byte: 255 is red and 65280 is green.
TEST(TableDrawing, ColourCellsAndTheLastColumnTakesTheRest)
{
    EnsureGuiTestApp();
    // 50 x 20 world units on 200 x 80 pixels: 4 pixels a unit.
    TVyTableEntity t({0, 0}, {50, 20});
    Plain(t);
    t.SetRowCount(1);
    for (int k = 0; k < 3; ++k) {
        TVyColumnItem *c = t.Columns().Add();
        c->Width = 10;
        c->ColumnType = ctColor;
        c->Title().Transparent = true;
        c->Transparent = true;
    }
    t.Columns().Items(0)->SetRow(0, QStringLiteral("255"));
    // A cell that is not a number draws black.
    t.Columns().Items(1)->SetRow(0, QStringLiteral("red"));
    t.Columns().Items(2)->SetRow(0, QStringLiteral("65280"));
    // Title row y 0 to 39, data row 40 to 79; each 10-unit column is 40 pixels wide.
    const QImage img = Draw(t, {0, 0, 50, 20}, 200, 80);
    // Data row: y 40 .. 79; swatch centres.
    EXPECT_EQ(QColor(img.pixel(20, 60)), QColor(Qt::red));
    EXPECT_EQ(QColor(img.pixel(60, 60)), QColor(Qt::black));
    // The third column spans from about x 78 to the right edge.
    EXPECT_EQ(QColor(img.pixel(140, 60)), QColor(0, 255, 0));
    // The last column reaches the right edge although its width is 10.
    EXPECT_EQ(QColor(img.pixel(190, 60)), QColor(0, 255, 0));
    // Wider columns than the box: the last one gets width 0 and draws nothing.
    t.Columns().Items(0)->Width = 30;
    // 30 + 30 already exceeds the box's 50 units.
    t.Columns().Items(1)->Width = 30;
    const QImage wide = Draw(t, {0, 0, 50, 20}, 200, 80);
    for (int x = 0; x < 200; ++x) EXPECT_NE(QColor(wide.pixel(x, 60)), QColor(0, 255, 0)) << x;
}

TEST(TableDrawing, RowsShareTheBoxHeightWhateverRowHeightHolds)
{
    EnsureGuiTestApp();
    TVyTableEntity t({0, 0}, {40, 40});
    Plain(t);
    t.SetRowCount(3);
    TVyColumnItem *c = t.Columns().Add();
    // In this byte order 0x00FF0000 is blue and 0x0000FF00 green.
    c->Color = 0x00FF0000;  // blue cells
    c->Title().Color = 0x0000FF00;
    t.SetRowHeight(35);
    const QImage a = Draw(t, {0, 0, 40, 40}, 160, 160);
    t.SetRowHeight(1);
    // The rows fill the box in equal shares, so the row height set makes no difference to the
    // drawing.
    EXPECT_EQ(Draw(t, {0, 0, 40, 40}, 160, 160), a);
    // Four rows of 40 pixels: the title row green, the others blue.
    EXPECT_EQ(QColor(a.pixel(80, 20)), QColor(0, 255, 0));
    EXPECT_EQ(QColor(a.pixel(80, 60)), QColor(0, 0, 255));
    EXPECT_EQ(QColor(a.pixel(80, 140)), QColor(0, 0, 255));
}

TEST(TableDrawing, GoldenTableWithEveryColumnType)
{
    EnsureGuiTestApp();
    QTemporaryDir dir;
    const QString saved = GlobalPreferences().CommonFolder;
    QDir(dir.path()).mkdir("common");
    // Picture cells are looked up through the common folder, so it is pointed at the temporary
    // directory during this test.
    GlobalPreferences().CommonFolder = dir.path() + "/common";
    QImage pic(8, 8, QImage::Format_RGB32);
    pic.fill(QColor(255, 128, 0));
    pic.save(dir.path() + "/common/a.bmp", "BMP");
    QImage outside(8, 8, QImage::Format_RGB32);
    outside.fill(QColor(255, 0, 255));
    // out.bmp lies one level above common, where the cell "..\\out.bmp" points.
    outside.save(dir.path() + "/out.bmp", "BMP");
    auto t = EveryColumnType();
    // The window adds two units on every side of the 120 x 40 table; 124 x 44 units on 496 x 176
    // pixels is 4 pixels a unit.
    const QImage img = Draw(*t, {-2, -2, 122, 42}, 496, 176);
    // Restored right after drawing, so later tests see the previous folder.
    GlobalPreferences().CommonFolder = saved;
    // The picture of the common folder is drawn; the one outside is not.
    bool orange = false, magenta = false;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            orange |= QColor(img.pixel(x, y)) == QColor(255, 128, 0);
            magenta |= QColor(img.pixel(x, y)) == QColor(255, 0, 255);
        }
    EXPECT_TRUE(orange);
    // A path that leads out of the common folder must not be drawn.
    EXPECT_FALSE(magenta);
    TGoldenCheck check;
    check.Probes.push_back({"red colour cell", QPoint(128, 74), qRgb(255, 0, 0), 3, 24});
    ExpectMatchesGolden(img, QStringLiteral("table.png"), check);
}
