/*
 * Turns Qt key combinations into Windows hot keys registered for the current thread, each under an
 * id of its own. WM_HOTKEY carries that id back through Qt's native event filter, and ids_ maps it
 * to the combination given to the service.
 */
#include "platform/hotkeys/windows_hot_key_grabber.h"

#if defined(Q_OS_WIN)
#include <QCoreApplication>

#include <windows.h>

namespace mofan {

namespace {

// The virtual-key code of a Qt key: letters, digits and F1 to F24.
UINT virtualKey(Qt::Key key)
{
    // Qt's values for these keys are their ASCII codes, which are also the virtual-key codes:
    // Key_A is 0x41 in both.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return static_cast<UINT>(key);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return VK_F1 + static_cast<UINT>(key - Qt::Key_F1);
    return 0;
}

UINT modifierFlags(Qt::KeyboardModifiers modifiers)
{
    // Without MOD_NOREPEAT, holding the keys down would send WM_HOTKEY over and over.
    UINT flags = MOD_NOREPEAT;
    if (modifiers & Qt::ShiftModifier)
        flags |= MOD_SHIFT;
    if (modifiers & Qt::ControlModifier)
        flags |= MOD_CONTROL;
    if (modifiers & Qt::AltModifier)
        flags |= MOD_ALT;
    if (modifiers & Qt::MetaModifier)
        flags |= MOD_WIN;
    return flags;
}

} // namespace

WindowsHotKeyGrabber::WindowsHotKeyGrabber(HotKeyService& service) : service_(service)
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

WindowsHotKeyGrabber::~WindowsHotKeyGrabber()
{
    for (const auto& [id, keys] : ids_)
        UnregisterHotKey(nullptr, id);
    if (auto* app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
}

bool WindowsHotKeyGrabber::grab(QKeyCombination keys)
{
    const UINT vk = virtualKey(keys.key());
    if (!vk)
        return false;
    // The number is used up even if registration fails, so an id is never shared by two
    // combinations.
    const int id = nextId_++;
    if (!RegisterHotKey(nullptr, id, modifierFlags(keys.keyboardModifiers()), vk))
        return false;
    ids_[id] = keys;
    return true;
}

void WindowsHotKeyGrabber::ungrab(QKeyCombination keys)
{
    for (auto it = ids_.begin(); it != ids_.end();) {
        if (it->second == keys) {
            UnregisterHotKey(nullptr, it->first);
            it = ids_.erase(it);
        } else {
            ++it;
        }
    }
}

bool WindowsHotKeyGrabber::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "windows_generic_MSG")
        return false;
    const MSG* msg = static_cast<const MSG*>(message);
    if (msg->message != WM_HOTKEY)
        return false;
    // For a WM_HOTKEY message, wParam is the id passed to RegisterHotKey.
    auto it = ids_.find(static_cast<int>(msg->wParam));
    return it != ids_.end() && service_.dispatch(it->second, true);
}

} // namespace mofan
#endif
