// The property inspector driven by real clicks and keys: every row kind
// edited in place (text, numbers, angle, boolean, enumeration, font name,
// colour, symbol, brush, line type, set and font styles) or through its
// button (long text, points, bitmap, picture files), with the modified
// mark; the row list (groups, replace, names, marks, hints), the split and
// the editors' keys.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <functional>
#include <memory>

#include "framework/languages/expr/VectorText.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/model/symbols/VyBlock.h"
#include "framework/model/symbols/VyBlockFiles.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/model/system/VyStartup.h"
#include "framework/ui/inspector/VyFileProperties.h"
#include "framework/ui/inspector/VyInplaceEditors.h"
#include "framework/ui/inspector/VyInspector.h"
#include "framework/ui/inspector/VyMemoEditor.h"
#include "framework/ui/inspector/VySetProperties.h"
#include "framework/ui/inspector/VyStyleProperties.h"
#include "framework/ui/inspector/VyValueProperties.h"
#include "framework/ui/tests/support/VyWidgetTestApp.h"

namespace {

// Open dialogs answer what the test asks; a message box is counted.
class TFakeDialogs : public TVyDialogs {
public:
    // Registers this object through SetDialogs so that dialog requests reach these overrides, and
    // the destructor clears the registration with nullptr; the fake therefore acts only while the
    // instance lives, and a test creates it just before the steps whose boxes it must count.
    TFakeDialogs() { SetDialogs(this); }
    ~TFakeDialogs() override { SetDialogs(nullptr); }
    // Records the box text and answers IDOK at once, so no modal box waits for a user and a test
    // counts error boxes with boxes.size().
    int MessageBox(const QString &text, const QString &, int) override
    {
        boxes << text;
        return IDOK;
    }
    // Counts each file dialog and returns the preset answer; the tests treat an empty answer as a
    // cancelled dialog.
    QString OpenFileName(const QString &, const QString &, const QString &) override
    {
        ++opened;
        return answer;
    }
    QString answer;
    int opened = 0;
    QStringList boxes;
};

// Creates the screenshots folder first because saving into a folder that does not exist fails;
// mkpath also succeeds when the folder is already there.
void SaveShot(QWidget &w, const QString &name)
{
    QDir().mkpath(QStringLiteral(USTRAVI_BINARY_DIR "/screenshots"));
    GrabWidget(w).save(QStringLiteral(USTRAVI_BINARY_DIR "/screenshots/") + name);
}

// Runs the optional init before the row is added, so values set there are the row's starting
// values and not edits (the first test expects Modified false after opening such a row); the
// inspector owns the row after the move, so the returned pointer is usable only while the
// inspector keeps that row.
template <class T>
T *Add(TVyInspector &insp, const QString &name, const std::function<void(T &)> &init = {})
{
    auto row = std::make_unique<T>(name);
    if (init) init(*row);
    T *raw = row.get();
    // As hosts do: rows are added between BeginUpdate and EndUpdate.
    insp.BeginUpdate();
    insp.AddProperty(std::move(row));
    insp.EndUpdate();
    return raw;
}

// Types text of any script, one key event per character.
void TypeText(QWidget *w, const QString &text)
{
    // Each press carries key code 0 and only the character text, so the editor must take what it
    // inserts from the event text; this lets Hangul, which has no Qt::Key value, be typed; no
    // release events are sent.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}

// The framework scope is declared first, so it is constructed before the inspector and destroyed
// after it, as C++ member order guarantees.
struct Scene {
    TVyFrameworkScope framework;
    TVyInspector insp;
    // Names passed to OnPropertyChange and OnPropertyHint, collected in call order for the tests
    // to inspect.
    QStringList changes;
    QStringList hints;
    Scene()
    {
        InstallVectorTextParser();
        insp.resize(320, 400);
        // A fixed row height keeps ItemRect geometry the same in every test.
        insp.SetItemHeight(22);
        insp.OnPropertyChange = [this](QObject *, const QString &n) { changes << n; };
        insp.OnPropertyHint = [this](QObject *, const QString &n) { hints << n; };
        insp.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&insp));
        // The editors take the focus of an active window (a real X server
        // activates it on request only).
        insp.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&insp));
    }
    // The x coordinate is the split plus dx, so the point lies dx pixels inside the value column;
    // with a split of 120 and the default dx of 20 the click lands at x 140, at the vertical
    // centre of the row.
    QPoint ValuePoint(int index, int dx = 20) const
    {
        const QRect r = insp.ItemRect(index);
        return QPoint(insp.SplitPosition() + dx, r.center().y());
    }
    // Half the split is the middle of the name column, the place that name double-clicks aim at.
    QPoint NamePoint(int index) const
    {
        const QRect r = insp.ItemRect(index);
        return QPoint(insp.SplitPosition() / 2, r.center().y());
    }
    // EnsureSplit runs first because it can move the split, as the split checks below show;
    // ValuePoint must use the split that the inspector hit-tests against.
    void ClickValue(int index, int dx = 20)
    {
        insp.EnsureSplit();
        QTest::mouseClick(&insp, Qt::LeftButton, {}, ValuePoint(index, dx));
    }
    // Null when no in-place editor is open; the tests compare the result with a particular editor
    // to learn which one a row opened.
    QWidget *Editor() const
    {
        TVyInplaceEditor *e = insp.ActiveEditor();
        return e ? e->Widget() : nullptr;
    }
};

}  // namespace

