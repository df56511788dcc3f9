/*
 * Carries bindings between the shortcuts file's entries and the editor's own form. On loading, the
 * entries are read from the store, copied one for one and applied to the shared commands. Repeated
 * keys are dropped only on the way back to entries.
 */
#include "settings/services/editor_shortcuts_loader.h"

#include "core/logging/log.h"
#include "editor/commands/editor_command_shortcuts.h"
#include "settings/services/shortcuts_store.h"

#include <QSet>

namespace mofan {

std::vector<CustomShortcut> customShortcutsOf(const QList<ShortcutEntry>& entries)
{
    std::vector<CustomShortcut> out;
    out.reserve(entries.size());
    for (const ShortcutEntry& entry : entries)
        out.push_back({entry.key, entry.command});
    return out;
}

QList<ShortcutEntry> entriesOf(const std::vector<CustomShortcut>& bindings)
{
    QList<ShortcutEntry> entries;
    QSet<QString> seen;
    for (const CustomShortcut& binding : bindings) {
        // The first binding of a key wins: (a, ctrl+1), (b, ctrl+2), (a, ctrl+3) gives a with
        // ctrl+1 and b with ctrl+2.
        if (seen.contains(binding.key))
            continue;
        seen.insert(binding.key);
        entries.append({binding.key, binding.command});
    }
    return entries;
}

QCoro::Task<> loadShortcuts(std::shared_ptr<ShortcutsStore> store, std::shared_ptr<EditorCommandShortcuts> commands)
{
    try {
        const QList<ShortcutEntry> entries = co_await store->loadCustomShortcuts();
        // Reached only once the whole file has been read and parsed, so a bad entry near its end
        // leaves the earlier ones unapplied too.
        commands->apply(customShortcutsOf(entries));
    } catch (const std::exception& error) {
        logError(QStringLiteral("The shortcuts file could not be read, the built-in keys stay"),
                 QString::fromUtf8(error.what()));
    }
}

} // namespace mofan
