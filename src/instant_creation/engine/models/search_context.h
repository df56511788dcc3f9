#pragma once
// One web page the server's web search found for a creation, as the
// creation's "optimize_contexts" text and the stream's "Contexts:" line list
// them.
#include "records/json_fwd.h"
#include "records/maybe.h"
#include "records/record.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace mofan {

struct SearchContext {
    QString name;
    QString url;
    QString snippet;
    Nullable<QStringList> images; // picture addresses of the page
    std::int64_t index = 0;
};
MOFAN_RECORD(SearchContext, name, url, snippet, images, index)

// "name", "url" and "snippet" read as "" when absent or null; "images" is a
// list of texts or absent; "index" is a required integer. A value of another
// kind, a missing index or an element that is no object throws JsonReadError.
SearchContext searchContextFromJson(const Json& element);
// Every element of a JSON array; one that fails fails the whole list.
QList<SearchContext> searchContextsFromJson(const Json& array);

} // namespace mofan
