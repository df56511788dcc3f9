#pragma once
// Markdown-style typing: what the standard character shortcuts do when the
// text before the caret, together with the typed character, forms markdown
// syntax. Each answers whether it consumed the typed character (which is then
// not inserted) and applies one transaction when it did.
#include <QtCore/QString>

namespace mofan {

class EditorState;

// A marker + " " at the start of a paragraph changes its type; the marker
// goes, the rest of the text stays. "*", "-" -> bulleted list; "1." -> numbered list from 1; ">" -> quote;
// "#".."######" -> heading; "[]", "-[]" -> unchecked to-do; "[x]", "-[x]" ->
// checked to-do. Used on " ".
bool convertBulletedListSyntax(EditorState& state, const QString& marker);
bool convertNumberedListSyntax(EditorState& state);
bool convertQuoteSyntax(EditorState& state);
bool convertHeadingSyntax(EditorState& state);
// A to-do marker also converts a bulleted list item, so "- [] " works.
bool convertTodoSyntax(EditorState& state, const QString& marker, bool checked);

// "--" + "-", "**" + "*", "__" + "_" at the start of a paragraph: a divider
// goes before it.
bool convertDividerSyntax(EditorState& state, QChar typed);

// The text since the last `typed` becomes formatted with `attribute`; the
// opening character goes. An opening that doubles the character belongs to
// the two-character rule, and "_" inside a word opens nothing.
bool formatSingleCharacterWrap(EditorState& state, QChar typed, const char* attribute);
// "**text*" + "*": the text between the pairs becomes formatted.
bool formatDoubleCharacterWrap(EditorState& state, QChar typed, const char* attribute);
// "a-" + "-" -> "a—" (not at the start of a block, where "---" makes a divider).
bool formatDoubleHyphenToEmDash(EditorState& state);
// "=" + ">" -> "⇒".
bool formatArrow(EditorState& state);
// "[title](address" + ")": the title becomes a link to the address.
bool formatMarkdownLink(EditorState& state);

} // namespace mofan
