// Messages of the work windows: through the context's reporter when the
// program installed one, else through the application's message box (the
// "Error" box for failures, an information box for notices).
#pragma once

#include <QString>

struct TWorkContext;

void ShowWindowError(const TWorkContext *Context, const QString &Text);
void ShowWindowInfo(const TWorkContext *Context, const QString &Text);
