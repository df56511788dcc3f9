/*
 * Builds the default floating toolbar items as data: an id, a group, a show test and a function
 * that makes the button. Making a button reads the editor state once to decide whether it looks
 * active; pressing it runs a command on that state, or opens a menu for links and colours. The
 * stored lambdas outlive the call that builds them, so they hold copies, numbers or pointers to
 * string literals and no references to its locals.
 */
#include "platform/editor/view/overlays/standard_floating_toolbar_items.h"

#include "platform/editor/commands/editor_command_hooks.h"
#include "platform/editor/commands/text_formatting.h"
#include "platform/editor/commands/toolbar_selection.h"
#include "platform/editor/model/node.h"
#include "platform/editor/view/editor_widget.h"
#include "platform/editor/view/overlays/color_menu.h"
#include "platform/editor/view/overlays/floating_toolbar_button.h"

#include <algorithm>

namespace mofan {

namespace {

using Test = std::function<bool(EditorState&)>;

// The block where the normalized selection starts, or null without a selection. The active tests
// for block types and directions look at this block alone.
const Node* startBlock(const EditorState& state)
{
    return state.selection() ? state.getNodeAtPath(state.selection()->normalized().start.path) : nullptr;
}

bool allRunsCarry(const EditorState& state, const char* attribute)
{
    // all_of is true for an empty list, so the empty case is ruled out first; otherwise a
    // selection without runs would count as carrying every attribute.
    const auto runs = selectedRunAttributes(state);
    return !runs.empty()
        && std::ranges::all_of(runs, [attribute](const Json& run) { return carriesAttribute(run, attribute); });
}

// `id` and `glyph` are copied into QStrings at once, so callers may pass pointers into temporary
// strings, as the heading items do.
FloatingToolbarItem button(const char* id, int group, Test isShown, const char* glyph, QString tooltip,
                           std::function<bool(const EditorState&)> isActive, std::function<void(EditorWidget&)> press)
{
    const QString text = QString::fromUtf8(glyph);
    return {QStringLiteral("editor.") + QString::fromUtf8(id), group, std::move(isShown),
            [=](EditorWidget& editor, QWidget* parent) -> QWidget* {
                // isActive is asked once, when the button is made, not on later changes of the
                // selection.
                auto* widget = new FloatingToolbarButton(text, tooltip, isActive(editor.state()), parent);
                // With the editor as context object, Qt drops the connection when the editor is
                // destroyed, which the captured reference depends on.
                QObject::connect(widget, &QAbstractButton::clicked, &editor, [&editor, press] { press(editor); });
                return widget;
            }};
}

// The colour item: the current colour is the last run's when every run has
// one; the reset entry shows when any run has one.
void openColorMenu(EditorWidget& editor, bool isTextColor, const EditorTextLookup& texts)
{
    const EditorState& state = editor.state();
    if (!state.selection())
        return;
    const char* attribute = isTextColor ? "font_color" : "bg_color";
    const auto runs = selectedRunAttributes(state);
    const bool any = std::ranges::any_of(runs, [&](const Json& run) { return carriesAttribute(run, attribute); });
    std::optional<QString> current;
    // A mixed selection has no current colour: with one coloured run and one plain run, `current`
    // stays empty while `any` is true.
    if (!runs.empty() && allRunsCarry(state, attribute) && runs.back()[attribute].is_string())
        current = QString::fromStdString(runs.back()[attribute].get<std::string>());
    ColorMenu::show(editor, *state.selection(), current, isTextColor, any, texts);
}

// Sets the direction of the selected text blocks, or takes it away when
// every one of them has it already (pressing the active item again).
void setTextDirection(EditorState& state, const char* direction)
{
    if (!state.selection())
        return;
    // Only blocks with a delta take part, so others in the selection neither get a direction nor
    // keep allHaveIt from being true.
    std::vector<const Node*> blocks;
    for (const Node* node : state.document().nodesInSelection(*state.selection())) {
        if (node->hasDelta())
            blocks.push_back(node);
    }
    if (blocks.empty())
        return;
    // With one "ltr" block and one without a direction, pressing "ltr" finds this false and writes
    // "ltr" to both; pressing again finds it true and writes null to both.
    const bool allHaveIt =
        std::ranges::all_of(blocks, [direction](const Node* node) { return node->attribute("textDirection") == direction; });
    // One transaction carries all blocks, so the change is applied as a single step.
    Transaction transaction;
    for (const Node* node : blocks)
        transaction.updateAttributesAtPath(node->path(), Json{{"textDirection", allHaveIt ? Json() : Json(direction)}});
    state.apply(std::move(transaction));
}

} // namespace

std::vector<FloatingToolbarItem> standardFloatingToolbarItems(const EditorTextLookup& texts, QStringList textTypes)
{
    if (textTypes.isEmpty())
        textTypes = defaultToolbarTextTypes();
    // The tests copy textTypes, because they run after this function has returned.
    const Test single = [textTypes](EditorState& s) { return singleTextBlockSelected(s, textTypes); };
    const Test all = [textTypes](EditorState& s) { return allTextBlocksSelected(s, textTypes); };
    // A reference to texts is enough here, because labels are looked up while the list is being
    // built; they stay as they are until a new list is made.
    const auto text = [&texts](const char* name, const char* english) { return editorText(texts, name, english); };
    std::vector<FloatingToolbarItem> items;

    // Level 2 gives the id "editor.h2", the glyph "H2" and the text name "heading2" with "Heading
    // 2" as its English.
    for (int level = 1; level <= 3; ++level) {
        const std::string id = "h" + std::to_string(level);
        const std::string english = "Heading " + std::to_string(level);
        items.push_back(button(
            id.c_str(), 1, single, ("H" + std::to_string(level)).c_str(), text(("heading" + std::to_string(level)).c_str(), english.c_str()),
            [level](const EditorState& s) {
                const Node* node = startBlock(s);
                return node && node->type() == u"heading" && node->attribute("level") == level;
            },
            [level](EditorWidget& e) { toggleHeading(e.state(), level); }));
    }
    // The attribute is captured as a bare pointer, so `format` must be given string literals.
    const auto format = [&](const char* attribute, const char* glyph, const char* name, const char* english) {
        items.push_back(button(
            attribute, 2, all, glyph, text(name, english),
            [attribute](const EditorState& s) { return allRunsCarry(s, attribute); },
            [attribute](EditorWidget& e) { toggleTextAttribute(e.state(), attribute); }));
    };
    format("underline", "U", "underline", "Underline");
    format("bold", "B", "bold", "Bold");
    format("italic", "I", "italic", "Italic");
    format("strikethrough", "S", "strikethrough", "Strikethrough");
    format("code", "</>", "embedCode", "Embed Code");

    // The block type doubles as the id, so "quote" becomes "editor.quote".
    const auto blockType = [&](const char* type, const Test& shown, const char* glyph, const char* name,
                               const char* english) {
        const QString typeName = QString::fromUtf8(type);
        items.push_back(button(
            type, 3, shown, glyph, text(name, english),
            [typeName](const EditorState& s) {
                const Node* node = startBlock(s);
                return node && node->type() == typeName;
            },
            [typeName](EditorWidget& e) { toggleSelectedBlockType(e.state(), typeName); }));
    };
    blockType("bulleted_list", all, "\u2022", "bulletedList", "Bulleted List");
    blockType("numbered_list", all, "1.", "numberedList", "Numbered List");
    blockType("quote", single, "\u201c", "quote", "Quote");

    items.push_back(button(
        "link", 4, single, "\U0001F517", text("link", "Link"),
        [](const EditorState& s) { return allRunsCarry(s, "href"); },
        [](EditorWidget& e) {
            EditorState& s = e.state();
            // The link menu comes from a hook; without one a press does nothing. The last argument
            // tells it whether the whole selection is linked already.
            if (s.selection() && e.hooks().showLinkMenu)
                e.hooks().showLinkMenu(s, s.selection()->normalized(), allRunsCarry(s, "href"));
        }));
    // Unlike for the labels, the lookup is copied into the lambda, since the menu gets it on each
    // press.
    items.push_back(button(
        "textColor", 4, all, "A", text("textColor", "Text Color"),
        [](const EditorState& s) { return allRunsCarry(s, "font_color"); },
        [texts](EditorWidget& e) { openColorMenu(e, true, texts); }));
    items.push_back(button(
        "highlightColor", 4, all, "\u25a7", text("highlightColor", "Highlight Color"),
        [](const EditorState& s) { return allRunsCarry(s, "bg_color"); },
        [texts](EditorWidget& e) { openColorMenu(e, false, texts); }));

    // The active look follows the first block alone, while setTextDirection asks all text blocks
    // before it takes a direction away.
    const auto direction = [&](const char* value, const char* glyph, const char* name, const char* english) {
        items.push_back(button(
            (std::string("text_direction_") + value).c_str(), 7, all, glyph, text(name, english),
            [value](const EditorState& s) {
                const Node* node = startBlock(s);
                return node && node->attribute("textDirection") == value;
            },
            [value](EditorWidget& e) { setTextDirection(e.state(), value); }));
    };
    direction("auto", "\u21c4", "auto", "Auto");
    direction("ltr", "\u21e5", "ltr", "LTR");
    direction("rtl", "\u21e4", "rtl", "RTL");
    return items;
}

} // namespace mofan
