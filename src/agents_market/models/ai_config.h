#pragma once
// The input fields of an agent card's form as the server defines them: one
// AIConfig per field and, for a select field, one AIConfigOption per choice.
// Every member is required; a missing one, a null or one of another kind
// throws JsonReadError.
#include "records/json.h"
#include "records/record.h"

#include <QList>
#include <QString>

#include <cstdint>

namespace mofan {

struct AIConfigOption {
    QString id;
    // The AIConfig the option belongs to.
    QString configId;
    // Shown for the option.
    QString optionKey;
    // Stored in the field when the option is chosen.
    QString optionValue;

    static AIConfigOption fromJson(const Json& json);
    Json toJson() const;
};
MOFAN_RECORD(AIConfigOption, id, configId, optionKey, optionValue)

struct AIConfig {
    QString id;
    // The field's label.
    QString configName;
    // The key its value is sent under with a run.
    QString configKey;
    // Sent with the definition; the form does not use it.
    QString configValue;
    bool required = false;
    // "hidden", "input", "rich_text", "slider", "number", "single_select";
    // any other text is kept as it is.
    QString configType;
    QString description;
    // Length bounds of a text, value bounds of a slider or number.
    std::int64_t min = 0;
    std::int64_t max = 0;
    // Lines of a "rich_text" field.
    std::int64_t maxLens = 0;
    QList<AIConfigOption> aiOptions;

    static AIConfig fromJson(const Json& json);
    Json toJson() const;
};
MOFAN_RECORD(AIConfig, id, configName, configKey, configValue, required, configType, description, min, max, maxLens,
             aiOptions)

} // namespace mofan
