/*
 * Turns a JSON array of domains into options in the order received; an empty array gives an empty
 * list, and one bad element throws, so no partial list is returned.
 */
#include "virtual_humans/models/domain_option.h"

#include "records/json_read.h"

namespace mofan {

QList<DomainOption> domainOptionsFromJson(const Json& list)
{
    if (!list.is_array())
        throw JsonReadError("data", "is not a list of domains");
    QList<DomainOption> options;
    for (const Json& domain : list) {
        if (!domain.is_object())
            throw JsonReadError("data", "holds a domain that is not an object");
        options.append(DomainOption{requireText(domain, "id"), requireText(domain, "name")});
    }
    return options;
}

} // namespace mofan
