#pragma once
// A markdown block parser: builds the blocks of one markdown element, or
// gives nothing to leave the element to the next parser. The app passes
// extra parsers (its code block) that are tried before the standard ones.
#include "platform/editor/convert/markdown_element.h"
#include "platform/editor/model/node.h"

#include <functional>
#include <optional>

namespace mofan {

class MarkdownDocumentDecoder;

using MarkdownBlockParser =
    std::function<std::optional<Node::Children>(const MarkdownElement& element, const MarkdownDocumentDecoder& decoder)>;

} // namespace mofan
