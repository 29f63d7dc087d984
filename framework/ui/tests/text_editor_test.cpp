// The "Text Editor" window behind the add-text commands, driven with real
// keys and clicks: what is typed and chosen in it is what the command
// stores where the user clicks, closing the window or Escape stores
// nothing more.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/entities/VyMTrueTypeText.h"
#include "framework/model/entities/VyTrueTypeText.h"
#include "framework/model/entities/VyTrueTypeTextFX.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/model/tests/support/VyGuiTestApp.h"
#include "framework/model/tests/support/VyTestMap.h"
#include "framework/storage/layers/VyLayer.h"
#include "framework/ui/controls/VyColorBox.h"
#include "framework/ui/dialogs/VyTextEditorInstall.h"
#include "framework/ui/dialogs/VyTextEditorWindow.h"
#include "framework/ui/tests/support/VyWidgetTestApp.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/creation/VyAddTextAction.h"
#include "framework/view/creation/VyTextInputHooks.h"
#include "framework/view/tests/support/VyMapArea.h"
#include "framework/view/views/VyDrawBox.h"

namespace {

// A GIS for the tests: it has a test map info and is active, writes no map file, and answers null
// from CreateLayer; layers are made only through AddLayer, inside the temporary directory.
class EditorGIS : public TVyBaseGIS {
public:
    EditorGIS()
    {
        SetMapInfo(std::make_unique<TVyTestMapInfo>(this));
        SetActiveFlag(true);
    }
    void WriteMapFile(const QString &) override {}
    TVyBaseLayer *CreateLayer(const QString &) override { return nullptr; }
    TVyLayer *AddLayer(const QString &name)
    {
        // Each layer gets its files under the temporary directory, so every Scene starts with an
        // empty TEXTS layer.
        auto *l = new TVyLayer(Layers(), dir.filePath(name) + ".VD2");
        l->CreateFiles(dir.filePath(name), false, 0, 0);
        l->Open();
        return l;
    }
    QTemporaryDir dir;
};

struct Scene {
    Scene()
    {
        EnsureWidgetTestApp();
        InstallTextEditor();
        // The whole font tool is saved so the destructor restores style and colour as well as the
        // name.
        savedFont = GlobalPreferences().DefaultTTFont;
        // The tests' own font, so that the window selects it and the text
        // measures the same on every machine.
        GlobalPreferences().DefaultTTFont.Name = VyTestFontFamily();
        GlobalPreferences().DefaultTTFont.Style = 0;
        GlobalPreferences().DefaultTTFont.Color = 0;
        layer = gis.AddLayer("TEXTS");
        auto *box = new QVBoxLayout(&window);
        view = new TVyDrawBox(&window);
        cmd = new TVyCmdLine(&window);
        box->addWidget(view, 1);
        box->addWidget(cmd);
        view->SetColor(0xFFFFFF);
        view->SliceMilliseconds = 0;
        view->SetGIS(&gis);
        window.resize(420, 380);
        window.move(20, 20);
        window.show();
        // SetViewTo runs only after the window is exposed, so the view has its final size when the
        // world box is fitted.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        view->SetViewTo({0, 0, 100, 100});
        view->WaitForPaint();
        cmd->AddDrawBox(view);
    }
    ~Scene()
    {
        // The running command is ended before the editor factory is removed and the font restored;
        // processing events afterwards runs pending work while the widgets still exist.
        cmd->Clear();
        SetTextEditorFactory(nullptr);
        GlobalPreferences().DefaultTTFont = savedFont;
        QApplication::processEvents();
    }
    // Types into the command line's edit and confirms with Return, the way a user starts a command
    // or gives a value.
    void Type(const QString &text)
    {
        cmd->Edit()->setFocus();
        QTest::keyClicks(cmd->Edit(), text);
        QTest::keyClick(cmd->Edit(), Qt::Key_Return);
    }
    // World to widget point: the view's grapher gives screen pixels, then OnMap adjusts them for
    // the map area, so Click(30, 40) hits the pixel that shows world point (30, 40).
    QPoint At(double x, double y) const
    {
        const TPoint d = view->Grapher().WorldToScreen({x, y});
        return OnMap(*view, QPoint(d.X, d.Y));
    }
    void Click(double x, double y) { QTest::mouseClick(view, Qt::LeftButton, {}, At(x, y)); }
    void Move(double x, double y) { QTest::mouseMove(view, At(x, y)); }
    // Starts Command and answers the editor window it opens.
    TfrmTextEditor &Start(const QString &command)
    {
        Type(command);
        // The editor is looked up right after Return, with no wait in between.
        TfrmTextEditor *w = ActiveTextEditor();
        EXPECT_NE(w, nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        return *w;
    }
    // Replaces the memo's text by typing.
    static void TypeText(TfrmTextEditor &w, const QString &text)
    {
        w.Memo1->setFocus();
        // Ctrl+A and Delete empty the memo through keys, so the editor gets the same change events
        // as from a user.
        QTest::keyClick(w.Memo1, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(w.Memo1, Qt::Key_Delete);
        const QStringList lines = text.split('\n');
        // Lines are separated by Return presses, not by an inserted newline; a text that ends in a
        // newline splits into a last empty part, which still costs one Return.
        for (int i = 0; i < lines.size(); ++i) {
            if (i) QTest::keyClick(w.Memo1, Qt::Key_Return);
            QTest::keyClicks(w.Memo1, lines[i]);
        }
    }
    // The text that follows the mouse.
    TVyTrueTypeText *Pending() const
    {
        // A pending text exists only while the command line's current action is an add-text
        // action; otherwise the answer is null.
        auto *a = dynamic_cast<TAddTextAction *>(cmd->CurrentAction());
        return a ? a->Text() : nullptr;
    }
    int Records() const { return layer->GetRecordCount(); }
    std::unique_ptr<TVyEntity> Record(int recno) { return layer->LoadEntityWithRecno(recno); }

    TVyFontTool savedFont;
    EditorGIS gis;
    TVyLayer *layer = nullptr;
    QWidget window;
    TVyDrawBox *view = nullptr;
    TVyCmdLine *cmd = nullptr;
};

// Keeps a picture of the widget beside the test programs to look at.
void SaveShot(QWidget &widget, const char *name)
{
    // The file name holds the platform and the shot name; for example the offscreen platform and
    // "window" give text_editor_offscreen_window.png.
    const QString path = QStringLiteral(USTRAVI_BINARY_DIR "/text_editor_%1_%2.png")
                             .arg(QGuiApplication::platformName(), QLatin1String(name));
    EXPECT_TRUE(widget.grab().toImage().save(path)) << path.toStdString();
}

}  // namespace

TEST(TextEditor, EnterTakesThePreferencesFont)
{
    Scene s;
    // Set after the Scene is made but before Start, so the window reads the changed preferences
    // when it opens.
    GlobalPreferences().DefaultTTFont.Style = 1 | 4;  // bold, underline
    GlobalPreferences().DefaultTTFont.Color = 0x0000FF;
    TfrmTextEditor &w = s.Start("TEXT");
    EXPECT_EQ(w.windowTitle(), "Text Editor");
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.Memo1->toPlainText(), "Type your text here");
    EXPECT_EQ(w.cboFontName->currentText(), GlobalPreferences().DefaultTTFont.Name);
    EXPECT_EQ(w.CboSize->currentText(), "12");
    EXPECT_EQ(w.CboSize->count(), 12);
    EXPECT_TRUE(w.BtnBold->isChecked());
    EXPECT_FALSE(w.BtnItal->isChecked());
    EXPECT_TRUE(w.BtnUnder->isChecked());
    EXPECT_EQ(w.ColorBox1->SelectionColor(), TColor(0x0000FF));
    EXPECT_FALSE(w.chkMulti->isChecked());
    EXPECT_EQ(s.cmd->CaptionText(), "Define location of text");
    // The font list is sorted, each name once.
    QStringList names;
    for (int i = 0; i < w.cboFontName->count(); ++i) names << w.cboFontName->itemText(i);
    // removeDuplicates answers how many entries it removed, so zero means each name appears once.
    EXPECT_EQ(names.removeDuplicates(), 0);
    // Compared case-insensitively, no name may sort after the name that follows it.
    for (int i = 1; i < names.size(); ++i)
        EXPECT_LE(QString::compare(names[i - 1], names[i], Qt::CaseInsensitive), 0);
    // A text follows the mouse at once, in the preferences' font.
    s.Move(40, 50);
    ASSERT_NE(s.Pending(), nullptr);
    // Before anything is typed, the memo's first text is what follows the mouse.
    EXPECT_EQ(s.Pending()->Text(), "Type your text here");
    // 5 is the two bits set above, 1 | 4.
    EXPECT_EQ(s.Pending()->FontTool()->Style, 5);
    EXPECT_EQ(s.Pending()->FontTool()->Color, TColor(0x0000FF));
}

TEST(TextEditor, WhatIsTypedAndChosenIsStoredWhereClicked)
{
    Scene s;
    TfrmTextEditor &w = s.Start("TEXT");
    Scene::TypeText(w, "Gauge 12");
    // The size combo is editable; typing over its selected text makes 24 the size.
    QLineEdit *size = w.CboSize->lineEdit();
    size->setFocus();
    size->selectAll();
    QTest::keyClicks(size, "24");
    QTest::mouseClick(w.BtnBold, Qt::LeftButton);
    QTest::mouseClick(w.BtnItal, Qt::LeftButton);
    s.Move(30, 40);
    ASSERT_NE(s.Pending(), nullptr);
    // A colour picked from the drop-down repaints the pending text at once.
    QTest::mouseClick(w.ColorBox1, Qt::LeftButton);
    TColorPopup *popup = w.ColorBox1->Popup();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->isVisible());
    const TColor picked = popup->CellColor(3);
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->CellRect(3).center());
    EXPECT_EQ(w.ColorBox1->SelectionColor(), picked);
    ASSERT_NE(s.Pending(), nullptr);
    EXPECT_EQ(s.Pending()->FontTool()->Color, picked);
    // A one-pixel move makes the view repaint with the new colour before the shots are taken.
    s.Move(31, 40);
    s.view->WaitForPaint();
    SaveShot(w, "window");
    SaveShot(s.window, "view");
    s.Click(30, 40);
    s.Click(70, 20);  // a second copy
    // Two clicks store two copies while the command keeps running as the only entry on the stack.
    EXPECT_EQ(s.cmd->StackCount(), 1);
    ASSERT_EQ(s.Records(), 2);
    // 24 points turned into world units at the view's scale, which is the stored height.
    const double height = s.view->Grapher().PointsToWorld(24);
    const TVyPoint at[] = {{30, 40}, {70, 20}};
    for (int i = 0; i < 2; ++i) {
        std::unique_ptr<TVyEntity> e = s.Record(1 + i);
        auto *t = dynamic_cast<TVyTrueTypeText *>(e.get());
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->EntityID(), idTrueTypeText);
        EXPECT_EQ(t->Text(), "Gauge 12");
        EXPECT_EQ(t->FontTool()->Name, w.cboFontName->currentText());
        EXPECT_EQ(t->FontTool()->Style, 1 | 2);
        EXPECT_EQ(t->FontTool()->Color, picked);
        EXPECT_NEAR(t->FontTool()->Height, height, 1e-9);
        const TVyPoint p = t->GetBasePoint();
        // The tolerance is one screen pixel in world units, since a click lands on a whole pixel.
        EXPECT_NEAR(p.X, at[i].X, s.view->Grapher().ScreenDistToWorldX(1));  // a pixel
        EXPECT_NEAR(p.Y, at[i].Y, s.view->Grapher().ScreenDistToWorldX(1));  // a pixel
    }
}

