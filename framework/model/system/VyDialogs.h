// Message boxes, file dialogs and prompts go through one injectable
// interface, so tests can answer them. The program installs a Qt
// implementation at start-up; without one, a box answers its default
// button, a file dialog answers nothing and a prompt is cancelled.
#pragma once

#include <deque>
#include <exception>
#include <vector>

#include <QString>

// Button sets, icons and default buttons of a message box (combinable).
enum : int {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_ABORTRETRYIGNORE = 0x2,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_DEFBUTTON2 = 0x100,
    MB_DEFBUTTON3 = 0x200,
};

// Answers of a message box.
enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

// The answer of a box of these flags when nobody presses a button: its
// default button.
int DefaultMessageBoxAnswer(int Flags);

class TVyDialogs {
public:
    virtual ~TVyDialogs() = default;
    // Modal message box; answers IDOK, IDYES, ...
    virtual int MessageBox(const QString &Text, const QString &Caption, int Flags) = 0;
    // File name chosen to open / to save; empty when cancelled.
    virtual QString OpenFileName(const QString &Caption, const QString &Folder,
                                 const QString &Filter);
    virtual QString SaveFileName(const QString &Caption, const QString &Folder,
                                 const QString &Filter);
    // Asks for a line of text; false when cancelled (Value unchanged).
    virtual bool InputQuery(const QString &Caption, const QString &Prompt, QString &Value);
};

// The installed implementation (not owned); none restores the default.
void SetDialogs(TVyDialogs *Dialogs);
TVyDialogs &Dialogs();

// The application's modal message box with those flags.
int ShowMessageBox(const QString &Text, const QString &Caption, int Flags);
// The box of a failure: the text under the caption "Error" with the error
// icon and an OK button.
void ShowErrorBox(const QString &Text);
void ShowErrorBox(const std::exception &Failure);

// A test double: records every box and answers from a queue (then with
// the box's default button).
class TVyRecordingDialogs : public TVyDialogs {
public:
    struct Box {
        QString Text;
        QString Caption;
        int Flags;
    };
    std::vector<Box> Shown;
    std::deque<int> Answers;
    std::deque<QString> FileNames;
    std::deque<QString> Inputs;         // a null QString cancels the prompt
    std::vector<QString> Folders;       // the start folder of every file dialog asked
    std::vector<QString> FileCaptions;  // and its caption
    std::vector<QString> Filters;       // and its filter ("text|patterns")

    int MessageBox(const QString &Text, const QString &Caption, int Flags) override;
    QString OpenFileName(const QString &Caption, const QString &Folder,
                         const QString &Filter) override;
    QString SaveFileName(const QString &Caption, const QString &Folder,
                         const QString &Filter) override;
    bool InputQuery(const QString &Caption, const QString &Prompt, QString &Value) override;
};

// Installs Dialogs for the length of a scope (tests), restoring the
// previous one afterwards.
class TVyDialogsScope {
public:
    explicit TVyDialogsScope(TVyDialogs &Dialogs);
    ~TVyDialogsScope();
    TVyDialogsScope(const TVyDialogsScope &) = delete;
    TVyDialogsScope &operator=(const TVyDialogsScope &) = delete;

private:
    TVyDialogs *previous_;
};
