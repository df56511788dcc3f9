/*
 * Opens gumbo on first use and sends every parse, free and helper call through one table of its
 * function pointers. A ParsedHtml builds its tree in the constructor and gives it back in the
 * destructor. The free helpers use the table without a null check, so they may be called only once
 * a parse has produced a tree.
 */
#include "platform/html/parsed_html.h"

#include "core/libraries/first_use_library.h"

#include <utility>

namespace mofan {

namespace {

// The shared object Debian's libgumbo-dev links against.
constexpr const char* kGumboSharedObject = "libgumbo.so.1";

// The decltype operands are not evaluated, so they take the signatures from gumbo.h without making
// the program link against the library.
struct GumboLibrary {
    const GumboOptions* defaultOptions = nullptr;
    decltype(&::gumbo_parse_with_options) parseWithOptions = nullptr;
    decltype(&::gumbo_destroy_output) destroyOutput = nullptr;
    decltype(&::gumbo_normalized_tagname) normalizedTagName = nullptr;
    decltype(&::gumbo_get_attribute) getAttribute = nullptr;
    decltype(&::gumbo_tag_from_original_text) tagFromOriginalText = nullptr;
};

// Null when the library cannot be opened; a tree exists only when it can.
const GumboLibrary* gumbo()
{
    // Initialised once, even with several threads calling; a null result is kept too, so a failed
    // open is not tried again.
    static const GumboLibrary* const library =
        firstUseTable<GumboLibrary>(kGumboSharedObject, [](void* handle, GumboLibrary& table) {
            return resolveFirstUse(handle, "kGumboDefaultOptions", table.defaultOptions)
                   && resolveFirstUse(handle, "gumbo_parse_with_options", table.parseWithOptions)
                   && resolveFirstUse(handle, "gumbo_destroy_output", table.destroyOutput)
                   && resolveFirstUse(handle, "gumbo_normalized_tagname", table.normalizedTagName)
                   && resolveFirstUse(handle, "gumbo_get_attribute", table.getAttribute)
                   && resolveFirstUse(handle, "gumbo_tag_from_original_text", table.tagFromOriginalText);
        });
    return library;
}

} // namespace

ParsedHtml::ParsedHtml(QByteArray utf8) : utf8_(std::move(utf8))
{
    if (!gumbo())
        return;
    GumboOptions options = *gumbo()->defaultOptions;
    options.max_errors = 0;
    // Parses the member, not the moved-from parameter, because the tree points into these bytes
    // for as long as it lives.
    output_ = gumbo()->parseWithOptions(&options, utf8_.constData(), static_cast<size_t>(utf8_.size()));
}

ParsedHtml::~ParsedHtml()
{
    // A non-null output_ proves the table loaded. The parse's options differed from the defaults
    // only in max_errors, so the defaults name the matching deallocator.
    if (output_)
        gumbo()->destroyOutput(gumbo()->defaultOptions, output_);
}

const char* htmlTagName(GumboTag tag)
{
    return gumbo()->normalizedTagName(tag);
}

const GumboAttribute* htmlAttribute(const GumboVector& attributes, const char* name)
{
    return gumbo()->getAttribute(&attributes, name);
}

// Narrows the piece in place: "<div class=x>" becomes "div".
void htmlTagFromOriginalText(GumboStringPiece* text)
{
    gumbo()->tagFromOriginalText(text);
}

} // namespace mofan
