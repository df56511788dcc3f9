#pragma once
// Copy, cut and paste of the standard command list, and the pieces they are
// made of: the selected blocks as a document of their own, and pasting blocks
// or plain text at the caret.
#include "platform/editor/commands/command_shortcut.h"
#include "platform/editor/model/document.h"

namespace mofan {

struct EditorCommandHooks;

// Copies of the selected blocks as the children of a new page (a block
// inside another selected one comes with its parent), the first and the last
// cut to the selection.
Document documentFromSelection(const Document& document, const Selection& selection);

// Pastes blocks at the caret in one transaction (a selected range is deleted
// first): a single text block joins the caret's text; several blocks split
// it, the first joining the text before the caret and the text after the
// caret joining the last; into an empty paragraph they go in its place. The
// caret ends after the pasted content. False without blocks or selection.
bool pasteBlocks(EditorState& state, Node::Children blocks);
// Plain text line by line: the first line joins the caret's text, further
// lines become paragraphs.
bool pastePlainText(EditorState& state, const QString& text);

// Writes the selected range as plain text and HTML; ignored at a caret.
ShortcutResult copySelection(EditorState& state, const EditorCommandHooks& hooks);
// Copies, then deletes the selected range.
ShortcutResult cutSelection(EditorState& state, const EditorCommandHooks& hooks);
// The clipboard's HTML as blocks when it has some, else its plain text.
ShortcutResult pasteClipboard(EditorState& state, const EditorCommandHooks& hooks);
ShortcutResult pasteClipboardAsPlainText(EditorState& state, const EditorCommandHooks& hooks);

} // namespace mofan
