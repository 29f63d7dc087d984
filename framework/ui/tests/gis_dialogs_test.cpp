// The dialogs the editing and text commands open: the vertex dialog, the
// vector text dialog and the picture dialog, driven by keyboard and mouse
// input while they run modally; what OK writes back and what Cancel leaves.
// Each dialog's picture is saved under <build>/ui-screenshots/ (offscreen
// and, in the Xvfb run, on a real X server).
#include <gtest/gtest.h>

#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyIntegerList.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyGraphicLink.h"
#include "framework/model/entities/VyBezierPointList.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/entities/VyRectangle.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/ui/controls/VyNumEd.h"
#include "framework/ui/dialogs/VyEditVertexDialog.h"
#include "framework/ui/dialogs/VyPictureDialog.h"
#include "framework/ui/dialogs/VyVectorialTextDialog.h"
#include "framework/ui/tests/support/VyWidgetTestApp.h"

namespace {

// Runs Input once the modal loop of the dialog has started.
void WhenShown(QWidget &dialog, std::function<void()> input)
{
    // A zero-delay timer fires on the first pass of an event loop, which here is the modal loop
    // that Enter or exec starts, so the input reaches a running dialog. With dialog as the context
    // object, the call is dropped if the dialog is destroyed first.
    QTimer::singleShot(0, &dialog, [&dialog, input] {
        (void)QTest::qWaitForWindowExposed(&dialog);
        input();
    });
}

void Screenshot(QWidget &dialog, const char *name)
{
    // Each picture's file name gets the QPA platform name, or "default" when the variable is
    // unset. For example, edit_vertex_offscreen.png, so the offscreen and Xvfb runs write separate
    // files.
    const QString dir = QStringLiteral(USTRAVI_BINARY_DIR "/ui-screenshots");
    QDir().mkpath(dir);
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM", "default");
    GrabWidget(dialog).save(dir + "/" + name + "_" + platform + ".png");
}

// A radio button takes clicks on its circle and label only.
void ClickRadio(QRadioButton *b)
{
    // x = 8 on the vertical middle lands on the circle.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
}

void TypeInto(TVyNumEd *ed, const QString &keys)
{
    ed->setFocus();
    // The click moves focus and the caret into the editor before the keys are sent.
    QTest::mouseClick(ed, Qt::LeftButton);
    QTest::keyClicks(ed, keys);
}

std::unique_ptr<TVyPolyLine> FivePointLine()
{
    // The points are (0,0), (10,1), (20,0), (30,1) and (40,0), so vertex 2 has X = 20.
    auto pl = std::make_unique<TVyPolyLine>(5, true);
    for (int i = 0; i < 5; ++i) pl->Points().AddPoint({double(10 * i), double(i % 2)});
    return pl;
}

}  // namespace

TEST(EditVertexDialog, OkWritesTheTypedPointAndSegmentType)
{
    auto pl = FivePointLine();
    TfrmEditVertex dlg;
    QString caption;
    WhenShown(dlg, [&] {
        caption = dlg.windowTitle();
        EXPECT_TRUE(dlg.rg1->isEnabled());
        EXPECT_TRUE(dlg.rbLinear->isChecked());
        TypeInto(dlg.NumEd1, QStringLiteral("123.5"));
        TypeInto(dlg.NumEd2, QStringLiteral("-7.25"));
        ClickRadio(dlg.rbArc);
        Screenshot(dlg, "edit_vertex");
        QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
    });
    // Enter returns 1 after OK. The caption read while shown names vertex 0 of 5.
    EXPECT_EQ(dlg.Enter(pl.get(), 0), 1);
    EXPECT_EQ(caption, QStringLiteral("Edit Vertex 0 / 5"));
    EXPECT_DOUBLE_EQ(pl->Points().GetPoint(0).X, 123.5);
    EXPECT_DOUBLE_EQ(pl->Points().GetPoint(0).Y, -7.25);
    EXPECT_GE(pl->ArcSegments().IndexOf(0), 0);
    EXPECT_DOUBLE_EQ(pl->Points().GetPoint(1).X, 10);  // the others stay

    // Back to "Linear" (keyboard: Enter presses OK) removes the arc.
    TfrmEditVertex again;
    WhenShown(again, [&] {
        EXPECT_TRUE(again.rbArc->isChecked()) << "shows the stored arc";
        ClickRadio(again.rbLinear);
        QTest::keyClick(&again, Qt::Key_Return);
    });
    EXPECT_EQ(again.Enter(pl.get(), 0), 1);
    EXPECT_LT(pl->ArcSegments().IndexOf(0), 0);
}