TEST(TextEditor, SizeBoxReadsAsPointsEightWhenNoNumber)
{
    const struct {
        const char *typed;
        int points;
    } cases[] = {{"36", 36}, {"", 8}, {"big", 8}, {"7", 7}};
    Scene s;
    TfrmTextEditor &w = s.Start("TEXT");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        QLineEdit *size = w.CboSize->lineEdit();
        size->setFocus();
        size->selectAll();
        // Delete after selectAll empties the box even in the case that types nothing, so that case
        // really leaves it empty.
        QTest::keyClick(size, Qt::Key_Delete);
        QTest::keyClicks(size, c.typed);
        ASSERT_NE(s.Pending(), nullptr);
        EXPECT_NEAR(s.Pending()->FontTool()->Height, s.view->Grapher().PointsToWorld(c.points),
                    1e-9);
    }
}

TEST(TextEditor, MultilineSwitchesThePendingTextsKind)
{
    Scene s;
    TfrmTextEditor &w = s.Start("TEXT");
    Scene::TypeText(w, "Weir\nNorth bank\n");
    QTest::mouseClick(w.chkMulti, Qt::LeftButton);
    ASSERT_TRUE(w.chkMulti->isChecked());
    auto *m = dynamic_cast<TVyMTrueTypeText *>(s.Pending());
    ASSERT_NE(m, nullptr);
    // The lines come back joined with CR LF, and the empty line left by the trailing newline is
    // gone.
    EXPECT_EQ(m->Text(), "Weir\r\nNorth bank");
    // The box fits the lines: wider than one, two lines high.
    const double line = s.view->Grapher().PointsToWorld(12);
    // Bounds rather than exact sizes, since the box depends on font metrics: two lines at 12
    // points must be between 1.5 and 4 line heights tall.
    EXPECT_GT(m->BoxHeight(), 1.5 * line);
    EXPECT_LT(m->BoxHeight(), 4 * line);
    EXPECT_GT(m->BoxWidth(), 2 * line);
    // A longer line widens the box.
    const double width = m->BoxWidth();
    // The cursor goes to the empty last line, so the typed words make a third line longer than
    // "North bank".
    w.Memo1->moveCursor(QTextCursor::End);
    QTest::keyClicks(w.Memo1, "Gate 3 and 4");
    // The pending text is fetched again because an edit can replace it with a new object.
    m = dynamic_cast<TVyMTrueTypeText *>(s.Pending());
    ASSERT_NE(m, nullptr);
    EXPECT_GT(m->BoxWidth(), width);
    s.Click(20, 80);
    // Unchecking switches back to single-line text for the next placement; the record already
    // stored stays multi-line.
    QTest::mouseClick(w.chkMulti, Qt::LeftButton);
    ASSERT_NE(s.Pending(), nullptr);
    EXPECT_EQ(s.Pending()->EntityID(), idTrueTypeText);
    s.Click(20, 30);
    ASSERT_EQ(s.Records(), 2);
    EXPECT_EQ(s.Record(1)->EntityID(), idMTrueTypeText);
    EXPECT_EQ(s.Record(2)->EntityID(), idTrueTypeText);
}

