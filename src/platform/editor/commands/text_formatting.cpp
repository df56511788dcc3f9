/*
 * Toggles character formatting, block types and check marks over the selection. The text functions
 * cut the selection into per-block pieces with selectedText; the block type functions collect
 * whole blocks with selectedTextBlocks and hand them to convertBlocks. The toggles first read what
 * is selected to choose between setting and removing, then gather the edits in one Transaction and
 * apply it. A caret has no text to format, so toggleTextAttribute stores the style in the state,
 * where insertTextAtSelection picks it up.
 */
#include "platform/editor/commands/text_formatting.h"

#include "platform/editor/commands/block_editing.h"
#include "platform/editor/commands/text_input.h"
#include "platform/editor/commands/text_navigation.h"
#include "platform/editor/model/text_attributes.h"
#include "platform/editor/state/editor_state.h"
#include "records/value.h"

#include <algorithm>
#include <unordered_set>

namespace mofan {

namespace {

// A selected piece of one block's text.
struct TextRange {
    Node* node;
    int start;
    int end;
};

// The range must be normalized: its start offset is used for the first node and its end offset for
// the last, with text nodes between taken whole. Selecting from offset 3 of "Hello" to offset 2 of
// "World" gives [3, 5) and [0, 2).
std::vector<TextRange> selectedText(const EditorState& state, const Selection& range)
{
    std::vector<TextRange> pieces;
    const auto nodes = state.document().nodesInSelection(range);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (!nodes[i]->hasDelta())
            continue;
        const int length = textLength(*nodes[i]);
        const int start = i == 0 ? std::clamp(range.start.offset, 0, length) : 0;
        // Using start as the lower bound keeps the clamp valid and the piece from running
        // backwards.
        const int end = i + 1 == nodes.size() ? std::clamp(range.end.offset, start, length) : length;
        if (end > start)
            pieces.push_back({nodes[i], start, end});
    }
    return pieces;
}

bool isStandardTextType(const QString& type)
{
    return type == u"paragraph" || type == u"heading" || type == u"quote" || isListType(type);
}

// The selected text blocks of the standard types, outermost only: a block
// inside another converted one moves with it.
std::vector<Node*> selectedTextBlocks(const EditorState& state)
{
    std::vector<Node*> blocks;
    if (!state.selection())
        return blocks;
    std::unordered_set<const Node*> taken;
    for (Node* node : state.document().nodesInSelection(*state.selection())) {
        if (!node->hasDelta() || !isStandardTextType(node->type()))
            continue;
        // The test sees only blocks already collected, so it relies on a parent being listed
        // before its descendants.
        const bool inside = std::ranges::any_of(blocks, [node](const Node* b) { return b->isAncestorOf(*node); });
        if (!inside)
            blocks.push_back(node);
    }
    return blocks;
}

bool convertBlocks(EditorState& state, const std::vector<Node*>& blocks, const QString& type, const Json& changes)
{
    if (blocks.empty())
        return false;
    Transaction transaction;
    for (const Node* block : blocks) {
        // A block already of this type and level is left out; a missing level in changes compares
        // as null. If no block needs work, the call still answers true.
        if (block->type() == type && jsonEqual(block->attribute("level"), changes.value("level", Json())))
            continue;
        replaceBlockType(transaction, *block, type, changes);
    }
    state.apply(std::move(transaction));
    return true;
}

} // namespace

bool carriesAttribute(const Json& attributes, const char* attribute)
{
    if (!attributes.is_object())
        return false;
    const auto it = attributes.find(attribute);
    return it != attributes.end() && !it->is_null() && *it != false;
}

std::vector<Json> selectedRunAttributes(const EditorState& state)
{
    std::vector<Json> runs;
    if (!state.selection() || state.selection()->isCollapsed())
        return runs;
    for (const auto& piece : selectedText(state, state.selection()->normalized())) {
        const Delta selected = piece.node->delta()->slice(piece.start, piece.end);
        for (const auto& op : selected.operations())
            runs.push_back(op.attributes);
    }
    return runs;
}

