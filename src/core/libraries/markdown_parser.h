#pragma once
// md4c's parser and its HTML renderer, opened on first use (the first
// markdown read or written) rather than linked.
#include <md4c-html.h>

namespace mofan {

// md_parse of libmd4c: 0 when the text was parsed, -1 when it was not (also
// when the library cannot be opened).
int parseMarkdown(const MD_CHAR* text, MD_SIZE size, const MD_PARSER* parser, void* userdata);

// md_html of libmd4c-html, with the same answers.
int renderMarkdownHtml(const MD_CHAR* text, MD_SIZE size, void (*output)(const MD_CHAR*, MD_SIZE, void*),
                       void* userdata, unsigned parserFlags, unsigned rendererFlags);

} // namespace mofan
