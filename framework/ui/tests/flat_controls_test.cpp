// Flat list and combo boxes and the lightness helpers, driven with real
// mouse and keyboard input.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>
#include <QWheelEvent>

#include "framework/model/drawing/VyColor.h"
#include "framework/ui/controls/VyAdvancedColors.h"
#include "framework/ui/controls/VyFlatComboBox.h"
#include "framework/ui/controls/VyFlatListBox.h"
#include "support/VyWidgetTestApp.h"

namespace {

// Returns "row 0" to "row n-1". A count of zero gives an empty list.
QStringList Numbered(int n)
{
    QStringList rows;
    for (int i = 0; i < n; ++i) rows << QStringLiteral("row %1").arg(i);
    return rows;
}

// Builds a vertical wheel event at (10, 10) with no pixel delta. It is delivered with sendEvent,
// which is synchronous, so the scroll has happened when Wheel returns. Negative deltas scroll down
// in the cases below.
void Wheel(QWidget &w, int delta)
{
    QWheelEvent e(QPointF(10, 10), w.mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, delta),
                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&w, &e);
}

// The fixture list is 99 pixels high. With 17-pixel rows that fits 5 whole rows (85 pixels) but
// not 6 (102 pixels). OnClick checks the sender and records the selected index at each click.
class FlatListTest : public ::testing::Test {
protected:
    FlatListTest()
    {
        EnsureWidgetTestApp();
        list.resize(137, 99);  // 17-pixel rows: 5 whole rows visible
        list.OnClick = [this](QObject *sender) {
            EXPECT_EQ(sender, &list);
            clicks.push_back(list.ItemIndex());
        };
        list.show();
    }
    TVyFlatListBox list;
    std::vector<int> clicks;
};

TEST_F(FlatListTest, ListsOfMoreThan256StringsAreShownWhole)
{
    list.SetItems(Numbered(300));
    ASSERT_EQ(list.Count(), 300);
    EXPECT_EQ(list.Items().last(), QStringLiteral("row 299"));
    // The largest scroll position is Count - 1, so 299 for 300 rows.
    EXPECT_EQ(list.ScrollMax(), 299);
    list.SetItemIndex(299);
    QTest::keyClick(&list, Qt::Key_Up);
    EXPECT_EQ(list.ItemIndex(), 298);
}

TEST_F(FlatListTest, ItemsAreTrimmedAndSortedOnRequest)
{
    // SetItems trims the spaces but keeps the given order. Sorting happens only once
    // SetSorted(true) is called.
    list.SetItems({QStringLiteral("  pear "), QStringLiteral("apple")});
    EXPECT_EQ(list.Items(), QStringList({"pear", "apple"}));
    list.SetSorted(true);
    EXPECT_EQ(list.Items(), QStringList({"apple", "pear"}));
}

TEST_F(FlatListTest, ClickSelectsTheRowUnderThePointerOnce)
{
    list.SetItems(Numbered(10));
    const QRect r = list.ItemRect(2);
    QTest::mouseClick(&list, Qt::LeftButton, Qt::NoModifier, r.center());
    EXPECT_EQ(list.ItemIndex(), 2);
    // Exactly one click was reported, carrying the new index.
    EXPECT_EQ(clicks, std::vector<int>({2}));
    QTest::mouseClick(&list, Qt::RightButton, Qt::NoModifier, list.ItemRect(3).center());
    EXPECT_EQ(list.ItemIndex(), 2);  // only the left button selects
}

TEST_F(FlatListTest, AVetoedRowIsNotSelectedByClickOrKeys)
{
    list.SetItems(Numbered(10));
    list.SetItemIndex(4);
    // The list is cleared so that only the input below is recorded.
    clicks.clear();
    list.OnSelectRow = [](QObject *, int index, bool &can) { can = index != 3; };
    QTest::mouseClick(&list, Qt::LeftButton, Qt::NoModifier, list.ItemRect(3).center());
    EXPECT_EQ(list.ItemIndex(), 4);
    QTest::keyClick(&list, Qt::Key_Up);  // skips the refused row
    EXPECT_EQ(list.ItemIndex(), 2);
    // The refused click reported nothing. The Up key reported its landing row 2, passing over row
    // 3.
    EXPECT_EQ(clicks, std::vector<int>({2}));
}

