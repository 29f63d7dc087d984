// Colour box, numeric edit and balloon hints with real mouse and keyboard
// input.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <QLocale>
#include <QScreen>
#include <QTest>

#include "framework/model/drawing/VyColor.h"
#include "framework/ui/controls/VyBalloon.h"
#include "framework/ui/controls/VyColorBox.h"
#include "framework/ui/controls/VyNumEd.h"
#include "support/VyWidgetTestApp.h"

namespace {

class ColorBoxTest : public ::testing::Test {
protected:
    ColorBoxTest()
    {
        box.resize(64, 22);
        box.OnChange = [this](QObject *s) {
            EXPECT_EQ(s, &box);
            changes.push_back(box.SelectionColor());
        };
        box.OnNoneColorSelect = [this](QObject *) { ++noneSelects; };
        box.show();
    }
    // A left click at (10,10) falls inside the 64x22 box and opens the popup; the tests still
    // check DroppedDown afterwards instead of assuming it opened.
    void Open() { QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10)); }
    TColorPopup &Popup() { return *box.Popup(); }

    TVyColorBox box;
    std::vector<TColor> changes;
    int noneSelects = 0;
};

TEST_F(ColorBoxTest, ClickingACellPicksItsColourOnce)
{
    Open();
    ASSERT_TRUE(box.DroppedDown());
    ASSERT_TRUE(Popup().isVisible());
    // A click on the centre of cell 16 picks that cell. The popup must then close, and OnChange
    // must fire exactly once with that cell's colour.
    QTest::mouseClick(&Popup(), Qt::LeftButton, Qt::NoModifier, Popup().CellRect(16).center());
    EXPECT_FALSE(box.DroppedDown());
    EXPECT_EQ(box.SelectionColor(), 0x0000FF);  // "Red"
    EXPECT_EQ(changes, std::vector<TColor>({0x0000FF}));
}

TEST_F(ColorBoxTest, KeyboardMovesAndEnterPicks)
{
    // Starting from black puts the hover on cell 0, so the arrow moves below are counted from a
    // known cell.
    box.SetSelectionColor(0x000000);  // cell 0
    changes.clear();
    box.setFocus();
    // Space on the focused box opens the popup, just as a click does.
    QTest::keyClick(&box, Qt::Key_Space);
    ASSERT_TRUE(box.DroppedDown());
    QTest::keyClick(&Popup(), Qt::Key_Right);
    QTest::keyClick(&Popup(), Qt::Key_Down);
    // Right moves from cell 0 to cell 1, and Down adds a row. Landing on 9 means each row holds
    // eight cells.
    EXPECT_EQ(Popup().HoverCell(), 9);
    QTest::keyClick(&Popup(), Qt::Key_Return);
    EXPECT_EQ(box.SelectionColor(), 0x0066FF);  // "Orange"
    EXPECT_EQ(changes, std::vector<TColor>({0x0066FF}));
}

TEST_F(ColorBoxTest, EscapeChangesNothing)
{
    box.SetSelectionColor(0x008000);
    changes.clear();
    Open();
    // The hover moves before Escape, so the test also shows that moving without picking changes
    // nothing.
    QTest::keyClick(&Popup(), Qt::Key_Left);
    QTest::keyClick(&Popup(), Qt::Key_Escape);
    EXPECT_FALSE(box.DroppedDown());
    EXPECT_EQ(box.SelectionColor(), 0x008000);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(noneSelects, 0);
}

