/*
 * Shows the reporter's messages in the framework's boxes: failures through the error box, notices
 * with an OK button and questions with Yes and No, captioned with the program's name.
 */
#include "app/shell/kit/Reporter.h"

#include "framework/model/system/VyDialogs.h"

namespace {

const QString &ProgramCaption()
{
    // Built once, on first use, and shared by every box.
    static const QString caption = QStringLiteral("하천관리시스템");
    return caption;
}

}  // namespace

void TBoxReporter::Error(const QString &Text)
{
    ShowErrorBox(Text);
}

void TBoxReporter::Info(const QString &Text)
{
    ShowMessageBox(Text, ProgramCaption(), MB_OK | MB_ICONINFORMATION);
}

bool TBoxReporter::Confirm(const QString &Text)
{
    return ShowMessageBox(Text, ProgramCaption(), MB_YESNO | MB_ICONQUESTION) == IDYES;
}
