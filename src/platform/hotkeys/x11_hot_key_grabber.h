#pragma once
// Hot keys on X11: passive grabs of the key on the root window (also with Caps
// Lock and Num Lock on, which X counts as modifiers), reported through Qt's
// native event filter.
#if defined(MOFAN_HAVE_XCB)
#include "platform/hotkeys/hot_key_grabber.h"

#include <QAbstractNativeEventFilter>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

struct xcb_connection_t;

namespace mofan {

class X11HotKeyGrabber : public HotKeyService::Grabber, public QAbstractNativeEventFilter {
public:
    // Null unless the application runs on X11.
    static std::unique_ptr<X11HotKeyGrabber> create(HotKeyService& service);
    X11HotKeyGrabber(HotKeyService& service, xcb_connection_t* connection, std::uint32_t root);
    ~X11HotKeyGrabber() override;

    bool grab(QKeyCombination keys) override;
    void ungrab(QKeyCombination keys) override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    struct Grab {
        std::uint8_t keycode = 0;
        std::uint16_t modifiers = 0;
    };
    std::optional<Grab> grabFor(QKeyCombination keys) const;

    HotKeyService& service_;
    xcb_connection_t* connection_;
    std::uint32_t root_;
    std::vector<std::pair<Grab, QKeyCombination>> grabs_;
};

} // namespace mofan
#endif
