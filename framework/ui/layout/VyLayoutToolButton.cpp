/*
 * Builds the uniform 28 x 26 flat tool buttons of the layout windows, and wraps click handlers so
 * that a std::exception becomes an error box instead of leaving the handler.
 */
#include "framework/ui/layout/VyLayoutToolButton.h"

#include <QToolButton>

#include <exception>

#include "framework/model/system/VyDialogs.h"

QToolButton *VyLayoutToolButton(QWidget *parent, const char *name, const QString &text,
                                const QString &hint, QStyle::StandardPixmap icon)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(hint);
    if (text.isEmpty())
        b->setIcon(parent->style()->standardIcon(icon));
    else
        b->setText(text);
    b->setAutoRaise(true);
    b->setFixedSize(28, 26);
    return b;
}

// Only std::exception and its subclasses are caught; other thrown types propagate to the caller.
void VyShowingFailures(const std::function<void()> &body)
{
    try {
        body();
    } catch (const std::exception &e) {
        ShowErrorBox(e);
    }
}
