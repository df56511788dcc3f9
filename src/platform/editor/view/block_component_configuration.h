#pragma once
// What a block builder knows of the blocks it draws, each a function of the
// block: the padding around it, the indentation of its nested blocks, the
// placeholder shown while its text is empty, its text style and its text
// alignment.
#include <QMarginsF>
#include <QString>
#include <QtCore/qnamespace.h>

#include <functional>
#include <optional>

namespace mofan {

class Node;

// Changes to the editor's base text for one block (a heading's size and weight).
struct BlockTextStyle {
    std::optional<qreal> fontSize;
    std::optional<int> fontWeight;
};

struct BlockComponentConfiguration {
    std::function<QMarginsF(const Node&)> padding;
    // Nested blocks are indented by this much on the start side (left for
    // left-to-right text, right for right-to-left).
    std::function<qreal(const Node&)> indentPadding;
    std::function<QString(const Node&)> placeholderText;
    std::function<BlockTextStyle(const Node&)> textStyle;
    // Nothing means the start of the text's direction.
    std::function<std::optional<Qt::Alignment>(const Node&)> textAlign;

    // 5 above and below, indentation 26, the placeholder " ", the base text
    // style, and the alignment the block's "align" names ("left", "center",
    // "right").
    static BlockComponentConfiguration standard();
};

// The alignment an "align" attribute names; nothing for any other value.
std::optional<Qt::Alignment> alignmentOf(const Node& node);

} // namespace mofan
