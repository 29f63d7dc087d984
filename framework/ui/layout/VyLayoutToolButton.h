// The small flat tool buttons of the page layout windows, and the guard
// their handlers run in (a failure shows its "Error" box).
#pragma once

#include <QString>
#include <QStyle>

#include <functional>

class QToolButton;
class QWidget;

// A 28 x 26 auto-raised button named name with the hint; it shows text,
// or the style's icon when text is empty.
QToolButton *VyLayoutToolButton(QWidget *parent, const char *name, const QString &text,
                                const QString &hint, QStyle::StandardPixmap icon);

// Runs body; an exception shows its message in an "Error" box.
void VyShowingFailures(const std::function<void()> &body);
