#pragma once
// What the selection covers, as the editor's entries (the toolbars, the slash
// menu) and the AI blocks read it: the selected text with the selection it
// came from, whether the document has any text, the whole text of the
// selected blocks, and where a block made for the selection goes.
#include "platform/editor/model/selection.h"

#include <QString>

#include <memory>
#include <optional>

namespace mofan {

class EditorState;
class Node;

// A non-empty selected text and the (normalised) selection it was read from.
struct SelectedTextSnapshot {
    Selection selection;
    QString text;

    // {"selection": the selection, "text": the text}: what an AI block keeps
    // as its "selectionBackup".
    Json toJson() const;
};

// For a range: the selected part of every touched block with text, joined
// with "\n"; none for a caret, no selection, or an empty text (a selected
// image alone). Two selected empty paragraphs give "\n".
std::optional<SelectedTextSnapshot> selectedTextWithSelection(const EditorState& state);

// Whether some top-level block has a text with at least one run (nested
// blocks are not looked at).
bool documentHasText(const EditorState& state);

// The whole text of every touched block with text, each followed by "\n",
// trimmed at both ends; "" for a caret or no selection.
QString selectedBlocksText(const EditorState& state);

// Inserts `block` in one transaction, the selection unchanged: at [0]
// without a selection, at the caret's block (before it) for a caret, after
// the range's last block for a range, and always at the top level (after the
// top-level block that holds a deeper position). Returns the path used.
Path insertBlockAtSelection(EditorState& state, std::unique_ptr<Node> block);

} // namespace mofan
