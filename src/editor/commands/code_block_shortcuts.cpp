/*
 * Gives code blocks their own handling of certain typed characters and of the keys for leaving the
 * block, pasting, selecting all and indenting. The two public functions return lists of shortcuts
 * whose handlers get the editor state when they run, and the handlers first check that the
 * selection suits them. Outside a code block they decline, with false or ShortcutResult::ignored,
 * and change nothing. Edits to the text are put together as one transaction with the caret's new
 * place, then applied in one step.
 */
#include "editor/commands/code_block_shortcuts.h"

#include "platform/editor/commands/delete_selection.h"
#include "platform/editor/commands/editor_command_hooks.h"
#include "platform/editor/state/editor_state.h"

#include <algorithm>

namespace mofan {

namespace {

// The code block at the selection's end, when there is one with text.
Node* codeBlockAtSelection(const EditorState& state)
{
    if (!state.selection())
        return nullptr;
    Node* node = state.getNodeAtPath(state.selection()->end.path);
    return node && node->hasDelta() && node->type() == u"code" ? node : nullptr;
}

// Gives nothing for a selection that spans text, so typing, leaving the block and indenting
// decline there.
Node* codeBlockAtCaret(const EditorState& state)
{
    return state.selection() && state.selection()->isCollapsed() ? codeBlockAtSelection(state) : nullptr;
}

// The stored offset may lie outside the text, so it is brought into range before any edit uses it:
// offset 12 in a text of 9 becomes 9.
int caretOffset(const EditorState& state, const Node& code)
{
    return std::clamp(state.selection()->end.offset, 0, code.delta()->length());
}

// The offset must lie within the text, which callers ensure through caretOffset(). The caret ends
// up behind the insertion: two characters put in at 4 leave it at 6.
void insertPlainText(EditorState& state, Node& code, int offset, const QString& text, EditKind kind = EditKind::other)
{
    Transaction transaction;
    transaction.insertText(code, offset, text);
    transaction.setAfterSelection(Selection::collapsed({code.path(), offset + static_cast<int>(text.size())}));
    state.apply(std::move(transaction), {.kind = kind});
}

// Inserts the character literally and marks the edit as typing, unlike a paste, which keeps the
// kind `other`.
bool typeInCode(EditorState& state, const QString& character)
{
    Node* code = codeBlockAtCaret(state);
    if (!code)
        return false;
    insertPlainText(state, *code, caretOffset(state, *code), character, EditKind::typing);
    return true;
}

// Splits the block at the caret: with "abcdef" and the caret at 4, the block keeps "abcd" and a
// new paragraph after it gets "ef". At the end of the code nothing is deleted and the paragraph is
// empty. The tail is sliced off while the transaction is still being built, before apply() removes
// it from the block.
ShortcutResult insertParagraphAfterCode(EditorState& state)
{
    Node* code = codeBlockAtCaret(state);
    if (!code)
        return ShortcutResult::ignored;
    const int offset = caretOffset(state, *code);
    const Path after = pathNext(code->path());
    Transaction transaction;
    transaction.deleteText(*code, offset, code->delta()->length() - offset);
    transaction.insertNode(after, Node::paragraph(code->delta()->slice(offset)));
    transaction.setAfterSelection(Selection::collapsed({after, 0}));
    state.apply(std::move(transaction));
    return ShortcutResult::handled;
}

ShortcutResult pasteInCode(EditorState& state, const EditorCommandHooks& hooks)
{
    // Both ends have to be in one block, since codeBlockAtSelection() looks at the end alone and a
    // selection could start in a different block.
    if (!state.selection() || !state.selection()->isSingleBlock() || !codeBlockAtSelection(state))
        return ShortcutResult::ignored;
    if (!state.selection()->isCollapsed()) {
        // The selected text goes first, so that the paste replaces it. This happens before the
        // clipboard is read, so an empty clipboard still leaves the selection deleted.
        deleteSelection(state, *state.selection());
        if (!state.selection())
            return ShortcutResult::skipRemainingHandlers;
    }
    // Looked up after the deletion, which may have changed the document and moved the caret. With
    // no block at the caret or no text to paste, nothing is inserted, yet the key counts as
    // handled.
    Node* code = codeBlockAtCaret(state);
    const QString text = hooks.readClipboardText ? hooks.readClipboardText() : QString();
    if (code && !text.isEmpty())
        insertPlainText(state, *code, caretOffset(state, *code), text);
    return ShortcutResult::handled;
}

ShortcutResult selectAllInCode(EditorState& state)
{
    if (!state.selection() || !state.selection()->isSingleBlock())
        return ShortcutResult::ignored;
    Node* code = codeBlockAtSelection(state);
    if (!code)
        return ShortcutResult::ignored;
    // Sets the selection directly, without a transaction, as the document does not change.
    state.setSelection(Selection::single(code->path(), 0, code->delta()->length()));
    return ShortcutResult::handled;
}

// The start of the line holding the caret: lines are split at "\n" and the
// caret belongs to the first line whose span (its end included) holds it.
std::optional<int> lineStart(const QString& text, int caret)
{
    int start = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const int end = start + static_cast<int>(line.size());
        if (start <= caret && caret <= end)
            return start;
        // Steps over the "\n" as well. In "ab\ncd" the lines start at 0 and 3, so caret 2 belongs
        // to the first line and caret 3 to the second.
        start = end + 1;
    }
    return std::nullopt;
}

ShortcutResult indentCodeLine(EditorState& state, bool indent)
{
    Node* code = codeBlockAtCaret(state);
    if (!code)
        return ShortcutResult::ignored;
    const QString text = code->plainText();
    const int caret = caretOffset(state, *code);
    const auto start = lineStart(text, caret);
    // Inside a code block the key is reported as handled even when there is nothing to do, here
    // and below, so it is not offered on as ignored.
    if (!start)
        return ShortcutResult::handled;
    Transaction transaction;
    if (indent) {
        transaction.insertText(*code, *start, QStringLiteral("  "));
        transaction.setAfterSelection(Selection::collapsed({code->path(), caret + 2}));
    } else {
        // Less than two spaces, or a tab character, at the line's start is left alone.
        if (text.mid(*start, 2) != u"  ")
            return ShortcutResult::handled;
        transaction.deleteText(*code, *start, 2);
        // The caret moves back with the text but not past the line's start: for a line starting at
        // 3 and the caret at 4, it lands on 3 and not on 2, which is in the line before.
        transaction.setAfterSelection(Selection::collapsed({code->path(), std::max(*start, caret - 2)}));
    }
    state.apply(std::move(transaction));
    return ShortcutResult::handled;
}

} // namespace

