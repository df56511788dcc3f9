/*
 * Builds the colour and alignment submenus and carries out the commands of the block and table
 * menus. Each buildSubmenu reads the current value from the document to mark or compare it, then
 * hands its widget a callback for a later choice. That callback keeps the editor state and a path,
 * not a node, and looks the node up again before it writes. After the write, or without one when
 * the lookup finds nothing, it closes both popovers, so the state and the two handles must outlive
 * the submenu. Colour choices are written as ids, which block_options turns back into theme
 * colours.
 */
#include "editor/actions/block_option_menus.h"

#include "kit/menu/color_option.h"
#include "kit/menu/color_option_grid.h"
#include "kit/i18n/localization.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/theme_colors_of.h"
#include "platform/editor/model/node.h"
#include "platform/editor/model/path.h"
#include "platform/editor/state/editor_state.h"
#include "records/json.h"

#include <QPointer>
#include <QVBoxLayout>

namespace mofan {

namespace {

// A choice in a submenu closes the submenu, then the list.
void closeOptionMenus(PopoverHandle* list, PopoverHandle* cell)
{
    closePopover(*cell);
    closePopover(*list);
}

// Gives ten options: the caller's default at index 0, then the tints in kAllTints order. Each one
// pairs the colour to show with the id that a choice stores.
QList<ColorOption> withTints(ColorOption first, const AppThemeColors& colors)
{
    QList<ColorOption> options{std::move(first)};
    for (const FlowyTint tint : kAllTints)
        options << ColorOption{tintColor(tint, colors), tintLabel(tint), tintId(tint)};
    return options;
}

std::optional<QColor> storedColorAttribute(const AppThemeColors& colors, const Node& node, std::string_view key)
{
    // A missing or non-string attribute counts as no stored colour, so the conversion below only
    // runs on a string.
    const Json& value = node.attribute(key);
    if (!value.is_string())
        return std::nullopt;
    return storedColorValue(colors, node, QString::fromStdString(value.get<std::string>()));
}

// The grid's selected colour; an invalid colour marks nothing.
QColor gridSelection(const std::optional<QColor>& current)
{
    return current.value_or(QColor());
}

} // namespace

QList<ColorOption> blockColorOptions(const AppThemeColors& colors, const Node& node)
{
    // Has to match what resolveColorId returns for kDefaultBlockColorId. The grid is given its
    // selection as a colour, not an id, so a different fallback here would leave a stored default
    // without its mark.
    const QColor fallback = node.type() == u"callout" ? colors.hoverBG3 : QColor(Qt::transparent);
    return withTints({fallback, i18n("document.plugins.optionAction.defaultColor"),
                      QString::fromLatin1(kDefaultBlockColorId)},
                     colors);
}

QList<ColorOption> tableColorOptions(const AppThemeColors& colors, const Node&)
{
    // The same colour that resolveColorId gives for kTableCellDefaultColorId, for the same reason
    // as in blockColorOptions.
    return withTints({colors.surface, i18n("document.plugins.optionAction.defaultColor"),
                      QString::fromLatin1(kTableCellDefaultColorId)},
                     colors);
}

const Node* tableColorCell(const Node& table, int position, TableDirection direction)
{
    const int column = direction == TableDirection::col ? position : 0;
    const int row = direction == TableDirection::col ? 0 : position;
    // Cells are found by their stored position attributes, not by their index among the children,
    // so the order of the children does not matter. A position beyond the last row or column
    // matches no cell and ends in null.
    for (const auto& cell : table.children()) {
        if (cell->attribute("colPosition") == column && cell->attribute("rowPosition") == row)
            return cell.get();
    }
    return nullptr;
}

QString tableColorChoice(const ColorOption& option, const std::optional<QColor>& current)
{
    // Compares colours, not ids: a cell whose colour was stored as plain colour text equal to a
    // tint also counts as already having that tint. Without a current colour the id is returned
    // whatever the option.
    return current && option.color == *current ? QString() : option.id;
}

void runTableAction(TableOptionAction action, EditorState& state, const Node& table, int position,
                    TableDirection direction)
{
    // Positions are handed on as indexes: for row 2, addAfter passes 3 and addBefore passes 2, the
    // row's own index.
    switch (action) {
    case TableOptionAction::addAfter:
        TableActions::add(state, table, position + 1, direction);
        break;
    case TableOptionAction::addBefore:
        TableActions::add(state, table, position, direction);
        break;
    case TableOptionAction::delete_:
        TableActions::remove(state, table, position, direction);
        break;
    case TableOptionAction::duplicate:
        TableActions::duplicate(state, table, position, direction);
        break;
    case TableOptionAction::clear:
        TableActions::clear(state, table, position, direction);
        break;
    // Nothing to run here: the colour is written by the callback of TableColorEntry's submenu.
    case TableOptionAction::bgColor:
        break;
    }
}

void runBlockAction(OptionAction action, EditorState& state, const Node& node)
{
    // Other actions return before apply, so they never send an empty transaction to the state. A
    // duplicate is inserted as a copy at the path following the node's own, while the node itself
    // stays in place.
    Transaction transaction;
    if (action == OptionAction::delete_)
        transaction.deleteNode(node);
    else if (action == OptionAction::duplicate)
        transaction.insertNode(pathNext(node.path()), node.copy());
    else
        return;
    state.apply(std::move(transaction));
}

QString BlockColorEntry::icon() const
{
    return QStringLiteral("assets/icons/24x/color_format.svg");
}

QString BlockColorEntry::label() const
{
    return i18n("document.plugins.optionAction.color");
}

QWidget* BlockColorEntry::buildSubmenu(PopoverHandle& list, PopoverHandle& cell, const QWidget* context) const
{
    // The block is taken from the selection when the submenu is built; the callback then stays
    // with that block's path even if the selection moves. Without a block the caller still gets a
    // widget, just an empty one.
    const Node* node = selectedBlock(state_);
    if (!node)
        return new QWidget;
    const AppThemeColors& colors = themeColorsOf(context);
    const Path path = node->path();
    EditorState* state = &state_;
    auto* grid = new ColorOptionGrid(
        blockColorOptions(colors, *node), gridSelection(storedColorAttribute(colors, *node, "bgColor")),
        [state, path, list = &list, cell = &cell](const ColorOption& option, int) {
            if (state->getNodeAtPath(path)) {
                Transaction transaction;
                // Stores the id instead of the colour, so the block follows the theme when it
                // changes. Choosing the default writes its id too; it does not remove the
                // attribute.
                transaction.updateAttributesAtPath(path, Json{{"bgColor", option.id.toStdString()}});
                state->apply(std::move(transaction));
            }
            closeOptionMenus(list, cell);
        });
    grid->setObjectName(QStringLiteral("blockColorMenu"));
    return grid;
}

QString BlockAlignEntry::icon() const
{
    // Read from the selected block at each call, so the entry shows the alignment in force.
    return alignOptionIcon(currentBlockAlign(state_));
}

QString BlockAlignEntry::label() const
{
    return i18n("document.plugins.optionAction.align");
}

QWidget* BlockAlignEntry::buildSubmenu(PopoverHandle& list, PopoverHandle& cell, const QWidget*) const
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("blockAlignMenu"));
    const Node* node = selectedBlock(state_);
    if (!node)
        return box;
    // The layout gives the rows added to it to the box as children, so they are deleted with it.
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const Path path = node->path();
    EditorState* state = &state_;
    for (const OptionAlignType type : {OptionAlignType::left, OptionAlignType::center, OptionAlignType::right}) {
        column->addWidget(new MenuItemRow(alignOptionIcon(type), alignOptionLabel(type),
                                          [state, path, type, list = &list, cell = &cell] {
                                              // The alignment is read again at the time of the
                                              // choice, and picking the one in force makes no
                                              // transaction. A block without "align" reads as
                                              // center, so choosing center there leaves the
                                              // attribute unset.
                                              if (state->getNodeAtPath(path) && type != currentBlockAlign(*state)) {
                                                  Transaction transaction;
                                                  transaction.updateAttributesAtPath(
                                                      path, Json{{"align", alignOptionName(type).toStdString()}});
                                                  state->apply(std::move(transaction));
                                              }
                                              closeOptionMenus(list, cell);
                                          }));
    }
    return box;
}

