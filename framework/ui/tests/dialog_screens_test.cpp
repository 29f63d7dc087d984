// Pictures of the style dialogs and style boxes, compared region by region
// with golden images (CTest runs this program offscreen and again under
// Xvfb). The dialogs are opened on a mixed selection; the font dialog's
// sample text is Korean.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <memory>
#include <vector>

#include "framework/model/drawing/VyColor.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/drawing/VyRasterLineTypes.h"
#include "framework/model/vectorfonts/VyVectorFonts.h"
#include "framework/ui/controls/VyColorBox.h"
#include "framework/ui/controls/VyFlatListBox.h"
#include "framework/ui/controls/VyNumEd.h"
#include "framework/ui/dialogs/VyBrushStyleDialog.h"
#include "framework/ui/dialogs/VyFontStyleDialog.h"
#include "framework/ui/dialogs/VyLineTypeDialog.h"
#include "framework/ui/dialogs/VySymbolStyleDialog.h"
#include "framework/ui/dialogs/VyVectorFontAccess.h"
#include "framework/ui/styles/VyStyleItemPainters.h"
#include "framework/ui/styles/VyStyleListBoxes.h"
#include "support/VyStyleTestScene.h"
#include "support/VyWidgetTestApp.h"

namespace {

// Showing the widget and then processing pending events lets its layout and paint events run
// before GrabWidget captures it. Otherwise the picture could be taken before the widget has been
// laid out.
QImage Shot(QWidget &dialog)
{
    dialog.show();
    QApplication::processEvents();
    return GrabWidget(dialog);
}

// Each test gets a fresh scene holding one entity of each kind the dialogs edit. The ids that Add
// returns are kept in the four fields, so a test can pick its selection by id.
class DialogScreensTest : public ::testing::Test {
protected:
    DialogScreensTest()
    {
        line = scene.Add(MakePolyline(10, 10, 100, 10, 0x0000FF, 2.0));
        polygon = scene.Add(MakePolygon(10, 10, 50, 7, 0x008000));
        text = scene.Add(MakeTrueTypeText(20, 20, QStringLiteral("하천 제방"), 0x800000));
        place = scene.Add(MakePlace(30, 30, 5, -12.0));
    }
    TVyStyleTestScene scene;
    int32_t line, polygon, text, place;
};

// The line dialog is started on a selection holding only the polyline. Only the font tests pass an
// extra argument to ExpectMatchesUiGolden.
TEST_F(DialogScreensTest, LineStyleDialog)
{
    scene.Select({line});
    TfrmLineType dialog;
    dialog.Start(scene.selection);
    ExpectMatchesUiGolden(Shot(dialog), QStringLiteral("line_style_dialog.png"));
}

TEST_F(DialogScreensTest, LineStyleDialogWithAVectorLineType)
{
    scene.Select({line});
    TfrmLineType dialog;
    dialog.Start(scene.selection);
    // The line type is set after Start, so it replaces whatever Start loaded from the selection.
    // Negative codes are also drawn in StyleSamples, next to 0 and 1.
    dialog.ltlist1->SetLineType(-3);
    const QImage image = Shot(dialog);
    ExpectMatchesUiGolden(image, QStringLiteral("line_style_dialog_vector.png"));
}

TEST_F(DialogScreensTest, BrushStyleDialog)
{
    scene.Select({polygon});
    TfrmBrushStyle dialog;
    dialog.Start(scene.selection);
    ExpectMatchesUiGolden(Shot(dialog), QStringLiteral("brush_style_dialog.png"));
}

TEST_F(DialogScreensTest, FontStyleDialog)
{
    // The source of vector font names is replaced by a fixed list of two names, so this picture
    // does not depend on the registry. Index 1 below picks the second of them.
    VectorFontAccess().FontNames = [] { return QStringList{"romans", "hangul"}; };
    scene.Select({text});
    TfrmFontStyle dialog;
    dialog.Start(scene.selection);
    dialog.LstFonts->SetItemIndex(1);
    // The screen's font list depends on what is installed: pin it.
    dialog.LstTTFonts->SetItems(
        {"NanumGothic", "NanumGothicCoding", "NanumMyeongjo", "NanumSquare", "NanumSquareRound"});
    dialog.LstTTFonts->SetItemIndex(0);
    dialog.Edit1->setText(QStringLiteral("하천 관리 AaBb"));
    // Both font dialog goldens pass 10 as the third argument.
    ExpectMatchesUiGolden(Shot(dialog), QStringLiteral("font_style_dialog.png"), 10);
    // The real font access must be restored for later tests. This line is reached even when the
    // comparison fails, because every check above is an EXPECT and not an ASSERT.
    ResetVectorFontAccess();
}

// The vector page lists the fonts of the vector font registry and draws
// the sample in the chosen font: chosen by clicks on the tab and the row.
TEST_F(DialogScreensTest, FontStyleDialogVectorPage)
{
    // The registry is built and access is reset to the real source, so LstFonts lists the four
    // registry fonts checked below. FreeGlobalVectorFonts at the end undoes this.
    CreateGlobalVectorFonts();
    ResetVectorFontAccess();
    scene.Select({polygon});
    TfrmFontStyle dialog;
    dialog.Start(scene.selection);
    // The dialog is shown and events are processed before reading the list and clicking, because
    // the tab and row rectangles only exist once the dialog is laid out.
    dialog.show();
    QApplication::processEvents();
    EXPECT_EQ(dialog.LstFonts->Items(), QStringList({"SIMPLEX", "ROMAN", "DUPLEX", "SCRIPT"}));
    QTabBar *tabs = dialog.PageControl1->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    ASSERT_EQ(dialog.PageControl1->currentWidget(), dialog.TabSheet1);
    // The click aims at the middle of row 1, at y = h + h/2. With 17-pixel rows that is y = 25. x
    // = 30 is only meant to fall inside the list.
    const int row = dialog.LstFonts->ItemHeight();
    QTest::mouseClick(dialog.LstFonts, Qt::LeftButton, {}, QPoint(30, 1 * row + row / 2));
    ASSERT_EQ(dialog.LstFonts->ItemIndex(), 1);
    dialog.cboColor->SetSelectionColor(0x0000C0);
    dialog.CboSize->SetNumericValue(40);
    dialog.Edit1->setText(QStringLiteral("River 2026"));
    // Lets the preview repaint with the new colour, size and text before the shot.
    QApplication::processEvents();
    const QImage image = Shot(dialog);
    // The sample's strokes are in the chosen colour inside the preview.
    const QRect preview(dialog.PaintBox1->mapTo(&dialog, QPoint(0, 0)), dialog.PaintBox1->size());
    // Counts pixels with a strong red channel and weak green and blue channels, which is how this
    // check expects 0x0000C0 to paint. More than 150 such pixels means that real strokes were
    // drawn in the chosen colour.
    int inked = 0;
    for (int y = preview.top(); y <= preview.bottom(); ++y)
        for (int x = preview.left(); x <= preview.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            inked += c.red() > 120 && c.green() < 80 && c.blue() < 80;
        }
    EXPECT_GT(inked, 150);
    ExpectMatchesUiGolden(image, QStringLiteral("font_style_dialog_vector.png"), 10);
    // Another font draws another sample.
    QTest::mouseClick(dialog.LstFonts, Qt::LeftButton, {}, QPoint(30, 3 * row + row / 2));
    ASSERT_EQ(dialog.LstFonts->ItemIndex(), 3);
    // Only the preview region is compared, so any other change to the dialog cannot make this
    // pass.
    EXPECT_NE(Shot(dialog).copy(preview), image.copy(preview));
    FreeGlobalVectorFonts();
}

TEST_F(DialogScreensTest, SymbolStyleDialog)
{
    scene.Select({place});
    TfrmSymbolStyle dialog;
    dialog.Start(scene.selection);
    ExpectMatchesUiGolden(Shot(dialog), QStringLiteral("symbol_style_dialog.png"));
}

// The popup is captured, not the box itself. processEvents after SetDroppedDown lets the popup
// appear and paint first.
TEST_F(DialogScreensTest, ColourPopup)
{
    TVyColorBox box;
    box.SetNoneColorText(QStringLiteral("Transparent"));
    box.SetCustomText(QStringLiteral("&More Colors..."));
    box.SetShowSystemColors(true);
    box.SetSelectionColor(0x00FFFF);
    box.show();
    box.SetDroppedDown(true);
    QApplication::processEvents();
    ExpectMatchesUiGolden(GrabWidget(*box.Popup()), QStringLiteral("colour_popup.png"));
}

// Colour boxes with glyphs on each side and a group with one box down.
TEST_F(DialogScreensTest, ColourBoxGlyphsAndGroup)
{
    // The 32x16 strip holds two 16x16 images side by side. SetNumGlyphs(2) below tells each box
    // that the strip has two images.
    QPixmap glyphs(32, 16);
    glyphs.fill(Qt::transparent);
    {
        QPainter p(&glyphs);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0, 90, 160), 2));
        p.drawLine(2, 13, 13, 2);  // a pen
        p.setPen(QPen(QColor(150, 150, 150), 2));
        p.drawLine(18, 13, 29, 2);  // its disabled look
    }
    QWidget form;
    form.resize(300, 80);
    const TVyButtonLayout layouts[4] = {blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom};
    const TColor colours[4] = {0x0000FF, 0x00A000, 0xFF0000, 0x00FFFF};
    // The vector is declared after form, so it is destroyed first. It deletes each box while form
    // still exists, and Qt removes a deleted child from its parent, so form does not delete the
    // boxes a second time.
    std::vector<std::unique_ptr<TVyColorBox>> boxes;
    for (int i = 0; i < 4; ++i) {
        auto box = std::make_unique<TVyColorBox>(&form);
        // The boxes sit at x = 4, 78, 152 and 226. Each is 70 wide, which leaves 4-pixel gaps.
        // Each box gets a different glyph layout.
        box->setGeometry(4 + i * 74, 4, 70, 34);
        box->SetGlyph(glyphs);
        box->SetNumGlyphs(2);
        box->Layout = layouts[i];
        box->SetMargin(3);
        box->SetSelectionColor(colours[i]);
        box->GroupIndex = 1;
        boxes.push_back(std::move(box));
    }
    // All four boxes share GroupIndex 1, and exactly one of them is put down.
    boxes[1]->SetDown(true);
    // The second row, at y = 44, holds two captioned boxes. Only the first is enabled, so both the
    // enabled and the disabled state are pictured.
    for (int i = 0; i < 2; ++i) {
        auto box = std::make_unique<TVyColorBox>(&form);
        box->setGeometry(4 + i * 110, 44, 100, 30);
        box->SetGlyph(glyphs);
        box->SetNumGlyphs(2);
        box->Caption = QStringLiteral("선 색");
        box->SetSelectionColor(0x0080FF);
        box->setEnabled(i == 0);
        boxes.push_back(std::move(box));
    }
    // No box shows a focus frame (a real window focuses its first box).
    for (auto &box : boxes) box->setFocusPolicy(Qt::NoFocus);
    ExpectMatchesUiGolden(Shot(form), QStringLiteral("colour_boxes.png"));
}

