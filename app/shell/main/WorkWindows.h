// The work windows the main window's menus and buttons open. Each entry
// has the window's name (its object name), and the status text its entry
// writes; a window class registers its factory under its name. Opening an
// entry shows the open window of that name when there is one (compared
// without regard to case), else creates one; either way the status text is
// written and the window shown modeless. Windows free themselves when
// closed (Qt::WA_DeleteOnClose), so the next use creates a new one.
#pragma once

#include <QString>

#include <functional>

class QWidget;

using TWorkWindowFactory = std::function<QWidget *()>;

// Registers (or replaces) the factory of a window name.
void RegisterWorkWindow(const QString &Name, TWorkWindowFactory Factory);
bool WorkWindowRegistered(const QString &Name);
// The shown window, or none when the name has no factory.
QWidget *OpenWorkWindow(const QString &Name, const QString &StatusText);