std::vector<CharacterShortcut> codeBlockCharacterShortcuts()
{
    std::vector<CharacterShortcut> list;
    for (const char* character : {"\n", " ", "/", "_", "*", "~"}) {
        const QString text = QString::fromUtf8(character);
        // The lambda holds its own copy of the character, since it runs long after this loop has
        // ended.
        list.push_back({QString::fromUtf8(codeBlockCharacterKey), text,
                        [text](EditorState& state) { return typeInCode(state, text); }});
    }
    return list;
}

std::vector<CommandShortcut> codeBlockCommandShortcuts(std::shared_ptr<const EditorCommandHooks> hooks,
                                                       KeyPlatform platform)
{
    // The paste handler dereferences the hooks without a check, so a null pointer is replaced by a
    // default object here.
    if (!hooks)
        hooks = std::make_shared<const EditorCommandHooks>();
    // Keeps the bare pointer and makes the string when asked, so it may be given string literals
    // but not a buffer that goes away.
    const auto text = [](const char* description) {
        return [description] { return QString::fromUtf8(description); };
    };
    std::vector<CommandShortcut> list;
    list.emplace_back(QStringLiteral("insert a new paragraph next to the code block"),
                      text("Insert a new paragraph next to the code block"), QStringLiteral("shift+enter"),
                      insertParagraphAfterCode, QString(), platform);
    // The handler shares ownership of the hooks, which therefore live as long as this shortcut or
    // a copy of it.
    list.emplace_back(QStringLiteral("paste in codeblock"), text("Paste text in codeblock"), QStringLiteral("ctrl+v"),
                      [hooks](EditorState& state) { return pasteInCode(state, *hooks); }, QStringLiteral("cmd+v"),
                      platform);
    list.emplace_back(QStringLiteral("ctrl + a to select all content inside a code block"),
                      text("Select all content inside a code block"), QStringLiteral("ctrl+a"), selectAllInCode,
                      QStringLiteral("meta+a"), platform);
    list.emplace_back(QStringLiteral("tab to insert two spaces at the line start in code block"),
                      text("Insert two spaces at the line start in code block"), QStringLiteral("tab"),
                      [](EditorState& state) { return indentCodeLine(state, true); }, QString(), platform);
    list.emplace_back(QStringLiteral("shift + tab to delete two spaces at the line start in code block"),
                      text("Delete two spaces at the line start in code block"), QStringLiteral("shift+tab"),
                      [](EditorState& state) { return indentCodeLine(state, false); }, QString(), platform);
    return list;
}

} // namespace mofan