TEST(TextEditor, CalloutKeepsItsPivotUntilPlaced)
{
    Scene s;
    TfrmTextEditor &w = s.Start("TTCALLOUTTEXT");
    Scene::TypeText(w, "Pump");
    // For a callout the command first asks for a pivot, and the first click sets the pivot instead
    // of storing a text.
    EXPECT_EQ(s.cmd->CaptionText(), "Define pivot point");
    s.Click(10, 10);
    EXPECT_NEAR(w.PivotPoint().X, 10, s.view->Grapher().ScreenDistToWorldX(1));  // a pixel
    auto *fx = dynamic_cast<TVyTrueTypeTextFX *>(s.Pending());
    ASSERT_NE(fx, nullptr);
    EXPECT_NEAR(fx->Pivot().Y, 10, s.view->Grapher().ScreenDistToWorldX(1));  // a pixel
    // Changing a control rebuilds the text, the pivot stays.
    QTest::mouseClick(w.BtnUnder, Qt::LeftButton);
    fx = dynamic_cast<TVyTrueTypeTextFX *>(s.Pending());
    ASSERT_NE(fx, nullptr);
    EXPECT_NEAR(fx->Pivot().X, 10, s.view->Grapher().ScreenDistToWorldX(1));  // a pixel
    s.Click(40, 60);
    // After placing, the window's pivot is reset to InvalidPoint and the prompt asks for a pivot
    // again, so each callout needs its own pivot.
    EXPECT_EQ(w.PivotPoint().X, InvalidPoint.X);  // cleared for the next text
    EXPECT_EQ(s.cmd->CaptionText(), "Define pivot point");
    ASSERT_EQ(s.Records(), 1);
    std::unique_ptr<TVyEntity> e = s.Record(1);
    auto *t = dynamic_cast<TVyTrueTypeTextFX *>(e.get());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->TextBorderStyle(), tbsCallout);
    EXPECT_EQ(t->Text(), "Pump");
    // The Scene sets the default style to 0, so 4 is only the underline toggled above.
    EXPECT_EQ(t->FontTool()->Style, 4);
    EXPECT_NEAR(t->Pivot().X, 10, s.view->Grapher().ScreenDistToWorldX(1));         // a pixel
    // The base point is at the second click, the pivot at the first.
    EXPECT_NEAR(t->GetBasePoint().Y, 60, s.view->Grapher().ScreenDistToWorldX(1));  // a pixel
}

// Closing the window (its "cancel") and Escape on the view end the command;
// the pending text is never stored.
TEST(TextEditor, ClosingOrEscapeEndsTheCommandStoringNothingMore)
{
    // Each case of escape flag and placed count runs in a fresh Scene; the trace value is escape *
    // 10 + placed, for example 12 for Escape after two texts.
    const struct {
        bool escape;
        int placed;
    } cases[] = {{false, 0}, {false, 1}, {true, 0}, {true, 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.escape * 10 + c.placed);
        Scene s;
        TfrmTextEditor &w = s.Start("TEXT");
        Scene::TypeText(w, "Gone");
        for (int i = 0; i < c.placed; ++i) s.Click(20 + 20 * i, 50);
        // A move after the clicks makes a new pending text, which neither way of ending may store.
        s.Move(60, 60);
        if (c.escape) {
            s.view->setFocus();
            QTest::keyClick(s.view, Qt::Key_Escape);
        } else {
            w.close();
        }
        // Deleting the objects whose deletion was deferred lets the closed window and the ended
        // command actually go before the checks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(s.cmd->StackCount(), 0);
        EXPECT_EQ(s.Records(), c.placed);
        EXPECT_EQ(ActiveTextEditor(), nullptr);  // the window went with the command
    }
}