bool toggleSelectedBlockType(EditorState& state, const QString& type)
{
    const auto blocks = selectedTextBlocks(state);
    const bool all = !blocks.empty() && std::ranges::all_of(blocks, [&](const Node* block) { return block->type() == type; });
    // Setting these to null keeps a heading's level or a to-do item's check mark from staying on
    // the converted block.
    const Json changes{{"level", nullptr}, {"checked", nullptr}, {"number", nullptr}};
    return convertBlocks(state, blocks, all ? QStringLiteral("paragraph") : type, changes);
}

bool toggleTextAttribute(EditorState& state, const char* attribute, const Json& value)
{
    if (!state.selection())
        return false;
    const Selection range = state.selection()->normalized();
    if (range.isCollapsed()) {
        Node* node = state.getNodeAtPath(range.end.path);
        if (!node || !node->hasDelta())
            return false;
        Json style = state.toggledStyle().is_object() ? state.toggledStyle() : Json::object();
        const Json current = composeAttributes(attributesForTyping(*node, range.end.offset), style, false);
        // Removal is stored as null, not by erasing the key: after bold text the inherited bold
        // would otherwise come back when insertTextAtSelection composes this style with the typing
        // attributes.
        style[attribute] = carriesAttribute(current, attribute) ? Json() : value;
        state.setToggledStyle(std::move(style));
        return true;
    }
    const auto pieces = selectedText(state, range);
    if (pieces.empty())
        return false;
    bool all = true;
    for (const auto& piece : pieces) {
        const Delta selected = piece.node->delta()->slice(piece.start, piece.end);
        // One run without the attribute is enough to set it everywhere: bold "ab" with plain "cd"
        // becomes all bold, and a second toggle removes it.
        for (const auto& op : selected.operations())
            all = all && carriesAttribute(op.attributes, attribute);
    }
    Transaction transaction;
    // formatText takes a length after the start, so a piece [3, 5) is passed as 3 and 2.
    for (const auto& piece : pieces)
        transaction.formatText(*piece.node, piece.start, piece.end - piece.start, Json{{attribute, all ? Json() : value}});
    state.apply(std::move(transaction));
    return true;
}

bool setTextAttribute(EditorState& state, const Selection& range, const char* attribute, const Json& value)
{
    const auto pieces = selectedText(state, range.normalized());
    if (pieces.empty())
        return false;
    Transaction transaction;
    for (const auto& piece : pieces)
        transaction.formatText(*piece.node, piece.start, piece.end - piece.start, Json{{attribute, value}});
    state.apply(std::move(transaction));
    return true;
}

bool toggleHeading(EditorState& state, int level)
{
    const auto blocks = selectedTextBlocks(state);
    // Both type and level must match: headings of levels 1 and 2 toggled to 2 all become level 2,
    // and the next toggle gives paragraphs.
    const bool allAtLevel = !blocks.empty() && std::ranges::all_of(blocks, [level](const Node* block) {
        return block->type() == u"heading" && block->attribute("level") == level;
    });
    if (allAtLevel)
        return convertBlocks(state, blocks, QStringLiteral("paragraph"), Json{{"level", nullptr}});
    return convertBlocks(state, blocks, QStringLiteral("heading"),
                         Json{{"level", level}, {"checked", nullptr}, {"number", nullptr}});
}

bool convertSelectedBlocksToParagraphs(EditorState& state)
{
    return convertBlocks(state, selectedTextBlocks(state), QStringLiteral("paragraph"),
                         Json{{"level", nullptr}, {"checked", nullptr}, {"number", nullptr}});
}

bool toggleTodoItems(EditorState& state)
{
    if (!state.selection())
        return false;
    std::vector<Node*> items;
    // Nested items are collected along with their parents, since setting an attribute moves no
    // block.
    for (Node* node : state.document().nodesInSelection(*state.selection())) {
        if (node->type() == u"todo_list")
            items.push_back(node);
    }
    if (items.empty())
        return false;
    // An item without a checked attribute counts as unchecked, so one such item makes the toggle
    // check them all.
    const bool allChecked = std::ranges::all_of(items, [](const Node* item) { return item->attribute("checked") == true; });
    Transaction transaction;
    for (const Node* item : items)
        transaction.updateNode(*item, Json{{"checked", !allChecked}});
    state.apply(std::move(transaction));
    return true;
}

} // namespace mofan
