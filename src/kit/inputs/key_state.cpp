/*
 * Tells whether a key is held, from two sources. Modifiers are asked of the platform at the moment
 * of the call; other keys are looked up in a set that an application-wide event filter keeps. That
 * set starts with the first question about such a key, so a key already down by then counts as up
 * until it is pressed again.
 */
#include "kit/inputs/key_state.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QSet>

namespace mofan {

namespace {

// Keys that are down, as key events tell; leaving the application forgets
// them, since their releases go elsewhere.
class HeldKeys : public QObject {
public:
    // The application object must exist by now; a filter on it sees events before their receivers
    // do.
    HeldKeys() { qApp->installEventFilter(this); }

    bool contains(int key) const { return keys_.contains(key); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Auto-repeat can send releases while the key is still down, which would make it look
            // released.
            if (key->isAutoRepeat())
                break;
            if (event->type() == QEvent::KeyPress)
                keys_.insert(key->key());
            else
                keys_.remove(key->key());
            break;
        }
        case QEvent::ApplicationDeactivate:
            keys_.clear();
            break;
        default:
            break;
        }
        return false;
    }

private:
    QSet<int> keys_;
};

// NoModifier stands for every other key and sends isKeyPressed to the tracked set.
Qt::KeyboardModifier modifierOf(Qt::Key key)
{
    switch (key) {
    case Qt::Key_Control:
        return Qt::ControlModifier;
    case Qt::Key_Meta:
        return Qt::MetaModifier;
    case Qt::Key_Shift:
        return Qt::ShiftModifier;
    case Qt::Key_Alt:
        return Qt::AltModifier;
    default:
        return Qt::NoModifier;
    }
}

} // namespace

bool isKeyPressed(Qt::Key key)
{
    if (const Qt::KeyboardModifier modifier = modifierOf(key); modifier != Qt::NoModifier)
        return QGuiApplication::queryKeyboardModifiers().testFlag(modifier);
    // Made with the application's first question; it lives as long as the process.
    static HeldKeys* held = new HeldKeys;
    return held->contains(key);
}

bool isControlPressed()
{
    return isKeyPressed(Qt::Key_Control);
}

bool isMetaPressed()
{
    return isKeyPressed(Qt::Key_Meta);
}

} // namespace mofan
