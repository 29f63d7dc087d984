// Icons of the tool-bar buttons: the desktop theme's icon of a freedesktop
// name, else the program's own drawing of it (resources/icons). The
// buttons show the icon; their captions stay as tool tips.
#pragma once

#include <QIcon>
#include <QString>

class QToolBar;

// The icon of a tool-bar action's object name ("actZoomIn", "tbInfo", ...);
// a null icon for a name without one.
QIcon ToolBarIcon(const QString &ActionName);
// The theme name an action's icon is looked up by (empty: none).
QString ToolBarIconName(const QString &ActionName);
// Gives every action of the bar its icon and shows icons only; an action
// without an icon keeps its caption.
void ApplyToolBarIcons(QToolBar &Bar);
