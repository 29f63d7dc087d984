/*
 * Attaches to an edit box an event filter, owned by the edit, that passes each printable key
 * press, and Backspace as '\b', through the given function and swallows the key when the function
 * sets it to the null character.
 */
#include "app/registers/analyses/KeyFilter.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {

class TKeyFilter : public QObject {
public:
    TKeyFilter(QObject *Parent, std::function<void(QChar &)> Filter)
        : QObject(Parent), filter_(std::move(Filter))
    {}

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        if (Event->type() != QEvent::KeyPress) return QObject::eventFilter(Watched, Event);
        const auto *key = static_cast<QKeyEvent *>(Event);
        const QString text = key->text();
        // Key presses without text, and Ctrl or Alt chords, go through untouched, as do
        // non-printable characters other than Backspace.
        if (text.isEmpty() || key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return false;
        QChar c = key->key() == Qt::Key_Backspace ? QLatin1Char('\b') : text.at(0);
        if (c != QLatin1Char('\b') && !c.isPrint()) return false;
        filter_(c);
        // Returning true consumes the key press; any other result lets the edit handle the
        // original key.
        return c.isNull();
    }

private:
    std::function<void(QChar &)> filter_;
};

}  // namespace

void InstallKeyFilter(QLineEdit &Edit, std::function<void(QChar &Key)> Filter)
{
    Edit.installEventFilter(new TKeyFilter(&Edit, std::move(Filter)));
}
