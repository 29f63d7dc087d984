/*
 * Keeps the window factories in one process-wide table keyed by upper-cased name, so registration,
 * lookup and opening ignore case; an already open window found by FindForm is reused before any
 * factory runs.
 */
#include "app/shell/main/WorkWindows.h"

#include <QHash>
#include <QWidget>

#include "app/shell/common/CommonFunctions.h"

namespace {

QHash<QString, TWorkWindowFactory> &Factories()
{
    static QHash<QString, TWorkWindowFactory> factories;
    return factories;
}

}  // namespace

void RegisterWorkWindow(const QString &Name, TWorkWindowFactory Factory)
{
    Factories().insert(Name.toUpper(), std::move(Factory));
}

bool WorkWindowRegistered(const QString &Name)
{
    return Factories().contains(Name.toUpper());
}

QWidget *OpenWorkWindow(const QString &Name, const QString &StatusText)
{
    QWidget *form = FindForm(Name);
    if (!form) {
        const auto it = Factories().constFind(Name.toUpper());
        if (it == Factories().constEnd() || !*it) return nullptr;
        form = (*it)();
        if (!form) return nullptr;
        // The new window carries the asked name, so FindForm finds it until it closes and deletes
        // itself.
        form->setObjectName(Name);
        form->setAttribute(Qt::WA_DeleteOnClose);
    }
    if (!StatusText.isEmpty()) SetStatusText(StatusText);
    form->show();
    form->raise();
    form->activateWindow();
    return form;
}
