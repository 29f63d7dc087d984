/*
 * Answers the framework's dialog calls with Qt's standard dialogs, each parented to the active
 * window. MessageBox turns Win32-style flag bits into a QMessageBox's icon, buttons and default
 * button, then maps the pressed button back to an ID answer. The file dialogs first pass the
 * pipe-separated filter through QtFileFilter to get Qt's form.
 */
#include "app/shell/system/QtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include "app/shell/system/RepeatedKeys.h"

QString QtFileFilter(const QString &Filter)
{
    const QStringList parts = Filter.split(QLatin1Char('|'));
    QStringList out;
    // Walks the list as text/pattern pairs, and a trailing text without patterns is dropped.
    // "Images|*.jpg;*.png" gives "Images (*.jpg *.png)"; a text that already holds "(" is kept as
    // it is.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts.at(i + 1);
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        const QString text = parts.at(i);
        out << (text.contains(QLatin1Char('(')) ? text
                                                : QStringLiteral("%1 (%2)").arg(text, patterns));
    }
    return out.join(QStringLiteral(";;"));
}

int TQtDialogs::MessageBox(const QString &Text, const QString &Caption, int Flags)
{
    QMessageBox box(QApplication::activeWindow());
    IgnoreRepeatedKeys(box);
    box.setWindowTitle(Caption);
    box.setText(Text);
    // The icon kind sits in the bits masked by 0xF0 and the button set in those masked by 0xF.
    // Values not listed give no icon or a single OK button.
    switch (Flags & 0xF0) {
    case MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    struct Button {
        QMessageBox::StandardButton Std;
        int Answer;
    };
    std::vector<Button> buttons;
    switch (Flags & 0xF) {
    case MB_OKCANCEL: buttons = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}}; break;
    case MB_ABORTRETRYIGNORE:
        buttons = {{QMessageBox::Abort, IDABORT},
                   {QMessageBox::Retry, IDRETRY},
                   {QMessageBox::Ignore, IDIGNORE}};
        break;
    case MB_YESNOCANCEL:
        buttons = {
            {QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
        break;
    case MB_YESNO: buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}}; break;
    case MB_RETRYCANCEL:
        buttons = {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
        break;
    default: buttons = {{QMessageBox::Ok, IDOK}}; break;
    }
    QMessageBox::StandardButtons set;
    for (const Button &b : buttons) set |= b.Std;
    box.setStandardButtons(set);
    // MB_DEFBUTTON3 is tested before MB_DEFBUTTON2. A default past the buttons present, such as
    // the third with MB_YESNO, sets no default and leaves the choice to Qt.
    const size_t def = (Flags & MB_DEFBUTTON3) ? 2 : (Flags & MB_DEFBUTTON2) ? 1 : 0;
    if (def < buttons.size()) box.setDefaultButton(buttons[def].Std);
    const auto pressed = QMessageBox::StandardButton(box.exec());
    for (const Button &b : buttons)
        if (b.Std == pressed) return b.Answer;
    // Closed by the frame or Esc: the cancelling answer where there is one.
    for (const Button &b : buttons)
        if (b.Answer == IDCANCEL || b.Answer == IDNO) return b.Answer;
    // Reached only when there is neither a Cancel nor a No button. For example,
    // MB_ABORTRETRYIGNORE closed without a press answers IDABORT.
    return buttons.front().Answer;
}

QString TQtDialogs::OpenFileName(const QString &Caption, const QString &Folder,
                                 const QString &Filter)
{
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), Caption, Folder,
                                        QtFileFilter(Filter));
}

QString TQtDialogs::SaveFileName(const QString &Caption, const QString &Folder,
                                 const QString &Filter)
{
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), Caption, Folder,
                                        QtFileFilter(Filter));
}

bool TQtDialogs::InputQuery(const QString &Caption, const QString &Prompt, QString &Value)
{
    bool ok = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), Caption, Prompt,
                                               QLineEdit::Normal, Value, &ok);
    // Value is the text filled in beforehand and keeps the caller's text when the prompt is
    // cancelled.
    if (ok) Value = text;
    return ok;
}
