/*
 * Routes every message box and prompt through one replaceable TVyDialogs, falling back to a
 * headless implementation that prints boxes to stderr and answers their default button. A
 * recording double answers from queues for tests, and a scope object installs an implementation
 * and restores the previous one when it ends.
 */
#include "framework/model/system/VyDialogs.h"

#include <cstdio>

namespace {

// Without a user interface: the default answers, and the text on stderr
// so that nothing shown is lost.
class HeadlessDialogs final : public TVyDialogs {
public:
    int MessageBox(const QString &Text, const QString &Caption, int Flags) override
    {
        std::fprintf(stderr, "%s: %s\n", Caption.toUtf8().constData(), Text.toUtf8().constData());
        return DefaultMessageBoxAnswer(Flags);
    }
};

HeadlessDialogs &Headless()
{
    static HeadlessDialogs h;
    return h;
}

TVyDialogs *g_dialogs = nullptr;

}  // namespace

int DefaultMessageBoxAnswer(int Flags)
{
    // Rows are the button sets; sets with fewer than three buttons repeat their last button, so
    // any default index stays inside the row.
    static const int buttons[6][3] = {
        {IDOK, IDOK, IDOK},      {IDOK, IDCANCEL, IDCANCEL}, {IDABORT, IDRETRY, IDIGNORE},
        {IDYES, IDNO, IDCANCEL}, {IDYES, IDNO, IDNO},        {IDRETRY, IDCANCEL, IDCANCEL},
    };
    // The low nibble is the button set, bits 8 to 11 the default button (0 first, 1 for
    // MB_DEFBUTTON2, 2 for MB_DEFBUTTON3); MB_YESNO | MB_DEFBUTTON2 is 0x104, set 4, default 1,
    // answering IDNO.
    const int set = Flags & 0xF;
    const int def = (Flags >> 8) & 0xF;
    // Unknown sets answer IDOK; a default past the third button falls back to the first.
    if (set > 5) return IDOK;
    return buttons[set][def > 2 ? 0 : def];
}

QString TVyDialogs::OpenFileName(const QString &, const QString &, const QString &)
{
    return QString();
}
QString TVyDialogs::SaveFileName(const QString &, const QString &, const QString &)
{
    return QString();
}
bool TVyDialogs::InputQuery(const QString &, const QString &, QString &)
{
    return false;
}

void SetDialogs(TVyDialogs *Dialogs)
{
    g_dialogs = Dialogs;
}

TVyDialogs &Dialogs()
{
    return g_dialogs ? *g_dialogs : Headless();
}

int ShowMessageBox(const QString &Text, const QString &Caption, int Flags)
{
    return Dialogs().MessageBox(Text, Caption, Flags);
}

void ShowErrorBox(const QString &Text)
{
    ShowMessageBox(Text, QStringLiteral("Error"), MB_OK | MB_ICONERROR);
}

void ShowErrorBox(const std::exception &Failure)
{
    ShowErrorBox(QString::fromUtf8(Failure.what()));
}

int TVyRecordingDialogs::MessageBox(const QString &Text, const QString &Caption, int Flags)
{
    Shown.push_back({Text, Caption, Flags});
    if (Answers.empty()) return DefaultMessageBoxAnswer(Flags);
    const int a = Answers.front();
    Answers.pop_front();
    return a;
}

QString TVyRecordingDialogs::OpenFileName(const QString &Caption, const QString &Folder,
                                          const QString &Filter)
{
    Folders.push_back(Folder);
    FileCaptions.push_back(Caption);
    Filters.push_back(Filter);
    if (FileNames.empty()) return QString();
    QString f = FileNames.front();
    FileNames.pop_front();
    return f;
}

QString TVyRecordingDialogs::SaveFileName(const QString &Caption, const QString &Folder,
                                          const QString &Filter)
{
    // Shares the open dialog's queues, so tests queue file names in call order across both kinds.
    return OpenFileName(Caption, Folder, Filter);
}

bool TVyRecordingDialogs::InputQuery(const QString &, const QString &, QString &Value)
{
    if (Inputs.empty()) return false;
    QString v = Inputs.front();
    Inputs.pop_front();
    // A null string cancels, while an empty non-null one is accepted; Value is untouched on
    // cancel.
    if (v.isNull()) return false;
    Value = v;
    return true;
}

TVyDialogsScope::TVyDialogsScope(TVyDialogs &Dialogs) : previous_(g_dialogs)
{
    g_dialogs = &Dialogs;
}
TVyDialogsScope::~TVyDialogsScope()
{
    g_dialogs = previous_;
}
