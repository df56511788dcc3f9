/*
 * Gives the one page reader its two entry points, for a Json value and for an element of a parsed
 * reply.
 */
#include "article_templates/models/template_list_page.h"

#include "article_templates/models/template_reading.h"

namespace mofan {

TemplateListPage templateListPageFromJson(const Json& json)
{
    return templates::readListPage(json);
}

TemplateListPage templateListPageFromDom(const simdjson::dom::element& data)
{
    return templates::readListPage(data);
}

} // namespace mofan
