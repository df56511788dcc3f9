/*
 * Reads web search results from JSON, lenient about missing texts but strict about the index and
 * the kinds of values.
 */
#include "instant_creation/engine/models/search_context.h"

#include "records/json_read.h"

namespace mofan {

SearchContext searchContextFromJson(const Json& o)
{
    if (!o.is_object())
        throw JsonReadError("context", "is not an object");
    SearchContext context;
    context.name = optionalText(o, "name").valueOr(QString());
    context.url = optionalText(o, "url").valueOr(QString());
    context.snippet = optionalText(o, "snippet").valueOr(QString());
    // Unlike the texts above, the pictures get no default, so an absent list stays distinct from
    // an empty one.
    context.images = optionalTextList(o, "images");
    context.index = requireInt(o, "index");
    return context;
}

QList<SearchContext> searchContextsFromJson(const Json& array)
{
    if (!array.is_array())
        throw JsonReadError("contexts", "is not a list");
    QList<SearchContext> contexts;
    contexts.reserve(qsizetype(array.size()));
    // One context without an index throws here and loses the whole list.
    for (const Json& element : array)
        contexts.append(searchContextFromJson(element));
    return contexts;
}

} // namespace mofan
