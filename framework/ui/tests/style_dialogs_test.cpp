// The style dialogs opened on entities with mixed styles, changed through
// real mouse and keyboard input and applied: the stored records must equal,
// byte for byte, the records changed by hand as the dialog should; Cancel
// changes nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QTabWidget>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include "framework/model/core/VyStream.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/symbols/VyLineType.h"
#include "framework/ui/dialogs/VyVectorFontAccess.h"
#include "framework/model/drawing/VyColor.h"
#include "framework/model/drawing/VyRasterLineTypes.h"
#include "framework/model/entities/VyEntityRegistry.h"
#include "framework/model/entities/VyOpenedEntity.h"
#include "framework/model/symbols/VySymbols.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/ui/controls/VyColorBox.h"
#include "framework/ui/controls/VyFlatComboBox.h"
#include "framework/ui/controls/VyFlatListBox.h"
#include "framework/ui/controls/VyNumEd.h"
#include "framework/ui/dialogs/VyBrushStyleDialog.h"
#include "framework/ui/dialogs/VyFontStyleDialog.h"
#include "framework/ui/dialogs/VyLineTypeDialog.h"
#include "framework/ui/dialogs/VySymbolStyleDialog.h"
#include "framework/ui/styles/VyStyleGridBoxes.h"
#include "framework/ui/styles/VyStyleListBoxes.h"
#include "support/VyStyleTestScene.h"
#include "support/VyWidgetTestApp.h"

