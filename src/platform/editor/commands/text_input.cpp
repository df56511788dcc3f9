/*
 * Puts typed text into the document and works out the formatting it takes on.
 * insertTextAtSelection first deletes a selected range, then combines the result of
 * attributesForTyping with the toggled style and inserts the text in one transaction.
 * isTypedKeyText touches no state and judges a string alone.
 */
#include "platform/editor/commands/text_input.h"

#include "platform/editor/commands/delete_selection.h"
#include "platform/editor/commands/text_navigation.h"
#include "platform/editor/model/text_attributes.h"
#include "platform/editor/state/editor_state.h"

#include <algorithm>

namespace mofan {

namespace {

Json attributesAt(const Delta& text, int offset)
{
    const Delta piece = text.slice(offset, offset + 1);
    return piece.isEmpty() ? Json() : piece.operations().front().attributes;
}

} // namespace

Json attributesForTyping(const Node& node, int offset)
{
    const auto text = node.delta();
    if (!text || text->length() == 0)
        return nullptr;
    const int length = text->length();
    const bool atStart = offset <= 0;
    // A caret at offset 3 reads character 2; at 0 there is nothing before it, so character 0 is
    // read.
    Json attributes = attributesAt(*text, atStart ? 0 : std::min(offset, length) - 1);
    if (attributes.is_object() && attributes.contains("href")) {
        // The link is kept only when the next character has the same href, so text typed between
        // two different links, or at either end of the text, is not linked.
        const Json after = atStart || offset >= length ? Json() : attributesAt(*text, offset);
        const bool insideLink = after.is_object() && after.contains("href") && after["href"] == attributes["href"];
        if (!insideLink)
            attributes.erase("href");
    }
    return normalizedAttributes(std::move(attributes));
}

bool isTypedKeyText(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text[i];
        if (unit.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (unit.isSurrogate() || unit.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

bool insertTextAtSelection(EditorState& state, const QString& text)
{
    if (!state.selection())
        return false;
    Selection selection = state.selection()->normalized();
    // Copied before the deletion, so the insert uses the style as it stood before the state
    // changed.
    const Json toggled = state.toggledStyle();
    if (!selection.isCollapsed()) {
        deleteSelection(state, selection);
        if (!state.selection())
            return false;
        selection = *state.selection();
    }
    Node* node = state.getNodeAtPath(selection.end.path);
    if (!node || !node->hasDelta())
        return false;
    // Empty text still deletes a selected range and counts as success.
    if (text.isEmpty())
        return true;
    const int offset = std::clamp(selection.end.offset, 0, textLength(*node));
    Json attributes = composeAttributes(attributesForTyping(*node, offset), toggled, false);
    Transaction transaction;
    transaction.insertText(*node, offset, text, std::move(attributes));
    // size() counts UTF-16 units as the offsets do: a two-unit emoji typed at 4 leaves the caret
    // at 6.
    transaction.setAfterSelection(Selection::collapsed({node->path(), offset + static_cast<int>(text.size())}));
    state.apply(std::move(transaction), {.kind = EditKind::typing});
    return true;
}

} // namespace mofan
