/*
 * Builds the ordered list of key commands, binding each key to a handler that answers handled or
 * ignored. Several commands share a key, and ignored is how one of them passes it on, so table
 * cell and block type rules stand before plain caret movement, deletion and indenting. Most
 * handlers wrap an editing function that takes the state; those that need the clipboard, a menu or
 * scrolling go through the shared hooks. The link commands first collect the addresses under the
 * selection and pass each through one filter before it is opened.
 */
#include "platform/editor/commands/standard_command_shortcuts.h"

#include "platform/editor/commands/block_editing.h"
#include "platform/editor/commands/caret_movement.h"
#include "platform/editor/commands/clipboard_commands.h"
#include "platform/editor/commands/editor_command_hooks.h"
#include "platform/editor/commands/table_navigation.h"
#include "platform/editor/commands/text_formatting.h"
#include "platform/editor/commands/text_navigation.h"
#include "platform/editor/state/editor_scroll_service.h"
#include "platform/editor/state/editor_state.h"

#include <QtCore/QUrl>

#include <algorithm>

namespace mofan {

namespace {

// The highlight that "toggle highlight" sets: the yellow of the highlight
// colours, at 30 % opacity.
constexpr const char* defaultHighlightColor = "0x4cffeb3b";

// Turns the yes or no of the editing functions into a shortcut result. A false must become
// ignored, or a later command on the same key would not be tried.
ShortcutResult answer(bool done)
{
    return done ? ShortcutResult::handled : ShortcutResult::ignored;
}

// Acts on a caret at offset 0 of a heading, quote or list block. Backspace at the start of the
// heading "Title" makes it a paragraph with the same text; pressed again, it is ignored here,
// because the block is now a paragraph, and goes on to the later backspace commands.
ShortcutResult convertToParagraph(EditorState& state)
{
    if (!state.selection() || !state.selection()->isCollapsed() || state.selection()->end.offset != 0)
        return ShortcutResult::ignored;
    Node* node = state.getNodeAtPath(state.selection()->end.path);
    if (!node || !node->hasDelta())
        return ShortcutResult::ignored;
    const QString& type = node->type();
    if (type != u"heading" && type != u"quote" && !isListType(type))
        return ShortcutResult::ignored;
    Transaction transaction;
    // The nulls stand for the heading level, the to-do state and the list number, which have no
    // meaning on a paragraph.
    replaceBlockType(transaction, *node, QStringLiteral("paragraph"),
                     Json{{"level", nullptr}, {"checked", nullptr}, {"number", nullptr}});
    // The path is read before the transaction is applied, while `node` is still the block in the
    // document. The new block takes the same place, so the caret stays at its start.
    transaction.setAfterSelection(Selection::collapsed({node->path(), 0}));
    state.apply(std::move(transaction));
    return ShortcutResult::handled;
}

// Jumps by the index of a top-level block and leaves the selection alone. With 12 blocks the
// bottom is index 11; an empty document is ignored, since its last index would be -1.
ShortcutResult scrollToEdge(EditorState& state, bool top)
{
    EditorScrollService* scroll = state.scrollService();
    const int blocks = state.document().root().childCount();
    if (!scroll || blocks == 0)
        return ShortcutResult::ignored;
    scroll->jumpTo(top ? 0 : blocks - 1);
    return ShortcutResult::handled;
}

// The links in the selection, each once; at a caret the link around it.
std::vector<QString> linksInSelection(const EditorState& state)
{
    std::vector<QString> links;
    if (!state.selection())
        return links;
    // Normalized so that a selection dragged backwards still gives the first block the start
    // offset and the last block the end offset.
    const Selection range = state.selection()->normalized();
    const auto nodes = state.document().nodesInSelection(range);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const auto text = nodes[i]->delta();
        if (!text)
            continue;
        // The first block is cut at the start offset, the last at the end offset, and those
        // between are taken whole. From offset 3 in the first of three blocks to offset 5 in the
        // third, the pieces are 3 to the end, all, and 0 to 5. In a single block both cuts apply.
        int start = i == 0 ? range.start.offset : 0;
        int end = i + 1 == nodes.size() ? range.end.offset : text->length();
        // An empty range would give an empty slice, so a caret looks at one character on each
        // side, within the text. At offset 4 of 10 characters it reads 3 to 5, and at offset 0 it
        // reads 0 to 1, so a link that merely touches the caret counts.
        if (range.isCollapsed()) {
            start = std::max(0, start - 1);
            end = std::min(text->length(), end + 1);
        }
        const Delta piece = text->slice(start, end);
        for (const auto& op : piece.operations()) {
            if (!op.attributes.is_object() || !op.attributes.contains("href") || !op.attributes["href"].is_string())
                continue;
            const QString href = QString::fromStdString(op.attributes["href"].get<std::string>());
            // One link may be split into several operations by other formatting, such as a bold
            // word inside it. The search keeps the address once, in document order.
            if (std::ranges::find(links, href) == links.end())
                links.push_back(href);
        }
    }
    // A caret between two adjacent links touches both; the one before it wins.
    if (range.isCollapsed() && links.size() > 1)
        links.resize(1);
    return links;
}

ShortcutResult openLinks(EditorState& state, const EditorCommandHooks& hooks)
{
    const auto links = linksInSelection(state);
    if (links.empty() || !hooks.openUrl)
        return ShortcutResult::ignored;
    // An address that the filter refuses is skipped without a message. The key still counts as
    // handled, because the selection did hold a link.
    for (const QString& link : links) {
        if (const auto address = openableLinkAddress(link))
            hooks.openUrl(*address);
    }
    return ShortcutResult::handled;
}

// Needs a range within one block that has text, since the menu is given a single range to work on.
ShortcutResult showLinkMenu(EditorState& state, const EditorCommandHooks& hooks)
{
    if (!state.selection() || state.selection()->isCollapsed() || !state.selection()->isSingleBlock()
        || !hooks.showLinkMenu)
        return ShortcutResult::ignored;
    const Selection range = state.selection()->normalized();
    Node* node = state.getNodeAtPath(range.start.path);
    if (!node || !node->hasDelta())
        return ShortcutResult::ignored;
    // True when each selected piece carries a link. If half of the selection is linked and half is
    // plain, the plain piece turns it false and the menu is told that this is not a link.
    bool isLink = true;
    const Delta selected = node->delta()->slice(range.start.offset, range.end.offset);
    for (const auto& op : selected.operations())
        isLink = isLink && op.attributes.is_object() && op.attributes.contains("href");
    hooks.showLinkMenu(state, range, isLink);
    return ShortcutResult::handled;
}

// Tab stays in the editor even when the blocks cannot move.
ShortcutResult indentOrKeep(EditorState& state, bool indent)
{
    if (!state.selection())
        return ShortcutResult::ignored;
    if (indent)
        indentSelectedBlocks(state);
    else
        outdentSelectedBlocks(state);
    return ShortcutResult::handled;
}

// Has the form that deleteBackwardTo expects of a function that finds the target offset. The line
// here is the text of the whole block, not a wrapped line on screen, so the answer is 0 wherever
// the caret is.
int lineStartOffset(const QString&, int)
{
    return 0;
}

} // namespace

