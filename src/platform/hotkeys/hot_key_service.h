#pragma once
// The application's hot keys: each registration is one key with its modifiers
// and a key-down handler, under an identifier. A system-wide registration is
// grabbed from the desktop where it allows that (X11, Windows), so it works
// while another application has the focus; where it cannot be grabbed (Wayland,
// the offscreen platform, a combination another program holds) it works while
// this application has the focus. The launch removes every registration at
// each run; handlers run on the GUI thread.
#include <QKeyCombination>
#include <QKeySequence>
#include <QString>

#include <functional>
#include <map>
#include <memory>

namespace mofan {

class HotKeyService {
public:
    enum class Scope { system, inApp };

    HotKeyService();
    ~HotKeyService();
    static HotKeyService& instance();

    // A second registration under the same identifier replaces the first.
    void registerHotKey(const QString& identifier, const QKeySequence& keys, std::function<void()> onKeyDown,
                        Scope scope = Scope::system);
    void unregisterHotKey(const QString& identifier);
    // Unregisters every hot key of the application and forgets the handlers.
    void unregisterAll();

    std::size_t count() const { return bindings_.size(); }
    bool isRegistered(const QString& identifier) const { return bindings_.contains(identifier); }
    // Whether the desktop delivers the key to us while other windows have the
    // focus; false for in-app bindings.
    bool isSystemWide(const QString& identifier) const;

    // Runs the handlers bound to the combination; true when there was one.
    // The platform layers call it when the key goes down.
    bool dispatch(QKeyCombination keys, bool systemWide);

    class Grabber;
    class AppFilter;

private:
    struct Binding {
        QKeyCombination keys;
        std::function<void()> onKeyDown;
        bool systemWide = false;
    };
    void release(const Binding& binding);

    std::map<QString, Binding> bindings_;
    std::unique_ptr<Grabber> grabber_;
    std::unique_ptr<AppFilter> appFilter_;
};

} // namespace mofan
