#pragma once
// The entries of the block option menu and of the table menu: delete and
// duplicate of a block, the table's row and column operations, and the
// colour and alignment submenus with what a choice writes.
#include "editor/actions/action_list_popover.h"
#include "editor/actions/block_options.h"
#include "platform/editor/commands/table_actions.h"

#include <QList>

namespace mofan {

class EditorState;
class Node;
struct ColorOption;

class OptionActionEntry : public LabeledMenuEntry {
public:
    explicit OptionActionEntry(OptionAction action) : action(action) {}
    QString icon() const override { return optionActionIcon(action); }
    QString label() const override { return optionActionLabel(action); }

    OptionAction action;
};

class TableActionEntry : public LabeledMenuEntry {
public:
    explicit TableActionEntry(TableOptionAction action) : action(action) {}
    QString icon() const override { return tableOptionIcon(action); }
    QString label() const override { return tableOptionLabel(action); }

    TableOptionAction action;
};

// Acts on the block at the start of the selection: writes its "bgColor".
class BlockColorEntry : public SubmenuMenuEntry {
public:
    explicit BlockColorEntry(EditorState& state) : state_(state) {}
    QString icon() const override;
    QString label() const override;
    QWidget* buildSubmenu(PopoverHandle& list, PopoverHandle& cell, const QWidget* context) const override;

private:
    EditorState& state_;
};

// Acts on the block at the start of the selection: writes its "align".
class BlockAlignEntry : public SubmenuMenuEntry {
public:
    explicit BlockAlignEntry(EditorState& state) : state_(state) {}
    QString icon() const override;
    QString label() const override;
    QWidget* buildSubmenu(PopoverHandle& list, PopoverHandle& cell, const QWidget* context) const override;

private:
    EditorState& state_;
};

// The background of one table row or column.
class TableColorEntry : public SubmenuMenuEntry {
public:
    TableColorEntry(const Node& table, EditorState& state, int position, TableDirection direction)
        : table_(table), state_(state), position_(position), direction_(direction)
    {
    }
    QString icon() const override;
    QString label() const override;
    QWidget* buildSubmenu(PopoverHandle& list, PopoverHandle& cell, const QWidget* context) const override;

private:
    const Node& table_;
    EditorState& state_;
    int position_;
    TableDirection direction_;
};

// The block colour menu's options: the default (the callout background for a
// callout, transparent elsewhere), then the nine tints.
QList<ColorOption> blockColorOptions(const AppThemeColors& colors, const Node& node);
// The table colour menu's: the cell default, then the nine tints.
QList<ColorOption> tableColorOptions(const AppThemeColors& colors, const Node& table);
// The cell a table row's or column's colour is read from (column p: the cell
// at column p, row 0; row p: column 0, row p), or null.
const Node* tableColorCell(const Node& table, int position, TableDirection direction);
// What a table colour choice writes: "" when the option's colour is the
// current colour (a second choice clears it), else the option's id.
QString tableColorChoice(const ColorOption& option, const std::optional<QColor>& current);

// Runs a table entry on row or column `position`.
void runTableAction(TableOptionAction action, EditorState& state, const Node& table, int position,
                    TableDirection direction);
// Runs a block entry on `node`: delete and duplicate, one transaction each.
void runBlockAction(OptionAction action, EditorState& state, const Node& node);

} // namespace mofan
