// The vector text dialog behind the add-vector-text action's hook: what
// the action passes in is shown, what the user types comes back, and a
// fitted text edits only its text and spacings.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include "framework/ui/dialogs/VyVectorialTextDialog.h"
#include "framework/ui/dialogs/VyVectorialTextInstall.h"
#include "framework/ui/tests/support/VyWidgetTestApp.h"
#include "framework/view/creation/VyTextInputHooks.h"

namespace {

// Runs input on the dialog once it is shown.
void OnDialog(std::function<void(TfrmVectorialText &)> input)
{
    // A zero-delay timer fires inside the modal dialog's event loop, after EditVectorialText has
    // shown it, so the input runs while that call blocks.
    QTimer::singleShot(0, [input] {
        auto *dlg = dynamic_cast<TfrmVectorialText *>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        (void)QTest::qWaitForWindowExposed(dlg);
        input(*dlg);
    });
}

struct HookScope {
    HookScope()
    {
        EnsureWidgetTestApp();
        // The dialog hook is installed only for the lifetime of this object and reset to null
        // afterwards, so one test's hook does not carry over into others.
        InstallVectorialTextDialog();
    }
    ~HookScope() { SetVectorialTextDialog(nullptr); }
};

}  // namespace

TEST(VectorialTextHook, AJustifiedTextTakesEveryField)
{
    HookScope hook;
    TVyVectorialTextInput in;
    in.Justified = true;
    in.Height = 4;
    bool heightShown = false;
    OnDialog([&](TfrmVectorialText &dlg) {
        // Read before any edit: for a justified text, the height passed in must show in its field,
        // and that field must be editable.
        heightShown = dlg.NumEd3->text() == "4" && dlg.NumEd3->isEnabled();
        dlg.Memo1->setFocus();
        QTest::keyClicks(dlg.Memo1, "AB");
        QTest::keyClick(dlg.Memo1, Qt::Key_Return);
        QTest::keyClicks(dlg.Memo1, "CD");
        // The third button of the first group and the second of the second; their indices, 2 and
        // 1, are expected back as HorzAlign and VertAlign.
        dlg.rgb1->findChildren<QRadioButton *>()[2]->setChecked(true);
        dlg.rgb2->findChildren<QRadioButton *>()[1]->setChecked(true);
        dlg.NumEd1->setText("0.5");
        dlg.NumEd2->setText("0.25");
        dlg.NumEd3->setText("2.5");
        // OK ends the modal loop, and EditVectorialText then answers true with the fields copied
        // back into in.
        QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
    });
    ASSERT_TRUE(EditVectorialText(in));
    EXPECT_TRUE(heightShown);
    // The Return typed in the memo comes back as a single newline.
    EXPECT_EQ(in.Text, "AB\nCD");
    EXPECT_DOUBLE_EQ(in.Height, 2.5);
    EXPECT_DOUBLE_EQ(in.LineSpacing, 0.5);
    EXPECT_DOUBLE_EQ(in.CharSpacing, 0.25);
    EXPECT_EQ(in.HorzAlign, 2);
    EXPECT_EQ(in.VertAlign, 1);
}

TEST(VectorialTextHook, AFittedTextEditsItsTextAndSpacingsOnly)
{
    HookScope hook;
    TVyVectorialTextInput in;
    in.Justified = false;
    in.Height = 7;
    bool disabled = false;
    OnDialog([&](TfrmVectorialText &dlg) {
        // For a fitted text, the height, the line spacing and both alignment groups start
        // disabled; only the text and the character spacing are edited.
        disabled = !dlg.NumEd3->isEnabled() && !dlg.NumEd1->isEnabled() && !dlg.rgb1->isEnabled() &&
                   !dlg.rgb2->isEnabled();
        dlg.Memo1->setPlainText("X");
        dlg.NumEd2->setText("0.3");
        QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
    });
    ASSERT_TRUE(EditVectorialText(in));
    EXPECT_TRUE(disabled);
    EXPECT_EQ(in.Text, "X");
    // The height keeps its input value 7 because its field is never set.
    EXPECT_DOUBLE_EQ(in.Height, 7);
    EXPECT_DOUBLE_EQ(in.CharSpacing, 0.3);
    EXPECT_EQ(in.HorzAlign, 0);

    TVyVectorialTextInput cancelled;
    // Cancel makes the call answer false and leaves the input's text empty, as it was.
    OnDialog([](TfrmVectorialText &dlg) { QTest::mouseClick(dlg.CancelBtn, Qt::LeftButton); });
    EXPECT_FALSE(EditVectorialText(cancelled));
    EXPECT_TRUE(cancelled.Text.isEmpty());
}