TEST(EditVertexDialog, CancelAndEscapeLeaveTheEntity)
{
    auto pl = FivePointLine();
    // key 0 leaves through the Cancel button and key 1 through Escape. Each pass must leave point
    // 2 at X = 20 with no Bezier points.
    for (int key : {0, 1}) {
        TfrmEditVertex dlg;
        WhenShown(dlg, [&] {
            TypeInto(dlg.NumEd1, QStringLiteral("99"));
            ClickRadio(dlg.rbBezier);
            if (key)
                QTest::keyClick(&dlg, Qt::Key_Escape);
            else
                QTest::mouseClick(dlg.CancelBtn, Qt::LeftButton);
        });
        // The pass has failed if Enter returns 1, which signals OK.
        EXPECT_NE(dlg.Enter(pl.get(), 2), 1);
        EXPECT_DOUBLE_EQ(pl->Points().GetPoint(2).X, 20);
        EXPECT_FALSE(pl->HasBezierPoints());
    }
}

TEST(EditVertexDialog, BezierOnInnerVertexOnlyAndNoSegmentsForRectangles)
{
    struct Case {
        int Index;
        bool Bezier;
    } cases[] = {{1, true}, {4, false}};  // the last vertex starts no segment
    for (const Case &c : cases) {
        auto pl = FivePointLine();
        TfrmEditVertex dlg;
        WhenShown(dlg, [&] {
            ClickRadio(dlg.rbBezier);
            QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
        });
        EXPECT_EQ(dlg.Enter(pl.get(), c.Index), 1);
        EXPECT_EQ(pl->BezierPoints().IndexOfSegment(c.Index) >= 0, c.Bezier) << c.Index;
    }
    // A rectangle's two points give the caption "1 / 2". The segment choice is disabled, yet the
    // typed Y of 4 is written.
    TVyRectangle rect(TVyPoint{0, 0}, TVyPoint{10, 10});
    TfrmEditVertex dlg;
    bool enabled = true;
    QString caption;
    WhenShown(dlg, [&] {
        enabled = dlg.rg1->isEnabled();
        caption = dlg.windowTitle();
        TypeInto(dlg.NumEd2, QStringLiteral("4"));
        QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
    });
    EXPECT_EQ(dlg.Enter(&rect, 1), 1);
    EXPECT_FALSE(enabled);
    EXPECT_EQ(caption, QStringLiteral("Edit Vertex 1 / 2"));
    EXPECT_DOUBLE_EQ(rect.Points().GetPoint(1).Y, 4);
    // No such vertex: nothing shown, nothing changed.
    EXPECT_EQ(dlg.Enter(&rect, 2), 0);
    EXPECT_EQ(dlg.Enter(nullptr, 0), 0);
}

