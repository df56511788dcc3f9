/*
 * Holds the fixed choices behind the block and table menus and the translation between stored
 * values and what is shown. The functions keep no state of their own between calls beyond constant
 * lookup lists; theme, node and editor state come in as arguments, and labels go through the
 * localization. A stored colour text passes through storedColorValue, which tries the known ids in
 * resolveColorId before it parses the text as a colour. The last functions read the selection and
 * the node tree for the menus and for block selections.
 */
#include "editor/actions/block_options.h"

#include "kit/i18n/localization.h"
#include "kit/theme/app_theme_colors.h"
#include "platform/editor/model/color_text.h"
#include "platform/editor/model/delta.h"
#include "platform/editor/model/node.h"
#include "platform/editor/state/editor_state.h"
#include "records/json.h"

#include <stdexcept>

namespace mofan {

namespace {

// The block types that get the colour submenu. The match is exact and case-sensitive, so a new
// text block type has no colour entry until it is listed here.
bool isColorableBlockType(const QString& type)
{
    static const QStringList types = {QStringLiteral("paragraph"),     QStringLiteral("heading"),
                                      QStringLiteral("bulleted_list"), QStringLiteral("numbered_list"),
                                      QStringLiteral("quote"),         QStringLiteral("todo_list"),
                                      QStringLiteral("callout")};
    return types.contains(type);
}

} // namespace

// Has to be asked separately: blockOptionActions does not check for "page" and would still return
// delete and duplicate for it.
bool blockTypeHasActions(const QString& type)
{
    return type != u"page";
}

std::vector<OptionAction> blockOptionActions(const QString& type)
{
    // "heading" gives delete, duplicate, divider, color; "image" ends in divider, align instead; a
    // type in neither group keeps the first two. The divider is only added together with a submenu
    // entry, so it never ends the list.
    std::vector<OptionAction> actions{OptionAction::delete_, OptionAction::duplicate};
    if (isColorableBlockType(type)) {
        actions.push_back(OptionAction::divider);
        actions.push_back(OptionAction::color);
    } else if (type == u"image") {
        actions.push_back(OptionAction::divider);
        actions.push_back(OptionAction::align);
    }
    return actions;
}

QString optionActionLabel(OptionAction action)
{
    switch (action) {
    case OptionAction::delete_:
        return i18n("document.plugins.optionAction.delete");
    case OptionAction::duplicate:
        return i18n("document.plugins.optionAction.duplicate");
    case OptionAction::turnInto:
        return i18n("document.plugins.optionAction.turnInto");
    case OptionAction::moveUp:
        return i18n("document.plugins.optionAction.moveUp");
    case OptionAction::moveDown:
        return i18n("document.plugins.optionAction.moveDown");
    case OptionAction::color:
        return i18n("document.plugins.optionAction.color");
    case OptionAction::align:
        return i18n("document.plugins.optionAction.align");
    case OptionAction::divider:
        break;
    }
    // Reached for the divider, so a caller walking the result of blockOptionActions has to handle
    // dividers before it asks for labels.
    throw std::logic_error("Divider does not have description");
}

QString optionActionIcon(OptionAction action)
{
    switch (action) {
    case OptionAction::delete_:
        return QStringLiteral("assets/icons/16x/delete.svg");
    case OptionAction::duplicate:
        return QStringLiteral("assets/icons/16x/copy.svg");
    case OptionAction::color:
        return QStringLiteral("assets/icons/24x/color_format.svg");
    // Covers align as well, whose icon depends on the current alignment and comes from
    // alignOptionIcon instead.
    default:
        return {};
    }
}

// The name serves three purposes: the value stored in "align", the end of the translation key and
// part of the icon's file name. For left these are "left", "document.plugins.optionAction.left"
// and "align_left.svg", so changing a string here changes all of them.
QString alignOptionName(OptionAlignType type)
{
    switch (type) {
    case OptionAlignType::left:
        return QStringLiteral("left");
    case OptionAlignType::right:
        return QStringLiteral("right");
    case OptionAlignType::center:
        break;
    }
    return QStringLiteral("center");
}

QString alignOptionLabel(OptionAlignType type)
{
    return i18n(QStringLiteral("document.plugins.optionAction.") + alignOptionName(type));
}

QString alignOptionIcon(OptionAlignType type)
{
    return QStringLiteral("assets/icons/16x/align_%1.svg").arg(alignOptionName(type));
}

QString tableOptionLabel(TableOptionAction action)
{
    switch (action) {
    case TableOptionAction::addAfter:
        return i18n("document.plugins.table.addAfter");
    case TableOptionAction::addBefore:
        return i18n("document.plugins.table.addBefore");
    case TableOptionAction::delete_:
        return i18n("document.plugins.table.delete");
    case TableOptionAction::duplicate:
        return i18n("document.plugins.table.duplicate");
    case TableOptionAction::clear:
        return i18n("document.plugins.table.clear");
    case TableOptionAction::bgColor:
        break;
    }
    return i18n("document.plugins.table.bgColor");
}

QString tableOptionIcon(TableOptionAction action)
{
    switch (action) {
    // Both insertions share one icon; only their labels tell them apart.
    case TableOptionAction::addAfter:
    case TableOptionAction::addBefore:
        return QStringLiteral("assets/icons/16x/add.svg");
    case TableOptionAction::delete_:
        return QStringLiteral("assets/icons/16x/delete.svg");
    case TableOptionAction::duplicate:
        return QStringLiteral("assets/icons/16x/copy.svg");
    case TableOptionAction::clear:
        return QStringLiteral("assets/icons/16x/close.svg");
    case TableOptionAction::bgColor:
        break;
    }
    return QStringLiteral("assets/icons/24x/color_format.svg");
}

QString tintId(FlowyTint tint)
{
    // The enum counts from 0 and the ids from 1, so tint1 becomes "them_color_tint1". Documents
    // store this exact spelling, and with another one their saved colours would no longer resolve.
    return QStringLiteral("them_color_tint%1").arg(static_cast<int>(tint) + 1);
}

QString tintLabel(FlowyTint tint)
{
    // Indexed by the enum value, so the order must follow FlowyTint: tint3 has index 2, the key
    // "editor.lightLightTint3" and the fallback "Light Pink".
    static const char* const englishNames[] = {"Purple", "Pink",  "Light Pink", "Orange", "Yellow",
                                               "Lime",   "Green", "Aqua",       "Blue"};
    const int index = static_cast<int>(tint);
    const QString key = QStringLiteral("editor.lightLightTint%1").arg(index + 1);
    // Without the translations the component's own English name.
    return Localization::instance().contains(key) ? i18n(key) : QString::fromLatin1(englishNames[index]);
}

QColor tintColor(FlowyTint tint, const AppThemeColors& colors)
{
    switch (tint) {
    case FlowyTint::tint1:
        return colors.tint1;
    case FlowyTint::tint2:
        return colors.tint2;
    case FlowyTint::tint3:
        return colors.tint3;
    case FlowyTint::tint4:
        return colors.tint4;
    case FlowyTint::tint5:
        return colors.tint5;
    case FlowyTint::tint6:
        return colors.tint6;
    case FlowyTint::tint7:
        return colors.tint7;
    case FlowyTint::tint8:
        return colors.tint8;
    case FlowyTint::tint9:
        break;
    }
    return colors.tint9;
}

std::optional<QColor> resolveColorId(const AppThemeColors& colors, const Node& node, const QString& text)
{
    // Compares with the output of tintId, so reading and writing share a single definition of the
    // ids.
    for (const FlowyTint tint : kAllTints) {
        if (text == tintId(tint))
            return tintColor(tint, colors);
    }
    // The one id whose colour depends on the node: the same stored text shows differently in a
    // callout than in a paragraph. Transparent is a real result here, distinct from the empty one
    // that means the text is no known id.
    if (text == QLatin1String(kDefaultBlockColorId))
        return node.type() == u"callout" ? colors.hoverBG3 : QColor(Qt::transparent);
    if (text == QLatin1String(kTableCellDefaultColorId))
        return colors.surface;
    return std::nullopt;
}

std::optional<QColor> storedColorValue(const AppThemeColors& colors, const Node& node, const QString& text)
{
    // Tests whether a colour was found, not whether it is visible, so a transparent default is
    // returned here and is not parsed as text.
    if (auto color = resolveColorId(colors, node, text))
        return color;
    return parseColorText(text);
}

Node* selectedBlock(const EditorState& state)
{
    const auto& selection = state.selection();
    // Null both without a selection and when the start path leads to no node, so callers need only
    // one check.
    return selection ? state.getNodeAtPath(selection->start.path) : nullptr;
}

OptionAlignType currentBlockAlign(const EditorState& state)
{
    const Node* node = selectedBlock(state);
    if (!node)
        return OptionAlignType::center;
    // A missing value, or one that is not a string, equals neither text below and so falls through
    // to center.
    const Json& align = node->attribute("align");
    if (align == "left")
        return OptionAlignType::left;
    if (align == "right")
        return OptionAlignType::right;
    return OptionAlignType::center;
}

Position blockSelectionEnd(const Node& node)
{
    // Follows the last child at each level until a node has none. For a list item with children A
    // and B, where B holds C, the end lies in C.
    const Node* last = &node;
    while (last->childCount() > 0)
        last = last->lastChild();
    const auto delta = last->delta();
    // The offset is the length of that node's text, so five characters give 5. A node without a
    // delta, one that holds no text, ends at offset 0.
    return Position{last->path(), delta ? delta->length() : 0};
}

} // namespace mofan
