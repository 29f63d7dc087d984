/*
 * Registers a hook that fills a modal TfrmVectorialText from a TVyVectorialTextInput. On OK it
 * writes the edited values back and answers true; on Cancel it answers false and leaves the input
 * as it was.
 */
#include "framework/ui/dialogs/VyVectorialTextInstall.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <charconv>

#include "framework/ui/dialogs/VyVectorialTextDialog.h"
#include "framework/view/creation/VyTextInputHooks.h"

namespace {

QString NumberText(double v)
{
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return QString::fromLatin1(buf, int(r.ptr - buf));
}

}  // namespace

void InstallVectorialTextDialog()
{
    SetVectorialTextDialog([](TVyVectorialTextInput &input) {
        // The dialog is parented to the active window, which may be null, and is destroyed when
        // the hook returns.
        TfrmVectorialText dlg(QApplication::activeWindow());
        dlg.Memo1->setPlainText(input.Text);
        dlg.NumEd1->setText(NumberText(input.LineSpacing));
        dlg.NumEd2->setText(NumberText(input.CharSpacing));
        if (input.Justified)
            dlg.NumEd3->setText(NumberText(input.Height));
        else
            dlg.DisableForFittedText();
        if (dlg.exec() != QDialog::Accepted) return false;
        // Fields that do not read as numbers raise the dialog's error
        // before anything is changed.
        const double lineSpacing = TfrmVectorialText::NumberOf(dlg.NumEd1->text());
        const double charSpacing = TfrmVectorialText::NumberOf(dlg.NumEd2->text());
        // A fitted text keeps its height. Below, only justified texts take the dialog's
        // alignments, since the fitted form disables those controls.
        const double height =
            input.Justified ? TfrmVectorialText::NumberOf(dlg.NumEd3->text()) : input.Height;
        input.Text = dlg.Lines().join(QLatin1Char('\n'));
        input.LineSpacing = lineSpacing;
        input.CharSpacing = charSpacing;
        input.Height = height;
        if (input.Justified) {
            input.HorzAlign = dlg.HorizontalAlign();
            input.VertAlign = dlg.VerticalAlign();
        }
        return true;
    });
}
