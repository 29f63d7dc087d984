// Style list and grid boxes: rows, line-type codes, symbol categories and
// what the painters leave out.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyScopeExit.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/model/symbols/VyBlock.h"
#include "framework/model/symbols/VyBlockFiles.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/model/drawing/VyColor.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/drawing/VyRasterLineTypes.h"
#include "framework/model/symbols/VySymbols.h"
#include "framework/model/system/VyStartup.h"
#include "framework/ui/styles/VyStyleGridBoxes.h"
#include "framework/ui/styles/VyStyleItemPainters.h"
#include "framework/ui/styles/VyStyleListBoxes.h"
#include "support/VyWidgetTestApp.h"

namespace {

// Every test in this file gets a fresh TVyFrameworkScope that lives from before the test body
// until after it, while the test reads globals such as GlobalLineTypes, GlobalRasterLineTypes and
// GlobalSymbols.
class StyleBoxesTest : public ::testing::Test {
protected:
    TVyFrameworkScope framework;
};

TEST_F(StyleBoxesTest, RasterLineTypesShiftTheVectorRowsInBothBoxes)
{
    // A 16x1 mono bitmap, all ones, is added three times. R then counts every raster line type in
    // the global list, including any that were already there.
    QImage dashes(16, 1, QImage::Format_Mono);
    dashes.fill(1);
    for (int i = 0; i < 3; ++i) GlobalRasterLineTypes()->AddFromBitmap(dashes, QString());
    const int R = GlobalRasterLineTypes()->Count();
    TVyLinetypeListBox list;
    list.PopulateList();
    TVyLineTypeGridBox grid;
    grid.PopulateList();
    // The expected rows are two leading rows, then one per raster type, then one per vector type.
    // With R = 3 and five vector types, both boxes hold 10 rows.
    EXPECT_EQ(list.Count(), 2 + R + GlobalLineTypes()->Count());
    EXPECT_EQ(grid.count(), list.Count());
    // Vector code -1 is expected at row R + 2, just past the rows for codes 0 to R + 1. So each
    // added raster type pushes every vector row down by one: with R = 3, code -1 sits at row 5.
    list.SetLineType(-1);
    grid.SetLineType(-1);
    EXPECT_EQ(list.ItemIndex(), R + 2);
    EXPECT_EQ(grid.currentIndex(), R + 2);
    EXPECT_EQ(list.GetLineType(), -1);
    EXPECT_EQ(grid.GetLineType(), -1);
    // Codes on both sides of the boundary must round-trip. These are 0, 1, 2 and R + 1, the last
    // non-negative code, then -2 and the last vector code.
    for (int code : {0, 1, 2, R + 1, -2, -GlobalLineTypes()->Count()}) {
        list.SetLineType(code);
        grid.SetLineType(code);
        EXPECT_EQ(list.GetLineType(), code);
        EXPECT_EQ(grid.GetLineType(), code);
    }
    // Clears the global raster list so these three types do not change the raster counts that
    // other tests read.
    GlobalRasterLineTypes()->Clear();
}

// Clicking 5 pixels inside the right edge of the 150x21 box opens its list; the ASSERT stops the
// test if it stays closed.
TEST_F(StyleBoxesTest, GridBoxRowIsChosenByMouseInTheOpenList)
{
    TVyBrushPatternGridBox grid;
    grid.resize(150, 21);
    grid.show();
    grid.PopulateList();
    // The brush pattern grid must hold exactly 90 rows, codes 0 to 89. Row 3 is the one clicked
    // below.
    ASSERT_EQ(grid.count(), 90);
    int activated = -1;
    QObject::connect(&grid, &QComboBox::activated, [&](int row) { activated = row; });
    QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier, QPoint(grid.width() - 5, 10));
    ASSERT_TRUE(grid.DroppedDown());
    QAbstractItemView *view = grid.view();
    const QRect row = view->visualRect(grid.model()->index(3, 0));
    // Each row of the open list is 35 pixels high, the same height as the image PaintRow paints
    // into below.
    EXPECT_EQ(row.height(), 35);
    // The list ignores a release within a double-click time of opening.
    QTest::mouseMove(view->viewport(), row.center());
    // Waiting the double-click interval plus 100 ms moves the click past that ignored window.
    // Without the wait, activated would stay -1.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    EXPECT_EQ(activated, 3);
    EXPECT_EQ(grid.currentIndex(), 3);
}

