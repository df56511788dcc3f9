/*
 * Reads one page of article templates, handing each list element to articleTemplateFromJson in the
 * order received. The total falls back to 0.
 */
#include "topics/templates/models/template_list_page.h"

#include "topics/templates/models/template_fields.h"

#include "records/json.h"
#include "records/json_read.h"

namespace mofan {

TemplateListPage templateListPageFromJson(const Json& json)
{
    templates::requireObject(json, "data");
    TemplateListPage page;
    page.total = optionalInt(json, "total").valueOr(0);
    // When optionalList gives no list, the page stays empty instead of failing.
    if (const Json* templates = optionalList(json, "templates")) {
        page.templates.reserve(qsizetype(templates->size()));
        for (const Json& item : *templates)
            page.templates.append(articleTemplateFromJson(item));
    }
    return page;
}

} // namespace mofan
