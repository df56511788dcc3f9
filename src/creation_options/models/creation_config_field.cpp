/*
 * Turns the configuration reply into typed fields and fee rules, then fills the choices that have
 * not been made yet. Reading is strict: a member of the wrong kind throws and the whole reply is
 * given up, so callers never see half a configuration. Two members hold JSON inside a text and are
 * parsed a second time before their shape is checked. applyConfigDefaults works on the finished
 * fields and changes only the two containers handed to it, skipping keys that already have an
 * entry.
 */
#include "creation_options/models/creation_config_field.h"

#include "records/json_parse.h"
#include "records/json_read.h"

#include <string>

namespace mofan {

namespace {

// The inner JSON text under `key`, parsed; none when missing, null or empty.
std::optional<Json> embeddedJson(const Json& json, std::string_view key)
{
    const Nullable<QString> text = optionalText(json, key);
    if (!text || text->isEmpty())
        return std::nullopt;
    return parseJsonText(text->toUtf8());
}

// "options" holds a text such as ["a","b"], which gives two choices. The text [] gives a present
// but empty list where an empty text gives none; applyConfigDefaults treats both as nothing to
// choose from.
Nullable<QStringList> readConfigOptions(const Json& json)
{
    const std::optional<Json> list = embeddedJson(json, "options");
    if (!list)
        return {};
    if (!list->is_array())
        throw JsonReadError("options", "is not the text of a list");
    QStringList options;
    for (const Json& item : *list) {
        if (!item.is_string())
            throw JsonReadError("options", "holds a choice that is not a text");
        options.append(QString::fromStdString(item.get<std::string>()));
    }
    return options;
}

// Only the category values must be lists; the choices inside them stay raw JSON of any kind.
Nullable<OrderedMap<QString, QList<Json>>> readConfigMultiOptions(const Json& json)
{
    const std::optional<Json> object = embeddedJson(json, "multi_options");
    if (!object)
        return {};
    if (!object->is_object())
        throw JsonReadError("multi_options", "is not the text of an object");
    OrderedMap<QString, QList<Json>> categories;
    for (const auto& [category, choices] : object->items()) {
        if (!choices.is_array())
            throw JsonReadError("multi_options", "holds a category whose choices are not a list");
        QList<Json> copied;
        for (const Json& choice : choices)
            copied.append(choice);
        categories.insert(QString::fromStdString(category), std::move(copied));
    }
    return categories;
}

Nullable<Json> readConfigDefault(const Json& json)
{
    const Json* value = findMember(json, "default_value");
    if (!value || value->is_null())
        return {};
    if (value->is_boolean())
        return *value;
    if (value->is_string() || value->is_array() || value->is_object()) {
        // empty() is true for a list or object without members but false for a string of any
        // length, so an empty text needs its own test.
        if (value->empty() || (value->is_string() && value->get_ref<const std::string&>().empty()))
            return {};
        return *value;
    }
    throw JsonReadError("default_value", "is not a text, list, object or boolean");
}

bool isChoiceOf(const QStringList& options, const Json& value)
{
    return value.is_string() && options.contains(QString::fromStdString(value.get<std::string>()));
}

// readConfigDefault lets no number through, so a slider default read from JSON takes the text
// branch: " 2.5 " gives 2.5, and "abc" gives none.
std::optional<double> realOf(const Json& value)
{
    if (value.is_number())
        return value.get<double>();
    if (value.is_string()) {
        bool ok = false;
        const double parsed = QString::fromStdString(value.get<std::string>()).trimmed().toDouble(&ok);
        if (ok)
            return parsed;
    }
    return std::nullopt;
}

} // namespace

CreationConfigField creationConfigFieldFromJson(const Json& json)
{
    if (!json.is_object())
        throw JsonReadError("config", "holds an element that is not an object");
    CreationConfigField field;
    field.id = readTextForm(json, "id");
    field.title = optionalText(json, "title").valueOr(QString());
    field.key = optionalText(json, "key").valueOr(QString());
    field.type = optionalText(json, "type").valueOr(QString());
    field.options = readConfigOptions(json);
    field.multiOptions = readConfigMultiOptions(json);
    field.min = optionalDouble(json, "min");
    field.max = optionalDouble(json, "max");
    field.divisions = optionalInt(json, "divisions");
    field.defaultValue = readConfigDefault(json);
    // Read for their types only; nothing here uses them.
    (void)readTextForm(json, "card_id");
    (void)optionalBool(json, "is_pro_option");
    return field;
}

FeeRateRule feeRateRuleFromJson(const Json& json)
{
    if (!json.is_object())
        throw JsonReadError("fee_rate_rules", "holds an element that is not an object");
    FeeRateRule rule;
    rule.id = readTextForm(json, "id");
    rule.model = optionalText(json, "model").valueOr(QString());
    rule.mode = optionalText(json, "mode").valueOr(QString());
    rule.unitChars = optionalInt(json, "unit_chars").valueOr(0);
    (void)readTextForm(json, "card_id");
    return rule;
}

CreationConfig creationConfigFromJson(const Json& data)
{
    if (!data.is_object())
        throw JsonReadError("data", "is not an object");
    CreationConfig config;
    for (const Json& item : requireList(data, "config"))
        config.fields.append(creationConfigFieldFromJson(item));
    for (const Json& item : requireList(data, "fee_rate_rules"))
        config.feeRules.append(feeRateRuleFromJson(item));
    return config;
}

void applyConfigDefaults(const QList<CreationConfigField>& fields, Json& selectedOptions,
                         CreationCategories& selectedCategories)
{
    // Keyed writes throw on a list or a plain value, so anything but an object is replaced by an
    // empty one.
    if (!selectedOptions.is_object())
        selectedOptions = Json::object();
    for (const CreationConfigField& field : fields) {
        const std::string key = field.key.toStdString();
        // Presence decides, not the value: a key holding null counts as chosen. When two fields
        // share a key, the first to get a value wins.
        if (selectedOptions.contains(key))
            continue;
        const Json defaultValue = field.defaultValue.valueOr(Json());
        if (field.type == CreationConfigField::kDropdown || field.type == CreationConfigField::kTag) {
            if (!field.options || field.options->isEmpty())
                continue;
            // With the choices "a" and "b", the default "b" is taken, while the default "c" or
            // none at all gives "a".
            selectedOptions[key] =
                isChoiceOf(*field.options, defaultValue) ? defaultValue : jsonText(field.options->first());
        } else if (field.type == CreationConfigField::kSlider) {
            // A min is needed even when the default is readable. With min 1, the default "3" gives
            // 3.0 and "x" gives 1.0.
            if (!field.min)
                continue;
            selectedOptions[key] = jsonReal(realOf(defaultValue).value_or(*field.min));
        } else if (field.type == CreationConfigField::kSwitch) {
            const bool on = (defaultValue.is_boolean() && defaultValue.get<bool>())
                            || (defaultValue.is_string() && defaultValue.get<std::string>() == "true");
            selectedOptions[key] = on;
        } else if (field.type == CreationConfigField::kMultiTag) {
            if (!field.multiOptions || field.multiOptions->isEmpty())
                continue;
            const auto& first = *field.multiOptions->begin();
            QString category = first.first;
            Json choice = first.second.isEmpty() ? Json() : first.second.first();
            // An absent default is a null Json here and could match a null choice, so the search
            // runs only for a real one. With x holding "1" and "2" and y holding "3", the default
            // "3" selects y and "3", and the default "9" leaves x and "1".
            if (field.defaultValue) {
                for (const auto& [name, choices] : *field.multiOptions) {
                    if (choices.contains(defaultValue)) {
                        category = name;
                        choice = defaultValue;
                        break;
                    }
                }
            }
            selectedCategories.insert(field.key, category);
            // An empty first category with no matching default still has its category recorded but
            // adds no option.
            if (!choice.is_null())
                selectedOptions[key] = choice;
        }
    }
}

} // namespace mofan