TEST_F(StyleBoxesTest, SymbolCategoriesListTheirSymbols)
{
    TVySymbolsListBox list;
    list.PopulateList();
    // With no Category set, the list holds every symbol of the library.
    EXPECT_EQ(list.Count(), GlobalSymbols()->Count());
    const QString name = GlobalSymbols()->Categories().Items(1).Name();
    list.Category = name;
    list.PopulateList();
    // PopulateList must run again after Category changes. The row count then equals the number of
    // symbol indexes held by that category.
    EXPECT_EQ(list.Count(), GlobalSymbols()->Categories().Items(1).Indexes().Count());
    list.Category = QStringLiteral("no such category");
    // An unknown category must throw EVyError with exactly this message text, spelling included.
    // Returning without a throw fails the test.
    try {
        list.PopulateList();
        ADD_FAILURE() << "an unknown category was listed";
    } catch (const EVyError &e) {
        EXPECT_STREQ(e.what(), "Category does not exists");
    }
}

TEST_F(StyleBoxesTest, PatternsPastTheHatchesDrawOnlyTheOutline)
{
    QImage a(60, 30, QImage::Format_RGB32), b(60, 30, QImage::Format_RGB32);
    a.fill(Qt::white);
    b.fill(Qt::white);
    {
        QPainter p(&a);
        DrawBrushPatternItem(p, 90, 0, false, true, false, false, false, a.rect(), clWhite,
                             clWhite);
        QPainter q(&b);
        DrawBrushPatternItem(q, 0, 0, false, true, false, false, false, b.rect(), clWhite, clWhite);
    }
    // Pattern 90 is one past the grid's last code, 89. It must draw exactly what pattern 0 draws
    // with the same flags and colours.
    EXPECT_EQ(a, b);
    // Pixel (2, 10) lies on the left outline of the 60x30 image, and pixel (30, 15) is its centre.
    EXPECT_EQ(a.pixel(2, 10), VyToQColor(clBtnShadow).rgb());  // the outline
    EXPECT_EQ(a.pixel(30, 15), QColor(Qt::white).rgb());       // no fill
}

TEST_F(StyleBoxesTest, ASymbolOutsideTheLibraryPaintsNothing)
{
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QImage blank = image;
    TVyGrapher grapher;
    {
        QPainter p(&image);
        // Symbol index Count() and line type code -(Count() + 1) are each one past the last entry
        // of their library, so neither call may change a pixel.
        DrawSymbolItem(grapher, p, GlobalSymbols()->Count(), true, true, true, false, true, clBlack,
                       false, image.rect());
        DrawLineTypeItem(grapher, p, -(GlobalLineTypes()->Count() + 1), true, true, true, false,
                         true, 2, 0, clBlack, 0, false, image.rect());
    }
    EXPECT_EQ(image, blank);
}

}  // namespace

