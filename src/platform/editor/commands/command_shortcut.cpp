/*
 * Keeps the parsed bindings in step with the binding text of the platform in use, so matching a
 * key press compares values and never parses text.
 */
#include "platform/editor/commands/command_shortcut.h"

#include <algorithm>

namespace mofan {

// bindings_ must stay the last member: members are initialised in declaration order, and
// currentCommand() reads platform_, command_ and macOsCommand_, which have to be set by then.
CommandShortcut::CommandShortcut(QString key, std::function<QString()> description, QString command, Handler handler,
                                 QString macOsCommand, KeyPlatform platform)
    : key_(std::move(key)),
      description_(std::move(description)),
      command_(std::move(command)),
      macOsCommand_(std::move(macOsCommand)),
      handler_(std::move(handler)),
      platform_(platform),
      bindings_(KeyBinding::parse(currentCommand()))
{
}

const QString& CommandShortcut::currentCommand() const
{
    return platform_ == KeyPlatform::macOs && !macOsCommand_.isEmpty() ? macOsCommand_ : command_;
}

void CommandShortcut::updateCommand(const QString& command)
{
    // An empty text set on macOS makes currentCommand() fall back to command_.
    if (platform_ == KeyPlatform::macOs)
        macOsCommand_ = command;
    else
        command_ = command;
    bindings_ = KeyBinding::parse(currentCommand());
}

bool CommandShortcut::respondsTo(const KeyBinding& pressed) const
{
    return std::ranges::find(bindings_, pressed) != bindings_.end();
}

ShortcutResult CommandShortcut::handle(EditorState& state) const
{
    return handler_ ? handler_(state) : ShortcutResult::ignored;
}

} // namespace mofan
