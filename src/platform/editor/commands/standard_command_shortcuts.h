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

// The address a link opens: http, https and mailto only (a link typed without
// a scheme is taken as https); nothing for any other scheme, so a document
// cannot make the system run a file or a program.
std::optional<QUrl> openableLinkAddress(const QString& href);

} // namespace mofan