QString TableColorEntry::icon() const
{
    return QStringLiteral("assets/icons/24x/color_format.svg");
}

QString TableColorEntry::label() const
{
    return i18n("document.plugins.table.bgColor");
}

QWidget* TableColorEntry::buildSubmenu(PopoverHandle& list, PopoverHandle& cell, const QWidget* context) const
{
    const AppThemeColors& colors = themeColorsOf(context);
    const Node* colorCell = tableColorCell(table_, position_, direction_);
    const std::string_view key = direction_ == TableDirection::col ? "colBackgroundColor" : "rowBackgroundColor";
    // Without a matching cell there is no current colour: the grid marks nothing and any choice
    // writes its id.
    const std::optional<QColor> current = colorCell ? storedColorAttribute(colors, *colorCell, key) : std::nullopt;
    EditorState* state = &state_;
    const Path tablePath = table_.path();
    // Copied into locals so that the callback captures values and does not depend on this entry or
    // its table_ reference, which must be valid only while the submenu is being built.
    const int position = position_;
    const TableDirection direction = direction_;
    auto* grid = new ColorOptionGrid(
        tableColorOptions(colors, table_), gridSelection(current),
        [state, tablePath, position, direction, current, list = &list, cell = &cell](const ColorOption& option, int) {
            // The comparison uses the colour captured when the submenu was built. If that was
            // tint2, choosing tint2 passes an empty string and choosing tint3 passes
            // "them_color_tint3".
            if (const Node* table = state->getNodeAtPath(tablePath))
                TableActions::setBackgroundColor(*state, *table, position, tableColorChoice(option, current),
                                                 direction);
            closeOptionMenus(list, cell);
        });
    grid->setObjectName(QStringLiteral("tableColorMenu"));
    return grid;
}

} // namespace mofan
