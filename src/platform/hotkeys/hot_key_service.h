#pragma once
// The system-wide hot keys of the application: each registration is a key
// with its modifiers and a key-down handler, under an identifier. The launch
// removes every registration at each run.
#include <QKeySequence>
#include <QString>

#include <functional>
#include <map>

namespace mofan {

class HotKeyService {
public:
    static HotKeyService& instance();

    void registerHotKey(const QString& identifier, const QKeySequence& keys, std::function<void()> onKeyDown);
    void unregisterHotKey(const QString& identifier);
    // Unregisters every hot key of the application and forgets the handlers.
    void unregisterAll();

    std::size_t count() const { return bindings_.size(); }

private:
    struct Binding {
        QKeySequence keys;
        std::function<void()> onKeyDown;
    };
    std::map<QString, Binding> bindings_;
};

} // namespace mofan
