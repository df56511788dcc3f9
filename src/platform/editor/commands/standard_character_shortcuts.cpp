/*
 * Builds the ordered list of typing rules, each tying one typed character to a handler that
 * answers true when it has consumed that character. Several rules wait for the same character, so
 * their place in the list matters: the narrow ones stand before the general ones. The Enter
 * handlers for lists and headings check the block where the selection ends, while the markdown
 * handlers bind a marker or an attribute to a shared conversion. The slash rule types its
 * character before it opens the menu.
 */
#include "platform/editor/commands/standard_character_shortcuts.h"

#include "platform/editor/commands/block_editing.h"
#include "platform/editor/commands/editor_command_hooks.h"
#include "platform/editor/commands/markdown_syntax.h"
#include "platform/editor/commands/text_input.h"
#include "platform/editor/state/editor_state.h"

namespace mofan {

namespace {

// Enter in a list item: an empty item leaves the list, any other splits into
// a new item of the same kind (a new to-do is unchecked).
bool enterInListItem(EditorState& state, const QString& type)
{
    if (!state.selection())
        return false;
    Node* node = state.getNodeAtPath(state.selection()->end.path);
    if (!node || node->type() != type)
        return false;
    // A caret in an empty item leaves the list. A range that ends in an empty item goes on to the
    // split below instead.
    if (state.selection()->isCollapsed() && node->hasDelta() && node->plainText().isEmpty()) {
        leaveList(state, *node);
        return true;
    }
    return splitBlockAtCaret(state, type, type == u"todo_list" ? Json{{"checked", false}} : Json::object());
}

// Any block other than a heading answers false, which leaves Enter to the general rule further
// down the list.
bool enterInHeading(EditorState& state)
{
    if (!state.selection())
        return false;
    Node* node = state.getNodeAtPath(state.selection()->end.path);
    if (!node || node->type() != u"heading")
        return false;
    return splitBlockAtCaret(state, QStringLiteral("paragraph"));
}

} // namespace

bool slashMenuAllowed(const EditorState& state)
{
    if (!state.selection())
        return false;
    const Node* node = state.getNodeAtPath(state.selection()->normalized().start.path);
    if (!node || !node->hasDelta())
        return false;
    // Climbs towards the page, whose own type is not tested because it has no parent. A paragraph
    // inside a table cell passes the first round but fails at the cell, so the answer is false.
    for (; node && node->parent(); node = node->parent()) {
        const QString& type = node->type();
        if (type != u"paragraph" && type != u"heading" && type != u"quote" && !isListType(type))
            return false;
    }
    return true;
}

CharacterShortcut slashCommandShortcut(std::function<void(EditorState&)> openMenu)
{
    return {QString::fromUtf8(slashMenuShortcutKey), QStringLiteral("/"), [openMenu](EditorState& state) {
                // The insertion stands last because it changes the document: without a menu, or in
                // a block that does not allow it, the chain stops earlier and the text is
                // untouched.
                if (!openMenu || !slashMenuAllowed(state) || !insertTextAtSelection(state, QStringLiteral("/")))
                    return false;
                openMenu(state);
                return true;
            }};
}

std::vector<CharacterShortcut> standardCharacterShortcuts(std::shared_ptr<const EditorCommandHooks> hooks)
{
    // Empty hooks take the place of null, so the slash handler below can read the pointer without
    // a check.
    if (!hooks)
        hooks = std::make_shared<const EditorCommandHooks>();
    std::vector<CharacterShortcut> list;
    list.reserve(28);
    const auto add = [&list](const char* key, const char* character, std::function<bool(EditorState&)> handler) {
        list.push_back({QString::fromUtf8(key), QString::fromUtf8(character), std::move(handler)});
    };
    const auto listEnter = [](const char* type) {
        const QString name = QString::fromUtf8(type);
        return [name](EditorState& s) { return enterInListItem(s, name); };
    };
    const auto todo = [](const char* marker, bool checked) {
        const QString text = QString::fromUtf8(marker);
        return [=](EditorState& s) { return convertTodoSyntax(s, text, checked); };
    };
    // `attribute` is kept as a bare pointer, which holds because the callers pass string literals;
    // text built at run time could be gone when the handler runs.
    const auto single = [](char typed, const char* attribute) {
        return [=](EditorState& s) { return formatSingleCharacterWrap(s, QLatin1Char(typed), attribute); };
    };
    const auto pair = [](char typed, const char* attribute) {
        return [=](EditorState& s) { return formatDoubleCharacterWrap(s, QLatin1Char(typed), attribute); };
    };
    const auto divider = [](char typed) {
        return [=](EditorState& s) { return convertDividerSyntax(s, QLatin1Char(typed)); };
    };

    add("insert new block after bulleted list", "\n", listEnter("bulleted_list"));
    add("insert new block after todo list", "\n", listEnter("todo_list"));
    add("insert new block after numbered list", "\n", listEnter("numbered_list"));
    add("insert new block after heading", "\n", enterInHeading);
    // Splits without asking for the block's type, so it must follow the list and heading rules or
    // they would not get their turn.
    add("insert a new line", "\n", [](EditorState& s) { return splitBlockAtCaret(s, QStringLiteral("paragraph")); });
    list.push_back(slashCommandShortcut([hooks](EditorState& s) {
        if (hooks->showSlashMenu)
            hooks->showSlashMenu(s);
    }));
    add("format asterisk to bulleted list", " ", [](EditorState& s) { return convertBulletedListSyntax(s, QStringLiteral("*")); });
    add("format minus to bulleted list", " ", [](EditorState& s) { return convertBulletedListSyntax(s, QStringLiteral("-")); });
    add("format number to numbered list", " ", convertNumberedListSyntax);
    add("format greater to quote", " ", convertQuoteSyntax);
    add("format sign to heading list", " ", convertHeadingSyntax);
    add("format empty square brackets to unchecked todo list", " ", todo("[]", false));
    add("format hyphen and empty square brackets to unchecked todo list", " ", todo("-[]", false));
    add("format filled square brackets to checked todo list", " ", todo("[x]", true));
    add("format hyphen and filled square brackets to checked todo list", " ", todo("-[x]", true));
    // The dividers precede the wraps on the same character, so a third "*" after "**" at the start
    // of a paragraph is tried as a divider first.
    add("convert minuses to a divider", "-", divider('-'));
    add("convert stars to a divider", "*", divider('*'));
    add("convert underscore to a divider", "_", divider('_'));
    // For "**text*" and a final "*", the single rule refuses because its opening is doubled, and
    // the pair rule further down formats the text.
    add("format the text surrounded by single backquote to code", "`", single('`', "code"));
    add("format the text surrounded by single underscore to italic", "_", single('_', "italic"));
    add("format the text surrounded by single asterisk to italic", "*", single('*', "italic"));
    add("format the text surrounded by single tilde to strikethrough", "~", single('~', "strikethrough"));
    // Three rules share this key; their characters tell them apart.
    add("format the text surrounded by double asterisks to bold", "~", pair('~', "strikethrough"));
    add("format the text surrounded by double asterisks to bold", "*", pair('*', "bold"));
    add("format the text surrounded by double underscores to bold", "_", pair('_', "bold"));
    add("format double hyphen into an em dash", "-", formatDoubleHyphenToEmDash);
    add("format the text surrounded by double asterisks to bold", ")", formatMarkdownLink);
    add("format = + > into \u21d2", ">", formatArrow);
    return list;
}

} // namespace mofan
