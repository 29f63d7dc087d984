/*
 * Sends a work window's error or notice to the context's reporter when both exist, and otherwise
 * falls back to a message box, so a null context still reaches the user.
 */
#include "app/shell/kit/WindowMessages.h"

#include "app/shell/kit/WorkContext.h"
#include "framework/model/system/VyDialogs.h"

void ShowWindowError(const TWorkContext *Context, const QString &Text)
{
    if (Context && Context->Reporter)
        Context->Reporter->Error(Text);
    else
        ShowMessageBox(Text, QStringLiteral("Error"), MB_OK | MB_ICONERROR);
}

void ShowWindowInfo(const TWorkContext *Context, const QString &Text)
{
    if (Context && Context->Reporter)
        Context->Reporter->Info(Text);
    else
        ShowMessageBox(Text, QString(), MB_OK | MB_ICONINFORMATION);
}
