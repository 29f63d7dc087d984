// Pictures of the style dialogs and style boxes, compared region by region
// with golden images (CTest runs this program offscreen and again under
// Xvfb). The dialogs are opened on a mixed selection; the font dialog's
// sample text is Korean.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QTabWidget>

#include "framework/model/drawing/VyColor.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/drawing/VyRasterLineTypes.h"
#include "framework/ui/controls/VyColorBox.h"
#include "framework/ui/controls/VyFlatListBox.h"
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

QImage Shot(QWidget &dialog)
{
    dialog.show();
    QApplication::processEvents();
    return GrabWidget(dialog);
}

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
    VectorFontAccess().FontNames = [] { return QStringList{"romans", "hangul"}; };
    scene.Select({text});
    TfrmFontStyle dialog;
    dialog.Start(scene.selection);
    dialog.LstFonts->SetItemIndex(1);
    dialog.Edit1->setText(QStringLiteral("하천 관리 AaBb"));
    ExpectMatchesUiGolden(Shot(dialog), QStringLiteral("font_style_dialog.png"), 10);
    VectorFontAccess() = {};
}

TEST_F(DialogScreensTest, SymbolStyleDialog)
{
    scene.Select({place});
    TfrmSymbolStyle dialog;
    dialog.Start(scene.selection);
    ExpectMatchesUiGolden(Shot(dialog), QStringLiteral("symbol_style_dialog.png"));
}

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

// Brush patterns 0 .. 9 and line types in rows, as the boxes paint them.
TEST_F(DialogScreensTest, StyleSamples)
{
    QImage image(360, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter canvas(&image);
    canvas.setFont(QApplication::font());
    for (int p = 0; p < 10; ++p)
        DrawBrushPatternItem(canvas, p, 0x800000, true, true, false, p == 3, true,
                             QRect(4 + (p % 5) * 70, 4 + (p / 5) * 40, 66, 35), clWindow, 0xFFFFFF);
    TVyGrapher grapher;
    const int codes[] = {0, 1, -1, -2, -3};
    for (int i = 0; i < 5; ++i)
        DrawLineTypeItem(grapher, canvas, codes[i], true, true, true, false, true, 2, 1, clWindow,
                         0, false, QRect(4 + i * 70, 90, 66, 50));
    for (int i = 0; i < 5; ++i)
        DrawSymbolItem(grapher, canvas, i, true, true, false, false, true, clWindow, i == 2,
                       QRect(4 + i * 70, 146, 66, 50));
    canvas.end();
    ExpectMatchesUiGolden(image, QStringLiteral("style_samples.png"));
}

}  // namespace