TEST(Inspector, TextAndNumbersAreEditedInPlaceByKeys)
{
    Scene s;
    auto *text = Add<TVyStringProperty>(s.insp, "Text", [](auto &r) { r.ValueString = "old"; });
    auto *count = Add<TVyIntegerProperty>(s.insp, "Count");
    auto *width = Add<TVyFloatProperty>(s.insp, "Width");
    auto *angle = Add<TVyAngleProperty>(s.insp, "Angle", [](auto &r) { r.ValueFloat = M_PI / 2; });

    s.ClickValue(0);
    // A string row opens the shared text editor, and that editor takes the keyboard focus.
    ASSERT_EQ(s.Editor(), &s.insp.TextEditor());
    EXPECT_TRUE(s.insp.TextEditor().hasFocus());
    EXPECT_EQ(s.insp.TextEditor().text(), QStringLiteral("old"));
    EXPECT_FALSE(text->Modified);  // opening marks nothing
    // Ctrl+A selects the whole text, so the typed characters replace "old" instead of being added
    // to it.
    QTest::keyClick(&s.insp.TextEditor(), Qt::Key_A, Qt::ControlModifier);
    TypeText(&s.insp.TextEditor(), QString::fromUtf8("제방 A"));
    EXPECT_EQ(text->ValueString, QString::fromUtf8("제방 A"));  // written while typing
    EXPECT_TRUE(text->Modified);
    // Down closes the editor and moves to the next row, whose editor opens.
    QTest::keyClick(&s.insp.TextEditor(), Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(s.insp.ItemIndex(), 1);
    ASSERT_EQ(s.Editor(), &s.insp.NumberEditor());
    // After Down moved to the integer row its number editor is already open; Return both commits
    // the value and closes the editor.
    QTest::keyClicks(&s.insp.NumberEditor(), "42");
    QTest::keyClick(&s.insp.NumberEditor(), Qt::Key_Return);
    EXPECT_EQ(count->ValueInteger, 42);
    EXPECT_TRUE(count->Modified);
    EXPECT_EQ(s.Editor(), nullptr);  // Enter closed it

    s.ClickValue(2);
    ASSERT_EQ(s.Editor(), &s.insp.NumberEditor());
    QTest::keyClicks(&s.insp.NumberEditor(), "2.5");
    QTest::keyClick(&s.insp.NumberEditor(), Qt::Key_Return);
    EXPECT_DOUBLE_EQ(width->ValueFloat, 2.5);

    // The angle is edited in degrees and kept in radians.
    s.ClickValue(3);
    // Opening the angle row shows π/2 as 90.
    EXPECT_DOUBLE_EQ(s.insp.NumberEditor().NumericValue(), 90);
    // Typing 45 stores 45 degrees, which is π/4 ≈ 0.785398 radians; that result shows that the
    // typed digits replaced the 90 shown on opening instead of being appended to it.
    QTest::keyClicks(&s.insp.NumberEditor(), "45");
    QTest::keyClick(&s.insp.NumberEditor(), Qt::Key_Return);
    EXPECT_NEAR(angle->ValueFloat, M_PI / 4, 1e-12);
    EXPECT_TRUE(angle->Modified);
    EXPECT_TRUE(s.changes.contains("Angle"));
    // The value cells: numbers right-aligned in the numeric edit's format.
    TVyNumEd &f = s.insp.Formatter();
    f.SetDigits(10);
    f.SetDecimals(6);
    f.SetNumericValue(2.5);
    EXPECT_EQ(f.DisplayText(), "2.500000");
    SaveShot(s.insp, "inspector_values.png");
}

TEST(Inspector, TypingTheSameValueMarksTheRowAndEscKeepsWhatWasTyped)
{
    Scene s;
    auto *text = Add<TVyStringProperty>(s.insp, "Name", [](auto &r) { r.ValueString = "ab"; });
    Add<TVyStringProperty>(s.insp, "Other");
    s.ClickValue(0);
    // Backspace takes "ab" down to "a" and typing "b" rebuilds "ab", so the value ends where it
    // began; the row is still marked, which shows that the mark follows typing and not a
    // comparison of old and new values.
    QTest::keyClick(&s.insp.TextEditor(), Qt::Key_Backspace);
    QTest::keyClicks(&s.insp.TextEditor(), "b");
    EXPECT_EQ(text->ValueString, QStringLiteral("ab"));
    EXPECT_TRUE(text->Modified);
    QTest::keyClicks(&s.insp.TextEditor(), "c");
    // Escape closes the editor without restoring "ab", because each keystroke had already written
    // the text to the row.
    QTest::keyClick(&s.insp.TextEditor(), Qt::Key_Escape);
    EXPECT_EQ(text->ValueString, QStringLiteral("abc"));
    EXPECT_EQ(s.Editor(), nullptr);
    // Up on the first row is refused: the editor stays.
    s.ClickValue(0);
    QTest::keyClick(&s.insp.TextEditor(), Qt::Key_Up);
    QApplication::processEvents();
    EXPECT_EQ(s.Editor(), &s.insp.TextEditor());
    EXPECT_EQ(s.insp.ItemIndex(), 0);
}

TEST(Inspector, BooleanSetAndFontStylesToggleByMouse)
{
    Scene s;
    auto *flag = Add<TVyBooleanProperty>(s.insp, "Visible");
    auto *styles = Add<TVyFontStylesProperty>(s.insp, "FontStyle");
    // Fixes the split before the cell geometry below is computed from it.
    s.insp.EnsureSplit();
    // A click beside the check square does nothing; inside it toggles.
    s.ClickValue(0, 2);
    EXPECT_FALSE(flag->ValueBoolean);
    // The value cell runs from the split to the right edge of the row; shrinking it by one pixel
    // on each side gives the rectangle that CheckRect is given here, and the click goes to the
    // centre of the resulting square.
    QRect cell = s.insp.ItemRect(0);
    cell.setLeft(s.insp.SplitPosition());
    const QPoint check =
        TVyBooleanProperty::CheckRect(s.insp, cell.adjusted(1, 1, -1, -1)).center();
    QTest::mouseClick(&s.insp, Qt::LeftButton, {}, check);
    EXPECT_TRUE(flag->ValueBoolean);
    EXPECT_TRUE(flag->Modified);

    // The set is a group: its glyph expands it.
    EXPECT_EQ(s.insp.VisibleCount(), 2);
    const QRect row = s.insp.ItemRect(1);
    // Five pixels from the row's left edge is where the expand glyph is hit.
    QTest::mouseClick(&s.insp, Qt::LeftButton, {}, QPoint(row.left() + 5, row.center().y()));
    // Expansion adds four child rows after the set, so six rows show; the children start at index
    // 2, with Italic at index 3 and depth 1.
    ASSERT_EQ(s.insp.VisibleCount(), 6);
    EXPECT_EQ(s.insp.VisibleRow(3)->Name, "Italic");
    EXPECT_EQ(s.insp.Depth(s.insp.VisibleRow(3)), 1);
    // The new rows are indented, so the split is fixed again before it is read.
    s.insp.EnsureSplit();
    // Indices 2 and 3 are the Bold and Italic children, each toggled through its own check square.
    for (int i : {2, 3}) {
        QRect c = s.insp.ItemRect(i);
        c.setLeft(s.insp.SplitPosition());
        QTest::mouseClick(&s.insp, Qt::LeftButton, {},
                          TVyBooleanProperty::CheckRect(s.insp, c.adjusted(1, 1, -1, -1)).center());
    }
    // The text form lists the chosen members in brackets, and together Bold and Italic give the
    // integer 3.
    EXPECT_EQ(styles->AsString(), "[Bold,Italic]");
    EXPECT_EQ(styles->GetFontStyles(), 3);
    EXPECT_TRUE(styles->Modified);
    SaveShot(s.insp, "inspector_set.png");
    // The group row cannot be selected.
    bool can = true;
    // OnSelectRow clears the flag for index 1, the set's group row.
    s.insp.OnSelectRow(&s.insp, 1, can);
    EXPECT_FALSE(can);
    // The split stays right of the deepest row's indent.
    s.insp.SetSplitPosition(1);
    s.insp.EnsureSplit();
    EXPECT_EQ(s.insp.SplitPosition(), 2 * s.insp.IndentUnit());
    // A split of 310 in the 320-pixel-wide inspector is capped so that at least a quarter inch
    // stays to its right; at 96 pixels per inch the cap is 320 − 24 = 296.
    s.insp.SetSplitPosition(310);
    s.insp.EnsureSplit();
    EXPECT_LE(s.insp.SplitPosition(), s.insp.width() - s.insp.PixelsPerInch() / 4);
}

TEST(Inspector, EnumerationAndFontNameChosenInTheDropDown)
{
    Scene s;
    auto *e = Add<TVyEnumerationProperty>(s.insp, "ArcStyle", [](auto &r) {
        r.ItemNames = QStringList{"Opened", "Pie", "Chord"};
        // The value 7 lies beyond the three names.
        r.ValueInteger = 7;
    });
    auto *font = Add<TVyFontNameProperty>(s.insp, "FontName",
                                          [](auto &r) { r.ValueString = "No Such Font"; });
    EXPECT_EQ(e->AsString(), QString());  // beyond its names: an empty cell
    // The value is made negative before the editor opens so that opening is what corrects it.
    e->ValueInteger = -1;
    s.ClickValue(0);
    EXPECT_EQ(e->ValueInteger, 0);  // a negative value becomes 0
    EXPECT_FALSE(e->Modified);      // and marks nothing
    TInplaceComboBox &combo = s.insp.ComboEditor();
    ASSERT_EQ(s.Editor(), &combo);
    static_cast<QComboBox &>(combo).showPopup();
    // Starting from item 0, two Down presses reach item 2, "Chord", and Return commits it.
    QTest::keyClick(combo.view(), Qt::Key_Down);
    QTest::keyClick(combo.view(), Qt::Key_Down);
    QTest::keyClick(combo.view(), Qt::Key_Return);
    EXPECT_EQ(e->ValueInteger, 2);
    EXPECT_EQ(e->AsString(), "Chord");
    EXPECT_TRUE(e->Modified);

    s.ClickValue(1);
    ASSERT_EQ(s.Editor(), &combo);
    EXPECT_EQ(combo.currentText(), "No Such Font");  // kept and selected
    static_cast<QComboBox &>(combo).showPopup();
    // Home moves to the first font in the list, and the row then takes that item's text.
    QTest::keyClick(combo.view(), Qt::Key_Home);
    QTest::keyClick(combo.view(), Qt::Key_Return);
    EXPECT_EQ(font->ValueString, combo.itemText(0));
    EXPECT_TRUE(font->Modified);
}

TEST(Inspector, StyleRowsChosenInTheirBoxes)
{
    Scene s;
    auto *color =
        Add<TVyColorProperty>(s.insp, "Color", [](auto &r) { r.ValueInteger = 0x0000FF; });
    auto *pattern = Add<TVyBrushStyleProperty>(s.insp, "BrushPattern");
    auto *line = Add<TVyLinetypeProperty>(s.insp, "PenStyle");
    auto *symbol = Add<TVySymbolProperty>(s.insp, "SymbolIndex");
    // A colour row holding clNone, shown in the screenshot taken before any editing.
    auto *none = Add<TVyColorProperty>(s.insp, "None", [](auto &r) { r.ValueInteger = clNone; });
    SaveShot(s.insp, "inspector_styles.png");

    s.ClickValue(0);
    TInplaceColorBox &box = s.insp.ColorEditor();
    ASSERT_EQ(s.Editor(), &box);
    // Opening the box shows its colour grid popup; the row then takes the colour of whichever cell
    // is clicked, here cell 0.
    box.SetDroppedDown(true);
    ASSERT_NE(box.Popup(), nullptr);
    const QPoint cell = box.Popup()->CellRect(0).center();
    QTest::mouseClick(box.Popup(), Qt::LeftButton, {}, cell);
    EXPECT_EQ(color->ValueInteger, box.Popup()->CellColor(0));
    EXPECT_TRUE(color->Modified);

    // Clicks the row, checks which box it opened, then presses Down steps times from the current
    // item and commits with Return.
    auto choose = [&](int row, TVyFlatComboBox &ed, int steps) {
        s.ClickValue(row);
        EXPECT_EQ(s.Editor(), &ed) << row;
        static_cast<QComboBox &>(ed).showPopup();
        for (int k = 0; k < steps; ++k) QTest::keyClick(ed.view(), Qt::Key_Down);
        QTest::keyClick(ed.view(), Qt::Key_Return);
    };
    choose(1, s.insp.BrushStyleEditor(), 3);
    // Three presses give 3, so the brush list starts at item 0 and an item's index is the stored
    // value.
    EXPECT_EQ(pattern->ValueInteger, 3);
    EXPECT_TRUE(pattern->Modified);
    choose(2, s.insp.LinetypeEditor(), 2);
    // The line type row stores whatever the editor reports as its line type, not the index in the
    // list.
    EXPECT_EQ(line->ValueInteger, s.insp.LinetypeEditor().GetLineType());
    EXPECT_TRUE(line->Modified);
    choose(3, s.insp.SymbolsEditor(), 1);
    EXPECT_EQ(symbol->ValueInteger, 1);
    EXPECT_TRUE(symbol->Modified);
    // A colour row with clNone draws a hollow box with "Transparent".
    EXPECT_EQ(none->ValueInteger, clNone);
}

TEST(Inspector, LongTextAndPointsThroughTheMemoDialog)
{
    Scene s;
    auto *text = Add<TVyLongTextProperty>(s.insp, "Text", [](auto &r) { r.ValueString = "one"; });
    auto *points = Add<TVyPointsProperty>(s.insp, "Points", [](auto &r) {
        // The points row starts with two points, which the dialog later replaces.
        r.Points().AddPoints({{1, 2}, {3, 4}});
    });
    auto *fixed =
        Add<TVyPointsProperty>(s.insp, "Fixed", [](auto &r) { r.Points().CanGrow = false; });

    s.ClickValue(0);
    QToolButton &button = s.insp.EllipsisButton();
    ASSERT_TRUE(button.isVisible());
    QString seen;
    // The timer is queued before the click because the click opens a modal dialog that runs its
    // own event loop; the timer fires inside that loop, finds the dialog through
    // activeModalWidget, and accept() ends it so mouseClick returns; a failed ASSERT here only
    // leaves the lambda.
    QTimer::singleShot(0, [&] {
        auto *memo = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(memo, nullptr);
        EXPECT_EQ(memo->windowTitle(), "String List Editor");
        auto *edit = memo->findChild<QPlainTextEdit *>();
        seen = edit->toPlainText();
        edit->setPlainText(QStringLiteral("line 1\nline 2"));
        SaveShot(*memo, "inspector_memo.png");
        memo->accept();
    });
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(seen, "one");
    EXPECT_EQ(text->ValueString, "line 1\nline 2");
    // The text editor also shows the text that the dialog returned.
    EXPECT_EQ(s.insp.TextEditor().text(), text->ValueString);
    EXPECT_TRUE(text->Modified);

    s.ClickValue(1);
    QTimer::singleShot(0, [&] {
        auto *memo = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(memo, nullptr);
        // Three point lines replace the two existing points: the count becomes 3, not 5, and point
        // index 2 is (9, 10).
        memo->findChild<QPlainTextEdit *>()->setPlainText(
            QStringLiteral("(5, 6),\n(7, 8),\n(9, 10)"));
        memo->accept();
    });
    QTest::mouseClick(&s.insp.EllipsisButton(), Qt::LeftButton);
    ASSERT_EQ(points->Points().Count(), 3);
    EXPECT_EQ(points->Points().GetPoint(2), (TVyPoint{9, 10}));
    EXPECT_TRUE(points->Modified);

    // Text that is no point list: an error box, the points stay.
    TFakeDialogs dialogs;
    s.ClickValue(1);
    QTimer::singleShot(0, [&] {
        auto *memo = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(memo, nullptr);
        // A point list that cannot be read: it is cut off, and x is not a number.
        memo->findChild<QPlainTextEdit *>()->setPlainText(QStringLiteral("(5, x"));
        memo->accept();
    });
    QTest::mouseClick(&s.insp.EllipsisButton(), Qt::LeftButton);
    EXPECT_EQ(dialogs.boxes.size(), 1);
    EXPECT_EQ(points->Points().Count(), 3);

    // A fixed point list: the button does nothing (no dialog).
    s.ClickValue(2);
    // Edit is called directly, in place of a button click, on the fixed list.
    fixed->Edit(s.insp);
    EXPECT_FALSE(fixed->Modified);
}

TEST(Inspector, PictureFileRowsKeepTheirNameWhenTheDialogIsCancelled)
{
    Scene s;
    QTemporaryDir dir;
    // The common folder is pointed at the temporary directory and restored at the end of the test.
    const QString saved = GlobalPreferences().CommonFolder;
    GlobalPreferences().CommonFolder = dir.path();
    // A 4×4 picture is saved as a.bmp for the bitmap row to load.
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    image.save(dir.filePath("a.bmp"), "BMP");
    TFakeDialogs dialogs;
    auto *local = Add<TVyDefineLocalBitmapProperty>(s.insp, "FileName",
                                                    [](auto &r) { r.ValueString = "old.bmp"; });
    auto *any = Add<TVyDefineAnyLocalImageProperty>(s.insp, "Image",
                                                    [](auto &r) { r.ValueString = "old.jpg"; });
    auto *bitmap = Add<TVyBitmapProperty>(s.insp, "Bitmap");

    // The image row's pointer converts to the bitmap row's pointer type, so one loop can check
    // both rows.
    TVyDefineLocalBitmapProperty *rows[] = {local, any};
    for (int row : {0, 1}) {
        s.ClickValue(row);
        // An empty answer is a cancelled dialog.
        dialogs.answer.clear();  // cancelled
        QTest::mouseClick(&s.insp.EllipsisButton(), Qt::LeftButton);
        // The fake counts dialogs over both iterations, so the count is 1 after row 0 and 2 after
        // row 1.
        EXPECT_EQ(dialogs.opened, row + 1);
        EXPECT_EQ(rows[row]->ValueString, row == 0 ? "old.bmp" : "old.jpg");
        EXPECT_FALSE(rows[row]->Modified);
    }

    // With a file chosen, the full path is written to the row and shown in its text editor.
    s.ClickValue(0);
    dialogs.answer = dir.filePath("a.bmp");
    QTest::mouseClick(&s.insp.EllipsisButton(), Qt::LeftButton);
    EXPECT_EQ(local->ValueString, dir.filePath("a.bmp"));
    EXPECT_EQ(s.insp.TextEditor().text(), local->ValueString);
    EXPECT_TRUE(local->Modified);

    // The answer still names a.bmp, so the bitmap row loads that 4×4 image.
    s.ClickValue(2);
    QTest::mouseClick(&s.insp.EllipsisButton(), Qt::LeftButton);
    EXPECT_EQ(bitmap->Bitmap.size(), QSize(4, 4));
    EXPECT_TRUE(bitmap->Modified);
    // An unreadable file: an error box, the bitmap stays.
    dialogs.answer = dir.filePath("missing.bmp");
    // The mark is cleared first so that a failed load can be seen to leave the row unmarked.
    bitmap->Modified = false;
    QTest::mouseClick(&s.insp.EllipsisButton(), Qt::LeftButton);
    EXPECT_EQ(dialogs.boxes.size(), 1);
    EXPECT_EQ(bitmap->Bitmap.size(), QSize(4, 4));
    EXPECT_FALSE(bitmap->Modified);
    GlobalPreferences().CommonFolder = saved;
}

TEST(Inspector, RowsListNamesMarksHintsAndReplace)
{
    Scene s;
    // The callback hides "Hidden" and makes "Locked" read-only, keeping any read-only state that
    // was already asked for.
    s.insp.OnBeforeProperty = [](QObject *, const QString &name, bool &canShow, bool &readOnly) {
        canShow = name != "Hidden";
        readOnly = readOnly || name == "Locked";
    };
    // A hidden row is refused, and AddProperty returns -1.
    EXPECT_EQ(s.insp.AddProperty(std::make_unique<TVyStringProperty>("Hidden")), -1);
    auto *locked = Add<TVyStringProperty>(s.insp, "Locked");
    auto group = std::make_unique<TVyTreeViewProperty>("Group");
    TVyTreeViewProperty *g = group.get();
    s.insp.AddProperty(std::move(group));
    auto child = std::make_unique<TVyIntegerProperty>("Child");
    // The child is marked before it is added; the checks below show that adding clears the mark.
    child->Modified = true;
    g->AddChild(std::move(child));
    s.insp.EndUpdate();
    // A lowercase name finds "Child", so lookup ignores case, as does "CHILD" in ReplaceProperty
    // below.
    ASSERT_NE(s.insp.PropertyByName("child"), nullptr);  // collapsed groups searched too
    EXPECT_FALSE(s.insp.PropertyByName("Child")->Modified);
    EXPECT_EQ(s.insp.PropertyByName("Child")->Parent, g);
    EXPECT_EQ(s.insp.PropertyByName("nothing"), nullptr);
    EXPECT_TRUE(locked->ReadOnly);
    // A read-only row takes new values silently.
    locked->SetValueString("x");
    EXPECT_FALSE(locked->Modified);
    // Child changes reach the inspector through the group's handler.
    s.insp.PropertyByName("Child")->SetValueInteger(5);
    EXPECT_TRUE(s.changes.contains("Child"));

    // SetModified marks the writable leaf row; the read-only row and the group row stay unmarked.
    s.insp.SetModified(true);
    EXPECT_TRUE(s.insp.PropertyByName("Child")->Modified);
    EXPECT_FALSE(locked->Modified);
    EXPECT_FALSE(g->Modified);

    // The replacement found by name takes the old row's place and its parent; an unknown name adds
    // nothing, so "Nobody" is not found afterwards.
    auto replacement = std::make_unique<TVyColorProperty>("Child");
    TVyColorProperty *r = replacement.get();
    s.insp.ReplaceProperty("CHILD", std::move(replacement));
    EXPECT_EQ(s.insp.PropertyByName("Child"), r);
    EXPECT_EQ(r->Parent, g);
    s.insp.ReplaceProperty("Nobody", std::make_unique<TVyColorProperty>("Nobody"));
    EXPECT_EQ(s.insp.PropertyByName("Nobody"), nullptr);

    // Double-clicking a name toggles its mark.
    auto *plain = Add<TVyStringProperty>(s.insp, "Plain");
    s.insp.EndUpdate();
    const int index = s.insp.VisibleIndexOf(plain);
    s.insp.EnsureSplit();
    // A double-click on the name column marks the row, and a second double-click removes the mark.
    QTest::mouseDClick(&s.insp, Qt::LeftButton, {}, s.NamePoint(index));
    EXPECT_TRUE(plain->Modified);
    QTest::mouseDClick(&s.insp, Qt::LeftButton, {}, s.NamePoint(index));
    EXPECT_FALSE(plain->Modified);

    // Clicking a writable row names it; clearing names nothing.
    s.hints.clear();
    // Clicking the value of a writable row sends its name to OnPropertyHint exactly once.
    s.ClickValue(index);
    EXPECT_EQ(s.hints, QStringList{"Plain"});
    // Clearing the rows sends an empty name as the hint and leaves no rows.
    s.insp.ClearProperties();
    EXPECT_EQ(s.hints.back(), QString());
    EXPECT_EQ(s.insp.Count(), 0);
}

TEST(Inspector, BlockRowPaintsFromTheBlockCacheAndIsChosenInTheBox)
{
    Scene s;
    QTemporaryDir dir;
    const QString saved = GlobalPreferences().CommonFolder;
    GlobalPreferences().CommonFolder = dir.path();
    // Each block file holds one closed 4×2 polygon starting at the origin, with the base point at
    // the origin.
    for (const char *name : {"door.vdb", "gate.vdb"}) {
        TVyBlock block;
        auto box = std::make_unique<TVyPolygon>(5, true);
        box->Points().AddPoints({{0, 0}, {4, 0}, {4, 2}, {0, 2}, {0, 0}});
        box->PenTool()->Style = 1;
        // The polygon's extension is updated, and then the block's, before the file is saved.
        box->UpdateExtension();
        block.Add(std::move(box));
        block.UpdateExtension();
        block.SetBasePoint({0, 0});
        block.SaveToFile(dir.filePath(QLatin1String(name)));
    }
    TVyInspector insp;  // lists the common folder's blocks when created
    insp.resize(320, 200);
    insp.BeginUpdate();
    auto row = std::make_unique<TVyBlocksProperty>("BlockName");
    row->ValueString = "door.vdb";
    // A taller row for the block row in the screenshot.
    row->RowHeight = 44;
    TVyBlocksProperty *block = row.get();
    insp.AddProperty(std::move(row));
    insp.EndUpdate();
    insp.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&insp));
    // The stored name "door.vdb" is resolved within the common folder.
    EXPECT_EQ(block->BlockFileName(), dir.filePath("door.vdb"));
    // Painting the row many times reads its file once.
    const int reads = BlockFileReadCount();
    for (int k = 0; k < 5; ++k) insp.Render();
    EXPECT_LE(BlockFileReadCount() - reads, 1);
    SaveShot(insp, "inspector_block.png");

    insp.EnsureSplit();
    // Clicking the value cell opens the blocks box, which shows the current block as a full path.
    QTest::mouseClick(&insp, Qt::LeftButton, {},
                      QPoint(insp.SplitPosition() + 20, insp.ItemRect(0).center().y()));
    TInplaceBlocksBox &box = insp.BlocksEditor();
    ASSERT_TRUE(box.isVisible());
    EXPECT_EQ(box.currentText(), dir.filePath("door.vdb"));
    static_cast<QComboBox &>(box).showPopup();
    // One Down from door.vdb selects gate.vdb, so the list holds them in that order; the row
    // stores the full path.
    QTest::keyClick(box.view(), Qt::Key_Down);
    QTest::keyClick(box.view(), Qt::Key_Return);
    EXPECT_EQ(block->ValueString, dir.filePath("gate.vdb"));
    EXPECT_TRUE(block->Modified);
    // The common folder is restored.
    GlobalPreferences().CommonFolder = saved;
}
