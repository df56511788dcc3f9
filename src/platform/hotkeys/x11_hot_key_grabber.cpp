/*
 * Grabs keys on the X root window and recognizes their presses in Qt's native event stream. A
 * combination is first resolved to a keycode and modifier mask through the server's keyboard
 * mapping, then grabbed once per lock-key state. grabs_ remembers each successful grab beside its
 * Qt combination, so an incoming press can be translated back and handed to the service.
 */
#include "platform/hotkeys/x11_hot_key_grabber.h"

#if defined(MOFAN_HAVE_XCB)
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <array>
#include <cstdlib>
#include <vector>

namespace mofan {

namespace {

// Caps Lock and Num Lock: the grab is made with every combination of them, so
// the key works whichever is on.
constexpr std::array<std::uint16_t, 4> kLockVariants = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2,
                                                        XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
constexpr std::uint16_t kIgnoredModifiers = XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2;

// The X key symbols of a Qt key: letters (both cases), digits and F1 to F24.
std::array<std::uint32_t, 2> keySymbols(Qt::Key key)
{
    // Either case may stand in the keyboard mapping: Key_A gives 0x41 and 0x61.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return {static_cast<std::uint32_t>(key), static_cast<std::uint32_t>(key - Qt::Key_A + 'a')};
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return {static_cast<std::uint32_t>(key), 0};
    // The function key symbols are consecutive, so F5 is 0xffbe + 4 = 0xffc2.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return {0xffbe + static_cast<std::uint32_t>(key - Qt::Key_F1), 0};
    return {0, 0};
}

std::uint16_t modifierMask(Qt::KeyboardModifiers modifiers)
{
    std::uint16_t mask = 0;
    if (modifiers & Qt::ShiftModifier)
        mask |= XCB_MOD_MASK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        mask |= XCB_MOD_MASK_CONTROL;
    if (modifiers & Qt::AltModifier)
        mask |= XCB_MOD_MASK_1;
    if (modifiers & Qt::MetaModifier)
        mask |= XCB_MOD_MASK_4;
    return mask;
}

} // namespace

std::unique_ptr<X11HotKeyGrabber> X11HotKeyGrabber::create(HotKeyService& service)
{
    // qGuiApp is a plain cast: under a QCoreApplication there is no window
    // system to grab from.
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app)
        return nullptr;
    auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return nullptr;
    xcb_connection_t* connection = x11->connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return nullptr;
    return std::make_unique<X11HotKeyGrabber>(service, connection, screen->root);
}

X11HotKeyGrabber::X11HotKeyGrabber(HotKeyService& service, xcb_connection_t* connection, std::uint32_t root)
    : service_(service), connection_(connection), root_(root)
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11HotKeyGrabber::~X11HotKeyGrabber()
{
    if (auto* app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
}

// Finds the first keycode whose symbols include the key, by asking the server for the whole
// mapping. Gives nothing for a key outside keySymbols, a failed request or a key missing from the
// mapping.
std::optional<X11HotKeyGrabber::Grab> X11HotKeyGrabber::grabFor(QKeyCombination keys) const
{
    const auto symbols = keySymbols(keys.key());
    if (!symbols[0])
        return std::nullopt;
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    const std::uint8_t first = setup->min_keycode;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    auto cookie = xcb_get_keyboard_mapping(connection_, first, count);
    xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(connection_, cookie, nullptr);
    if (!reply)
        return std::nullopt;
    const xcb_keysym_t* table = xcb_get_keyboard_mapping_keysyms(reply);
    const int perCode = reply->keysyms_per_keycode;
    std::optional<Grab> found;
    for (int code = 0; code < count && !found; ++code)
        for (int i = 0; i < perCode; ++i) {
            // The table is flat, with perCode entries for each keycode. With first 8 and perCode
            // 7, code 30 covers entries 210 to 216 and stands for keycode 38.
            const xcb_keysym_t symbol = table[code * perCode + i];
            // Zero marks an unused entry and also fills the second symbol of digits and function
            // keys; without the first test, an empty entry would match them.
            if (symbol && (symbol == symbols[0] || symbol == symbols[1])) {
                found = Grab{static_cast<std::uint8_t>(first + code), modifierMask(keys.keyboardModifiers())};
                break;
            }
        }
    // XCB allocates replies and errors with malloc and leaves freeing them to the caller.
    std::free(reply);
    return found;
}

bool X11HotKeyGrabber::grab(QKeyCombination keys)
{
    const auto grab = grabFor(keys);
    if (!grab)
        return false;
    bool refused = false;
    for (std::uint16_t lock : kLockVariants) {
        // The checked form lets the refusal be read right here, at the cost of waiting for the
        // server on each variant.
        auto cookie = xcb_grab_key_checked(connection_, 0, root_, grab->modifiers | lock, grab->keycode,
                                           XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        if (xcb_generic_error_t* error = xcb_request_check(connection_, cookie)) {
            refused = true;
            std::free(error);
        }
    }
    // One refused variant fails the whole grab, since the key would otherwise work only in some
    // lock states. Variants already obtained are given back; ungrabbing one this client does not
    // hold has no effect.
    if (refused) {
        for (std::uint16_t lock : kLockVariants)
            xcb_ungrab_key(connection_, grab->keycode, root_, grab->modifiers | lock);
        xcb_flush(connection_);
        return false;
    }
    xcb_flush(connection_);
    grabs_.emplace_back(*grab, keys);
    return true;
}

void X11HotKeyGrabber::ungrab(QKeyCombination keys)
{
    const auto grab = grabFor(keys);
    if (!grab)
        return;
    for (std::uint16_t lock : kLockVariants)
        xcb_ungrab_key(connection_, grab->keycode, root_, grab->modifiers | lock);
    xcb_flush(connection_);
    // Drops every entry for the combination, as grabbing it twice adds two.
    std::erase_if(grabs_, [&keys](const auto& entry) { return entry.second == keys; });
}

bool X11HotKeyGrabber::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    // The top bit only marks events sent by another client, so it is masked off before comparing.
    if ((event->response_type & 0x7f) != XCB_KEY_PRESS)
        return false;
    auto* press = reinterpret_cast<xcb_key_press_event_t*>(event);
    // Grabbed presses are reported on the root window; ordinary typing arrives on the
    // application's own windows and is left to Qt.
    if (press->event != root_)
        return false;
    // Ctrl with Caps Lock and Num Lock on arrives as 0x16 and becomes 0x04, the mask stored for
    // Ctrl alone.
    const std::uint16_t modifiers = press->state & ~kIgnoredModifiers;
    for (const auto& [grab, keys] : grabs_)
        if (grab.keycode == press->detail && grab.modifiers == modifiers)
            return service_.dispatch(keys, true);
    // The first match is enough, because dispatch runs every system-wide handler bound to that
    // combination.
    return false;
}

} // namespace mofan
#endif
