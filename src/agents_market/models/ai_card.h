#pragma once
// One agent card ("智能体") of the market as the server sends it, with the
// short record of its category. Required members must be present with their
// kind (a missing one, a null or one of another kind throws JsonReadError);
// optional ones read as null when missing or null. Integers accept any number
// and keep its integer part; reals accept integers.
#include "agents_market/models/ai_config.h"

#include "records/maybe.h"

namespace mofan {

struct TDWIMAICategory {
    QString id;
    QString name;
    QString icon;
    QString description;

    static TDWIMAICategory fromJson(const Json& json);
    Json toJson() const;
};
MOFAN_RECORD(TDWIMAICategory, id, name, icon, description)

struct AICard {
    QString id;
    // A local icon path; shown only when it names a file of the app's assets.
    QString icon;
    Nullable<QString> remoteIcon;
    QString title;
    QString description;
    std::int64_t generateCount = 0;
    double estimatePower = 0.0;
    QString categoryId;
    Nullable<QString> greeting;
    Nullable<QString> processingHintText;
    Nullable<QString> fastOptions;
    // "workflow", "longtext" or "completion"; kept as sent.
    Nullable<QString> renderMode;
    // "fixed": payPower per run; otherwise per unitChars characters.
    Nullable<QString> payMode;
    Nullable<double> payPower;
    Nullable<std::int64_t> unitChars;
    std::int64_t likeCount = 0;
    bool supportStop = false;
    QString createdAt;
    QString updatedAt;
    Nullable<QString> deletedAt;
    QList<AIConfig> aiConfigs;
    TDWIMAICategory category;

    static AICard fromJson(const Json& json);
    // Every member in the protocol's order, null for absent optional ones.
    Json toJson() const;

    // Equal over every field; the printed form leaves out the price fields.
    friend bool operator==(const AICard& a, const AICard& b);
    std::size_t hashCode() const;
};
MOFAN_PRINTED(AICard, id, icon, remoteIcon, title, description, generateCount, estimatePower, categoryId, greeting,
              processingHintText, fastOptions, renderMode, likeCount, supportStop, createdAt, updatedAt, deletedAt,
              aiConfigs, category)

} // namespace mofan
