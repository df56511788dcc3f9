/*
 * Copies the listed fields of a JSON object into a new object, reading each by its declared kind
 * and dropping keys that are not listed. Both public overloads run the same template, and
 * recordListReader supplies the reader a nested field needs when its value is a list.
 */
#include "analytics/runners/record_form.h"

#include "records/json_read.h"

namespace mofan {

namespace {

template <class Fields>
Json readRecordFormOf(const Json& from, const Fields& fields, AbsentRecordFields absent)
{
    if (!from.is_object())
        throw JsonReadError("", "not an object");
    Json out = Json::object();
    for (const RecordField& field : fields) {
        const Json* value = findMember(from, field.key);
        if (!value || value->is_null()) {
            // A missing key and a null value are treated alike: the form gets an explicit null or
            // no key at all, as the caller chose.
            if (absent == AbsentRecordFields::asNull)
                out[field.key] = nullptr;
            continue;
        }
        switch (field.kind) {
        case RecordFieldKind::text:
            out[field.key] = jsonText(optionalText(from, field.key).value());
            break;
        case RecordFieldKind::integer:
            out[field.key] = optionalWholeNumber(from, field.key).value();
            break;
        case RecordFieldKind::real:
            out[field.key] = optionalDouble(from, field.key).value();
            break;
        case RecordFieldKind::boolean:
            out[field.key] = optionalBool(from, field.key).value();
            break;
        case RecordFieldKind::textList:
            out[field.key] = jsonTextList(optionalTextList(from, field.key).value());
            break;
        case RecordFieldKind::nested:
            // Without a reader, the nested value is copied as received, unchecked.
            out[field.key] = field.read ? field.read(*value) : *value;
            break;
        case RecordFieldKind::any:
            out[field.key] = *value;
            break;
        }
    }
    return out;
}

} // namespace

Json readRecordForm(const Json& from, std::initializer_list<RecordField> fields, AbsentRecordFields absent)
{
    return readRecordFormOf(from, fields, absent);
}

Json readRecordForm(const Json& from, const std::vector<RecordField>& fields, AbsentRecordFields absent)
{
    return readRecordFormOf(from, fields, absent);
}

std::function<Json(const Json&)> recordListReader(std::function<Json(const Json&)> readElement)
{
    // The returned function owns its element reader, so it can outlive this call. An empty list
    // gives an empty array, and an element that raises ends the whole list.
    return [readElement = std::move(readElement)](const Json& value) {
        if (!value.is_array())
            throw JsonReadError("", "not a list");
        Json out = Json::array();
        for (const Json& element : value)
            out.push_back(readElement(element));
        return out;
    };
}

} // namespace mofan