// Brush patterns 0 .. 9 and line types in rows, as the boxes paint them.
TEST_F(DialogScreensTest, StyleSamples)
{
    QImage image(360, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter canvas(&image);
    // Items are drawn with the application font, as the widgets would draw them.
    canvas.setFont(QApplication::font());
    // Ten cells in two rows of five: x = 4 + (p%5)*70 and y = 4 + (p/5)*40. For example, p = 7
    // gives (144, 44). Only pattern 3 gets true in the argument that compares p with 3.
    for (int p = 0; p < 10; ++p)
        DrawBrushPatternItem(canvas, p, 0x800000, true, true, false, p == 3, true,
                             QRect(4 + (p % 5) * 70, 4 + (p / 5) * 40, 66, 35), clWindow, 0xFFFFFF);
    TVyGrapher grapher;
    const int codes[] = {0, 1, -1, -2, -3};
    for (int i = 0; i < 5; ++i)
        DrawLineTypeItem(grapher, canvas, codes[i], true, true, true, false, true, 2, 1, clWindow,
                         0, false, QRect(4 + i * 70, 90, 66, 50));
    // The symbol row starts at y = 146. Only item 2 gets true in the argument that compares i with
    // 2.
    for (int i = 0; i < 5; ++i)
        DrawSymbolItem(grapher, canvas, i, true, true, false, false, true, clWindow, i == 2,
                       QRect(4 + i * 70, 146, 66, 50));
    // Painting is ended before the image is handed on for comparison.
    canvas.end();
    ExpectMatchesUiGolden(image, QStringLiteral("style_samples.png"));
}

}  // namespace
