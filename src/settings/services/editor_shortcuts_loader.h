#pragma once
// The user's own bindings applied to the editor's shared commands, as an
// editor starts: the entries of the shortcuts file, in file order. A file
// that cannot be read is logged and the built-in bindings stay.
#include "platform/editor/commands/custom_shortcuts.h"
#include "settings/models/shortcut_entry.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <memory>

namespace mofan {

class EditorCommandShortcuts;
class ShortcutsStore;

// The file's entries as the editor applies them.
std::vector<CustomShortcut> customShortcutsOf(const QList<ShortcutEntry>& entries);

// What the file keeps of the editor's bindings: one entry per key, for its
// first command, in list order. A later entry of the same key would move the
// first command's binding back when the file is applied.
QList<ShortcutEntry> entriesOf(const std::vector<CustomShortcut>& bindings);

QCoro::Task<> loadShortcuts(std::shared_ptr<ShortcutsStore> store, std::shared_ptr<EditorCommandShortcuts> commands);

} // namespace mofan