TEST_F(FlatListTest, DownScrollsTheNewRowIntoView)
{
    list.SetItems(Numbered(20));
    list.SetItemIndex(0);
    // Seven Down presses from row 0 reach row 7, which is below the first five visible rows. The
    // checks below require row 7 to lie between TopIndex and the last visible row.
    for (int i = 0; i < 7; ++i) QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(list.ItemIndex(), 7);
    EXPECT_LE(list.TopIndex(), 7);
    EXPECT_GE(list.TopIndex() + list.VisibleRowCount() - 1, 7);
    QTest::keyClick(&list, Qt::Key_PageUp);
    // PageUp moves back one page of rows. With 5 visible rows that is 7 - 5 = 2.
    EXPECT_EQ(list.ItemIndex(), 7 - list.VisibleRowCount());
}

TEST_F(FlatListTest, MultiSelectClickTogglesTheRow)
{
    list.SetItems(Numbered(5));
    list.SetMultiSelect(true);
    QTest::mouseClick(&list, Qt::LeftButton, Qt::NoModifier, list.ItemRect(1).center());
    EXPECT_TRUE(list.Selected(1));
    QTest::mouseClick(&list, Qt::LeftButton, Qt::NoModifier, list.ItemRect(1).center());
    EXPECT_FALSE(list.Selected(1));
}

// Wheel deltas of any size scroll in proportion: 120 units are one notch
// of three lines; smaller deltas add up.
struct WheelCase {
    // The deltas are sent in order to a fresh box. top is the expected TopIndex, and -1 stands for
    // the last page, computed as Count - VisibleRowCount.
    std::vector<int> deltas;
    int top;
};

TEST_F(FlatListTest, WheelScrollsInProportionToTheDelta)
{
    // One notch of 120 units scrolls three rows, so one row costs 40 units. A single -20 scrolls
    // nothing, two of them make -40, which is one row, and -360 followed by 120 is 9 rows down and
    // 3 up, giving 6.
    const WheelCase cases[] = {
        {{-120}, 3},           // one notch down
        {{-240}, 6},           // two notches in one message
        {{-40, -40, -40}, 3},  // a touchpad: a third of a notch three times
        {{-20}, 0},            // less than one row: nothing yet
        {{-20, -20}, 1},       // ... the remainder carries over
        {{-360, 120}, 6},      // down nine, up three
        {{-12000}, -1},        // never past the last page (-1)
    };
    for (const WheelCase &c : cases) {
        // A new box for each case keeps one case's scroll position and left-over delta out of the
        // next.
        TVyFlatListBox box;
        box.resize(137, 99);
        box.SetItems(Numbered(20));
        for (int d : c.deltas) Wheel(box, d);
        const int want = c.top >= 0 ? c.top : box.Count() - box.VisibleRowCount();
        // The failure message names the case by its first delta.
        EXPECT_EQ(box.TopIndex(), want) << "first delta " << c.deltas.front();
    }
}

TEST_F(FlatListTest, RowHeightsStoreOnlyOverrides)
{
    list.SetItems(Numbered(5));
    // 17 equals the row height, so nothing is stored for this call. Only the 30 below is kept.
    list.SetRowHeights(1, 17);
    EXPECT_EQ(list.StoredRowHeightCount(), 0);
    list.SetRowHeights(1, 30);
    EXPECT_EQ(list.RowHeights(1), 30);
    // Row 2 starts on the pixel just after row 1's bottom edge, so the 30-pixel row pushes the
    // rows after it down.
    EXPECT_EQ(list.ItemRect(2).top(), list.ItemRect(1).bottom() + 1);
    // Changing the item height drops the stored override, which the count of 0 below confirms.
    list.SetItemHeight(20);
    EXPECT_EQ(list.StoredRowHeightCount(), 0);
    EXPECT_THROW(list.SetScrollParams(0, 5, 1), std::logic_error);
}

