/*
 * Recognises markdown in the text before the caret and turns it into block types or formatting.
 * The functions work on the text as it is before the closing character is inserted, so they match
 * only what stands before it and do not insert it themselves. Each one finds the caret's block,
 * checks the syntax and applies a single transaction; on a mismatch it returns false with nothing
 * changed. Block conversions require the syntax to be the whole text before the caret, while
 * inline formatting looks back for its opening mark.
 */
#include "platform/editor/commands/markdown_syntax.h"

#include "platform/editor/commands/block_editing.h"
#include "platform/editor/commands/text_navigation.h"
#include "platform/editor/model/text_attributes.h"
#include "platform/editor/state/editor_state.h"

#include <QtCore/QRegularExpression>

#include <algorithm>

namespace mofan {

namespace {

// The caret's text block when the selection is a caret, with the text before it.
struct Caret {
    Node* node = nullptr;
    int offset = 0;
    QString before;
};

// Gives nothing for a range, a missing selection or a block without text. The offset is clamped to
// the text, so before always has offset characters.
std::optional<Caret> caretInText(EditorState& state)
{
    if (!state.selection() || !state.selection()->isCollapsed())
        return std::nullopt;
    Node* node = state.getNodeAtPath(state.selection()->end.path);
    if (!node || !node->hasDelta())
        return std::nullopt;
    const QString text = node->plainText();
    const int offset = std::clamp(state.selection()->end.offset, 0, static_cast<int>(text.size()));
    return Caret{node, offset, text.left(offset)};
}

bool convertBlock(EditorState& state, const Caret& caret, const QString& type, Json changes)
{
    // Keeping only the text after the caret drops the marker, which is why the caret lands at 0.
    changes["delta"] = caret.node->delta()->slice(caret.offset).toJson();
    Transaction transaction;
    replaceBlockType(transaction, *caret.node, type, changes);
    transaction.setAfterSelection(Selection::collapsed({caret.node->path(), 0}));
    state.apply(std::move(transaction));
    return true;
}

std::optional<Caret> paragraphCaret(EditorState& state)
{
    auto caret = caretInText(state);
    if (!caret || caret->node->type() != u"paragraph")
        return std::nullopt;
    return caret;
}

Json attributesAt(const Node& node, int offset)
{
    const Delta piece = node.delta()->slice(offset, offset + 1);
    return piece.isEmpty() ? Json() : piece.operations().front().attributes;
}

// As in markdown, "2 * 3 * 4" formats nothing: the text inside the marks
// neither starts nor ends with a space.
bool isWrappable(const QString& text)
{
    return !text.isEmpty() && !text.front().isSpace() && !text.back().isSpace();
}

// Formatting ends where the syntax closed: the next typed text goes without it.
void endFormatting(EditorState& state, const char* attribute)
{
    state.setToggledStyle(Json{{attribute, nullptr}});
}

// The character before the caret becomes `replacement` (keeping its
// formatting) when it is `expected` and the caret is at least `minOffset` in.
bool replaceCharacterBeforeCaret(EditorState& state, QChar expected, const QString& replacement, int minOffset)
{
    const auto caret = caretInText(state);
    if (!caret || caret->offset < minOffset || caret->offset == 0 || caret->before.back() != expected)
        return false;
    const int at = caret->offset - 1;
    Transaction transaction;
    transaction.replaceText(*caret->node, at, 1, replacement, attributesAt(*caret->node, at));
    // The replacements passed in are one character long, so the caret's offset stays the same.
    transaction.setAfterSelection(Selection::collapsed({caret->node->path(), caret->offset}));
    state.apply(std::move(transaction));
    return true;
}

} // namespace

bool convertBulletedListSyntax(EditorState& state, const QString& marker)
{
    const auto caret = paragraphCaret(state);
    if (!caret || caret->before != marker)
        return false;
    return convertBlock(state, *caret, QStringLiteral("bulleted_list"), Json::object());
}

bool convertNumberedListSyntax(EditorState& state)
{
    // Nine digits at most keep the number within a 32-bit int, whose limit has ten; "12." gives
    // 12.
    static const QRegularExpression syntax(QStringLiteral("^(\\d{1,9})\\.$"));
    const auto caret = paragraphCaret(state);
    if (!caret)
        return false;
    const auto match = syntax.match(caret->before);
    if (!match.hasMatch())
        return false;
    return convertBlock(state, *caret, QStringLiteral("numbered_list"), Json{{"number", match.captured(1).toInt()}});
}

bool convertQuoteSyntax(EditorState& state)
{
    const auto caret = paragraphCaret(state);
    if (!caret || caret->before != u">")
        return false;
    return convertBlock(state, *caret, QStringLiteral("quote"), Json::object());
}

bool convertHeadingSyntax(EditorState& state)
{
    static const QRegularExpression syntax(QStringLiteral("^#{1,6}$"));
    const auto caret = paragraphCaret(state);
    if (!caret || !syntax.match(caret->before).hasMatch())
        return false;
    // The number of marks is the level: "###" gives 3.
    return convertBlock(state, *caret, QStringLiteral("heading"), Json{{"level", caret->before.size()}});
}

bool convertTodoSyntax(EditorState& state, const QString& marker, bool checked)
{
    const auto caret = caretInText(state);
    if (!caret || caret->before != marker)
        return false;
    const QString& type = caret->node->type();
    // A bulleted list is accepted too, so a marker typed after convertBulletedListSyntax has
    // changed the paragraph still works.
    if (type != u"paragraph" && type != u"bulleted_list")
        return false;
    return convertBlock(state, *caret, QStringLiteral("todo_list"), Json{{"checked", checked}});
}

bool convertDividerSyntax(EditorState& state, QChar typed)
{
    const auto caret = paragraphCaret(state);
    if (!caret || caret->before != QString(2, typed))
        return false;
    const Path path = caret->node->path();
    Transaction transaction;
    // The divider takes the paragraph's path and pushes it to the next one: from path {3} the
    // caret goes to {4}, in front of whatever followed the marks.
    transaction.insertNode(path, Node::create(QStringLiteral("divider")));
    transaction.deleteText(*caret->node, 0, caret->offset);
    transaction.setAfterSelection(Selection::collapsed({pathNext(path), 0}));
    state.apply(std::move(transaction));
    return true;
}

bool formatSingleCharacterWrap(EditorState& state, QChar typed, const char* attribute)
{
    const auto caret = caretInText(state);
    if (!caret)
        return false;
    const QString& before = caret->before;
    const auto opening = before.lastIndexOf(typed);
    if (opening < 0 || opening + 1 >= before.size())
        return false;
    if (opening > 0) {
        // A doubled mark belongs to formatDoubleCharacterWrap, so "**a" is left alone. An
        // underscore inside a word, as in "snake_case", opens nothing.
        const QChar previous = before[opening - 1];
        if (previous == typed || (typed == u'_' && previous.isLetterOrNumber()))
            return false;
    }
    const int start = static_cast<int>(opening);
    const int length = caret->offset - start - 1;
    if (!isWrappable(caret->before.mid(start + 1, length)))
        return false;
    // From "a *bc" with the caret at 5, start is 2 and length 2; removing the mark leaves "a bc",
    // with "bc" at 2 formatted and the caret at 4.
    Transaction transaction;
    transaction.deleteText(*caret->node, start, 1);
    transaction.formatText(*caret->node, start, length, Json{{attribute, true}});
    transaction.setAfterSelection(Selection::collapsed({caret->node->path(), caret->offset - 1}));
    state.apply(std::move(transaction));
    endFormatting(state, attribute);
    return true;
}

bool formatDoubleCharacterWrap(EditorState& state, QChar typed, const char* attribute)
{
    const auto caret = caretInText(state);
    // Four is the shortest match, as in "**a*"; a smaller offset would also make the search
    // position below negative, which Qt counts from the end.
    if (!caret || caret->offset < 4 || caret->before.back() != typed)
        return false;
    const QString pair(2, typed);
    // "**" + at least one character + the first closing character.
    const auto opening = caret->before.lastIndexOf(pair, caret->offset - 4);
    if (opening < 0)
        return false;
    const int start = static_cast<int>(opening);
    const int closing = caret->offset - 1;
    if (!isWrappable(caret->before.mid(start + 2, closing - start - 2)))
        return false;
    // The later mark goes first so that start still fits. "**ab*" with the caret at 5 has closing
    // 4; both deletions leave "ab", formatted over 2 characters, with the caret at 2.
    Transaction transaction;
    transaction.deleteText(*caret->node, closing, 1);
    transaction.deleteText(*caret->node, start, 2);
    transaction.formatText(*caret->node, start, closing - start - 2, Json{{attribute, true}});
    transaction.setAfterSelection(Selection::collapsed({caret->node->path(), closing - 2}));
    state.apply(std::move(transaction));
    endFormatting(state, attribute);
    return true;
}

bool formatDoubleHyphenToEmDash(EditorState& state)
{
    // The minimum of 2 leaves "--" at the start of a block as typed, which convertDividerSyntax
    // needs for its third hyphen.
    return replaceCharacterBeforeCaret(state, u'-', QStringLiteral("\u2014"), 2);
}

bool formatArrow(EditorState& state)
{
    return replaceCharacterBeforeCaret(state, u'=', QStringLiteral("\u21d2"), 1);
}

bool formatMarkdownLink(EditorState& state)
{
    // The title may hold spaces but no square brackets, the address neither spaces nor
    // parentheses, and the match must end at the caret.
    static const QRegularExpression syntax(QStringLiteral("\\[([^\\[\\]]+)\\]\\(([^()\\s]+)$"));
    const auto caret = caretInText(state);
    if (!caret)
        return false;
    const auto match = syntax.match(caret->before);
    if (!match.hasMatch())
        return false;
    const int start = static_cast<int>(match.capturedStart(0));
    const QString title = match.captured(1);
    // The title's first character, just after the bracket, supplies the formatting for the whole
    // title, to which the address is added.
    Json attributes = composeAttributes(attributesAt(*caret->node, start + 1),
                                        Json{{"href", match.captured(2).toStdString()}}, false);
    // For "see [Qt](x" with the caret at 10, start is 4; six characters go, "Qt" comes in, and the
    // caret lands at 6.
    Transaction transaction;
    transaction.deleteText(*caret->node, start, caret->offset - start);
    transaction.insertText(*caret->node, start, title, std::move(attributes));
    transaction.setAfterSelection(Selection::collapsed({caret->node->path(), start + static_cast<int>(title.size())}));
    state.apply(std::move(transaction));
    endFormatting(state, "href");
    return true;
}

} // namespace mofan
