#pragma once
// The markdown parser of the app's code block, handed to the markdown decoder
// as an extra parser (it is not one of the standard ones): a fenced or
// indented block ("pre" holding "code") becomes a "code" block with its text
// under "delta" and, when the code element has a class, "language": the part
// after "language-" of its first class that starts so ("" when none does).
// The fence's last line break is not part of the text.
#include "platform/editor/convert/markdown_block_parser.h"

namespace mofan {

MarkdownBlockParser codeBlockParser();

} // namespace mofan
