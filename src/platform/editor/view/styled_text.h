#pragma once
// A block's text ready for layout: the plain text of its delta with one
// format range per operation, made from the operation's text attributes
// (bold, italic, underline, strikethrough, link, inline code, colours, font
// family and size) over the block's base format.
#include <QList>
#include <QString>
#include <QTextCharFormat>
#include <QTextLayout>

#include "records/json.h"

namespace mofan {

class Delta;
class Node;
struct EditorStyle;

struct StyledText {
    QString text;
    QList<QTextLayout::FormatRange> formats;
};

StyledText styledTextOf(const Delta& delta, const Node& node, const EditorStyle& style, const QTextCharFormat& base);
// The format of text with `attributes` (a JSON object or null) over `base`.
QTextCharFormat formatForAttributes(const Json& attributes, const Node& node, const EditorStyle& style,
                                    const QTextCharFormat& base);

} // namespace mofan
