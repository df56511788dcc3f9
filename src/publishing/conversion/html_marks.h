#pragma once
// What the HTML converters share: escaping, and the marks of a block. Marks
// apply to the whole block and only its first text run counts: a paragraph
// whose first run is bold is bold as a whole.
#include <QString>

namespace mofan {

class Node;

// "&", "<", ">", the double quote, "'" and "/" as entities ("&" first, so the
// entities made are not escaped again).
QString escapeHtml(const QString& text);
// A value inside a double-quoted attribute: "&", the double quote, "<" and
// ">" as entities, so the value cannot end the attribute or the tag; an
// address keeps its meaning.
QString escapeHtmlAttribute(const QString& value);

// The first run's marks; false (or "") when the block has no text or the
// mark is not exactly true (the link not a non-empty text).
bool firstRunIsBold(const Node& block);
bool firstRunIsItalic(const Node& block);
bool firstRunHasUnderline(const Node& block);
bool firstRunHasStrikethrough(const Node& block);
QString firstRunHref(const Node& block);

// Baijiahao's and Toutiao's marks around the escaped text, inside out: the
// link (Toutiao's outer-link anchor), strong, em, u, s.
QString applyRichMarks(const Node& block, const QString& escapedText);
// Zhihu's: the link, b, i; underline and strike-through are dropped.
QString applyPlainMarks(const Node& block, const QString& escapedText);

} // namespace mofan
