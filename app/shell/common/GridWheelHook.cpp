/*
 * Keeps one application-wide event filter, created on first install, that turns wheel turns over
 * the focused table view of the owning window into Up or Down key presses. Installing again only
 * changes the owner window, and only that owner can remove the filter and delete it. The filter
 * pointer is held in a function-local static shared by all three functions.
 */
#include "app/shell/common/GridWheelHook.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTableView>
#include <QWheelEvent>

namespace {

class TGridWheelFilter : public QObject {
public:
    QPointer<QWidget> Owner;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Owner is a QPointer, so after the owner window is deleted the filter lets every event
        // through.
        if (event->type() != QEvent::Wheel || !Owner) return false;
        auto *target = qobject_cast<QWidget *>(watched);
        if (!target || target->window() != Owner->window()) return false;
        auto *grid = qobject_cast<QTableView *>(Owner->window()->focusWidget());
        // Acts only when the owner window's focus widget is a table view and the wheel hit it or a
        // child of it, such as its viewport.
        if (!grid || (target != grid && !grid->isAncestorOf(target))) return false;
        const int delta = static_cast<QWheelEvent *>(event)->angleDelta().y();
        if (delta == 0) return false;
        // A positive vertical delta, the wheel turned away from the user, moves up; each event
        // moves one row, whatever its size.
        const int key = delta > 0 ? Qt::Key_Up : Qt::Key_Down;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(grid, &press);
        QApplication::sendEvent(grid, &release);
        // Consuming the wheel stops the grid from also scrolling by itself.
        return true;
    }
};

TGridWheelFilter *&Hook()
{
    static TGridWheelFilter *hook = nullptr;
    return hook;
}

}  // namespace

void InstallGridWheelHook(QWidget *Window)
{
    if (!Hook()) {
        Hook() = new TGridWheelFilter;
        qApp->installEventFilter(Hook());
    }
    Hook()->Owner = Window;
}

void RemoveGridWheelHook(QWidget *Window)
{
    // A call from a window that is no longer the owner does nothing.
    if (!Hook() || Hook()->Owner != Window) return;
    qApp->removeEventFilter(Hook());
    delete Hook();
    Hook() = nullptr;
}

QWidget *GridWheelHookOwner()
{
    return Hook() ? Hook()->Owner.data() : nullptr;
}
