#include "platform/hotkeys/hot_key_service.h"

namespace mofan {

HotKeyService& HotKeyService::instance()
{
    static HotKeyService service;
    return service;
}

void HotKeyService::registerHotKey(const QString& identifier, const QKeySequence& keys, std::function<void()> onKeyDown)
{
    bindings_[identifier] = Binding{keys, std::move(onKeyDown)};
}

void HotKeyService::unregisterHotKey(const QString& identifier)
{
    bindings_.erase(identifier);
}

void HotKeyService::unregisterAll()
{
    bindings_.clear();
}

} // namespace mofan