// Boxes of one group on one parent: a click puts a box down and brings the
// others up; the down box stays down unless all may be up.
TEST(ColorBoxGroupTest, AtMostOneBoxOfAGroupIsDown)
{
    QWidget parent;
    parent.resize(300, 40);
    // loose has no group index and other has a group of its own. Together they show that grouping
    // only ties together boxes that share an index.
    TVyColorBox a(&parent), b(&parent), loose(&parent), other(&parent);
    int x = 0;
    for (TVyColorBox *box : {&a, &b, &loose, &other}) {
        box->setGeometry(x, 5, 60, 22);
        x += 70;
    }
    a.GroupIndex = b.GroupIndex = 1;
    other.GroupIndex = 2;
    // other starts down, so the test can see that clicks in group 1 leave a box of group 2 alone.
    other.SetDown(true);
    int clicks = 0, doubles = 0;
    for (TVyColorBox *box : {&a, &b, &loose}) {
        box->OnClick = [&](QObject *) { ++clicks; };
        box->OnDblClick = [&](QObject *) { ++doubles; };
    }
    parent.show();
    // Each click opens the popup and then closes it with Escape. Only the button state and OnClick
    // are exercised; the colour is not.
    auto click = [](TVyColorBox &box) {
        QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        ASSERT_TRUE(box.DroppedDown());
        QTest::keyClick(box.Popup(), Qt::Key_Escape);
        ASSERT_FALSE(box.DroppedDown());
    };
    click(a);
    EXPECT_TRUE(a.Down());
    click(b);
    EXPECT_TRUE(b.Down());
    EXPECT_FALSE(a.Down());
    EXPECT_TRUE(other.Down());  // another group is left alone
    click(b);                   // the last down box stays down
    EXPECT_TRUE(b.Down());
    // While AllowAllUp is off, the last down box refuses to come up even when asked from code.
    b.SetDown(false);
    EXPECT_TRUE(b.Down());
    b.SetAllowAllUp(true);
    EXPECT_TRUE(a.AllowAllUp());  // the group shares it
    // With AllowAllUp on, a click on the down box brings it up, and no box of group 1 is left
    // down.
    click(b);
    EXPECT_FALSE(b.Down());
    EXPECT_FALSE(a.Down());
    click(loose);  // no group: never down
    EXPECT_FALSE(loose.Down());
    loose.SetDown(true);
    EXPECT_FALSE(loose.Down());
    // Five clicks were made: a once, b three times and loose once. OnClick fires for each of them,
    // whatever happened to Down.
    EXPECT_EQ(clicks, 5);
    // Setting Down in code brings the others up and hands them AllowAllUp.
    b.SetAllowAllUp(false);
    // a goes down while the group still forbids all up. Setting AllowAllUp on a then hands the
    // flag to b as well.
    a.SetDown(true);
    a.SetAllowAllUp(true);
    // Putting b down from code must bring a up.
    b.SetDown(true);
    EXPECT_FALSE(a.Down());
    // A double click raises OnDblClick only on a box that is down.
    QTest::mouseDClick(&b, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(doubles, 1);
    // The double click may leave a popup open. Escape closes it so it cannot disturb the next
    // step.
    if (b.DroppedDown()) QTest::keyClick(b.Popup(), Qt::Key_Escape);
    loose.SetDown(false);
    QTest::mouseDClick(&loose, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(doubles, 1);
    if (loose.DroppedDown()) QTest::keyClick(loose.Popup(), Qt::Key_Escape);
}

// A box down in a group shows the checkered face of a speed button.
TEST(ColorBoxGroupTest, DownBoxIsPaintedChecked)
{
    QWidget parent;
    TVyColorBox a(&parent), b(&parent);
    a.setGeometry(0, 0, 60, 22);
    b.setGeometry(70, 0, 60, 22);
    a.GroupIndex = b.GroupIndex = 3;
    a.SetSelectionColor(0x00FF00);
    parent.show();
    // Pending events are processed before each grab, so the image shows the state that was just
    // set.
    QApplication::processEvents();
    const QImage up = GrabWidget(a);
    a.SetDown(true);
    QApplication::processEvents();
    const QImage down = GrabWidget(a);
    const QColor highlight = VyToQColor(clBtnHighlight);
    // Counts highlight-coloured pixels in column 2 from row 3 to height-4, plus rows 2 to 5 across
    // the ten columns that end three pixels short of the right edge.
    auto lit = [&](const QImage &image) {
        // The gap left of the indicator and the top of the drop-down part.
        int n = 0;
        for (int y = 3; y < image.height() - 3; ++y) n += image.pixelColor(2, y) == highlight;
        for (int y = 2; y < 6; ++y)
            for (int x = image.width() - 13; x < image.width() - 3; ++x)
                n += image.pixelColor(x, y) == highlight;
        return n;
    };
    // The up face has no highlight there. The checkered down face must light more than 15 of those
    // pixels.
    EXPECT_EQ(lit(up), 0);
    EXPECT_GT(lit(down), 15);
}

// The glyph sits against the caption as on a speed button, and the colour
// indicator beside it when there is no caption; the disabled image is the
// second of two.
TEST(ColorBoxGlyphTest, GlyphLayoutAndImages)
{
    // Two 16x16 glyph images sit side by side, green first and grey second. After SetNumGlyphs(2)
    // the box treats them as the enabled and disabled images.
    QPixmap glyphs(32, 16);
    glyphs.fill(Qt::transparent);
    {
        QPainter p(&glyphs);
        p.fillRect(0, 0, 16, 16, QColor(0, 160, 0));
        p.fillRect(16, 0, 16, 16, QColor(128, 128, 128));
    }
    TVyColorBox box;
    box.resize(90, 30);
    box.SetGlyph(glyphs);
    box.SetNumGlyphs(2);
    // The colour 0x0000FF is painted as QColor(255,0,0), and the indicator pixel checks below
    // depend on that.
    box.SetSelectionColor(0x0000FF);
    box.show();
    struct Case {
        TVyButtonLayout layout;
        int margin;
        QRect glyph, indicator;
    } cases[] = {
        // face (1,1)-(88,28); drop-down 15: content 73 wide from x 1.
        {blGlyphLeft, 2, QRect(3, 7, 16, 16), QRect(23, 7, 49, 16)},
        {blGlyphRight, 2, QRect(56, 7, 16, 16), QRect(3, 7, 49, 16)},
        {blGlyphTop, 1, QRect(29, 2, 16, 16), QRect(3, 22, 69, 5)},
        {blGlyphLeft, -1, QRect(29, 7, 16, 16), QRect(49, 7, 23, 16)},
    };
    // For blGlyphLeft with margin 2, the glyph starts at x 1+2=3. Being 16 tall in a face that is
    // 28 tall from y 1, it starts at y 1+(28-16)/2=7. After a 4-pixel gap the indicator runs from
    // 23 to 71, two short of the content's right edge at 73.
    for (const Case &c : cases) {
        box.Layout = c.layout;
        box.SetMargin(c.margin);
        // Streaming the layout and margin into the message names the case that failed.
        EXPECT_EQ(box.GlyphRect(), c.glyph) << c.layout << ' ' << c.margin;
        EXPECT_EQ(box.IndicatorRect(), c.indicator) << c.layout << ' ' << c.margin;
        QApplication::processEvents();
        const QImage image = GrabWidget(box);
        // The pixel checks confirm that the painting agrees with GlyphRect and IndicatorRect, not
        // just the computed rectangles.
        EXPECT_EQ(image.pixelColor(c.glyph.center()), QColor(0, 160, 0));
        EXPECT_EQ(image.pixelColor(c.indicator.center()), QColor(255, 0, 0));
    }
    box.SetMargin(-5);  // ignored
    // A margin below -1 is refused, so the -1 from the last case stays in force.
    EXPECT_EQ(box.Margin(), -1);
    box.setEnabled(false);
    QApplication::processEvents();
    // Once the box is disabled, it paints the second, grey glyph at the same place.
    EXPECT_EQ(GrabWidget(box).pixelColor(box.GlyphRect().center()), QColor(128, 128, 128));
    // With a caption the indicator is the strip under it.
    box.setEnabled(true);
    box.Caption = QStringLiteral("Pen");
    box.Layout = blGlyphLeft;
    box.SetMargin(2);
    // The strip is read after the caption, layout and margin are set, so it reflects the layout
    // with a caption.
    const QRect strip = box.IndicatorRect();
    EXPECT_GT(strip.left(), box.GlyphRect().right());
    EXPECT_LE(strip.height(), 6);
}

// One arrow-key case: which optional cells are shown (the none cell, the custom cell, system
// colours), the start cell, the key, and the cell the hover should reach.
struct MoveCase {
    bool none, custom, system;
    int from;
    Qt::Key key;
    int to;
};

TEST_F(ColorBoxTest, ArrowKeysWrapAsTheCellsAllow)
{
    // With no optional cells, Left from cell 0 wraps to 39, the last of forty standard cells. A
    // shown none or custom cell takes that wrap instead. System colours extend the grid, so Right
    // from 39 reaches 40 and Down from 64 wraps to 0.
    const MoveCase cases[] = {
        {false, false, false, 0, Qt::Key_Left, 39},  // nothing above cell 0
        {true, false, false, 0, Qt::Key_Left, TColorPopup::NoneCell},
        {false, true, false, 0, Qt::Key_Up, TColorPopup::CustomCell},
        {false, false, false, 7, Qt::Key_Right, 8},  // to the next row
        {false, true, false, 39, Qt::Key_Right, TColorPopup::CustomCell},
        {false, false, true, 39, Qt::Key_Right, 40},
        {false, false, true, 64, Qt::Key_Down, 0},
        {true, true, false, TColorPopup::CustomCell, Qt::Key_Right, TColorPopup::NoneCell},
    };
    for (const MoveCase &c : cases) {
        // Each case builds a fresh box, so optional cells set in one case cannot carry into the
        // next.
        TVyColorBox b;
        if (c.none) b.SetNoneColorText(QStringLiteral("Transparent"));
        if (c.custom) b.SetCustomText(QStringLiteral("&More Colors..."));
        b.SetShowSystemColors(c.system);
        b.show();
        b.SetDroppedDown(true);
        // The start cell is set directly, and the result is read from HoverCell after a single key
        // press.
        b.Popup()->SetSelectedCell(c.from);
        QTest::keyClick(b.Popup(), c.key);
        EXPECT_EQ(b.Popup()->HoverCell(), c.to) << "from " << c.from << " key " << c.key;
        b.SetDroppedDown(false);
    }
}

TEST_F(ColorBoxTest, PopupSelectsByTheMatchingRules)
{
    box.SetCustomText(QStringLiteral("&More Colors..."));
    box.SetDroppedDown(true);
    // clNone selects the none cell here even though no none text has been set on the box.
    Popup().SelectColor(clNone);
    EXPECT_EQ(Popup().SelectedCell(), TColorPopup::NoneCell);
    // While system colours are hidden, clWindow matches white cell 39. Once they are shown
    // (below), it matches system cell 45.
    Popup().SelectColor(clWindow);  // white in RGB, system colours hidden
    EXPECT_EQ(Popup().SelectedCell(), 39);
    // A colour found in no cell goes to the custom cell and becomes CustomColor.
    Popup().SelectColor(0x123456);
    EXPECT_EQ(Popup().SelectedCell(), TColorPopup::CustomCell);
    EXPECT_EQ(Popup().CustomColor(), 0x123456);
    // Clearing the custom text removes the custom cell, so the selection falls to NoCell without
    // another SelectColor call.
    box.SetCustomText(QString());
    EXPECT_EQ(Popup().SelectedCell(), TColorPopup::NoCell);
    box.SetShowSystemColors(true);
    Popup().SelectColor(clWindow);
    EXPECT_EQ(Popup().SelectedCell(), 45);
}

TEST_F(ColorBoxTest, NoneCellGivesNoColourAndCustomCellAsksTheDialog)
{
    box.SetNoneColorText(QStringLiteral("Transparent"));
    box.SetCustomText(QStringLiteral("&More Colors..."));
    int asked = 0;
    // The stub checks that it receives the current colour, which is clNone after the none cell was
    // picked. It writes a new colour and returns true to accept it.
    box.ChooseColor = [&](TColor &c) {
        ++asked;
        EXPECT_EQ(c, clNone);
        c = 0x336699;
        return true;
    };
    Open();
    QTest::mouseClick(&Popup(), Qt::LeftButton, Qt::NoModifier, Popup().NoneRect().center());
    EXPECT_EQ(box.SelectionColor(), clNone);
    EXPECT_EQ(noneSelects, 1);
    Open();
    QTest::mouseClick(&Popup(), Qt::LeftButton, Qt::NoModifier, Popup().CustomRect().center());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(box.SelectionColor(), 0x336699);
    EXPECT_EQ(changes, std::vector<TColor>({clNone, 0x336699}));
    // A cancelled colour dialog leaves the colour.
    box.ChooseColor = [](TColor &) { return false; };
    Open();
    QTest::mouseClick(&Popup(), Qt::LeftButton, Qt::NoModifier, Popup().CustomRect().center());
    EXPECT_EQ(box.SelectionColor(), 0x336699);
}

TEST_F(ColorBoxTest, AVetoKeepsThePopupClosed)
{
    // Setting allowed to false in OnDropChanging refuses the drop, so the click leaves the popup
    // shut.
    box.OnDropChanging = [](QObject *, bool &allowed) { allowed = false; };
    Open();
    EXPECT_FALSE(box.DroppedDown());
}

// --- numeric edit -----------------------------------------------------------

class NumEdTest : public ::testing::Test {
protected:
    // The fixture builds a numeric edit with two decimals and a second focusable widget, both on a
    // shown, active host, so focus can really move between them. OnChange calls are counted.
    NumEdTest()
    {
        ed.SetDecimals(2);
        ed.OnChange = [this](QObject *) { ++changes; };
        other.setFocusPolicy(Qt::StrongFocus);
        other.move(0, 40);
        host.resize(200, 100);
        host.show();
        host.activateWindow();
        // Focus changes only take effect in an active window, which is why the fixture waits for
        // activation.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&host));
    }
    // Focus moves away and back, as a user tabbing through the dialog does.
    void Focus()
    {
        other.setFocus();
        QApplication::processEvents();
        EXPECT_FALSE(ed.hasFocus());
        ed.setFocus();
        QApplication::processEvents();
        EXPECT_TRUE(ed.hasFocus());
        // The count is reset after focusing, so each check counts only the changes from typing.
        changes = 0;
    }
    QWidget host;
    TVyNumEd ed{&host};
    QWidget other{&host};
    int changes = 0;
};

// One typing case: a name for the failure message, the start value, the digit and decimal limits,
// whether negatives are allowed, the keys to press, the expected value and the expected display
// text.
struct TypingCase {
    const char *what;
    double start;
    int digits;
    int decimals;
    bool negatives;
    std::vector<QString> keys;  // characters or "Ins", "Bksp", "Esc"
    double value;
    QString shown;
};

TEST_F(NumEdTest, TypingFollowsTheCalculatorRules)
{
    // Take "decimals overwrite": 7 replaces the 0, "." switches to the decimals, and 5 and 2 fill
    // the two places, giving 7.52. One Backspace after that clears the last place, leaving 7.50.
    const TypingCase cases[] = {
        {"first digit replaces", 7, 8, 2, true, {"1", "2"}, 12, "12.00"},
        {"Insert appends", 3, 8, 0, true, {"Ins", "5"}, 35, "35"},
        {"decimals overwrite", 0, 8, 2, true, {"7", ".", "5", "2"}, 7.52, "7.52"},
        {"backspace in decimals", 0, 8, 2, true, {"7", ".", "5", "2", "Bksp"}, 7.5, "7.50"},
        {"minus on zero", 0, 8, 2, true, {"-", "4"}, -4, "-4.00"},
        {"minus refused", 3, 8, 0, false, {"-"}, 3, "3"},
        {"sixth digit refused", 0, 5, 0, true, {"1", "2", "3", "4", "5", "6"}, 12345, "12,345"},
        {"letters refused", 5, 8, 0, true, {"Ins", "x", "9"}, 59, "59"},
        {"escape restores", 8, 8, 0, true, {"4", "Esc"}, 8, "8"},
        {"backspace integer", 123, 8, 0, true, {"Ins", "Bksp"}, 12, "12"},
        {"single digit mask", 0.25, 1, 2, false, {"1"}, 1, "1.00"},
        {"thousands", 0, 8, 0, true, {"1", "2", "3", "4"}, 1234, "1,234"},
    };
    for (const TypingCase &c : cases) {
        // Every case resets digits, decimals, negatives and value before focusing, so nothing
        // carries over from the case before.
        ed.SetDigits(c.digits);
        ed.SetDecimals(c.decimals);
        ed.SetAcceptNegatives(c.negatives);
        ed.SetNumericValue(c.start);
        Focus();
        for (const QString &k : c.keys) {
            // The named keys are sent as single key presses; any other string is typed as
            // characters.
            if (k == "Ins")
                QTest::keyClick(&ed, Qt::Key_Insert);
            else if (k == "Bksp")
                QTest::keyClick(&ed, Qt::Key_Backspace);
            else if (k == "Esc")
                QTest::keyClick(&ed, Qt::Key_Escape);
            else
                QTest::keyClicks(&ed, k);
        }
        EXPECT_DOUBLE_EQ(ed.NumericValue(), c.value) << c.what;
        EXPECT_EQ(ed.DisplayText(), c.shown) << c.what;
    }
}

TEST_F(NumEdTest, EachTypedChangeFiresOnceAndRefusedCharactersNone)
{
    // Decimals are set to 0, so typing 4 and then 2 builds the integer 42.
    ed.SetDecimals(0);
    Focus();
    QTest::keyClicks(&ed, "4");
    EXPECT_EQ(changes, 1);
    // A refused letter changes nothing and fires no OnChange.
    QTest::keyClicks(&ed, "a");
    EXPECT_EQ(changes, 1);
    QTest::keyClicks(&ed, "2");
    EXPECT_EQ(changes, 2);
    EXPECT_DOUBLE_EQ(ed.NumericValue(), 42);
}

TEST_F(NumEdTest, BackspaceInDecimalsMovesTheCaretLeft)
{
    Focus();
    QTest::keyClicks(&ed, "7.52");
    // The caret position is taken while in decimal mode. Backspace must move it one place left
    // without leaving that mode.
    const int caret = ed.CaretIndex();
    QTest::keyClick(&ed, Qt::Key_Backspace);
    EXPECT_EQ(ed.CaretIndex(), caret - 1);
    EXPECT_TRUE(ed.DecimalMode());
}

TEST_F(NumEdTest, PasteParsesWithTheFieldSeparatorsOnly)
{
    ed.SetAcceptNegatives(false);
    Focus();
    // This field refuses negatives, so pasting "-3" gives 3.
    QApplication::clipboard()->setText(QStringLiteral("-3"));
    QTest::keyClick(&ed, Qt::Key_V, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(ed.NumericValue(), 3);
    // "12,5x" does not parse with the field's separators, so the value stays at 3.
    QApplication::clipboard()->setText(QStringLiteral("12,5x"));
    QTest::keyClick(&ed, Qt::Key_V, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(ed.NumericValue(), 3);  // not a number: unchanged
    // With the default eight digits and the fixture's two decimals, the mask groups thousands and
    // keeps the last integer digit and both decimals fixed.
    EXPECT_EQ(ed.FormatMask(), QStringLiteral("##,###,##0.00"));
}

// Counts the paints a widget receives.
class TPaintCounter : public QObject {
public:
    int Paints = 0;
    // Counts Paint events and returns false, so the edit still receives and handles each paint.
    bool eventFilter(QObject *, QEvent *e) override
    {
        Paints += e->type() == QEvent::Paint;
        return false;
    }
};

// With HotTrack the pointer entering or leaving an unfocused field repaints
// its frame; a focused field or one without HotTrack is left alone.
TEST_F(NumEdTest, HotTrackRepaintsTheFrameOnEnterAndLeave)
{
    TPaintCounter counter;
    ed.installEventFilter(&counter);
    // Flushes pending paints and clears the counter first. It then sends a synthetic enter and a
    // synthetic leave, processing events after each, and returns the number of paints they caused.
    auto crossings = [&] {
        QApplication::processEvents();
        counter.Paints = 0;
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), ed.mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(&ed, &enter);
        QApplication::processEvents();
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&ed, &leave);
        QApplication::processEvents();
        return counter.Paints;
    };
    other.setFocus();
    QApplication::processEvents();
    ASSERT_FALSE(ed.hasFocus());
    // Without HotTrack the crossings cause no paint; with HotTrack they cause at least one; once
    // the field is focused they cause none again.
    EXPECT_EQ(crossings(), 0);
    ed.HotTrack = true;
    EXPECT_GE(crossings(), 1);
    Focus();
    EXPECT_EQ(crossings(), 0);
}

TEST_F(NumEdTest, ZeroValueShowsOnlyWithoutFocus)
{
    // The ZeroValue text stands in for a zero value only while the field lacks focus. Focused, it
    // shows the digits "0.00".
    ed.DisplayFormat().SetZeroValue(QStringLiteral("none"));
    ed.SetNumericValue(1);
    ed.SetNumericValue(0);
    other.setFocus();
    QApplication::processEvents();
    EXPECT_EQ(ed.DisplayText(), QStringLiteral("none"));
    Focus();
    EXPECT_EQ(ed.DisplayText(), QStringLiteral("0.00"));
}

TEST(NumEdSeparatorsTest, TheUsersSeparatorsOrFixedOnes)
{
    // The German locale is the default only while the edit is constructed. The checks run after
    // the C locale is restored, so they show the edit keeps the separators it read at
    // construction.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TVyNumEd ed;
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(ed.DecimalSeparator, QLatin1Char(','));
    EXPECT_EQ(ed.ThousandSeparator, QLatin1Char('.'));
    ed.SetNumericValue(1234.5);
    EXPECT_EQ(ed.DisplayText(), QStringLiteral("1.234,50"));
    EXPECT_DOUBLE_EQ(ed.ParseValue(QStringLiteral("1.234,5")), 1234.5);
    // Fixed separators turn UseWindowsSeparator off and reformat the value already shown.
    ed.SetSeparators(QLatin1Char('.'), QLatin1Char(','));
    EXPECT_FALSE(ed.UseWindowsSeparator());
    EXPECT_EQ(ed.DisplayText(), QStringLiteral("1,234.50"));
    // A second decimal separator makes ParseValue throw std::invalid_argument instead of returning
    // a number.
    EXPECT_THROW(ed.ParseValue(QStringLiteral("1.2.3")), std::invalid_argument);
}

// --- balloon hints ------------------------------------------------------------

TEST(BalloonTest, ShowsAtAPixelAndTogglesOff)
{
    TBalloonControl control;
    control.Title = QStringLiteral("Length");
    // The second line holds only spaces, and the text label shows only "12.5 m".
    control.Text = QStringList{QStringLiteral("12.5 m"), QStringLiteral("  ")};
    control.PixelCoordinateX = 300;
    control.PixelCoordinateY = 300;
    control.Position = blnArrowBottomRight;
    // The first ShowAtPixel creates and shows the balloon. A second call on the same control hides
    // it, after which Balloon returns null.
    control.ShowAtPixel(false);
    ASSERT_NE(control.Balloon(), nullptr);
    EXPECT_TRUE(control.Balloon()->isVisible());
    EXPECT_EQ(control.Balloon()->ArrowTip(), QPoint(300, 300));
    EXPECT_EQ(control.Balloon()->TitleLabel()->y(), 32);
    // RefreshAtPixel lays the balloon out again, and the title keeps its place.
    control.RefreshAtPixel();
    EXPECT_EQ(control.Balloon()->TitleLabel()->y(), 32);
    EXPECT_EQ(control.Balloon()->TextLabel()->text(), QStringLiteral("12.5 m"));
    control.ShowAtPixel(false);  // a second call hides
    QApplication::processEvents();
    // The check waits until pending events are processed before expecting the control to have no
    // balloon.
    EXPECT_EQ(control.Balloon(), nullptr);
}

TEST(BalloonTest, NearTheRightEdgeTheArrowStillPointsAtThePoint)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    TBalloonControl control;
    control.Title = QStringLiteral("A long title that needs room");
    // The point is three pixels from the screen's right edge. The balloon is kept on screen with
    // its right edge at width-2, while the arrow tip still lands on the point.
    control.PixelCoordinateX = screen.width() - 3;
    control.PixelCoordinateY = 200;
    control.Position = blnArrowTopRight;
    control.ShowAtPixel(false);
    TBalloon *b = control.Balloon();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->geometry().right(), screen.width() - 2);
    EXPECT_EQ(b->ArrowTip(), QPoint(screen.width() - 3, 200));
}

