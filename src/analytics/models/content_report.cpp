/*
 * Writes the report records as JSON objects under their own field names, reads a ContentEntry back
 * with strict checks, and builds a home report from scope and value pairs.
 */
#include "analytics/models/content_report.h"

#include "records/json_read.h"

#include <stdexcept>

namespace mofan {

Json ContentEntry::toJson() const
{
    return Json {{"doc_id", jsonText(doc_id)}, {"values", jsonTextList(values)}};
}

ContentEntry toContentEntry(const Json& json)
{
    const Json* id = findMember(json, "doc_id");
    if (!id || !id->is_string())
        throw std::invalid_argument("doc_id is not a text");
    const Json* values = findMember(json, "values");
    if (!values || !values->is_array())
        throw std::invalid_argument("values is not a list");
    ContentEntry entry;
    entry.doc_id = QString::fromStdString(id->get<std::string>());
    for (const Json& value : *values) {
        // The id was checked above, so naming the entry by it here cannot raise a type error of
        // its own.
        if (!value.is_string())
            throw std::invalid_argument("a value of " + id->get<std::string>() + " is not a text: " + value.dump());
        entry.values << QString::fromStdString(value.get<std::string>());
    }
    return entry;
}

Json ContentReport::toJson() const
{
    Json list = Json::array();
    for (const auto& entry : contents)
        list.push_back(entry.toJson());
    return Json {{"scopes", jsonTextList(scopes)}, {"contents", std::move(list)}};
}

Json PlatformDataReport::toJson() const
{
    return Json {{"scopes", jsonTextList(scopes)}, {"values", jsonTextList(values)}};
}

Json UserInfoResult::toJson() const
{
    // A null data is still written, so the key is present either way.
    return Json {{"code", code}, {"msg", jsonText(msg)}, {"data", data}};
}

PlatformDataReport platformDataReport(std::initializer_list<std::pair<const char*, QString>> figures)
{
    PlatformDataReport report;
    for (const auto& [scope, value] : figures) {
        // Both lists grow together, so an index joins them: {"fans", "12"}, {"diggs", "3"} gives
        // scopes [fans, diggs] and values [12, 3].
        report.scopes << QString::fromLatin1(scope);
        report.values << value;
    }
    return report;
}

} // namespace mofan
