#include "platform/html/parsed_html.h"

#include <utility>

namespace mofan {

ParsedHtml::ParsedHtml(QByteArray utf8) : utf8_(std::move(utf8))
{
    GumboOptions options = kGumboDefaultOptions;
    options.max_errors = 0;
    output_ = gumbo_parse_with_options(&options, utf8_.constData(), static_cast<size_t>(utf8_.size()));
}

ParsedHtml::~ParsedHtml()
{
    if (output_)
        gumbo_destroy_output(&kGumboDefaultOptions, output_);
}

} // namespace mofan
