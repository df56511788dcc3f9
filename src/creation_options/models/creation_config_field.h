#pragma once
// One field definition of the creation configuration the server defines for
// a creation card (model, article length, platform ...), read from
// "/api/v1/rag/get-config", and one fee rule of the same reply. The input
// page and the planned-task editor both read them here and fill the missing
// choices with applyConfigDefaults.
#include "records/json.h"
#include "records/maybe.h"
#include "records/ordered_map.h"
#include "records/record.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace mofan {

// The category of each "multi_tag" field, under the field's key.
using CreationCategories = OrderedMap<QString, QString>;

struct CreationConfigField {
    static inline const QString kDropdown = QStringLiteral("dropdown");
    static inline const QString kSlider = QStringLiteral("slider");
    static inline const QString kSwitch = QStringLiteral("switch");
    static inline const QString kTag = QStringLiteral("tag");
    static inline const QString kMultiTag = QStringLiteral("multi_tag");

    QString id;
    QString title;
    QString key;
    QString type;
    // The choices of a "dropdown" or "tag" field.
    Nullable<QStringList> options;
    // The categories of a "multi_tag" field and their choices, in server order.
    Nullable<OrderedMap<QString, QList<Json>>> multiOptions;
    Nullable<double> min;
    Nullable<double> max;
    Nullable<std::int64_t> divisions;
    // A text, list or object; a boolean is kept too (a switch's true).
    Nullable<Json> defaultValue;
};
MOFAN_RECORD(CreationConfigField, id, title, key, type, options, multiOptions, min, max, divisions, defaultValue)

struct FeeRateRule {
    QString id;
    QString model;
    QString mode;
    std::int64_t unitChars = 0;
};
MOFAN_RECORD(FeeRateRule, id, model, mode, unitChars)

// Where the configuration comes from: GET with "card_id" naming the
// instant-creation card on the server.
inline constexpr char kCreationConfigPath[] = "/api/v1/rag/get-config";
inline constexpr char kCreationConfigCardId[] = "1888081167047983104";

// The data of the configuration's reply.
struct CreationConfig {
    QList<CreationConfigField> fields;
    QList<FeeRateRule> feeRules;
};
MOFAN_RECORD(CreationConfig, fields, feeRules)

// "options" is the JSON text of a list of texts and "multi_options" the JSON
// text of an object of lists (keys kept in order); both give none when
// missing or empty. Throws JsonReadError (or JsonParseError for a bad inner
// text) on a member of the wrong type; no field is ever partly read.
CreationConfigField creationConfigFieldFromJson(const Json& json);
FeeRateRule feeRateRuleFromJson(const Json& json);

// Fills the value of every field whose key has no entry in `selectedOptions`
// (a JSON object): a dropdown or tag its default when that is a choice, else
// its first choice; a slider its default as a real number, else its min; a
// switch true only for true or "true"; a multi_tag the category holding its
// default and that choice, else the first category and its first choice (the
// category into `selectedCategories`). Fields that cannot have a value get
// none.
// The reply's data: an object whose "config" and "fee_rate_rules" must both be
// lists, read in reply order. Throws JsonReadError (JsonParseError) when it or
// one of its members has the wrong form.
CreationConfig creationConfigFromJson(const Json& data);

void applyConfigDefaults(const QList<CreationConfigField>& fields, Json& selectedOptions,
                         CreationCategories& selectedCategories);

} // namespace mofan
