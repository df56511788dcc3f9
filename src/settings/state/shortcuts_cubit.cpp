/*
 * Keeps three things in step: the shared commands, the shortcuts file and the rows in the state.
 * Each operation emits the updating status before it awaits the store and success or failure
 * afterwards, though a load that finds the cubit closed stops silently. rows() is rebuilt from the
 * commands, so it has to run after apply() or rebind(). A row's index points back into the command
 * list and is what updateShortcut() uses to find the command.
 */
#include "settings/state/shortcuts_cubit.h"

#include "core/logging/log.h"
#include "core/state/run_detached.h"
#include "editor/commands/editor_command_shortcuts.h"
#include "kit/i18n/localization.h"
#include "settings/services/editor_shortcuts_loader.h"
#include "settings/services/shortcuts_store.h"

#include <QSet>

#include <algorithm>

namespace mofan {

ShortcutsCubit::ShortcutsCubit(std::shared_ptr<ShortcutsStore> store, std::shared_ptr<EditorCommandShortcuts> commands)
    : Cubit(ShortcutsState{}), store_(std::move(store)), commands_(std::move(commands))
{
}

std::shared_ptr<ShortcutsCubit> ShortcutsCubit::create(std::shared_ptr<ShortcutsStore> store,
                                                       std::shared_ptr<EditorCommandShortcuts> commands)
{
    auto cubit = std::make_shared<ShortcutsCubit>(std::move(store), std::move(commands));
    runDetached(cubit->loadShortcuts());
    return cubit;
}

QList<CommandShortcutRow> ShortcutsCubit::rows() const
{
    QList<CommandShortcutRow> rows;
    QSet<QString> seen;
    const auto& commands = commands_->commands();
    for (std::size_t i = 0; i < commands.size(); ++i) {
        if (seen.contains(commands[i].key()))
            continue;
        seen.insert(commands[i].key());
        // The index is the position in the command list, taken before the sort, so it stays valid
        // for rebind(). If positions 3 and 7 share a key, one row with index 3 is listed.
        rows.append({commands[i].key(), commands[i].currentCommand(), commands_->isCodeBlockCommand(i),
                     static_cast<int>(i)});
    }
    // Listed by key; the editor's own order (which decides what a key runs) stays.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const CommandShortcutRow& a, const CommandShortcutRow& b) { return a.key < b.key; });
    return rows;
}

void ShortcutsCubit::emitStatus(ShortcutsStatus status, QString error)
{
    // Copies the present state, so the rows stay listed; leaving out the error clears the text of
    // an earlier failure.
    ShortcutsState next = state();
    next.status = status;
    next.error = std::move(error);
    emit(std::move(next));
}

QCoro::Task<> ShortcutsCubit::loadShortcuts()
{
    auto self = keepAlive();
    auto store = store_;
    emitStatus(ShortcutsStatus::updating);
    try {
        const QList<ShortcutEntry> entries = co_await store->loadCustomShortcuts();
        // Checked before apply(), because the commands are shared: a late answer after closing
        // must leave them as they are.
        if (isClosed())
            co_return;
        commands_->apply(customShortcutsOf(entries));
        ShortcutsState next;
        next.commandShortcutEvents = rows();
        next.status = ShortcutsStatus::success;
        emit(std::move(next));
    } catch (const std::exception& error) {
        logError(QStringLiteral("[ShortcutsCubit] 加载快捷键失败"), QString::fromUtf8(error.what()));
        emitStatus(ShortcutsStatus::failure, i18n("settings.shortcuts.couldNotLoadErrorMsg"));
    }
}

QCoro::Task<> ShortcutsCubit::updateShortcut(CommandShortcutRow row, QString command)
{
    auto self = keepAlive();
    auto store = store_;
    // In the editors at once; the file follows.
    commands_->rebind(static_cast<std::size_t>(row.index), command);
    ShortcutsState updating = state();
    updating.commandShortcutEvents = rows();
    updating.status = ShortcutsStatus::updating;
    updating.error.clear();
    emit(std::move(updating));
    try {
        co_await store->save(entriesOf(commands_->bindings()));
        emitStatus(ShortcutsStatus::success);
    } catch (const std::exception& error) {
        // The new binding stays in the commands and the rows; only the status and the error text
        // tell that saving failed.
        logError(QStringLiteral("[ShortcutsCubit] 保存快捷键失败"), QString::fromUtf8(error.what()));
        emitStatus(ShortcutsStatus::failure, i18n("settings.shortcuts.couldNotSaveErrorMsg"));
    }
}

QCoro::Task<> ShortcutsCubit::resetToDefault()
{
    auto self = keepAlive();
    auto store = store_;
    emitStatus(ShortcutsStatus::updating);
    bool saved = false;
    try {
        co_await store->save(entriesOf(commands_->defaults()));
        saved = true;
    } catch (const std::exception& error) {
        logError(QStringLiteral("[ShortcutsCubit] 保存快捷键失败"), QString::fromUtf8(error.what()));
        emitStatus(ShortcutsStatus::failure, i18n("settings.shortcuts.couldNotSaveErrorMsg"));
    }
    // The reload waits for a successful save: after a failed one it would replace the failure
    // status with the file's own result.
    if (saved)
        co_await loadShortcuts();
}

std::optional<QString> ShortcutsCubit::shortcutConflict(const CommandShortcutRow& row, const QString& command) const
{
    // Compares with the rows last emitted, and only within the row's group: ctrl+b on a code block
    // command does not clash with ctrl+b on another command.
    for (const CommandShortcutRow& other : state().commandShortcutEvents)
        if (other.command == command && other.codeBlock == row.codeBlock)
            return other.key;
    return std::nullopt;
}

} // namespace mofan
