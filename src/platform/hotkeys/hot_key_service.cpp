/*
 * Keeps hot key bindings by identifier and runs their handlers when a matching press arrives.
 * Registration tries a desktop grab if asked to, and the outcome fixes the route a press must
 * take: from the grabber with systemWide true, or from the application's event filter with false.
 * Both routes end in dispatch, which compares normalized combinations.
 */
#include "platform/hotkeys/hot_key_service.h"

#include "platform/hotkeys/hot_key_grabber.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <vector>

namespace mofan {

namespace {

constexpr Qt::KeyboardModifiers kRelevantModifiers =
    Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier;

// Drops modifiers such as the keypad flag, so Ctrl+5 on the keypad equals Ctrl+5 on the main row.
QKeyCombination normalized(QKeyCombination keys)
{
    return QKeyCombination(keys.keyboardModifiers() & kRelevantModifiers, keys.key());
}

} // namespace

// Sees every key press of the application: the way in-app bindings (and
// system-wide ones the desktop would not grant) reach their handlers.
class HotKeyService::AppFilter : public QObject {
public:
    explicit AppFilter(HotKeyService& service) : service_(service)
    {
        if (auto* app = QCoreApplication::instance())
            app->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        auto* key = static_cast<QKeyEvent*>(event);
        // Holding a key runs its handler once; the repeats go on to the focused widget.
        if (key->isAutoRepeat())
            return false;
        return service_.dispatch(key->keyCombination(), false);
    }

private:
    HotKeyService& service_;
};

HotKeyService::HotKeyService() = default;

HotKeyService::~HotKeyService() = default;

HotKeyService& HotKeyService::instance()
{
    static HotKeyService service;
    return service;
}

void HotKeyService::registerHotKey(const QString& identifier, const QKeySequence& keys, std::function<void()> onKeyDown,
                                   Scope scope)
{
    // The old binding goes first, so its grab is freed before the same combination is requested
    // again. An empty sequence therefore just removes the binding.
    unregisterHotKey(identifier);
    if (keys.isEmpty())
        return;
    Binding binding{normalized(keys[0]), std::move(onKeyDown), false};
    if (scope == Scope::system) {
        if (!grabber_)
            grabber_ = HotKeyService::Grabber::create(*this);
        // A refused grab leaves this false, which makes the binding an in-app one served by the
        // event filter.
        binding.systemWide = grabber_ && grabber_->grab(binding.keys);
    }
    if (!appFilter_ && QCoreApplication::instance())
        appFilter_ = std::make_unique<AppFilter>(*this);
    bindings_[identifier] = std::move(binding);
}

void HotKeyService::release(const Binding& binding)
{
    if (!binding.systemWide || !grabber_)
        return;
    // Another binding may still need the same grab.
    for (const auto& [id, other] : bindings_)
        if (&other != &binding && other.systemWide && other.keys == binding.keys)
            return;
    grabber_->ungrab(binding.keys);
}

void HotKeyService::unregisterHotKey(const QString& identifier)
{
    auto it = bindings_.find(identifier);
    if (it == bindings_.end())
        return;
    // Must come before the erase: release reads the binding and tells it from the others by its
    // address.
    release(it->second);
    bindings_.erase(it);
}

void HotKeyService::unregisterAll()
{
    for (const auto& [id, binding] : bindings_)
        if (binding.systemWide && grabber_)
            grabber_->ungrab(binding.keys);
    bindings_.clear();
}

bool HotKeyService::isSystemWide(const QString& identifier) const
{
    auto it = bindings_.find(identifier);
    return it != bindings_.end() && it->second.systemWide;
}

bool HotKeyService::dispatch(QKeyCombination keys, bool systemWide)
{
    const QKeyCombination pressed = normalized(keys);
    // Copies: a handler may register or unregister hot keys.
    std::vector<std::function<void()>> handlers;
    // Matching on systemWide keeps a press from one route from running bindings of the other.
    for (const auto& [id, binding] : bindings_)
        if (binding.keys == pressed && binding.systemWide == systemWide && binding.onKeyDown)
            handlers.push_back(binding.onKeyDown);
    for (const auto& handler : handlers)
        handler();
    return !handlers.empty();
}

} // namespace mofan
