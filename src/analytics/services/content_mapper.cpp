/*
 * Turns a platform's works into report entries by running a table of extractor functions over each
 * work, and provides the readers such tables can be built from. Scope names and values are both
 * produced by walking the scopes in the same order, so the value at position i belongs to the
 * scope at position i. The readers return text for absent or oddly typed members instead of
 * raising, which keeps those positions filled.
 */
#include "analytics/services/content_mapper.h"

#include "analytics/services/content_window.h"
#include "records/json_read.h"

namespace mofan {

QStringList ContentMapper::scopeNames() const
{
    QStringList names;
    for (const auto& scope : scopes)
        names << scope.first;
    return names;
}

Json ContentMapper::entries(const Json& items) const
{
    Json out = Json::array();
    for (const Json& item : items) {
        // docId must be set before this runs, since calling an empty std::function throws. It is
        // asked first, so a work without an id costs no extraction.
        const auto id = docId(item);
        if (!id)
            continue;
        Json values = Json::array();
        // Every scope adds exactly one value, blank or not; skipping one would shift the later
        // values under the wrong scope names.
        for (const auto& scope : scopes)
            values.push_back(jsonText(scope.second(item)));
        out.push_back(Json {{"doc_id", jsonText(*id)}, {"values", std::move(values)}});
    }
    return out;
}

ContentReport ContentMapper::report(const Json& items) const
{
    ContentReport report;
    report.scopes = scopeNames();
    for (const Json& entry : entries(items))
        report.contents << toContentEntry(entry);
    return report;
}

QString contentText(const Json& item, const char* key)
{
    const Json* value = findMember(item, key);
    return value && value->is_string() ? QString::fromStdString(value->get<std::string>()) : QString();
}

std::optional<QString> contentIdAt(const Json& item, const QString& path)
{
    // A numeric id counts as missing here, so a mapper using this rule drops that work from the
    // report.
    const std::optional<Json> id = valueAtPath(item, path);
    if (!id || !id->is_string())
        return std::nullopt;
    return QString::fromStdString(id->get<std::string>());
}

QString contentCount(const Json& item, const char* key)
{
    const Json* value = findMember(item, key);
    if (!value || value->is_null())
        return QStringLiteral("null");
    if (value->is_string())
        return QString::fromStdString(value->get<std::string>());
    // Integers are handled before the general number case, because a detour through double would
    // lose digits above 2^53.
    if (value->is_number_integer())
        return QString::number(value->get<std::int64_t>());
    // The cast cuts the fraction off without rounding: 12.9 gives "12".
    if (value->is_number())
        return QString::number(static_cast<std::int64_t>(value->get<double>()));
    // What remains is a boolean, array or object, given as its JSON text, such as "true".
    return QString::fromStdString(value->dump());
}

ContentWords contentWords(std::initializer_list<std::pair<const char*, const char*>> words)
{
    ContentWords table;
    for (const auto& [code, word] : words)
        table.append({QString::fromUtf8(code), QString::fromUtf8(word)});
    return table;
}

QString contentWord(const Json& item, const char* key, const ContentWords& words)
{
    const Json* value = findMember(item, key);
    if (!value || value->is_null())
        return QString();
    // Codes are compared as text, so the number 3 and the string "3" find the same word.
    const QString code = value->is_string() ? QString::fromStdString(value->get<std::string>())
                                            : QString::fromStdString(value->dump());
    // The first match wins when a code is listed twice.
    for (const auto& word : words) {
        if (word.first == code)
            return word.second;
    }
    return code;
}

} // namespace mofan
