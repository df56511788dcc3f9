/*
 * Turns a list query into text parameters for the request, inserted in a fixed order.
 */
#include "article_templates/models/template_list_query.h"

#include "records/value.h"

namespace mofan {

OrderedMap<QString, QString> templateListQueryToParameters(const TemplateListQuery& query)
{
    OrderedMap<QString, QString> parameters;
    parameters.insert(QStringLiteral("domain_id"), query.domainId);
    // Tests for presence, not for content: a sub-domain of "" is still sent, an absent one leaves
    // the key out.
    if (query.subDomainId)
        parameters.insert(QStringLiteral("sub_domain_id"), query.subDomainId.value());
    if (query.trackId)
        parameters.insert(QStringLiteral("track_id"), query.trackId.value());
    parameters.insert(QStringLiteral("page"), QString::number(query.page));
    parameters.insert(QStringLiteral("page_size"), QString::number(query.pageSize));
    return parameters;
}

} // namespace mofan