namespace {

// A block of one filled box of the given colour.
std::shared_ptr<TVyBlock> BoxBlock(TColor colour, double width)
{
    // The box is width by 2 units, and the fifth point repeats the first to close the ring. The
    // polygon's extension is updated before it moves into the block, and the block's after it is
    // added.
    auto block = std::make_shared<TVyBlock>();
    auto box = std::make_unique<TVyPolygon>(5, true);
    box->Points().AddPoints({{0, 0}, {width, 0}, {width, 2}, {0, 2}, {0, 0}});
    box->PenTool()->Style = 1;
    box->BrushTool()->Pattern = 1;
    box->BrushTool()->ForeColor = colour;
    box->UpdateExtension();
    block->Add(std::move(box));
    block->UpdateExtension();
    return block;
}

// Paints one grid row into a fresh white 80x35 image, matching the 35-pixel row height of the open
// list.
QImage PaintRow(TVyBlocksGridBox &grid, int row)
{
    QImage image(80, 35, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    grid.DrawItem(p, row, image.rect(), false);
    return image;
}

// Compares only the low 24 bits, so the alpha byte is ignored: 0xFF00FF00 and 0x0000FF00 count as
// the same colour.
int PixelsOf(const QImage &image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return n;
}

}  // namespace

// The block picker lists the common folder's block files, then the
// preloaded blocks; a file row reads its file once while it is unchanged.
TEST_F(StyleBoxesTest, BlockRowsAreFilesThenPreloadedBlocksAndFilesAreReadOnce)
{
    // The common folder is pointed at a temporary directory, and the preloaded blocks become the
    // single blue block. restore holds the lambda that puts the saved folder back and empties that
    // list.
    QTemporaryDir common;
    const QString saved = GlobalPreferences().CommonFolder;
    GlobalPreferences().CommonFolder = common.path();
    BoxBlock(0x000000FF, 4)->SaveToFile(common.filePath("red.vdb"));
    BoxBlock(0x0000FF00, 4)->SaveToFile(common.filePath("green.vdb"));
    auto preloaded = BoxBlock(0x00FF0000, 4);
    preloaded->SetName(QStringLiteral("blue"));
    GlobalPreferences().PreloadedBlocks = {preloaded};
    const TVyScopeExit restore([&] {
        GlobalPreferences().CommonFolder = saved;
        GlobalPreferences().PreloadedBlocks.clear();
    });

    TVyBlocksGridBox grid;
    grid.PopulateList();
    // green.vdb is expected before red.vdb even though it was written second. File rows show full
    // paths, and the preloaded block follows under its name.
    ASSERT_EQ(grid.count(), 3);
    EXPECT_EQ(grid.FileRows(), 2);
    EXPECT_EQ(grid.itemText(0), common.filePath("green.vdb"));
    EXPECT_EQ(grid.itemText(1), common.filePath("red.vdb"));
    EXPECT_EQ(grid.itemText(2), QStringLiteral("blue"));

    // The block colour 0x0000FF00 must paint as qRgb(0, 255, 0), so the stored value's low byte is
    // red. More than 50 matching pixels count as the box being drawn.
    EXPECT_GT(PixelsOf(PaintRow(grid, 0), qRgb(0, 255, 0)), 50);
    EXPECT_GT(PixelsOf(PaintRow(grid, 1), qRgb(255, 0, 0)), 50);
    EXPECT_GT(PixelsOf(PaintRow(grid, 2), qRgb(0, 0, 255)), 50);

    // Painting again reads no file; a changed file is read again.
    const int reads = BlockFileReadCount();
    // Five more paints of an unchanged file must leave the global read counter unchanged.
    for (int i = 0; i < 5; ++i) PaintRow(grid, 0);
    EXPECT_EQ(BlockFileReadCount(), reads);
    // Rewriting green.vdb with a different colour and width must cause exactly one new read, and
    // the row then paints yellow, qRgb(255, 255, 0).
    BoxBlock(0x0000FFFF, 6)->SaveToFile(common.filePath("green.vdb"));
    EXPECT_GT(PixelsOf(PaintRow(grid, 0), qRgb(255, 255, 0)), 50);
    EXPECT_EQ(BlockFileReadCount(), reads + 1);
    // A file gone since the listing paints nothing.
    QFile::remove(common.filePath("red.vdb"));
    // red.vdb was removed after the listing, so row 1 must paint no red pixel.
    EXPECT_EQ(PixelsOf(PaintRow(grid, 1), qRgb(255, 0, 0)), 0);
}
