/*
 * Opens a registered window through the context, hands it the caller's keys, then restores and
 * raises it.
 */
#include "app/shell/kit/HandOver.h"

#include <QWidget>

#include "app/shell/kit/WorkContext.h"

QWidget *OpenWindowWithKeys(TWorkContext &Context, const QString &Name, const QStringList &Keys)
{
    if (!Context.OpenWindow) return nullptr;
    QWidget *w = Context.OpenWindow(Name);
    // A window that does not implement TKeyedWindow gives null and receives no keys.
    auto *keyed = dynamic_cast<TKeyedWindow *>(w);
    if (!keyed) return nullptr;
    keyed->OpenWithKeys(Keys);
    w->showNormal();
    w->raise();
    return w;
}
