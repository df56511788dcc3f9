#pragma once
// One page of a template list and the server's count of all templates that
// match the query.
#include "article_templates/models/article_template.h"

#include "records/json_fwd.h"

#include <QList>

#include <cstdint>

namespace simdjson::dom {
class element;
}

namespace mofan {

struct TemplateListPage {
    std::int64_t total = 0;
    QList<ArticleTemplate> templates;
};

// The reply's data object: "total" (0 when missing) and "templates" (none
// when missing or null), each element an object read by
// articleTemplateFromJson. Throws JsonReadError when the data is no object,
// "templates" is no list or one template cannot be read.
TemplateListPage templateListPageFromJson(const Json& json);
// The same, read straight from the parsed reply (records/json_dom.h), with
// the same result and the same errors; what a page of hundreds of templates
// is read with.
TemplateListPage templateListPageFromDom(const simdjson::dom::element& data);

} // namespace mofan
