#pragma once
// The buttons of the editor's fixed toolbar by group, when each is shown
// active and when it can be pressed for the editor's selection, and what
// pressing it does.
#include "platform/editor/model/selection.h"
#include "records/json_fwd.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace mofan {

class DocumentEditorAiEntries;
class EditorState;
class Node;

struct ToolbarEntry {
    // What the button does: "heading1", "bold", "align_left", "table" ...
    QString id;
    // A Material Icons code point, drawn when there is no icon name.
    int glyph = 0;
    // An icon of the editor's icon set ("toolbar/h1" is
    // assets/images/toolbar/h1.svg); drawn instead of the glyph.
    QString iconName;
    // The argument of the action: a heading level, an alignment, a block
    // type or an attribute name.
    QString value;
    // The tooltip.
    QString label;
};

struct ToolbarGroup {
    QString name;
    std::vector<ToolbarEntry> entries;
};

// headingButtons, formatButtons, alignButtons, listButtons, colorButtons
// and insertButtons, in that order: 23 entries.
std::vector<ToolbarGroup> toolbarGroups();

struct ToolbarEntryState {
    bool active = false;
    bool enabled = false;

    bool operator==(const ToolbarEntryState&) const = default;
};

// What the entries' tests read of the selection, worked out once for all
// of them; `textTypes` are the block types counted as text.
struct ToolbarSelection {
    ToolbarSelection(const EditorState& state, const QStringList& textTypes);

    bool exists = false;
    bool singleText = false; // inside one text block
    bool allText = false;    // every touched block a text block
    bool noTable = false;    // no touched block is or lies in a table
    const Node* start = nullptr;
    std::vector<Node*> blocks;
    // The attributes of every selected run; none for a caret, without text,
    // or when a touched text block has no run inside the range.
    std::optional<std::vector<Json>> runs;

    // Every selected run has `attribute` (with the value true when asked).
    bool allRunsCarry(const char* attribute, bool mustBeTrue) const;
};

// Every test needs a selection (without one, only "divider" can be
// pressed, and nothing is active). The inline formats and the colours are
// active only over a range whose every run carries them; "code_block" while
// the block at the selection's start is a code block.
ToolbarEntryState toolbarEntryState(const ToolbarSelection& selection, const ToolbarEntry& entry);
ToolbarEntryState toolbarEntryState(const EditorState& state, const ToolbarEntry& entry, const QStringList& textTypes);

// A selection none of whose blocks is a table or lies in one.
bool noTableInSelection(const EditorState& state);

// What the entries open beside the editor.
struct ToolbarEntryMenus {
    // The text colour (true) or highlight menu at the selection, with the
    // current colour of the selected text.
    std::function<void(const Selection&, std::optional<QString> currentColor, bool isTextColor)> showColorMenu;
    std::function<void(const Selection&, bool isLink)> showLinkMenu;
    // An empty image block at the caret, then its source menu.
    std::function<void()> insertImage;
};

// What pressing the entry does; nothing for an entry that cannot be
// pressed now.
void pressToolbarEntry(EditorState& state, const ToolbarEntry& entry, const ToolbarEntryMenus& menus,
                       const QStringList& textTypes);

// The actions, each one transaction with the selection left as it was.
// Every selected block gets "align" `align`, or loses it when all of them
// have it already.
bool toggleAlignment(EditorState& state, const QString& align);
// Every selected block of `type` becomes a paragraph and every other one
// becomes `type`, each decided on its own; attributes stay.
bool toggleBlockType(EditorState& state, const QString& type);
// The selected blocks become paragraphs when the block at the selection's
// start is a heading of `level`, else headings of `level`; their attributes
// become exactly "level", "bgColor", "textDirection" and the start block's
// text (the entry is for a selection inside one block).
bool toggleToolbarHeading(EditorState& state, int level);
// A divider right after the block at the selection's start.
bool insertDividerBelowCursor(EditorState& state);
// At a caret: a 2 x 2 table in place of an empty text block, else after the
// caret's block, with the caret in its first cell.
bool insertTableAtCursor(EditorState& state);

// "AI改文": an AI assistant block for the selection (its scenario, and for a
// range the whole text of the selected blocks, without a selection backup)
// at insertBlockAtSelection's place.
void insertAiAssistantBlock(EditorState& state);
// "AI生图": an AI image block whose prompt is the selected text ("" without
// one), keeping the selection it was made for; nothing without the AI layer.
void insertAiImageBlock(EditorState& state, const DocumentEditorAiEntries* ai);

} // namespace mofan
