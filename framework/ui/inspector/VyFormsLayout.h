// The saved size and position of the inspector dialogs in "formspos.ini"
// in the program's folder, with one extra line "Col0=%d" holding the split
// position of the dialog's inspector.
#pragma once

#include <QString>

class QWidget;

// The layout file; tests may point it elsewhere (empty: the program's).
QString FormsLayoutFile();
void SetFormsLayoutFile(const QString &fileName);

// Restores Window's placement saved under FormName; Col0 receives the
// saved split position (unchanged when none was saved).
void RestoreDialogLayout(QWidget &window, const QString &formName, int &col0);
void SaveDialogLayout(const QWidget &window, const QString &formName, int col0);
