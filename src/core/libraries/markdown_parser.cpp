/*
 * Forwards Markdown parsing and HTML rendering to two MD4C libraries opened on the first call.
 * Each entry point keeps its function pointer in a static, so the opening is tried once per
 * process, even when it fails.
 */
#include "core/libraries/markdown_parser.h"

#include "core/libraries/first_use_library.h"

namespace mofan {

namespace {

// The shared objects Debian's libmd4c-dev and libmd4c-html0-dev link against.
constexpr const char* kMd4cSharedObject = "libmd4c.so.0";
constexpr const char* kMd4cHtmlSharedObject = "libmd4c-html.so.0";

// decltype takes only the function's type from the header, which needs no linking.
decltype(&::md_parse) openMarkdownParser()
{
    decltype(&::md_parse) parse = nullptr;
    resolveFirstUse(openFirstUseLibrary(kMd4cSharedObject), "md_parse", parse);
    return parse;
}

decltype(&::md_html) openMarkdownHtmlRenderer()
{
    decltype(&::md_html) render = nullptr;
    resolveFirstUse(openFirstUseLibrary(kMd4cHtmlSharedObject), "md_html", render);
    return render;
}

} // namespace

int parseMarkdown(const MD_CHAR* text, MD_SIZE size, const MD_PARSER* parser, void* userdata)
{
    static const auto parse = openMarkdownParser();
    // Without the library or its symbol the pointer is null: no callback runs and the result is
    // -1.
    return parse ? parse(text, size, parser, userdata) : -1;
}

int renderMarkdownHtml(const MD_CHAR* text, MD_SIZE size, void (*output)(const MD_CHAR*, MD_SIZE, void*),
                       void* userdata, unsigned parserFlags, unsigned rendererFlags)
{
    static const auto render = openMarkdownHtmlRenderer();
    return render ? render(text, size, output, userdata, parserFlags, rendererFlags) : -1;
}

} // namespace mofan
