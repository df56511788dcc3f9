/*
 * Finds neighboring text blocks in the document tree and character or word boundaries within one
 * text. The tree functions build on each other: previousTextNode steps through
 * previousInDocumentOrder, and documentStart and documentEnd search the root's children with
 * firstTextNodeWithin and lastTextNodeWithin. The character functions run Qt's boundary finder on
 * just the lines around the offset, the word functions on the whole text. Nothing is modified, and
 * the nodes returned belong to the document.
 */
#include "platform/editor/commands/text_navigation.h"

#include "platform/editor/model/document.h"

#include <QtCore/QTextBoundaryFinder>

#include <algorithm>

namespace mofan {

namespace {

Node* deepestLast(Node* node)
{
    while (node->childCount() > 0)
        node = node->lastChild();
    return node;
}

} // namespace

int textLength(const Node& node)
{
    const auto text = node.delta();
    return text ? text->length() : 0;
}

Node* previousInDocumentOrder(const Node& node)
{
    if (Node* sibling = node.previous())
        return deepestLast(sibling);
    Node* parent = node.parent();
    return parent && parent->parent() ? parent : nullptr;
}

Node* previousTextNode(const Node& node)
{
    for (Node* n = previousInDocumentOrder(node); n; n = previousInDocumentOrder(*n)) {
        if (n->hasDelta())
            return n;
    }
    return nullptr;
}

Node* nextTextNode(const Node& node)
{
    for (Node* n = node.nextInDocumentOrder(); n; n = n->nextInDocumentOrder()) {
        if (n->hasDelta())
            return n;
    }
    return nullptr;
}

Node* firstTextNodeWithin(Node& node)
{
    if (node.hasDelta())
        return &node;
    for (const auto& child : node.children()) {
        if (Node* found = firstTextNodeWithin(*child))
            return found;
    }
    return nullptr;
}

Node* lastTextNodeWithin(Node& node)
{
    // A node's own text comes before its children's in document order, so here it is tried after
    // them.
    for (auto it = node.children().rbegin(); it != node.children().rend(); ++it) {
        if (Node* found = lastTextNodeWithin(**it))
            return found;
    }
    return node.hasDelta() ? &node : nullptr;
}

std::optional<Position> documentStart(const Document& document)
{
    for (const auto& block : document.root().children()) {
        if (const Node* node = firstTextNodeWithin(*block))
            return Position{node->path(), 0};
    }
    return std::nullopt;
}

std::optional<Position> documentEnd(const Document& document)
{
    const auto& blocks = document.root().children();
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) {
        if (const Node* node = lastTextNodeWithin(**it))
            return Position{node->path(), textLength(*node)};
    }
    return std::nullopt;
}

namespace {

// A character never spans a line feed (there is always a boundary after
// one), so the boundaries near an offset are found among the lines holding
// [from, to] alone: a long text costs those lines, not the whole text.
struct LinesAround {
    // The end is exclusive and lies just past the line feed, if there is one.
    int start = 0;
    int end = 0;
};

LinesAround linesAround(const QString& text, int from, int to)
{
    // In "ab\ncd\nef" with from and to at 4 this gives start 3 and end 6. The from > 0 test
    // matters because lastIndexOf takes -1 as a search from the last character.
    const int start = from > 0 ? static_cast<int>(text.lastIndexOf(u'\n', from - 1)) + 1 : 0;
    const qsizetype feed = text.indexOf(u'\n', to);
    return {start, feed < 0 ? static_cast<int>(text.size()) : static_cast<int>(feed) + 1};
}

} // namespace

int previousCharacterOffset(const QString& text, int offset)
{
    offset = std::clamp(offset, 0, static_cast<int>(text.size()));
    if (offset == 0)
        return 0;
    // Passing offset - 1 brings in the line before when the caret follows a line feed: at 3 in
    // "ab\ncd" the range starts at 0 and the step reaches 2. Passing offset itself would leave
    // nothing to step back over.
    const LinesAround lines = linesAround(text, offset - 1, offset);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.constData() + lines.start, lines.end - lines.start);
    finder.setPosition(offset - lines.start);
    const auto previous = finder.toPreviousBoundary();
    return lines.start + (previous < 0 ? 0 : static_cast<int>(previous));
}

int nextCharacterOffset(const QString& text, int offset)
{
    const int length = static_cast<int>(text.size());
    offset = std::clamp(offset, 0, length);
    if (offset == length)
        return length;
    const LinesAround lines = linesAround(text, offset, offset);
    // The finder works on the text in place and counts from lines.start, so offsets are shifted on
    // the way in and out.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.constData() + lines.start, lines.end - lines.start);
    finder.setPosition(offset - lines.start);
    const auto next = finder.toNextBoundary();
    return next < 0 ? lines.end : lines.start + static_cast<int>(next);
}

int previousWordOffset(const QString& text, int offset)
{
    offset = std::clamp(offset, 0, static_cast<int>(text.size()));
    // The whole text is needed because the skipped space between words can include line feeds.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
    finder.setPosition(offset);
    while (true) {
        const auto boundary = finder.toPreviousBoundary();
        if (boundary <= 0)
            return 0;
        // Boundaries that only end a word are passed over: from 8 in "one two " the step goes by 7
        // and stops at 4.
        if (finder.boundaryReasons().testFlag(QTextBoundaryFinder::StartOfItem))
            return static_cast<int>(boundary);
    }
}

int nextWordOffset(const QString& text, int offset)
{
    const int length = static_cast<int>(text.size());
    offset = std::clamp(offset, 0, length);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
    finder.setPosition(offset);
    while (true) {
        const auto boundary = finder.toNextBoundary();
        if (boundary < 0 || boundary >= length)
            return length;
        // In "one two six" a step from 3 passes the word start at 4 and stops at the word end 7.
        if (finder.boundaryReasons().testFlag(QTextBoundaryFinder::EndOfItem))
            return static_cast<int>(boundary);
    }
}

Node* enclosingTableCell(Node& node)
{
    // Walking up finds the innermost cell first when tables are nested.
    for (Node* n = &node; n; n = n->parent()) {
        if (n->type() == u"table/cell")
            return n;
    }
    return nullptr;
}

} // namespace mofan
