/*
 * Lists the default slash menu items, each pairing a label, a glyph, keywords and an insert
 * function. A chosen item's handler builds fresh nodes from the state at that moment and hands
 * them to the block insertion commands, which place them at the caret. textBlock covers the items
 * that differ only in block type and attributes; image, divider and table bring functions of their
 * own.
 */
#include "platform/editor/view/overlays/standard_selection_menu_items.h"

#include "platform/editor/commands/block_insertion.h"
#include "platform/editor/state/editor_state.h"
#include "platform/editor/view/overlays/glyph_icon.h"

namespace mofan {

namespace {

// A unique_ptr cannot be moved out of an initializer list, so the list is filled by push_back.
Node::Children one(std::unique_ptr<Node> node)
{
    Node::Children list;
    list.push_back(std::move(node));
    return list;
}

// `name` serves as text name and id at once. It is kept as a pointer and so must be a literal; the
// label is looked up on every call, through a copy of the lookup.
SelectionMenuItem item(const EditorTextLookup& texts, const char* name, const char* english, const char* glyph,
                       QStringList keywords, std::function<void(EditorState&)> insert)
{
    return {[texts, name, english] { return editorText(texts, name, english); },
            glyphIconBuilder(QString::fromUtf8(glyph)), std::move(keywords),
            [insert = std::move(insert)](EditorState& state, SelectionMenu&) { insert(state); },
            QString::fromUtf8(name)};
}

std::function<void(EditorState&)> textBlock(const char* type, Json attributes = Json::object())
{
    const QString name = QString::fromUtf8(type);
    // The node is made when the item is chosen, so choosing it twice gives two separate blocks.
    return [name, attributes](EditorState& state) {
        insertBlocksAtCaret(state, one(emptyBlockLikeCaret(state, name, attributes)));
    };
}

} // namespace

std::function<QWidget*(EditorState&, bool, const SelectionMenuStyle&, QWidget*)> glyphIconBuilder(QString glyph)
{
    return [glyph](EditorState&, bool highlighted, const SelectionMenuStyle& style, QWidget* parent) -> QWidget* {
        // The colour is fixed when the icon is made, which is why a row builds a new icon when its
        // highlight changes.
        return new GlyphIcon(glyph, highlighted ? style.selectedIcon : style.itemIcon, parent);
    };
}

std::vector<SelectionMenuItem> standardSelectionMenuItems(const EditorTextLookup& texts)
{
    const auto insertImage = [](EditorState& state) {
        insertBlocksAtCaret(state, one(Node::create(QStringLiteral("image"), {{"url", ""}})));
    };
    std::vector<SelectionMenuItem> items;
    items.push_back(item(texts, "text", "Text", "T", {"text"}, textBlock("paragraph")));
    items.push_back(item(texts, "heading1", "H1", "H1", {"heading 1, h1"}, textBlock("heading", {{"level", 1}})));
    items.push_back(item(texts, "heading2", "H2", "H2", {"heading 2, h2"}, textBlock("heading", {{"level", 2}})));
    items.push_back(item(texts, "heading3", "H3", "H3", {"heading 3, h3"}, textBlock("heading", {{"level", 3}})));
    items.push_back(item(texts, "image", "Image", "\u25a3", {"image", "photo", "picture", "img"}, insertImage));
    items.push_back(item(texts, "bulletedList", "Bulleted List", "\u2022", {"bulleted list", "list", "unordered list"},
                         textBlock("bulleted_list")));
    items.push_back(item(texts, "numberedList", "Numbered List", "1.", {"numbered list", "list", "ordered list"},
                         textBlock("numbered_list")));
    items.push_back(item(texts, "checkbox", "Checkbox", "\u2611", {"todo list", "list", "checkbox list"},
                         textBlock("todo_list", {{"checked", false}})));
    items.push_back(item(texts, "quote", "Quote", "\u201c", {"quote", "refer"}, textBlock("quote")));
    items.push_back(item(texts, "divider", "Divider", "\u2014", {"horizontal rule", "divider"}, [](EditorState& state) {
        Node::Children blocks;
        // Index 1 below is the paragraph, the second of these two blocks.
        blocks.push_back(Node::create(QStringLiteral("divider")));
        blocks.push_back(emptyBlockLikeCaret(state, QStringLiteral("paragraph")));
        // An empty caret block stays, after the new paragraph.
        insertBlocksAtCaret(state, std::move(blocks), {1}, EmptyCaretBlock::kept);
    }));
    items.push_back(item(texts, "table", "Table", "\u25a6", {"table"}, [](EditorState& state) { insertTableAtCaret(state); }));
    return items;
}

} // namespace mofan
