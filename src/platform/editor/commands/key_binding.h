#pragma once
// A key combination: four modifier flags and a key label ("a", "arrow left",
// "page down", "enter"). Binding texts list alternatives separated by ",",
// each a key label behind optional modifier prefixes: "ctrl+y,ctrl+shift+z",
// "Cmd-C". "cmd" and "win" both name the meta key.
#include "records/json.h"

#include <QtCore/QString>
#include <QtCore/qnamespace.h>

#include <optional>
#include <vector>

namespace mofan {

// Which binding text of a command applies: macOS has its own where one is given.
enum class KeyPlatform { windowsLinux, macOs };

constexpr KeyPlatform currentKeyPlatform()
{
#ifdef Q_OS_MACOS
    return KeyPlatform::macOs;
#else
    return KeyPlatform::windowsLinux;
#endif
}

struct KeyBinding {
    bool alt = false;
    bool control = false;
    bool meta = false;
    bool shift = false;
    QString keyLabel;

    bool operator==(const KeyBinding&) const = default;

    // Every alternative of a binding text, in order.
    static std::vector<KeyBinding> parse(const QString& text);
    // One alternative: lower-cased, trimmed, modifier prefixes taken off the front.
    static KeyBinding parseAlternative(const QString& alternative);

    // {"isAltPressed", "isControlPressed", "isMetaPressed", "isShiftPressed", "keyLabel"}
    Json toJson() const;
    // Throws JsonReadError when a member is missing or of the wrong kind.
    static KeyBinding fromJson(const Json& json);

    // The combination of a key press as Qt reports it; nothing for a key
    // without a label (a lone modifier). On macOS Qt reports the command key
    // as control, which is the meta key here.
    static std::optional<KeyBinding> fromKeyPress(int qtKey, Qt::KeyboardModifiers modifiers,
                                                  KeyPlatform platform = currentKeyPlatform());

    // "ctrl+shift+z"
    QString toString() const;
};

} // namespace mofan
