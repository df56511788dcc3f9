#pragma once
// Grabs key combinations from the desktop, so that they reach the application
// while other windows have the focus; a grabbed combination going down is
// handed to HotKeyService::dispatch. One kind per desktop (X11, Windows).
#include "platform/hotkeys/hot_key_service.h"

#include <memory>

namespace mofan {

class HotKeyService::Grabber {
public:
    virtual ~Grabber() = default;

    // The grabber of the running desktop; null where none can grab (Wayland,
    // the offscreen platform, no application object).
    static std::unique_ptr<Grabber> create(HotKeyService& service);

    // False when the desktop refuses (another program holds the combination,
    // or the key has no code on this keyboard).
    virtual bool grab(QKeyCombination keys) = 0;
    virtual void ungrab(QKeyCombination keys) = 0;
};

} // namespace mofan
