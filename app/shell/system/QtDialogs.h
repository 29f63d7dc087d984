// The program's message boxes, file dialogs and prompts: the dialogs
// interface of the framework answered by Qt's standard dialogs. Filters
// come in the old "Text|*.ext|Text|*.ext" form and are shown as Qt filters.
// A message box takes no repeated key press (RepeatedKeys.h).
#pragma once

#include "framework/model/system/VyDialogs.h"

class TQtDialogs : public TVyDialogs {
public:
    int MessageBox(const QString &Text, const QString &Caption, int Flags) override;
    QString OpenFileName(const QString &Caption, const QString &Folder,
                         const QString &Filter) override;
    QString SaveFileName(const QString &Caption, const QString &Folder,
                         const QString &Filter) override;
    bool InputQuery(const QString &Caption, const QString &Prompt, QString &Value) override;
};

// "JPEG (*.jpg)|*.jpg|Bitmap (*.bmp)|*.bmp" -> "JPEG (*.jpg);;Bitmap (*.bmp)".
QString QtFileFilter(const QString &Filter);
