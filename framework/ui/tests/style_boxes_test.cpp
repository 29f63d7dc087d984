// Style list and grid boxes: rows, line-type codes, symbol categories and
// what the painters leave out.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QTest>

#include "framework/model/core/VyErrors.h"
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

class StyleBoxesTest : public ::testing::Test {
protected:
    TVyFrameworkScope framework;
};

TEST_F(StyleBoxesTest, RasterLineTypesShiftTheVectorRowsInBothBoxes)
{
    QImage dashes(16, 1, QImage::Format_Mono);
    dashes.fill(1);
    for (int i = 0; i < 3; ++i) GlobalRasterLineTypes()->AddFromBitmap(dashes, QString());
    const int R = GlobalRasterLineTypes()->Count();
    TVyLinetypeListBox list;
    list.PopulateList();
    TVyLineTypeGridBox grid;
    grid.PopulateList();
    EXPECT_EQ(list.Count(), 2 + R + GlobalLineTypes()->Count());
    EXPECT_EQ(grid.count(), list.Count());
    list.SetLineType(-1);
    grid.SetLineType(-1);
    EXPECT_EQ(list.ItemIndex(), R + 2);
    EXPECT_EQ(grid.currentIndex(), R + 2);
    EXPECT_EQ(list.GetLineType(), -1);
    EXPECT_EQ(grid.GetLineType(), -1);
    for (int code : {0, 1, 2, R + 1, -2, -GlobalLineTypes()->Count()}) {
        list.SetLineType(code);
        grid.SetLineType(code);
        EXPECT_EQ(list.GetLineType(), code);
        EXPECT_EQ(grid.GetLineType(), code);
    }
    GlobalRasterLineTypes()->Clear();
}

TEST_F(StyleBoxesTest, GridBoxRowIsChosenByMouseInTheOpenList)
{
    TVyBrushPatternGridBox grid;
    grid.resize(150, 21);
    grid.show();
    grid.PopulateList();
    ASSERT_EQ(grid.count(), 90);
    int activated = -1;
    QObject::connect(&grid, &QComboBox::activated, [&](int row) { activated = row; });
    QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier, QPoint(grid.width() - 5, 10));
    ASSERT_TRUE(grid.DroppedDown());
    QAbstractItemView *view = grid.view();
    const QRect row = view->visualRect(grid.model()->index(3, 0));
    EXPECT_EQ(row.height(), 35);
    // The list ignores a release within a double-click time of opening.
    QTest::mouseMove(view->viewport(), row.center());
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    EXPECT_EQ(activated, 3);
    EXPECT_EQ(grid.currentIndex(), 3);
}

TEST_F(StyleBoxesTest, SymbolCategoriesListTheirSymbols)
{
    TVySymbolsListBox list;
    list.PopulateList();
    EXPECT_EQ(list.Count(), GlobalSymbols()->Count());
    const QString name = GlobalSymbols()->Categories().Items(1).Name();
    list.Category = name;
    list.PopulateList();
    EXPECT_EQ(list.Count(), GlobalSymbols()->Categories().Items(1).Indexes().Count());
    list.Category = QStringLiteral("no such category");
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
    EXPECT_EQ(a, b);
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
        DrawSymbolItem(grapher, p, GlobalSymbols()->Count(), true, true, true, false, true, clBlack,
                       false, image.rect());
        DrawLineTypeItem(grapher, p, -(GlobalLineTypes()->Count() + 1), true, true, true, false,
                         true, 2, 0, clBlack, 0, false, image.rect());
    }
    EXPECT_EQ(image, blank);
}

}  // namespace
