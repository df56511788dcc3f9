/*
 * Turns stored JSON text into chip texts. One function cuts the inputs object out of a raw request
 * as text again, a form the other can parse and reduce to its visible values. Neither reports bad
 * input; both just return empty.
 */
#include "instant_creation/result/models/creation_parameters.h"

#include "records/json_parse.h"
#include "records/json_read.h"

#include <algorithm>

namespace mofan {

QStringList creationParameterValues(const QString& parametersText)
{
    const std::optional<Json> parsed = parseJson(parametersText.toUtf8());
    if (!parsed || !parsed->is_object())
        return {};
    // {"query": "tea", "pages": 3, "tone": ""} gives just "3": the first key is hidden and the
    // last value is empty.
    QStringList values;
    for (const auto& [key, value] : parsed->items()) {
        const QString name = QString::fromStdString(key);
        if (std::ranges::find(kHiddenCreationParameterKeys, name) != kHiddenCreationParameterKeys.end())
            continue;
        // A null has no text to show: "null" on a chip would mean nothing to
        // the user.
        if (value.is_null() || (value.is_string() && value.get_ref<const std::string&>().empty()))
            continue;
        values << jsonTextForm(value);
    }
    return values;
}

QString creationParametersTextOf(const QString& rawRequest)
{
    const std::optional<Json> parsed = parseJson(rawRequest.toUtf8());
    if (!parsed || !parsed->is_object())
        return {};
    // Points into `parsed`, so it is valid only while that lives.
    const Json* inputs = findMember(*parsed, "inputs");
    if (!inputs || !inputs->is_object())
        return {};
    return QString::fromStdString(inputs->dump());
}

} // namespace mofan
