#pragma once
// The shortcuts page's state holder over the editor's shared commands and the
// shortcuts file. Loading applies the file to the commands and lists them by
// key; a new binding takes effect in the editors at once and is then saved;
// reset saves the built-in bindings and loads them.
//
// A key that several commands share (copy, paste and cut come with and
// without formatting) is listed and saved once, for its first command (see
// entriesOf).
#include "core/state/cubit.h"
#include "settings/state/shortcuts_state.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

namespace mofan {

class EditorCommandShortcuts;
class ShortcutsStore;

class ShortcutsCubit : public Cubit<ShortcutsState> {
public:
    // Made, with the file being loaded at once.
    static std::shared_ptr<ShortcutsCubit> create(std::shared_ptr<ShortcutsStore> store,
                                                  std::shared_ptr<EditorCommandShortcuts> commands);

    ShortcutsCubit(std::shared_ptr<ShortcutsStore> store, std::shared_ptr<EditorCommandShortcuts> commands);

    QCoro::Task<> loadShortcuts();
    // Gives the command of the row the binding, then saves every binding.
    QCoro::Task<> updateShortcut(CommandShortcutRow row, QString command);
    QCoro::Task<> resetToDefault();

    // The key of the first listed command of the same group that has this
    // binding already.
    std::optional<QString> shortcutConflict(const CommandShortcutRow& row, const QString& command) const;

private:
    QList<CommandShortcutRow> rows() const;
    void emitStatus(ShortcutsStatus status, QString error = {});

    std::shared_ptr<ShortcutsStore> store_;
    std::shared_ptr<EditorCommandShortcuts> commands_;
};

} // namespace mofan
