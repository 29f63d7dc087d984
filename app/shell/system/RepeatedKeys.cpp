#include "app/shell/system/RepeatedKeys.h"

#include <QCoreApplication>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

class TRepeatedKeyFilter : public QObject {
public:
    explicit TRepeatedKeyFilter(QWidget &Dialog) : QObject(&Dialog), dialog_(&Dialog) {}

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        if (Event->type() != QEvent::KeyPress && Event->type() != QEvent::KeyRelease) return false;
        if (!Concerns(Watched)) return false;
        const auto *key = static_cast<const QKeyEvent *>(Event);
        if (Event->type() == QEvent::KeyRelease) {
            released_.insert(key->key(), key->timestamp());
            return false;
        }
        if (key->isAutoRepeat()) return true;
        // Time stamp 0: an event made without one, never a repeat.
        const auto it = released_.constFind(key->key());
        return key->timestamp() != 0 && it != released_.cend() && it.value() == key->timestamp();
    }

private:
    // The key events of the dialog's window and of its widgets.
    bool Concerns(QObject *Watched) const
    {
        if (!dialog_) return false;
        if (Watched == dialog_->windowHandle()) return true;
        const auto *widget = qobject_cast<const QWidget *>(Watched);
        return widget && widget->window() == dialog_;
    }

    QPointer<QWidget> dialog_;
    QHash<int, quint64> released_;  // key -> time stamp of its last release
};

}  // namespace

void IgnoreRepeatedKeys(QWidget &Dialog)
{
    // The filter goes with the dialog.
    QCoreApplication::instance()->installEventFilter(new TRepeatedKeyFilter(Dialog));
}