std::optional<QUrl> openableLinkAddress(const QString& href)
{
    const QString text = href.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // Strict parsing keeps QUrl from repairing malformed text, so such an address fails the
    // validity test below instead of opening as something else.
    QUrl url(text, QUrl::StrictMode);
    if (url.scheme().isEmpty())
        url = QUrl(QStringLiteral("https://") + text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http" && scheme != u"https" && scheme != u"mailto"))
        return std::nullopt;
    // A web address needs a host, so "http:page" is refused. A mailto address has none by nature
    // and is exempt.
    if (scheme != u"mailto" && url.host().isEmpty())
        return std::nullopt;
    return url;
}

std::vector<CommandShortcut> findCommandShortcuts(std::function<bool(EditorState&, bool replace)> show,
                                                  KeyPlatform platform)
{
    std::vector<CommandShortcut> list;
    const auto add = [&](const char* key, const char* command, const char* macOs, bool replace) {
        const QString name = QString::fromUtf8(key);
        // The handler outlives this call, so it takes its own copies of `show` and `replace`. An
        // empty `show` makes the command ignored.
        list.emplace_back(
            name, [name] { return name; }, QString::fromUtf8(command),
            [show, replace](EditorState& state) {
                return show && show(state, replace) ? ShortcutResult::handled : ShortcutResult::ignored;
            },
            QString::fromUtf8(macOs), platform);
    };
    add("show the find dialog", "ctrl+f", "cmd+f", false);
    add("show the find and replace dialog", "ctrl+h", "cmd+h", true);
    return list;
}

std::vector<CommandShortcut> standardCommandShortcuts(std::shared_ptr<const EditorCommandHooks> hooks,
                                                      KeyPlatform platform)
{
    // Guarantees a non-null pointer, because the handlers below dereference it without a check.
    // Each of them holds a share of it, so the hooks live as long as the shortcuts do.
    if (!hooks)
        hooks = std::make_shared<const EditorCommandHooks>();
    std::vector<CommandShortcut> list;
    list.reserve(62);
    const auto add = [&list, platform](const char* key, const char* command, const char* macOs,
                                       CommandShortcut::Handler handler) {
        const QString name = QString::fromUtf8(key);
        list.emplace_back(name, [name] { return name; }, QString::fromUtf8(command), std::move(handler),
                          QString::fromUtf8(macOs), platform);
    };
    // In the helpers for moving and scrolling, a direction of -1 means backward or up and 1 means
    // forward or down; `extend` keeps the selection growing instead of moving a bare caret.
    const auto move = [](int direction, CaretStep step, bool extend) {
        return [=](EditorState& s) { return answer(moveCaretHorizontally(s, direction, step, extend)); };
    };
    const auto vertical = [hooks](int direction, bool extend) {
        return [=](EditorState& s) { return answer(moveCaretVertically(s, *hooks, direction, extend)); };
    };
    const auto toEdge = [](int direction, bool extend) {
        return [=](EditorState& s) { return answer(moveCaretToDocumentEdge(s, direction, extend)); };
    };
    // The cell functions already answer with a ShortcutResult, so they are not wrapped in
    // `answer`.
    const auto cells = [hooks](CellMove cellMove) {
        return [=](EditorState& s) { return moveBetweenCells(s, *hooks, cellMove); };
    };
    // `value` is what the attribute is set to: true for styles such as bold, a colour string for
    // the highlight. `attribute` is a bare pointer and has to be a string literal, as it is read
    // when the key is pressed.
    const auto format = [](const char* attribute, Json value) {
        return [=](EditorState& s) { return answer(toggleTextAttribute(s, attribute, value)); };
    };
    const auto heading = [](int level) { return [=](EditorState& s) { return answer(toggleHeading(s, level)); }; };
    const auto scrollPage = [hooks](int direction) {
        return [=](EditorState&) {
            if (!hooks->scrollByPage)
                return ShortcutResult::ignored;
            hooks->scrollByPage(direction);
            return ShortcutResult::handled;
        };
    };

    add("undo", "ctrl+z", "cmd+z", [](EditorState& s) { s.undo(); return ShortcutResult::handled; });
    add("redo", "ctrl+y,ctrl+shift+z", "cmd+shift+z", [](EditorState& s) { s.redo(); return ShortcutResult::handled; });
    // Three commands take plain backspace in turn: this one for typed blocks, then the stop at the
    // start of a cell, then ordinary deletion. Ordinary deletion has to stay last, or it would act
    // before the other two could claim the key.
    add("convert to paragraph", "backspace", "", convertToParagraph);
    add("Don't add new line in table cell", "enter", "", keepEnterInCell);
    // The cell moves stand before the caret moves on the same arrows, which get the key when the
    // cell move ignores it.
    add("Move to left cell if its at start of current cell", "arrow left", "", cells(CellMove::left));
    add("Move to right cell if its at the end of current cell", "arrow right", "", cells(CellMove::right));
    add("Move to up cell at same offset", "arrow up", "", cells(CellMove::up));
    add("Move to down cell at same offset", "arrow down", "", cells(CellMove::down));
    // Has to precede the indent commands: those report Tab as handled whenever there is a
    // selection, so after them no cell move would run.
    add("Navigate around the cells at same offset", "tab", "", cells(CellMove::next));
    add("Navigate around the cells at same offset in reverse", "shift+tab", "", cells(CellMove::previous));
    add("Stop at the beginning of the cell", "backspace", "", stopAtCellStart);
    add("backspace", "backspace, shift+backspace", "", [](EditorState& s) { return answer(deleteBackward(s)); });
    add("delete the left word", "ctrl+backspace", "alt+backspace",
        [](EditorState& s) { return answer(deleteBackwardTo(s, previousWordOffset)); });
    add("delete the left line", "ctrl+alt+backspace", "cmd+backspace",
        [](EditorState& s) { return answer(deleteBackwardTo(s, lineStartOffset)); });
    add("Delete Key", "delete, shift+delete", "", [](EditorState& s) { return answer(deleteForward(s)); });
    add("delete the right word", "ctrl+delete", "alt+delete",
        [](EditorState& s) { return answer(deleteForwardTo(s, nextWordOffset)); });
    add("move the cursor backward one character", "arrow left", "", move(-1, CaretStep::character, false));
    add("move the cursor at the start of line", "home", "cmd+arrow left", move(-1, CaretStep::blockEdge, false));
    add("move the cursor to the left word", "ctrl+arrow left", "alt+arrow left", move(-1, CaretStep::word, false));
    add("move the cursor left select", "shift+arrow left", "", move(-1, CaretStep::character, true));
    add("move cursor to select till start of line", "shift+home", "cmd+shift+arrow left", move(-1, CaretStep::blockEdge, true));
    add("move the cursor to select the left word", "ctrl+shift+arrow left", "alt+shift+arrow left", move(-1, CaretStep::word, true));
    add("move the cursor forward one character", "arrow right", "", move(1, CaretStep::character, false));
    add("move the cursor to the end of line", "end", "cmd+arrow right", move(1, CaretStep::blockEdge, false));
    add("move the cursor to the right word", "ctrl+arrow right", "alt+arrow right", move(1, CaretStep::word, false));
    add("move the cursor right select", "shift+arrow right", "", move(1, CaretStep::character, true));
    add("move cursor to select till end of line", "shift+end", "cmd+shift+arrow right", move(1, CaretStep::blockEdge, true));
    add("move the cursor to select the right word", "ctrl+shift+arrow right", "alt+shift+arrow right", move(1, CaretStep::word, true));
    add("move the cursor upward", "arrow up", "", vertical(-1, false));
    add("move cursor to start of file and select all", "ctrl+shift+arrow up", "cmd+shift+arrow up", toEdge(-1, true));
    add("move cursor to start of file", "ctrl+arrow up", "cmd+arrow up", toEdge(-1, false));
    add("move cursor up and select one line", "shift+arrow up", "", vertical(-1, true));
    add("move the cursor downward", "arrow down", "", vertical(1, false));
    add("move cursor to end of file and select all", "ctrl+shift+arrow down", "cmd+shift+arrow down", toEdge(1, true));
    add("move cursor to end of file", "ctrl+arrow down", "cmd+arrow down", toEdge(1, false));
    add("move cursor down and select one line", "shift+arrow down", "", vertical(1, true));
    // Plain Home and End scroll the document under the macOS keys, but move the caret to the edge
    // of its block under the default keys.
    add("scroll to the top of the document", "ctrl+home", "home", [](EditorState& s) { return scrollToEdge(s, true); });
    add("scroll to the bottom of the document", "ctrl+end", "end", [](EditorState& s) { return scrollToEdge(s, false); });
    add("toggle the todo list", "ctrl+enter", "cmd+enter", [](EditorState& s) { return answer(toggleTodoItems(s)); });
    add("toggle bold", "ctrl+b", "cmd+b", format("bold", true));
    add("toggle italic", "ctrl+i", "cmd+i", format("italic", true));
    add("toggle underline", "ctrl+u", "cmd+u", format("underline", true));
    add("toggle strikethrough", "ctrl+shift+s", "cmd+shift+s", format("strikethrough", true));
    add("toggle code", "ctrl+e", "cmd+e", format("code", true));
    add("toggle into Heading 1", "ctrl+shift+t", "cmd+shift+t", heading(1));
    add("toggle into Heading 2", "ctrl+shift+g", "cmd+shift+g", heading(2));
    add("toggle into Heading 3", "ctrl+shift+j", "cmd+shift+j", heading(3));
    add("toggle Body", "ctrl+shift+b", "cmd+shift+b",
        [](EditorState& s) { return answer(convertSelectedBlocksToParagraphs(s)); });
    add("toggle highlight", "ctrl+shift+h", "cmd+shift+h", format("bg_color", defaultHighlightColor));
    add("link menu", "ctrl+k", "cmd+k", [hooks](EditorState& s) { return showLinkMenu(s, *hooks); });
    // Limited to a caret, where at most one link is found. The next command has no such limit and
    // opens every accepted link in a range.
    add("open inline link", "alt+enter", "", [hooks](EditorState& s) {
        return s.selection() && s.selection()->isCollapsed() ? openLinks(s, *hooks) : ShortcutResult::ignored;
    });
    add("open links", "alt+shift+enter", "", [hooks](EditorState& s) { return openLinks(s, *hooks); });
    add("indent", "tab", "", [](EditorState& s) { return indentOrKeep(s, true); });
    add("outdent", "shift+tab", "", [](EditorState& s) { return indentOrKeep(s, false); });
    // Without a selection there is nothing to leave, so Escape is ignored and stays free for other
    // uses.
    add("exit the editing mode", "escape", "", [](EditorState& s) {
        if (!s.selection())
            return ShortcutResult::ignored;
        s.setSelectionType(std::nullopt);
        s.setSelection(std::nullopt);
        return ShortcutResult::handled;
    });
    add("scroll one page up", "page up", "", scrollPage(-1));
    add("scroll one page down", "page down", "", scrollPage(1));
    add("select all the selectable content", "ctrl+a", "cmd+a", [](EditorState& s) { return answer(selectAllContent(s)); });
    add("copy the selected content", "ctrl+c", "cmd+c", [hooks](EditorState& s) { return copySelection(s, *hooks); });
    add("paste the content", "ctrl+v", "cmd+v", [hooks](EditorState& s) { return pasteClipboard(s, *hooks); });
    add("paste the content as plain text", "ctrl+shift+v", "cmd+shift+v",
        [hooks](EditorState& s) { return pasteClipboardAsPlainText(s, *hooks); });
    add("cut the selected content", "ctrl+x", "cmd+x", [hooks](EditorState& s) { return cutSelection(s, *hooks); });
    return list;
}

} // namespace mofan
