/*
 * Puts pasted content into the document at the caret. In-app JSON and plain text are both turned
 * into blocks and go to pasteSingleBlock or pasteBlockList, which first reduce a selected range to
 * a caret through caretForPaste and then insert in a transaction of their own. Plain text holding
 * a web address may instead become a link on the selected text. Images take their own way:
 * readImageResolution measures the bytes, and insertPastedImage places a block for a given url and
 * width. The bool results tell whether something was put in.
 */
#include "editor/clipboard/clipboard_paste.h"

#include "core/logging/log.h"
#include "platform/editor/commands/delete_selection.h"
#include "platform/editor/commands/text_navigation.h"
#include "platform/editor/model/editor_document.h"
#include "platform/editor/model/path.h"
#include "platform/editor/state/editor_state.h"
#include "records/json_read.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>

#include <algorithm>
#include <exception>

namespace mofan {

namespace {

const QString kPastedImageResolutionFailed = QStringLiteral("获取图片分辨率失败");

const QRegularExpression& pastedWebAddressPattern()
{
    // Unanchored, so an address inside a longer text matches too. The host needs a dot and an
    // ending of at least two letters: "localhost" or a purely numeric host does not match.
    static const QRegularExpression pattern(
        QStringLiteral(R"(https?://(?:www\.)?[a-zA-Z0-9\-\.]+\.[a-zA-Z]{2,}(?:/[^\s]*)?)"));
    return pattern;
}

bool holdsWebAddress(const QString& text)
{
    return pastedWebAddressPattern().match(text).hasMatch();
}

bool isListBlock(const Node& node)
{
    const QString& type = node.type();
    return type == u"bulleted_list" || type == u"todo_list" || type == u"numbered_list";
}

bool isEmptyParagraph(const Node& node)
{
    const auto text = node.delta();
    return node.type() == u"paragraph" && text && text->length() == 0;
}

Delta joined(const Delta& first, const Delta& second)
{
    Delta out = first;
    for (const auto& op : second.operations())
        out.push(op);
    return out;
}

// The caret block of a paste: a block with text under a caret, after the
// selected range went.
struct PasteCaret {
    Node* node = nullptr;
    Path path;
    int offset = 0;
};

std::optional<PasteCaret> caretForPaste(EditorState& state)
{
    // The selected range is deleted even when no caret block is found afterwards, so checks that
    // must leave the selection alone belong before this call.
    const std::optional<Selection> selection = deleteSelectionBeforePaste(state);
    if (!selection)
        return std::nullopt;
    const Position caret = selection->normalized().start;
    Node* node = state.getNodeAtPath(caret.path);
    if (!node || !node->hasDelta())
        return std::nullopt;
    // The offset is clamped because the callers slice the text and count from it.
    return PasteCaret{node, node->path(), std::clamp(caret.offset, 0, textLength(*node))};
}

// The end of the last text inside `block` (at `path`), or the block's start
// when it holds none.
Position endOfPastedText(Node& block, const Path& path)
{
    Node* text = lastTextNodeWithin(block);
    if (!text)
        return {path, 0};
    // The text's path is cut to the part below `block` and set onto `path`, as the block is not
    // yet in the document. A text two levels down at [.., 2, 0] in a block bound for [5] gives [5,
    // 2, 0].
    Path below = text->path();
    const Path own = block.path();
    Path at = path;
    at.insert(at.end(), below.begin() + static_cast<std::ptrdiff_t>(own.size()), below.end());
    return {at, textLength(*text)};
}

} // namespace

std::optional<Selection> deleteSelectionBeforePaste(EditorState& state)
{
    if (!state.selection())
        return std::nullopt;
    const Selection selection = *state.selection();
    if (selection.isCollapsed())
        return selection;
    deleteSelection(state, selection);
    // Read anew, since the deletion moves the selection; the old range no longer fits the
    // document.
    return state.selection();
}

namespace {

// Whether the caret's block is an empty paragraph once the selection is
// deleted: only there does a block without text go. Asked before deleting,
// so a paste that could insert nothing leaves the selection as it was.
bool leavesEmptyParagraph(const EditorState& state)
{
    if (!state.selection())
        return false;
    const Selection range = state.selection()->normalized();
    const Node* start = state.getNodeAtPath(range.start.path);
    const Node* end = state.getNodeAtPath(range.end.path);
    if (!start || !end || !start->hasDelta() || !end->hasDelta() || start->type() != u"paragraph")
        return false;
    // In a paragraph "abc" the range 0 to 3 passes and 0 to 2 does not. A caret passes in an empty
    // paragraph, where both offsets and the length are 0. Across several blocks, the first must be
    // covered from its start and the last to its end.
    return range.start.offset <= 0 && range.end.offset >= textLength(*end);
}

} // namespace

bool pasteSingleBlock(EditorState& state, std::unique_ptr<Node> block)
{
    // Has to come before caretForPaste, which deletes the selection.
    if (block && !block->hasDelta() && !leavesEmptyParagraph(state))
        return false;
    const std::optional<PasteCaret> caret = caretForPaste(state);
    if (!caret || !block)
        return false;
    Node& current = *caret->node;
    Transaction transaction;
    if (isEmptyParagraph(current)) {
        // Worked out before the paragraph's own children are added and the block is moved away, so
        // the caret lands in the pasted content and not in an old child.
        const Position end = block->hasDelta() ? Position{caret->path, textLength(*block)}
                                               : endOfPastedText(*block, caret->path);
        // Deleting the paragraph takes its nested blocks along, so copies of them go on under the
        // pasted block.
        for (const auto& child : current.children())
            block->appendChild(child->copy());
        // The new block takes the caret's path and pushes the paragraph down; once that is
        // deleted, the path used for the caret still names the pasted block.
        transaction.insertNode(caret->path, std::move(block));
        transaction.deleteNode(current);
        transaction.setAfterSelection(Selection::collapsed(end));
        state.apply(std::move(transaction));
        return true;
    }
    const auto pasted = block->delta();
    if (!pasted)
        return false;
    // Here just the text goes in, and the caret's block keeps its type. "XY" pasted into "abcd" at
    // offset 2 gives "abXYcd", with the caret at 4.
    Delta change;
    change.retain(caret->offset);
    for (const auto& op : pasted->operations())
        change.push(op);
    transaction.updateText(current, change);
    // Nested blocks are taken over when the caret is in a list block; they go before the children
    // it already has.
    if (isListBlock(current) && block->childCount() > 0) {
        Node::Children children;
        while (block->childCount() > 0)
            children.push_back(block->takeChild(0));
        Path first = caret->path;
        first.push_back(0);
        transaction.insertNodes(first, std::move(children));
    }
    transaction.setAfterSelection(Selection::collapsed({caret->path, caret->offset + pasted->length()}));
    state.apply(std::move(transaction));
    return true;
}

bool pasteBlockList(EditorState& state, Node::Children blocks)
{
    if (blocks.empty())
        return false;
    const std::optional<PasteCaret> caret = caretForPaste(state);
    if (!caret)
        return false;
    Node& current = *caret->node;
    const int count = static_cast<int>(blocks.size());
    Transaction transaction;

    // A first block without text cannot join the text before the caret, so the caret's block stays
    // whole and the list goes in after it. With the caret in [3] and four blocks, they take [4] to
    // [7].
    if (!blocks.front()->hasDelta()) {
        const Path first = pathNext(caret->path);
        Path lastPath = first;
        lastPath.back() += count - 1;
        // Must precede insertNodes, which takes the blocks away.
        const Position end = endOfPastedText(*blocks.back(), lastPath);
        transaction.insertNodes(first, std::move(blocks));
        transaction.setAfterSelection(Selection::collapsed(end));
        state.apply(std::move(transaction));
        return true;
    }

    const Delta text = *current.delta();
    // The text before the caret joins the first pasted block and the text after it the last.
    // Pasting "X" and "Y" into "abcd" at offset 2 gives "abX" and "Ycd".
    const Delta before = text.slice(0, caret->offset);
    const Delta after = text.slice(caret->offset);
    Node& first = *blocks.front();
    // An empty list item, for example, hands its type to the first pasted block, so the paste
    // continues the list.
    if (text.length() == 0 && current.type() != u"paragraph") {
        // The first block becomes a block of the caret's type; its own
        // attributes win.
        Json attributes = current.attributes();
        for (const auto& [key, value] : first.attributes().items())
            attributes[key] = value;
        auto retyped = Node::create(current.type(), std::move(attributes));
        while (first.childCount() > 0)
            retyped->appendChild(first.takeChild(0));
        blocks.front() = std::move(retyped);
    }
    // Taken from the list again, because after the change of type `first` refers to a node that is
    // gone.
    blocks.front()->setDelta(joined(before, *blocks.front()->delta()));

    Node& last = *blocks.back();
    // Length of the old text now at the end of the last pasted block. In the "Ycd" example it is
    // 2, which puts the caret at 3 - 2 = 1, right after the "Y".
    int fromEnd = 0;
    if (last.hasDelta()) {
        last.setDelta(joined(*last.delta(), after));
        fromEnd = after.length();
    } else if (!after.isEmpty()) {
        // A last block without text cannot take the rest, so the rest gets a paragraph of its own.
        // `count` stays as it was and still points to the last pasted block below.
        blocks.push_back(Node::paragraph(after));
    }
    Node& lastPasted = *blocks.at(static_cast<std::size_t>(count) - 1);
    Path lastPath = caret->path;
    lastPath.back() += count - 1;
    // The caret ends behind the pasted text, before what followed the caret.
    const Position end = lastPasted.hasDelta() ? Position{lastPath, textLength(lastPasted) - fromEnd}
                                               : endOfPastedText(lastPasted, lastPath);
    // Copied after the caret position is known, so that a search for the last text does not end in
    // the old children. They are copies because the caret's block is deleted with everything under
    // it.
    for (const auto& child : current.children())
        lastPasted.appendChild(child->copy());
    transaction.insertNodes(caret->path, std::move(blocks));
    transaction.deleteNode(current);
    transaction.setAfterSelection(Selection::collapsed(end));
    state.apply(std::move(transaction));
    return true;
}

bool pasteInAppJson(EditorState& state, const QString& json)
{
    try {
        // Reading comes before any change: JSON that makes the reader throw is logged below and
        // leaves document and selection as they were.
        Document document = readEditorDocumentText(json.toStdString());
        Node& page = document.root();
        if (page.childCount() == 0)
            return false;
        // What the paste inserted, not only that the JSON was read: a caller
        // that replaces a selection keeps what it had when nothing went in.
        if (page.childCount() == 1)
            return pasteSingleBlock(state, page.takeChild(0));
        Node::Children blocks;
        // Taking the first child each time keeps the order of the blocks.
        while (page.childCount() > 0)
            blocks.push_back(page.takeChild(0));
        return pasteBlockList(state, std::move(blocks));
    } catch (const std::exception& e) {
        logError(QStringLiteral("Failed to paste in app json: ") + json + QStringLiteral(", error: ")
                 + QString::fromUtf8(e.what()));
    }
    return false;
}

bool pasteTextAsLink(EditorState& state, const QString& text)
{
    if (!state.selection() || !holdsWebAddress(text))
        return false;
    const Selection selection = state.selection()->normalized();
    // A caret has no text to carry the link, and a range over several blocks is left to the
    // caller's normal paste.
    if (selection.isCollapsed() || !selection.isSingleBlock())
        return false;
    Node* node = state.getNodeAtPath(selection.start.path);
    if (!node || !node->hasDelta())
        return false;
    Json link = Json::object();
    link["href"] = jsonText(text);
    Transaction transaction;
    // The arguments are a start and a length: a selection from 3 to 8 formats 5 characters. The
    // text stays and just gains the link, and the selection is set to the same range again.
    transaction.formatText(*node, selection.start.offset, selection.end.offset - selection.start.offset, link);
    transaction.setAfterSelection(selection);
    state.apply(std::move(transaction));
    return true;
}

void pastePlainTextLines(EditorState& state, const QString& text)
{
    if (pasteTextAsLink(state, text))
        return;
    // The paste functions below then find a caret and have nothing more to delete.
    deleteSelectionBeforePaste(state);
    static const QRegularExpression trailingSpace(QStringLiteral("\\s+$"));
    Node::Children paragraphs;
    for (QString line : text.split(QLatin1Char('\n'))) {
        // This also removes the carriage return of Windows line ends, which splitting at "\n"
        // leaves behind.
        line.remove(trailingSpace);
        Json attributes = nullptr;
        if (holdsWebAddress(line)) {
            attributes = Json::object();
            attributes["href"] = jsonText(line);
        }
        paragraphs.push_back(Node::paragraph(Delta().insert(line, std::move(attributes))));
    }
    // Splitting gives at least one part, even for an empty text, so the list is not empty here. A
    // single line joins the caret's text; several lines become blocks of their own.
    if (paragraphs.size() == 1)
        pasteSingleBlock(state, std::move(paragraphs.front()));
    else
        pasteBlockList(state, std::move(paragraphs));
}

void insertPastedImage(EditorState& state, const QString& url, int width)
{
    // A range is not replaced here: the caller has to reduce it to a caret first, or nothing is
    // inserted.
    if (!state.selection() || !state.selection()->isCollapsed())
        return;
    Node* current = state.getNodeAtPath(state.selection()->start.path);
    if (!current)
        return;
    const Path path = current->path();
    Json attributes = Json::object();
    attributes["url"] = jsonText(url);
    attributes["width"] = width;
    attributes["align"] = "center";
    // An empty paragraph with nested blocks stays, since deleting it would remove them too.
    const bool replaces = isEmptyParagraph(*current) && current->childCount() == 0;
    // With the caret in [2], the image goes in at [3] either way. If the paragraph is deleted, the
    // image moves up to [2] and the caret goes to [3]; otherwise they are [3] and [4].
    const Path imagePath = replaces ? path : pathNext(path);
    Node::Children inserted;
    inserted.push_back(Node::create(QStringLiteral("image"), std::move(attributes)));
    // The caret goes on below the picture; a paragraph is made for it when
    // nothing follows (at the end of the document or of the enclosing block).
    const Node* parent = current->parent();
    if (!parent || current->index() + 1 >= parent->childCount())
        inserted.push_back(Node::paragraph());
    Transaction transaction;
    transaction.insertNodes(pathNext(path), std::move(inserted));
    if (replaces)
        transaction.deleteNode(*current);
    transaction.setAfterSelection(Selection::collapsed({pathNext(imagePath), 0}));
    state.apply(std::move(transaction));
}

std::optional<ImageResolution> readImageResolution(const QByteArray& bytes)
{
    // QBuffer takes a pointer to a changeable array that must outlive it; the copy shares its data
    // with `bytes`.
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The whole picture is decoded, not just its header, so data with a readable size but a broken
    // body gives no result.
    QImage image = reader.read();
    if (image.isNull()) {
        logError(kPastedImageResolutionFailed, reader.errorString());
        return std::nullopt;
    }
    const ImageResolution resolution{image.width(), image.height()};
    image = QImage();
    return resolution;
}

} // namespace mofan