TEST(BalloonTest, DurationClosesTheBalloonAndZeroKeepsIt)
{
    TBalloonControl control;
    control.Title = QStringLiteral("Info");
    // Duration counts seconds: 1 gives a 1000 ms timer. The test allows up to 30 s for the balloon
    // to close on its own.
    control.Duration = 1;
    control.PixelCoordinateX = control.PixelCoordinateY = 100;
    control.ShowAtPixel(false);
    ASSERT_NE(control.Balloon(), nullptr);
    EXPECT_EQ(control.Balloon()->Timer()->interval(), 1000);
    EXPECT_TRUE(control.Balloon()->Timer()->isActive());
    EXPECT_TRUE(QTest::qWaitFor([&] { return control.Balloon() == nullptr; }, 30000));
    // A Duration of 0 shows the balloon without starting the timer.
    control.Duration = 0;
    control.ShowAtPixel(false);
    ASSERT_NE(control.Balloon(), nullptr);
    EXPECT_FALSE(control.Balloon()->Timer()->isActive());
}

TEST(BalloonTest, AnchorsOnAControlByTheTable)
{
    QWidget target;
    target.setGeometry(200, 200, 100, 40);
    target.show();
    TBalloonControl control;
    control.Control = &target;
    // Middle and bottom anchor the arrow at the middle of the bottom edge. For the 100x40 target
    // that is (50,40) from its origin.
    control.Horizontal = blnMiddle;
    control.Vertical = blnBottom;
    control.ShowAtControl(false);
    ASSERT_NE(control.Balloon(), nullptr);
    const QPoint origin = target.mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(control.Balloon()->ArrowTip(), origin + QPoint(50, 40));
    EXPECT_EQ(control.Balloon()->TitleLabel()->y(), 32);  // arrow on top
}

}  // namespace
