/*
 * Defines the entries of the formatting bar, works out from the selection whether each is active
 * and can be pressed, and carries out a press. ToolbarSelection gathers the facts about the
 * selection once, so that toolbarEntryState can answer for many entries without walking the
 * document again. pressToolbarEntry takes a fresh ToolbarSelection, checks the same state and then
 * dispatches on the entry's id, either to an edit or to a callback in the menus. The toggles and
 * the divider insertion defined here collect their changes in one Transaction and apply it once.
 * Ids are matched as literal strings, so a new entry needs a branch in both the state and the
 * press function.
 */
#include "editor/toolbar/toolbar_entries.h"

#include "editor/ai/ai_assistant_node.h"
#include "editor/ai/document_editor_ai_entries.h"
#include "editor/ai/selection_scope.h"
#include "kit/icons/material_icon.h"
#include "platform/editor/commands/block_editing.h"
#include "platform/editor/commands/block_insertion.h"
#include "platform/editor/commands/text_formatting.h"
#include "platform/editor/commands/toolbar_selection.h"
#include "platform/editor/model/table_node.h"
#include "platform/editor/state/editor_state.h"
#include "records/json.h"

#include <algorithm>
#include <climits>
#include <unordered_set>

namespace mofan {

namespace {

// Fills the entry by position. Icon name, value and label are all strings, so swapping them would
// still compile. The label is read as UTF-8 because it holds Chinese text; an entry with a glyph
// leaves the icon name empty.
ToolbarEntry entry(const char* id, const char* value, const char* label, const char* iconName, int glyph = 0)
{
    return {QString::fromLatin1(id), glyph, QString::fromLatin1(iconName), QString::fromLatin1(value),
            QString::fromUtf8(label)};
}

// The block where the normalized selection starts, or null without a selection. Callers must also
// expect null when the path leads to no node.
const Node* startBlock(const EditorState& state)
{
    return state.selection() ? state.getNodeAtPath(state.selection()->normalized().start.path) : nullptr;
}

// The attributes of every run of the selected text, block by block; none
// for a caret, without a block with text, or when a block with text has no
// run inside the range.
std::optional<std::vector<Json>> selectedRuns(const EditorState& state, const std::vector<Node*>& blocks)
{
    const auto& selection = state.selection();
    if (!selection || selection->isCollapsed())
        return std::nullopt;
    const Selection range = selection->normalized();
    std::vector<Json> runs;
    bool sawText = false;
    for (const Node* node : blocks) {
        const auto delta = node->delta();
        if (!delta)
            continue;
        sawText = true;
        const Path path = node->path();
        // Only the first and last blocks are cut. For a range from offset 3 in block 0 to offset 4
        // in block 2, the slices are 3 to the end, 0 to the end, and 0 to 4. When both ends lie in
        // one block, both offsets apply to it.
        const int start = path == range.start.path ? range.start.offset : 0;
        const int end = path == range.end.path ? range.end.offset : INT_MAX;
        const Delta part = delta->slice(start, end);
        // Gives up on the whole selection, so a returned list holds at least one run for each
        // block with text and is never empty. allRunsCarry and currentColor rely on that.
        if (part.operations().empty())
            return std::nullopt;
        for (const DeltaOperation& op : part.operations())
            runs.push_back(op.attributes);
    }
    if (!sawText)
        return std::nullopt;
    return runs;
}

// The colour stored on the selected text: the last run's, when every run has one.
std::optional<QString> currentColor(const ToolbarSelection& selection, const char* attribute)
{
    // Also guarantees that runs is set, that back() exists and that the last run has the key,
    // which the lookup below needs.
    if (!selection.allRunsCarry(attribute, false))
        return std::nullopt;
    const Json& value = selection.runs->back()[attribute];
    // A colour stored as something other than a string counts as no colour.
    return value.is_string() ? std::optional(QString::fromStdString(value.get<std::string>())) : std::nullopt;
}

std::vector<Node*> selectedBlocks(const EditorState& state)
{
    return state.selection() ? state.document().nodesInSelection(*state.selection()) : std::vector<Node*>{};
}

// Puts `replacement` in the place of `node`; children its type cannot hold
// follow it as siblings.
void replaceBlock(Transaction& transaction, const Node& node, std::unique_ptr<Node> replacement)
{
    // Read before the replacement is queued, so it is the node's place in the unedited document.
    // With the node at 3 and two orphans, the replacement goes in at 3 and the orphans from 4 on,
    // ahead of the block that used to follow.
    const Path path = node.path();
    Node::Children orphans;
    if (!holdsNestedBlocks(replacement->type())) {
        // Taking the first child each time keeps the children in order.
        while (replacement->childCount() > 0)
            orphans.push_back(replacement->takeChild(0));
    }
    transaction.insertNode(path, std::move(replacement));
    if (!orphans.empty())
        transaction.insertNodes(pathNext(path), std::move(orphans));
    transaction.deleteNode(node);
}

// `position` once a block has gone in at `at`: a block at or after that
// place among the same siblings moves one down, with everything inside it.
Position shiftedForInsertion(Position position, const Path& at)
{
    // The index that may move is the one at the depth of the inserted block; `at` must not be
    // empty. With a block inserted at {0, 3}, a position in {0, 3, 2} moves to {0, 4, 2}, while
    // {0, 2}, {1, 5} and the parent {0} stay as they are.
    const std::size_t depth = at.size() - 1;
    if (position.path.size() > depth && std::equal(at.begin(), at.end() - 1, position.path.begin())
        && position.path[depth] >= at.back())
        ++position.path[depth];
    return position;
}

// A copy of `node` whose selected blocks (itself and any of its
// descendants) are toggled between `type` and paragraph.
std::unique_ptr<Node> toggledCopy(const Node& node, const std::unordered_set<const Node*>& selected, const QString& type)
{
    QString newType = node.type();
    // Each selected block decides for itself: toggling "quote" over a paragraph and a quote turns
    // the first into a quote and the second into a paragraph.
    if (selected.contains(&node))
        newType = node.type() == type ? QStringLiteral("paragraph") : type;
    Node::Children children;
    // Goes down through unselected children too, since a selected block may lie below one;
    // unselected blocks keep their type.
    for (const auto& child : node.children())
        children.push_back(toggledCopy(*child, selected, type));
    // The attributes go over unchanged, and with them the text, which is stored under "delta".
    auto copy = Node::create(newType, node.attributes(), std::move(children));
    copy->extraInfo() = node.extraInfo();
    return copy;
}

// The topmost selected blocks: one below another selected block changes
// with that block's copy.
std::vector<Node*> outermost(const std::vector<Node*>& blocks)
{
    const std::unordered_set<const Node*> set(blocks.begin(), blocks.end());
    std::vector<Node*> top;
    for (Node* node : blocks) {
        // Looks at the direct parent alone, so it relies on the list also holding the blocks
        // between a selected block and a selected descendant. A block returned together with its
        // ancestor would be replaced twice.
        if (!node->parent() || !set.contains(node->parent()))
            top.push_back(node);
    }
    return top;
}

} // namespace

// The meaning of an entry's value depends on its group: a heading level read with toInt, the
// attribute name of a text format, the stored "align" value, or the block type of a list or quote.
// The code block entry is the exception to the last: its value is "code_block", while the block
// type used for it is "code".
std::vector<ToolbarGroup> toolbarGroups()
{
    return {
        {QStringLiteral("headingButtons"),
         {entry("heading1", "1", "H1 标题", "toolbar/h1"), entry("heading2", "2", "H2 标题", "toolbar/h2"),
          entry("heading3", "3", "H3 标题", "toolbar/h3")}},
        {QStringLiteral("formatButtons"),
         {entry("underline", "underline", "下划线", "", material::kFormatUnderlined),
          entry("bold", "bold", "粗体", "", material::kFormatBold),
          entry("italic", "italic", "斜体", "", material::kFormatItalic),
          entry("strikethrough", "strikethrough", "删除线", "", material::kStrikethroughS)}},
        {QStringLiteral("alignButtons"),
         {entry("align_left", "left", "左对齐", "", material::kFormatAlignLeft),
          entry("align_center", "center", "居中对齐", "", material::kFormatAlignCenter),
          entry("align_right", "right", "右对齐", "", material::kAlignHorizontalRight)}},
        {QStringLiteral("listButtons"),
         {entry("bulleted_list", "bulleted_list", "项目符号列表", "toolbar/bulleted_list"),
          entry("numbered_list", "numbered_list", "编号列表", "toolbar/numbered_list"),
          entry("quote", "quote", "引用", "toolbar/quote")}},
        {QStringLiteral("colorButtons"),
         {entry("text_color", "text_color", "文本颜色", "toolbar/text_color"),
          entry("highlight_color", "highlight_color", "高亮颜色", "toolbar/highlight_color")}},
        {QStringLiteral("insertButtons"),
         {entry("image", "image", "插入图片", "selection_menu/image"), entry("link", "link", "插入链接", "toolbar/link"),
          entry("code_block", "code_block", "代码块", "", material::kCodeLegacy),
          entry("divider", "divider", "分割线", "", material::kHorizontalRule),
          entry("table", "table", "插入表格", "", material::kTableChart)}},
    };
}

// False without a selection. Otherwise each selected block and all its ancestors are checked,
// because text in a table cell belongs to a block below the table and not to the table itself.
bool noTableInSelection(const EditorState& state)
{
    if (!state.selection())
        return false;
    return std::ranges::none_of(selectedBlocks(state), [](const Node* node) {
        for (const Node* at = node; at; at = at->parent()) {
            if (at->type() == u"table")
                return true;
        }
        return false;
    });
}

// Without a selection only `exists` is set here and the other members keep their defaults. `start`
// and `blocks` point into the document, so the object should be used at once and not kept across
// an edit.
ToolbarSelection::ToolbarSelection(const EditorState& state, const QStringList& textTypes)
    : exists(state.selection().has_value())
{
    if (!exists)
        return;
    singleText = singleTextBlockSelected(state, textTypes);
    allText = allTextBlocksSelected(state, textTypes);
    noTable = noTableInSelection(state);
    start = state.getNodeAtPath(state.selection()->normalized().start.path);
    blocks = selectedBlocks(state);
    runs = selectedRuns(state, blocks);
}

// False when there are no runs to judge, as with a caret. With mustBeTrue a stored false does not
// count, which suits flags such as bold; without it any value but null does, which suits colours
// and links. One run lacking the attribute makes the answer false.
bool ToolbarSelection::allRunsCarry(const char* attribute, bool mustBeTrue) const
{
    return runs && std::ranges::all_of(*runs, [&](const Json& run) {
        if (!run.is_object())
            return false;
        const auto it = run.find(attribute);
        if (it == run.end() || it->is_null())
            return false;
        return !mustBeTrue || *it == true;
    });
}

ToolbarEntryState toolbarEntryState(const ToolbarSelection& selection, const ToolbarEntry& entry)
{
    const QString& id = entry.id;
    // Comes before the check for a selection, so the divider stays enabled without one; a press
    // then changes nothing, because insertDividerBelowCursor returns early.
    if (id == u"divider")
        return {false, true};
    if (!selection.exists)
        return {};
    const auto startIs = [&](const QString& type) { return selection.start && selection.start->type() == type; };
    const bool singleOutsideTable = selection.singleText && selection.noTable;
    if (id.startsWith(QLatin1String("align_"))) {
        const Json value = entry.value.toStdString();
        // all_of is true for an empty list, hence the separate check that there are blocks. With
        // one block centred and one not, the centre entry is inactive.
        const bool active = !selection.blocks.empty() && std::ranges::all_of(selection.blocks, [&](const Node* node) {
            return node->attribute("align") == value;
        });
        return {active, selection.allText};
    }
    // The byte array made by toLatin1 lives until the end of the return statement, long enough for
    // the pointer passed on.
    if (id == u"underline" || id == u"bold" || id == u"italic" || id == u"strikethrough")
        return {selection.allRunsCarry(entry.value.toLatin1().constData(), true), selection.allText};
    if (id == u"bulleted_list" || id == u"numbered_list")
        return {startIs(entry.value), selection.allText};
    if (id.startsWith(QLatin1String("heading"))) {
        // startIs is false for a null start, so the level is read only from an existing heading.
        const bool active = startIs(QStringLiteral("heading"))
            && readIntegral(selection.start->attribute("level")) == entry.value.toInt();
        return {active, selection.singleText};
    }
    if (id == u"text_color")
        return {selection.allRunsCarry("font_color", false), selection.allText};
    if (id == u"highlight_color")
        return {selection.allRunsCarry("bg_color", false), selection.allText};
    if (id == u"quote")
        return {startIs(QStringLiteral("quote")), singleOutsideTable};
    if (id == u"link")
        return {selection.allRunsCarry("href", false), selection.singleText};
    if (id == u"code_block")
        return {startIs(QStringLiteral("code")), singleOutsideTable};
    if (id == u"image" || id == u"table")
        return {false, singleOutsideTable};
    return {};
}

ToolbarEntryState toolbarEntryState(const EditorState& state, const ToolbarEntry& entry, const QStringList& textTypes)
{
    return toolbarEntryState(ToolbarSelection(state, textTypes), entry);
}

void pressToolbarEntry(EditorState& state, const ToolbarEntry& entry, const ToolbarEntryMenus& menus,
                       const QStringList& textTypes)
{
    // Works the state out again at the moment of the press, so a button that still shows an
    // earlier selection cannot start an edit the current one does not allow.
    const ToolbarSelection selection(state, textTypes);
    if (!toolbarEntryState(selection, entry).enabled)
        return;
    const QString& id = entry.id;
    if (id.startsWith(QLatin1String("align_"))) {
        toggleAlignment(state, entry.value);
    } else if (id == u"underline" || id == u"bold" || id == u"italic" || id == u"strikethrough") {
        toggleTextAttribute(state, entry.value.toLatin1().constData());
    } else if (id == u"bulleted_list" || id == u"numbered_list" || id == u"quote") {
        toggleBlockType(state, entry.value);
    } else if (id == u"code_block") {
        toggleBlockType(state, QStringLiteral("code"));
    } else if (id.startsWith(QLatin1String("heading"))) {
        toggleToolbarHeading(state, entry.value.toInt());
    } else if (id == u"text_color" || id == u"highlight_color") {
        const bool isTextColor = id == u"text_color";
        // The colour menu receives the selection in its own direction, while the link menu below
        // receives it normalized. Both callbacks are optional, and without one the press does
        // nothing.
        if (menus.showColorMenu)
            menus.showColorMenu(*state.selection(), currentColor(selection, isTextColor ? "font_color" : "bg_color"),
                                isTextColor);
    } else if (id == u"link") {
        if (menus.showLinkMenu)
            menus.showLinkMenu(state.selection()->normalized(), selection.allRunsCarry("href", false));
    } else if (id == u"image") {
        if (menus.insertImage)
            menus.insertImage();
    } else if (id == u"divider") {
        insertDividerBelowCursor(state);
    } else if (id == u"table") {
        insertTableAtCursor(state);
    }
}

bool toggleAlignment(EditorState& state, const QString& align)
{
    const auto blocks = selectedBlocks(state);
    if (blocks.empty())
        return false;
    const Json value = align.toStdString();
    // The whole selection decides together. With one block left-aligned and one centred, pressing
    // centre first centres both; pressing it again finds all of them centred and writes null,
    // after which the entry is no longer active.
    const bool all = std::ranges::all_of(blocks, [&](const Node* node) { return node->attribute("align") == value; });
    Transaction transaction;
    for (const Node* node : blocks)
        transaction.updateNode(*node, Json{{"align", all ? Json() : value}});
    state.apply(std::move(transaction));
    return true;
}

// Returns false, with nothing applied, when no block is selected. Only the outermost blocks are
// replaced, because toggledCopy already converts the selected blocks inside each of them.
bool toggleBlockType(EditorState& state, const QString& type)
{
    const auto blocks = selectedBlocks(state);
    if (blocks.empty())
        return false;
    const std::unordered_set<const Node*> selected(blocks.begin(), blocks.end());
    Transaction transaction;
    // The original nodes stay in the document until apply, so toggledCopy can still compare their
    // addresses with the selected set.
    for (const Node* node : outermost(blocks))
        replaceBlock(transaction, *node, toggledCopy(*node, selected, type));
    state.apply(std::move(transaction));
    return true;
}

bool toggleToolbarHeading(EditorState& state, int level)
{
    const Node* start = startBlock(state);
    const auto blocks = selectedBlocks(state);
    if (!start || blocks.empty())
        return false;
    // The start block decides for all: if it is already a heading of this level, every replaced
    // block becomes a paragraph, otherwise every one becomes a heading of this level. Pressing H2
    // with an H2 first and a paragraph after it gives two paragraphs; in the reverse order it
    // gives two H2 headings.
    const bool same = start->type() == u"heading" && readIntegral(start->attribute("level")) == level;
    Transaction transaction;
    for (const Node* node : outermost(blocks)) {
        // The attributes are built anew instead of copied, so one that is not named here, such as
        // "align", does not go over to the replacement.
        Json attributes = Json::object();
        attributes["level"] = level;
        for (const char* kept : {"bgColor", "textDirection"}) {
            if (const Json& value = node->attribute(kept); !value.is_null())
                attributes[kept] = value;
        }
        // The delta holds the block's text, so leaving it out would empty the block.
        if (const Json& delta = node->attribute("delta"); !delta.is_null())
            attributes["delta"] = delta;
        Node::Children children;
        // The replacement needs children of its own, as the originals still belong to the node in
        // the document.
        for (const auto& child : node->children())
            children.push_back(child->copy());
        auto replacement = Node::create(same ? QStringLiteral("paragraph") : QStringLiteral("heading"),
                                        std::move(attributes), std::move(children));
        replacement->extraInfo() = node->extraInfo();
        replaceBlock(transaction, *node, std::move(replacement));
    }
    state.apply(std::move(transaction));
    return true;
}

// The divider goes in right after the block where the selection starts, under the same parent: a
// start in {0, 2} puts it at {0, 3}. For a range from {1} to {3} it lands at {2}, and the end of
// the selection moves to {4}.
bool insertDividerBelowCursor(EditorState& state)
{
    if (!state.selection())
        return false;
    const Path at = pathNext(state.selection()->normalized().start.path);
    Transaction transaction;
    transaction.insertNode(at, Node::create(QStringLiteral("divider")));
    // The selected text stays selected: a range reaching past the divider
    // would otherwise point one block too early.
    transaction.setAfterSelection(Selection{shiftedForInsertion(state.selection()->start, at),
                                            shiftedForInsertion(state.selection()->end, at)});
    state.apply(std::move(transaction));
    return true;
}

bool insertTableAtCursor(EditorState& state)
{
    return insertTableAtCaret(state);
}

// Reads the scenario and the selected text before inserting, because the insertion changes the
// document they are read from. Without selected text the node is created with no text.
void insertAiAssistantBlock(EditorState& state)
{
    const auto selected = selectedTextWithSelection(state);
    const AINodeScenario scenario = aiNodeScenarioFor(documentHasText(state), selected.has_value());
    std::optional<QString> text;
    if (selected)
        text = selectedBlocksText(state);
    insertBlockAtSelection(state, createAiAssistantNode(scenario, text));
}

void insertAiImageBlock(EditorState& state, const DocumentEditorAiEntries* ai)
{
    if (!ai)
        return;
    const auto selected = selectedTextWithSelection(state);
    // The factory gets a pointer to this local, valid only during the call, or null when no text
    // is selected.
    const Json backup = selected ? selected->toJson() : Json();
    auto block = ai->createAiImageBlock(selected ? selected->text : QString(), selected ? &backup : nullptr);
    // The factory may return no block, in which case the document stays unchanged.
    if (block)
        insertBlockAtSelection(state, std::move(block));
}

} // namespace mofan