TEST_F(FlatListTest, EmptyListPaintsBackgroundAndFrame)
{
    // The list is empty: the corner pixel shows the border colour, an inner pixel shows the item
    // area colour, and the scroll range collapses to 0..0.
    const QImage image = list.Render();
    EXPECT_EQ(image.pixel(0, 0), VyToQColor(list.ColorBorder).rgb());
    EXPECT_EQ(image.pixel(20, 20), VyToQColor(list.ColorItemsRect).rgb());
    EXPECT_EQ(list.ScrollMin(), 0);
    EXPECT_EQ(list.ScrollMax(), 0);
}

TEST(AdvancedColorsTest, HlsRoundTripsAndDarkens)
{
    // These four colours survive the RGB to HLS to RGB round trip exactly.
    for (TColor c : {0x0000FF, 0x808080, 0xFFFFFF, 0}) {  // hues off 0 round on the 239 scale
        const TVyHLS hls = RGBToHLS(c);
        EXPECT_EQ(HLSToRGB(hls.H, hls.S, hls.L), c) << std::hex << c;
    }
    EXPECT_EQ(RGBToHLS(0x0000FF).S, 240);
    EXPECT_EQ(RGBToHLS(0x0000FF).L, 120);
    const TVyHLS face = RGBToHLS(ColorToRGB(clBtnFace));
    const TVyHLS border = RGBToHLS(CalcAdvancedColor(clBtnFace, 0, 50, true));
    // An offset of 50 lowers lightness by 50 after the 10 that the check also adds.
    EXPECT_EQ(border.L, face.L + 10 - 50);
    // A nonzero second argument is returned unchanged.
    EXPECT_EQ(CalcAdvancedColor(clBtnFace, 0x123456, 0, true), 0x123456);
    // Lightness is clamped at 0 when the offset would take it below.
    EXPECT_EQ(RGBToHLS(CalcAdvancedColor(0, 0, 100, true)).L, 0);  // never below 0
}

class FlatComboTest : public ::testing::Test {
protected:
    FlatComboTest()
    {
        EnsureWidgetTestApp();
        // The signal is connected after addItems, so any index change that adding the items causes
        // is not recorded.
        box.addItems(
            {"Top to bottom", "Bottom to top", "Left to right", "Right to left", "From Center"});
        box.resize(120, 21);
        box.show();
        QObject::connect(&box, &QComboBox::currentIndexChanged,
                         [this](int i) { changes.push_back(i); });
    }
    TVyFlatComboBox box;
    std::vector<int> changes;
};

TEST_F(FlatComboTest, TypingFirstLettersChoosesTheItem)
{
    box.setFocus();
    // "R" matches only "Right to left", at index 3. The second letter keeps that item, and exactly
    // one change is recorded.
    QTest::keyClicks(&box, "Ri");
    EXPECT_EQ(box.currentIndex(), 3);
    EXPECT_EQ(changes, std::vector<int>({3}));
}

TEST_F(FlatComboTest, OpenedListChoosesByLettersAndEnter)
{
    box.setCurrentIndex(0);
    changes.clear();
    // The click lands 5 pixels from the right edge, on the box's drop-down part, and the assert
    // checks that the list opened.
    QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(box.width() - 5, 10));
    ASSERT_TRUE(box.DroppedDown());
    QAbstractItemView *view = box.view();
    QTest::keyClicks(view, "Fr");
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_FALSE(box.DroppedDown());
    EXPECT_EQ(box.currentIndex(), 4);
    // The change is recorded once, on Enter, not for each letter typed.
    EXPECT_EQ(changes, std::vector<int>({4}));
}

