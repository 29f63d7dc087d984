// What the program sets on the application before any window: its name,
// Qt's own texts in Korean, and the icon theme of the tool bars.
//
// No display name is set: the main window's caption is its own
// ("하천관리시스템 - <map>"), and a display name would be appended to it
// again.
#pragma once

class QApplication;

void SetUpApplication(QApplication &App);

// Installs Qt's Korean translations (standard dialogs and buttons) when
// they are there; false when not.
bool InstallQtTranslations(QApplication &App);