TEST(VectorialTextDialog, OpensWithItsDefaultsAndReturnsWhatWasTyped)
{
    TfrmVectorialText dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Vectorial Text parameters"));
    // The defaults are checked before the dialog is ever shown.
    EXPECT_EQ(dlg.NumEd1->text(), QStringLiteral("0.02"));
    EXPECT_EQ(dlg.NumEd2->text(), QStringLiteral("0.1"));
    EXPECT_EQ(dlg.HorizontalAlign(), 0);
    EXPECT_EQ(dlg.VerticalAlign(), 0);
    WhenShown(dlg, [&] {
        dlg.Memo1->setFocus();
        QTest::keyClicks(dlg.Memo1, QStringLiteral("AB"));
        // Return in the memo starts a second line, so Lines gives "AB" and "CD".
        QTest::keyClick(dlg.Memo1, Qt::Key_Return);
        QTest::keyClicks(dlg.Memo1, QStringLiteral("CD"));
        const auto h = dlg.rgb1->findChildren<QRadioButton *>();
        const auto v = dlg.rgb2->findChildren<QRadioButton *>();
        // The radio buttons are taken in findChildren order. Picking index 1 and index 2 gives the
        // alignments 1 and 2 checked after OK.
        ClickRadio(h[1]);
        ClickRadio(v[2]);
        dlg.NumEd3->setFocus();
        QTest::keyClicks(dlg.NumEd3, QStringLiteral("2.5"));
        // selectAll makes the typed "0.3" replace the default "0.1".
        dlg.NumEd2->selectAll();
        QTest::keyClicks(dlg.NumEd2, QStringLiteral("0.3"));
        Screenshot(dlg, "vectorial_text");
        QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
    });
    EXPECT_EQ(dlg.exec(), 1);
    EXPECT_EQ(dlg.Lines(), QStringList({"AB", "CD"}));
    EXPECT_EQ(dlg.HorizontalAlign(), 1);
    EXPECT_EQ(dlg.VerticalAlign(), 2);
    EXPECT_DOUBLE_EQ(TfrmVectorialText::NumberOf(dlg.NumEd3->text()), 2.5);
    EXPECT_DOUBLE_EQ(TfrmVectorialText::NumberOf(dlg.NumEd2->text()), 0.3);
    EXPECT_DOUBLE_EQ(TfrmVectorialText::NumberOf(dlg.NumEd1->text()), 0.02);

    TfrmVectorialText cancelled;
    WhenShown(cancelled, [&] { QTest::mouseClick(cancelled.CancelBtn, Qt::LeftButton); });
    // Cancel makes exec return 0.
    EXPECT_EQ(cancelled.exec(), 0);
}

TEST(VectorialTextDialog, FittedTextEditsOnlyTextAndCharacterSpacing)
{
    TfrmVectorialText dlg;
    dlg.DisableForFittedText();
    EXPECT_FALSE(dlg.rgb1->isEnabled());
    EXPECT_FALSE(dlg.rgb2->isEnabled());
    EXPECT_FALSE(dlg.NumEd1->isEnabled());
    EXPECT_FALSE(dlg.NumEd3->isEnabled());
    EXPECT_TRUE(dlg.NumEd2->isEnabled());
    EXPECT_TRUE(dlg.Memo1->isEnabled());
    // Each bad string must throw EVyError with a message quoting the input. A string that parses
    // reaches ADD_FAILURE. The comma in "1,5" is not accepted.
    for (const char *bad : {"", "abc", "1.5x", "1,5", "nan"}) {
        try {
            TfrmVectorialText::NumberOf(QString::fromLatin1(bad));
            ADD_FAILURE() << "accepted " << bad;
        } catch (const EVyError &e) {
            EXPECT_EQ(std::string(e.what()),
                      "'" + std::string(bad) + "' is not a valid floating point value");
        }
    }
}

namespace {

QString WriteBmp(const QTemporaryDir &dir, const char *name, int w, int h)
{
    // A solid-coloured BMP of the given size. The same colour is expected later at the centre of
    // the preview. The path is returned without checking whether the save succeeded.
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(qRgb(0, 128, 255));
    const QString file = dir.filePath(QString::fromLatin1(name));
    image.save(file, "BMP");
    return file;
}

}  // namespace

TEST(PictureDialog, LoadsThePictureAndRefusesOkWithoutOne)
{
    QTemporaryDir dir;
    const QString bmp = WriteBmp(dir, "photo.bmp", 40, 30);
    // While scope lives, message boxes and file choices go to the recorder. FileNames queues the
    // answer for the next file dialog.
    TVyRecordingDialogs boxes;
    TVyDialogsScope scope(boxes);
    boxes.FileNames.push_back(bmp);

    // Kind 9 without a file: OK refuses, Define... takes the chosen file.
    TfrmPict1 dlg;
    bool openAfterRefusal = false;
    WhenShown(dlg, [&] {
        QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
        // The dialog must still be visible after the refused OK, and the refusal is recorded as
        // one error box.
        openAfterRefusal = dlg.isVisible();
        QTest::mouseClick(dlg.Button1, Qt::LeftButton);
        Screenshot(dlg, "picture");
        QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
    });
    // Enter returns 1 only after the second OK, once Button1 has taken the queued file.
    EXPECT_EQ(dlg.Enter(9, QString(), QString()), 1);
    EXPECT_TRUE(openAfterRefusal);
    ASSERT_EQ(boxes.Shown.size(), 1u);
    EXPECT_EQ(boxes.Shown[0].Text, QStringLiteral("Image not already defined !"));
    EXPECT_EQ(boxes.Shown[0].Caption, QStringLiteral("Error"));
    EXPECT_EQ(dlg.FileName(), bmp);
    EXPECT_EQ(dlg.ImageWidth(), 40);
    EXPECT_EQ(dlg.ImageHeight(), 30);
    EXPECT_FALSE(dlg.Link().Bitmap().isNull());
    // The preview shows the picture stretched.
    const QImage shot = GrabWidget(*dlg.PaintBox1);
    // The centre pixel of the stretched preview must have the fill colour.
    EXPECT_EQ(shot.pixel(shot.width() / 2, shot.height() / 2), qRgb(0, 128, 255));
}

