#pragma once
// Documents and editor states for editor tests: a document from the JSON of
// its top-level blocks, the written form of those blocks to compare byte for byte, and a
// keyboard that types text and presses binding texts ("ctrl+shift+z").
#include "platform/editor/commands/editor_command_hooks.h"
#include "platform/editor/commands/editor_keyboard.h"
#include "platform/editor/commands/standard_character_shortcuts.h"
#include "platform/editor/commands/standard_command_shortcuts.h"
#include "platform/editor/model/editor_document.h"
#include "platform/editor/state/editor_state.h"

#include <memory>
#include <ostream>
#include <string>

namespace mofan {

// Readable failure messages.
inline void PrintTo(const Position& position, std::ostream* out)
{
    *out << position.toString().toStdString();
}

inline void PrintTo(const Selection& selection, std::ostream* out)
{
    *out << selection.toString().toStdString();
}

} // namespace mofan

namespace mofan::test {

// `blocks` is the inside of the page's "children" array.
inline Document documentWith(const std::string& blocks)
{
    return readEditorDocumentText(R"({"document":{"type":"page","children":[)" + blocks + "]}}");
}

inline std::unique_ptr<EditorState> editorWith(const std::string& blocks, std::optional<Selection> selection = std::nullopt)
{
    auto state = std::make_unique<EditorState>(documentWith(blocks));
    state->setSelection(std::move(selection));
    return state;
}

// The written top-level blocks, comma separated, as given to documentWith.
inline std::string blocksOf(const Document& document)
{
    std::string text;
    for (const auto& block : document.root().children())
        text += (text.empty() ? "" : ",") + block->toJson().dump();
    return text;
}

inline std::string blocksOf(const EditorState& state)
{
    return blocksOf(state.document());
}

// One insert: {"insert": text, "attributes": attributes} ("" for none); the
// texts are written into the JSON as they are.
inline std::string insertJson(const std::string& text, const std::string& attributes = "")
{
    return R"({"insert":")" + text + "\"" + (attributes.empty() ? "" : R"(,"attributes":)" + attributes) + "}";
}

// A block whose data holds the delta (comma separated inserts) and then `more`
// (",\"key\":value" members); `children` is the inside of its children array.
inline std::string blockJson(const std::string& type, const std::string& delta, const std::string& more = "",
                             const std::string& children = "")
{
    return R"({"type":")" + type + "\"" + (children.empty() ? "" : R"(,"children":[)" + children + "]")
        + R"(,"data":{"delta":[)" + delta + "]" + more + "}}";
}

// A paragraph block of the delta (comma separated inserts).
inline std::string paragraphBlockJson(const std::string& delta, const std::string& children = "")
{
    return blockJson("paragraph", delta, "", children);
}

// A table cell at a column and row holding one paragraph of the delta.
inline std::string tableCellJson(int column, int row, const std::string& delta)
{
    return R"({"type":"table/cell","children":[)" + paragraphBlockJson(delta) + R"(],"data":{"colPosition":)"
        + std::to_string(column) + R"(,"rowPosition":)" + std::to_string(row) + "}}";
}

inline std::string paragraphJson(const std::string& text)
{
    return text.empty() ? R"({"type":"paragraph","data":{"delta":[]}})"
                        : R"({"type":"paragraph","data":{"delta":[{"insert":")" + text + R"("}]}})";
}

inline Selection caretAt(Path path, int offset)
{
    return Selection::collapsed({std::move(path), offset});
}

// An editor state with a keyboard over the given lists.
struct TypingEditor {
    TypingEditor(const std::string& blocks, std::optional<Selection> selection,
                 std::vector<CharacterShortcut> characters, std::vector<CommandShortcut> commands)
        : state(editorWith(blocks, std::move(selection))),
          keyboard(std::make_unique<EditorKeyboard>(*state, std::move(characters), std::move(commands)))
    {
    }

    // Each character as typed input, one after the other.
    void type(const QString& text)
    {
        for (const QChar c : text)
            keyboard->handleTextInput(QString(c));
    }
    // One binding text, for example "ctrl+z".
    ShortcutResult press(const char* binding)
    {
        return keyboard->handleKeyPress(KeyBinding::parseAlternative(QString::fromUtf8(binding)));
    }
    std::string blocks() const { return blocksOf(*state); }
    const std::optional<Selection>& selection() const { return state->selection(); }

    std::unique_ptr<EditorState> state;
    std::unique_ptr<EditorKeyboard> keyboard;
};

// A keyboard over the editor's standard lists (the Windows and Linux bindings).
inline TypingEditor standardEditor(const std::string& blocks, std::optional<Selection> selection,
                                   std::shared_ptr<EditorCommandHooks> hooks = std::make_shared<EditorCommandHooks>())
{
    return TypingEditor(blocks, std::move(selection), standardCharacterShortcuts(hooks),
                        standardCommandShortcuts(hooks, KeyPlatform::windowsLinux));
}

} // namespace mofan::test
