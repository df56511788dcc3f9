#pragma once
// The editor's standard command shortcuts, in the order they are tried.
#include "platform/editor/commands/command_shortcut.h"

#include <memory>
#include <optional>

class QUrl;

namespace mofan {

struct EditorCommandHooks;

std::vector<CommandShortcut> standardCommandShortcuts(std::shared_ptr<const EditorCommandHooks> hooks,
                                                      KeyPlatform platform = currentKeyPlatform());

// The find commands "show the find dialog" ("ctrl+f") and "show the find and
// replace dialog" ("ctrl+h"), kept apart from the standard list. `show` opens
// the find panel (`replace` for the second) and answers whether it did; a
// command it refuses is ignored.
std::vector<CommandShortcut> findCommandShortcuts(std::function<bool(EditorState&, bool replace)> show,
                                                  KeyPlatform platform = currentKeyPlatform());

// The address a link opens: http, https and mailto only (a link typed without
// a scheme is taken as https); nothing for any other scheme, so a document
// cannot make the system run a file or a program.
std::optional<QUrl> openableLinkAddress(const QString& href);

} // namespace mofan