TEST(PictureDialog, BandBitmapShowsItsNameAndSizeAndClearEmpties)
{
    QTemporaryDir dir;
    const QString bmp = WriteBmp(dir, "band.bmp", 64, 48);
    TVyRecordingDialogs boxes;
    TVyDialogsScope scope(boxes);
    boxes.FileNames.push_back(bmp);
    TfrmPict1 dlg;
    WhenShown(dlg, [&] {
        QTest::mouseClick(dlg.Button1, Qt::LeftButton);  // the common folder's dialog
        Screenshot(dlg, "picture_band");
        QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
    });
    // A folder is passed for kind 10. The chosen file's size is read, but no bitmap is loaded.
    EXPECT_EQ(dlg.Enter(10, QString(), dir.path()), 1);
    EXPECT_TRUE(dlg.Folder().endsWith(QLatin1Char('/')));
    EXPECT_EQ(dlg.FileName(), bmp);
    EXPECT_EQ(dlg.ImageWidth(), 64);
    EXPECT_EQ(dlg.ImageHeight(), 48);
    EXPECT_TRUE(dlg.Link().Bitmap().isNull()) << "a band bitmap is not loaded";

    // Starting with a file, Clear empties it and Cancel answers no OK.
    TfrmPict1 second;
    WhenShown(second, [&] {
        EXPECT_FALSE(second.Link().Bitmap().isNull());
        // Button2 empties both the file name and the loaded bitmap while the dialog is open.
        QTest::mouseClick(second.Button2, Qt::LeftButton);
        EXPECT_TRUE(second.FileName().isEmpty());
        EXPECT_TRUE(second.Link().Bitmap().isNull());
        QTest::mouseClick(second.CancelBtn, Qt::LeftButton);
    });
    EXPECT_NE(second.Enter(8, bmp, dir.path()), 1);
}

// Cancelling the common folder's file dialog keeps the file chosen before
// (and its picture and size): the dialog still answers OK with it.
TEST(PictureDialog, CancelledDefineKeepsTheChosenFile)
{
    QTemporaryDir dir;
    const QString bmp = WriteBmp(dir, "kept.bmp", 20, 10);
    for (int kind : {8, 10}) {
        SCOPED_TRACE(kind);
        // No file name is queued, so the file dialog is answered as cancelled.
        TVyRecordingDialogs boxes;  // answers no file: cancelled
        TVyDialogsScope scope(boxes);
        TfrmPict1 dlg;
        WhenShown(dlg, [&] {
            QTest::mouseClick(dlg.Button1, Qt::LeftButton);
            QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
        });
        EXPECT_EQ(dlg.Enter(kind, bmp, dir.path()), 1);
        EXPECT_EQ(boxes.Folders.size(), 1u);  // the file dialog was shown
        EXPECT_TRUE(boxes.Shown.empty());     // and OK found the file
        EXPECT_EQ(dlg.FileName(), bmp);
        // Only kind 8 loads the picture. Kind 10 leaves the bitmap unloaded, as in the band test.
        if (kind == 8) {
            EXPECT_EQ(dlg.ImageWidth(), 20);
            EXPECT_FALSE(dlg.Link().Bitmap().isNull());
        }
    }
}