TEST_F(FlatComboTest, BorderFollowsShowBorderAndAdvancedColours)
{
    QImage image = box.Render();
    // Column 0 is the left edge, which shows the border colour while the border is shown and the
    // box colour once it is hidden.
    EXPECT_EQ(image.pixel(0, 5), VyToQColor(box.ColorBorder()).rgb());
    box.SetShowBorder(false);
    image = box.Render();
    EXPECT_EQ(image.pixel(0, 5), VyToQColor(box.Color()).rgb());
    // The button keeps its fill and frame.
    EXPECT_EQ(image.pixel(box.width() - 4, 4), VyToQColor(box.ColorArrowBackground()).rgb());
    EXPECT_EQ(box.About(), VyControlsAbout);
}

}  // namespace

namespace {

// The palette is copied, changed and assigned back, so the widget receives a palette change.
void SetWindowColour(QWidget &w, const QColor &c)
{
    QPalette pal = w.palette();
    pal.setColor(QPalette::Window, c);
    w.setPalette(pal);
}

// Advanced colours follow the parent: a parent that changes its colour
// gives the combo box a border and a button derived from the new colour,
// and the list box takes that colour and its derived border.
TEST(AdvancedColoursTest, RecomputedWhenTheParentsColourChanges)
{
    EnsureWidgetTestApp();
    QWidget parent;
    // TColor keeps red in the low byte: QColor(0xD4, 0xD0, 0xC8) corresponds to 0xC8D0D4 below.
    SetWindowColour(parent, QColor(0xD4, 0xD0, 0xC8));
    // Both boxes are owned by parent through their Qt parent.
    auto *combo = new TVyFlatComboBox(&parent);
    auto *list = new TVyFlatListBox(&parent);
    combo->SetUseAdvColors(true);
    list->SetUseAdvColors(true);
    parent.show();
    const TColor first = combo->ColorBorder();
    EXPECT_EQ(first, CalcAdvancedColor(0xC8D0D4, 0, combo->AdvColorBorder(), true));
    EXPECT_TRUE(list->ParentColor());
    EXPECT_EQ(list->Color(), 0xC8D0D4u);

    SetWindowColour(parent, QColor(0x30, 0x60, 0xA0));
    // Lets the palette change reach the children before the colours are read.
    QApplication::processEvents();
    // This is QColor(0x30, 0x60, 0xA0) in TColor byte order.
    const TColor blue = 0xA06030;
    EXPECT_EQ(combo->ColorBorder(), CalcAdvancedColor(blue, 0, combo->AdvColorBorder(), true));
    EXPECT_NE(combo->ColorBorder(), first);
    EXPECT_EQ(combo->ColorArrowBackground(),
              CalcAdvancedColor(blue, 0, combo->AdvColorArrowBackground(), true));
    EXPECT_EQ(list->Color(), blue);
    EXPECT_EQ(list->ColorBorder, CalcAdvancedColor(blue, 0, list->AdvColorBorder, true));
    // The painted border shows the new colour.
    const QImage image = combo->Render();
    EXPECT_EQ(image.pixel(0, 5), VyToQColor(combo->ColorBorder()).rgb());

    // Without advanced colours a box keeps its own colours; a list box with
    // a colour of its own no longer follows the parent.
    combo->SetUseAdvColors(false);
    list->SetUseAdvColors(false);
    // Giving the list its own colour clears ParentColor, as the last check shows.
    list->SetColor(0x00FFFF);
    const TColor kept = combo->ColorBorder();
    SetWindowColour(parent, QColor(0x10, 0x80, 0x10));
    // The combo's border must survive this parent change now that advanced colours are off.
    QApplication::processEvents();
    EXPECT_EQ(combo->ColorBorder(), kept);
    EXPECT_EQ(list->Color(), 0x00FFFFu);
    EXPECT_FALSE(list->ParentColor());
}

}  // namespace
