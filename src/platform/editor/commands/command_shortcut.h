#pragma once
// A command run by a key combination. Its key names it (the user rebinds
// commands by key); its binding text may be replaced in place, which parses
// the bindings again.
#include "platform/editor/commands/key_binding.h"

#include <functional>
#include <vector>

namespace mofan {

class EditorState;

enum class ShortcutResult {
    handled,
    // The key goes on to the next matching command.
    ignored,
    // Ends the search like handled, without claiming the key was used.
    skipRemainingHandlers,
};

class CommandShortcut {
public:
    using Handler = std::function<ShortcutResult(EditorState&)>;

    // An empty macOS text means macOS uses `command` too.
    CommandShortcut(QString key, std::function<QString()> description, QString command, Handler handler,
                    QString macOsCommand = {}, KeyPlatform platform = currentKeyPlatform());

    const QString& key() const { return key_; }
    QString description() const { return description_ ? description_() : QString(); }
    const QString& command() const { return command_; }
    const QString& macOsCommand() const { return macOsCommand_; }
    // The binding text in use on this command's platform.
    const QString& currentCommand() const;
    const std::vector<KeyBinding>& bindings() const { return bindings_; }
    const Handler& handler() const { return handler_; }

    // Replaces the binding text in use on this command's platform.
    void updateCommand(const QString& command);
    bool respondsTo(const KeyBinding& pressed) const;
    ShortcutResult handle(EditorState& state) const;

private:
    QString key_;
    std::function<QString()> description_;
    QString command_;
    QString macOsCommand_;
    Handler handler_;
    KeyPlatform platform_;
    std::vector<KeyBinding> bindings_;
};

} // namespace mofan