namespace {

// ASSERT_TRUE returns only from this helper, so a test whose dialog never becomes active carries
// on to its later steps.
void ShowActive(QWidget &dialog)
{
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
}

// Focus on the numeric edit and type the keys as a user does.
void TypeInto(TVyNumEd &ed, const char *keys)
{
    // processEvents lets the focus change take effect before the keys are sent.
    ed.setFocus();
    QApplication::processEvents();
    QTest::keyClicks(&ed, keys);
}

void PickColor(TVyColorBox &box, int cell)
{
    // A click at (8, 8) inside the colour box drops its popup. The second click lands on the
    // centre of the chosen palette cell.
    QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
    ASSERT_TRUE(box.DroppedDown());
    QTest::mouseClick(box.Popup(), Qt::LeftButton, Qt::NoModifier,
                      box.Popup()->CellRect(cell).center());
}

void ClickRow(TVyCustomFlatListBox &list, int row)
{
    // Scrolling the row to the top first puts its ItemRect inside the visible list, so the click
    // reaches that row.
    list.SetTopIndex(row);
    QTest::mouseClick(&list, Qt::LeftButton, Qt::NoModifier, list.ItemRect(row).center());
}

void PressOK(TVyStyleDialog &dialog)
{
    // Clicking OK must close the dialog as accepted. EXPECT is used rather than ASSERT, so the
    // caller still compares the records.
    QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// ------------------------------------------------------------- line style

class LineStyleTest : public ::testing::Test {
protected:
    // Two polylines of widths 1 and 2 and one TrueType text. Their ids pick the selections and the
    // records whose expected copies each test edits.
    LineStyleTest()
    {
        red = scene.Add(MakePolyline(10, 10, 100, 10, 0x0000FF, 1.0));
        green = scene.Add(MakePolyline(10, 50, 100, 80, 0x00FF00, 2.0));
        text = scene.Add(MakeTrueTypeText(20, 20, QStringLiteral("제방"), 0xFF0000));
    }
    TVyStyleTestScene scene;
    int32_t red, green, text;
    // dialog is declared after scene, so it is destroyed first, while the scene it was started on
    // still exists.
    TfrmLineType dialog;
};

TEST_F(LineStyleTest, ChangingOnlyTheWidthKeepsEachColourAndLeavesTexts)
{
    scene.Select({red, green, text});
    dialog.Start(scene.selection);
    ShowActive(dialog);
    TypeInto(*dialog.EdScale, "7");
    PressOK(dialog);
    // Only the two polyline pens take width 7; their colours and the text's whole record must stay
    // byte for byte as before.
    scene.Wanted(red).PenTool()->Width = 7;
    scene.Wanted(green).PenTool()->Width = 7;
    EXPECT_EQ(scene.Stored(), scene.Expected());
}

TEST_F(LineStyleTest, CancelChangesNothing)
{
    // The records are captured before the selection and the dialog touch anything.
    const QByteArray before = scene.Stored();
    scene.Select({red, green});
    dialog.Start(scene.selection);
    ShowActive(dialog);
    PickColor(*dialog.cboColor, 13);
    TypeInto(*dialog.EdScale, "9");
    QTest::mouseClick(dialog.chkFlow, Qt::LeftButton);
    // After a colour, a width and a flow change, Cancel must reject the dialog and leave every
    // stored record unchanged.
    QTest::mouseClick(dialog.CancelBtn, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(scene.Stored(), before);
}

TEST_F(LineStyleTest, StartsFromTheOneSelectedEntity)
{
    scene.Select({green});
    dialog.Start(scene.selection);
    // A single selected polyline seeds the dialog with its own colour, its width 2.0 and the line
    // type code 1 it was stored with.
    EXPECT_EQ(dialog.cboColor->SelectionColor(), 0x00FF00);
    EXPECT_DOUBLE_EQ(dialog.EdScale->NumericValue(), 2.0);
    EXPECT_EQ(dialog.ltlist1->GetLineType(), 1);
}

TEST_F(LineStyleTest, OnlyTheFlowCheckBoxIsApplied)
{
    scene.Select({red});
    dialog.Start(scene.selection);
    ShowActive(dialog);
    // The flow check box is the only control touched, so only red's Flow becomes 1; width, colour
    // and style stay.
    QTest::mouseClick(dialog.chkFlow, Qt::LeftButton);
    PressOK(dialog);
    scene.Wanted(red).PenTool()->Flow = 1;
    EXPECT_EQ(scene.Stored(), scene.Expected());
}

TEST_F(LineStyleTest, ColourAndVectorLineTypeByMouse)
{
    scene.Select({red, green});
    dialog.Start(scene.selection);
    ShowActive(dialog);
    PickColor(*dialog.cboColor, 5);  // "Dark blue"
    const int raster = GlobalRasterLineTypes()->Count();
    // Row raster + 2 holds vector code -1, so row raster + 3 holds -2, the Style expected below.
    ClickRow(*dialog.ltlist1, raster + 3);  // the second vector line type
    // Choosing a vector line type changes the size field's label to "Scale".
    EXPECT_EQ(dialog.Label3->text(), QStringLiteral("Scale"));
    PressOK(dialog);
    for (int32_t r : {red, green}) {
        // Palette cell 5 stores 0x800000 in both pens, together with line type -2.
        scene.Wanted(r).PenTool()->Color = 0x800000;
        scene.Wanted(r).PenTool()->Style = -2;
    }
    EXPECT_EQ(scene.Stored(), scene.Expected());
}

TEST_F(LineStyleTest, NothingSelectedChangesTheDefaultPenOnly)
{
    // With an empty selection, OK must change only the default pen's colour. Its width and style
    // and every stored record stay, and the old pen is put back at the end.
    const TVyPenTool before = GlobalPreferences().DefaultPen;
    const QByteArray records = scene.Stored();
    dialog.Start(scene.selection);
    ShowActive(dialog);
    PickColor(*dialog.cboColor, 16);
    PressOK(dialog);
    EXPECT_EQ(GlobalPreferences().DefaultPen.Color, 0x0000FF);
    EXPECT_EQ(GlobalPreferences().DefaultPen.Width, before.Width);
    EXPECT_EQ(GlobalPreferences().DefaultPen.Style, before.Style);
    EXPECT_EQ(scene.Stored(), records);
    GlobalPreferences().DefaultPen = before;
}

TEST_F(LineStyleTest, CalculateActsOnlyForVectorLineTypes)
{
    scene.Select({red});
    dialog.Start(scene.selection);
    ShowActive(dialog);
    // With the continuous line type selected, Calculate leaves the scale at 1.0.
    QTest::mouseClick(dialog.btnCalc, Qt::LeftButton);  // continuous: nothing
    EXPECT_DOUBLE_EQ(dialog.EdScale->NumericValue(), 1.0);
    const int raster = GlobalRasterLineTypes()->Count();
    // Row raster + 2 is vector code -1, whose line type is LineType(0) of the global vector list.
    ClickRow(*dialog.ltlist1, raster + 2);
    QTest::mouseClick(dialog.btnCalc, Qt::LeftButton);
    const TVyRect e = GlobalLineTypes()->LineType(0).Extent();
    // The expected scale is 90 * 0.99 divided by twice that line type's extent width. For example,
    // an extent 3 units wide gives 89.1 / 6 = 14.85.
    EXPECT_DOUBLE_EQ(dialog.EdScale->NumericValue(), 90 * 0.99 / (2 * std::fabs(e.X2 - e.X1)));
}

TEST_F(LineStyleTest, ACancelledBitmapDialogAddsNothing)
{
    // The recording dialogs supply the queued file name to the line type dialog's bitmap prompt
    // while scope lives.
    TVyRecordingDialogs dialogs;
    TVyDialogsScope scope(dialogs);
    dialogs.FileNames.push_back(QString());  // the user cancels
    const int before = GlobalRasterLineTypes()->Count();
    scene.Select({red});
    dialog.Start(scene.selection);
    ShowActive(dialog);
    const int rows = dialog.ltlist1->Count();
    QTest::mouseClick(dialog.Button1, Qt::LeftButton);
    // A cancelled prompt must add no raster type, keep the row count and keep line type 1
    // selected.
    EXPECT_EQ(GlobalRasterLineTypes()->Count(), before);
    EXPECT_EQ(dialog.ltlist1->Count(), rows);
    EXPECT_EQ(dialog.ltlist1->GetLineType(), 1);
    QTest::mouseClick(dialog.CancelBtn, Qt::LeftButton);
    // Expected() still equals the untouched records, so the cancelled dialog wrote nothing.
    EXPECT_EQ(scene.Stored(), scene.Expected());
}

TEST_F(LineStyleTest, ABitmapAddsARasterLineTypeAndKeepsTheChosenRow)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // A 16x3 white bitmap with a 10-pixel black run on its middle row is saved as a BMP, for the
    // prompt to hand back.
    QImage bitmap(16, 3, QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    for (int x = 0; x < 10; ++x) bitmap.setPixel(x, 1, qRgb(0, 0, 0));
    const QString file = folder.filePath(QStringLiteral("dash.bmp"));
    ASSERT_TRUE(bitmap.save(file, "BMP"));
    TVyRecordingDialogs dialogs;
    TVyDialogsScope scope(dialogs);
    dialogs.FileNames.push_back(file);
    const int before = GlobalRasterLineTypes()->Count();
    scene.Select({red});
    dialog.Start(scene.selection);
    ShowActive(dialog);
    ClickRow(*dialog.ltlist1, before + 2);  // vector line type -1
    QTest::mouseClick(dialog.Button1, Qt::LeftButton);
    EXPECT_EQ(GlobalRasterLineTypes()->Count(), before + 1);
    // The new raster row moves vector code -1 from row before + 2 to row before + 3. The selection
    // follows it, so the code read back stays -1.
    EXPECT_EQ(dialog.ltlist1->ItemIndex(), before + 3);  // the vector rows moved down
    EXPECT_EQ(dialog.ltlist1->GetLineType(), -1);
    PressOK(dialog);
    scene.Wanted(red).PenTool()->Style = -1;
    EXPECT_EQ(scene.Stored(), scene.Expected());
    // Clears the global raster list so the added type does not change raster counts read by other
    // tests.
    GlobalRasterLineTypes()->Clear();
}

// ------------------------------------------------------------ brush style

class BrushStyleTest : public ::testing::Test {
protected:
    BrushStyleTest()
    {
        // Two polygons and a polyline. The dialog is expected to change only the polygons'
        // brushes.
        a = scene.Add(MakePolygon(10, 10, 50, 1, 0x0000FF));
        b = scene.Add(MakePolygon(100, 10, 50, 5, 0x00FF00));
        line = scene.Add(MakePolyline(10, 100, 200, 100, 0, 1));
    }
    TVyStyleTestScene scene;
    int32_t a, b, line;
    TfrmBrushStyle dialog;
};

TEST_F(BrushStyleTest, FillFactorOfFiveIsStoredAsOneAndOnlyPolygonsChange)
{
    scene.Select({a, b, line});
    dialog.Start(scene.selection);
    ShowActive(dialog);
    // Typing 5 into the fill factor must store 1.0 for both polygons, so a larger entry ends at 1.
    // The polyline's record stays as it was.
    TypeInto(*dialog.NumEd1, "5");
    PressOK(dialog);
    scene.Wanted(a).BrushTool()->FillFactor = 1.0f;
    scene.Wanted(b).BrushTool()->FillFactor = 1.0f;
    EXPECT_EQ(scene.Stored(), scene.Expected());
}

TEST_F(BrushStyleTest, TransparentBackColourStoresNoColour)
{
    scene.Select({a, b});
    dialog.Start(scene.selection);
    ShowActive(dialog);
    TVyColorBox &back = *dialog.cboBackColor;
    QTest::mouseClick(&back, Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
    // The popup's NoneRect chooses no colour, which must store clNone as each polygon's back
    // colour.
    QTest::mouseClick(back.Popup(), Qt::LeftButton, Qt::NoModifier,
                      back.Popup()->NoneRect().center());
    PressOK(dialog);
    scene.Wanted(a).BrushTool()->BackColor = clNone;
    scene.Wanted(b).BrushTool()->BackColor = clNone;
    EXPECT_EQ(scene.Stored(), scene.Expected());
}

TEST_F(BrushStyleTest, FillFactorShowsItsDecimals)
{
    scene.Select({a});
    dialog.Start(scene.selection);
    ShowActive(dialog);
    // Moving focus to another control lets the numeric edit finish. The polygon's fill factor 0.5
    // must then read "0.50", and the working tool must hold 0.5.
    dialog.cboFillDir->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(dialog.NumEd1->DisplayText(), QStringLiteral("0.50"));
    EXPECT_FLOAT_EQ(dialog.WorkingTool().FillFactor, 0.5f);
    QTest::mouseClick(dialog.CancelBtn, Qt::LeftButton);
    EXPECT_EQ(scene.Stored(), scene.Expected());
}

TEST_F(BrushStyleTest, PatternAndDirectionsByKeyboard)
{
    scene.Select({a, b});
    dialog.Start(scene.selection);
    ShowActive(dialog);
    dialog.cboGradientDir->setFocus();
    // Typing "F" into the focused combo box selects its entry starting with that letter. Together
    // with the gradient check box, both polygons take that direction and gradient fill 1.
    QTest::keyClicks(dialog.cboGradientDir, "F");  // "From Center"
    QTest::mouseClick(dialog.chkGradient, Qt::LeftButton);
    PressOK(dialog);
    for (int32_t r : {a, b}) {
        scene.Wanted(r).BrushTool()->GradientDirection = fdFromCenter;
        scene.Wanted(r).BrushTool()->GradientFill = 1;
    }
    EXPECT_EQ(scene.Stored(), scene.Expected());
}

// ------------------------------------------------------------- font style

// A stand-in for the vector texts: a font tool stored after the entity's
// own fields.
class TTestVectorText : public TVyOpenedEntity {
public:
    using TVyOpenedEntity::TVyOpenedEntity;
    // Reports the vector text id, so records made from this class are handled as that entity kind.
    TVyEntityID EntityID() const override { return idJustifVectText; }
    TVyFontTool *FontTool() override { return &font; }
    // The font tool is written after the base fields and read back in the same order. Changing one
    // order without the other breaks reading the record back.
    void SaveToStream(TVyStream &s) override
    {
        TVyOpenedEntity::SaveToStream(s);
        font.SaveToStream(s);
    }
    void LoadFromStream(TVyStream &s) override
    {
        TVyOpenedEntity::LoadFromStream(s);
        font.LoadFromStream(s);
    }
    TVyFontTool font;
};

std::unique_ptr<TVyEntity> MakeVectorText(const QString &font, double height, TColor color)
{
    // Builds one text with one point at (10, 10), the given font name and height, and the given
    // colour.
    auto e = std::make_unique<TTestVectorText>(1, true);
    e->Points().AddPoint2D(10, 10);
    e->font.Name = font;
    e->font.Height = height;
    e->font.Color = color;
    return e;
}

class FontStyleTest : public ::testing::Test {
protected:
    FontStyleTest()
    {
        // Keeps the class registered for idJustifVectText and registers TTestVectorText in its
        // place. The destructor puts back the kept class and resets the vector font access.
        previous = TVyEntityClassOf(idJustifVectText);
        RegisterEntityClass(idJustifVectText, [](int n, bool grow) -> std::unique_ptr<TVyEntity> {
            return std::make_unique<TTestVectorText>(n, grow);
        });
        // The dialog's vector font list becomes "romans" and "hangul", so "hangul" is row 1, the
        // row the single vector text test expects.
        VectorFontAccess().FontNames = [] { return QStringList{"romans", "hangul"}; };
        polygon = scene.Add(MakePolygon(10, 10, 50, 1, 0));
        t1 = scene.Add(MakeTrueTypeText(20, 20, QStringLiteral("하천"), 0x000000));
        t2 = scene.Add(MakeTrueTypeText(40, 40, QStringLiteral("제방"), 0x808080));
        v1 = scene.Add(MakeVectorText(QStringLiteral("romans"), 5, 0));
        v2 = scene.Add(MakeVectorText(QStringLiteral("hangul"), 9, 0x0000FF));
    }
    ~FontStyleTest() override
    {
        RegisterEntityClass(idJustifVectText, previous);
        ResetVectorFontAccess();
    }
    TVyEntityClass previous;
    TVyStyleTestScene scene;
    int32_t polygon, t1, t2, v1, v2;
    TfrmFontStyle dialog;
};

TEST_F(FontStyleTest, OnlyTheColourReachesTheTextsAndTheAreaRepaints)
{
    scene.Select({polygon, t1, t2});
    dialog.Start(scene.selection);
    ShowActive(dialog);
    PickColor(*dialog.cboColor, 16);
    PressOK(dialog);
    scene.Wanted(t1).FontTool()->Color = 0x0000FF;
    scene.Wanted(t2).FontTool()->Color = 0x0000FF;
    EXPECT_EQ(scene.Stored(), scene.Expected());
    // Beside the colour change, the whole selection must cause exactly one repaint of the view.
    EXPECT_EQ(scene.view.repainted.size(), 1u);
}

TEST_F(FontStyleTest, SeveralVectorTextsKeepTheirFontAndHeight)
{
    scene.Select({v1, v2});
    dialog.Start(scene.selection);
    ShowActive(dialog);
    PickColor(*dialog.cboColor, 11);  // "Green"
    PressOK(dialog);
    // Palette cell 11 stores 0x008000 in both texts, and their font names and heights must stay.
    scene.Wanted(v1).FontTool()->Color = 0x008000;
    scene.Wanted(v2).FontTool()->Color = 0x008000;
    EXPECT_EQ(scene.Stored(), scene.Expected());
}

TEST_F(FontStyleTest, OneVectorTextStartsWithItsFontAndTakesTheNewSize)
{
    scene.Select({v2});
    dialog.Start(scene.selection);
    // One vector text opens the dialog on TabSheet1 with its font "hangul" at row 1 and its colour
    // 0x0000FF.
    EXPECT_EQ(dialog.PageControl1->currentWidget(), dialog.TabSheet1);
    EXPECT_EQ(dialog.LstFonts->ItemIndex(), 1);
    EXPECT_EQ(dialog.cboColor->SelectionColor(), 0x0000FF);
    ShowActive(dialog);
    TypeInto(*dialog.CboSize, "12");
    PressOK(dialog);
    // The typed size is in points, and the stored height is PointsToWorld(12) of the scene's
    // grapher.
    scene.Wanted(v2).FontTool()->Height = scene.view.grapher.PointsToWorld(12);
    EXPECT_EQ(scene.Stored(), scene.Expected());
}

TEST_F(FontStyleTest, StyleChecksAndCancel)
{
    const QByteArray before = scene.Stored();
    scene.Select({t1, t2});
    dialog.Start(scene.selection);
    ShowActive(dialog);
    // Bold is ticked on the first dialog, then cancelled, so nothing may be stored. A second
    // dialog on the same selection does the real change.
    QTest::mouseClick(dialog.ChkBold, Qt::LeftButton);
    QTest::mouseClick(dialog.CancelBtn, Qt::LeftButton);
    EXPECT_EQ(scene.Stored(), before);

    TfrmFontStyle again;
    again.Start(scene.selection);
    ShowActive(again);
    QTest::mouseClick(again.ChkBold, Qt::LeftButton);
    QTest::mouseClick(again.ChkUnderline, Qt::LeftButton);
    PressOK(again);
    // Bold and underline are expected as the style bits 1 and 4. The italic test below expects 2.
    scene.Wanted(t1).FontTool()->Style = 1 | 4;
    scene.Wanted(t2).FontTool()->Style = 1 | 4;
    EXPECT_EQ(scene.Stored(), scene.Expected());
}

TEST_F(FontStyleTest, WithoutACharacterSetRowTheDefaultSetIsStored)
{
    scene.Select({t1, t2});
    dialog.Start(scene.selection);
    ShowActive(dialog);
    // With no character set row chosen, the texts keep their stored sets, and only the italic
    // style bit changes.
    dialog.cboCharSet->setCurrentIndex(-1);
    QTest::mouseClick(dialog.ChkItalic, Qt::LeftButton);
    PressOK(dialog);
    for (int32_t r : {t1, t2}) scene.Wanted(r).FontTool()->Style = 2;
    EXPECT_EQ(scene.Stored(), scene.Expected());  // the set is copied only when chosen

    const TVyFontTool saved = GlobalPreferences().DefaultTTFont;
    // With the selection emptied, the dialog edits DefaultTTFont instead. Typing "HANG" must
    // select the row stored as 129, keep the font name, and the saved default is put back
    // afterwards.
    scene.selection.Clear();
    TfrmFontStyle defaults;
    defaults.Start(scene.selection);
    ShowActive(defaults);
    defaults.cboCharSet->setCurrentIndex(-1);
    defaults.cboCharSet->setFocus();
    QTest::keyClicks(defaults.cboCharSet, "HANG");
    PressOK(defaults);
    EXPECT_EQ(GlobalPreferences().DefaultTTFont.CharSet, 129);
    EXPECT_EQ(GlobalPreferences().DefaultTTFont.Name, saved.Name);
    GlobalPreferences().DefaultTTFont = saved;
}

TEST_F(FontStyleTest, AnEmptySampleLeavesThePreviewBlank)
{
    scene.Select({t1});
    dialog.Start(scene.selection);
    // Selects font row 0 and a sample made only of spaces before painting the preview directly.
    dialog.LstFonts->SetItemIndex(0);
    dialog.Edit1->setText(QStringLiteral("   "));
    QImage image(dialog.PaintBox1->size(), QImage::Format_RGB32);
    QPainter canvas(&image);
    dialog.PaintPreview(canvas, image.rect());
    canvas.end();
    // Every pixel must be the button face colour, so neither text nor any frame may be drawn.
    const QRgb face = VyToQColor(clBtnFace).rgb();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ASSERT_EQ(image.pixel(x, y), face);
}

// ----------------------------------------------------------- symbol style

class SymbolStyleTest : public ::testing::Test {
protected:
    SymbolStyleTest()
    {
        // Two places and a polygon. Only the places carry a symbol tool that the dialog is
        // expected to change.
        p1 = scene.Add(MakePlace(10, 10, 2, 4.0));
        p2 = scene.Add(MakePlace(50, 50, 3, -10.0));
        polygon = scene.Add(MakePolygon(100, 100, 20, 1, 0));
    }
    TVyStyleTestScene scene;
    int32_t p1, p2, polygon;
    TfrmSymbolStyle dialog;
};

TEST_F(SymbolStyleTest, CheckBoxAloneSwitchesTheSizeToPoints)
{
    scene.Select({p1});
    dialog.Start(scene.selection);
    ShowActive(dialog);
    const double points = dialog.Edit1->NumericValue();
    QTest::mouseClick(dialog.chkSameSize, Qt::LeftButton);
    PressOK(dialog);
    // Ticking the box alone stores the size the dialog showed, negated: a negative Height is how
    // the tests expect a size in points, as in -12 below.
    scene.Wanted(p1).SymbolTool()->Height = -points;
    EXPECT_EQ(scene.Stored(), scene.Expected());
}

TEST_F(SymbolStyleTest, SizeTwelveInPointsAndOnlyPlacesChange)
{
    scene.Select({p1, p2, polygon});
    dialog.Start(scene.selection);
    ShowActive(dialog);
    // Row 5 of the symbol list is stored as symbol Index 5 in both places.
    ClickRow(*dialog.symList1, 5);
    TypeInto(*dialog.Edit1, "12");
    // The box is clicked only when unticked, since a second click would untick it and store the
    // size in world units.
    if (!dialog.chkSameSize->isChecked()) QTest::mouseClick(dialog.chkSameSize, Qt::LeftButton);
    PressOK(dialog);
    for (int32_t r : {p1, p2}) {
        scene.Wanted(r).SymbolTool()->Index = 5;
        scene.Wanted(r).SymbolTool()->Height = -12;
    }
    EXPECT_EQ(scene.Stored(), scene.Expected());
}

TEST_F(SymbolStyleTest, AnIndexPastTheLibraryStartsOnTheLastSymbol)
{
    const TVySymbolTool saved = GlobalPreferences().DefaultSymbol;
    // Default symbol index 500, with nothing selected, must start the list on its last row,
    // Count() - 1. This holds while the library has no more than 500 symbols.
    GlobalPreferences().DefaultSymbol.Index = 500;
    dialog.Start(scene.selection);
    EXPECT_EQ(dialog.symList1->ItemIndex(), GlobalSymbols()->Count() - 1);
    GlobalPreferences().DefaultSymbol = saved;
}

}  // namespace
