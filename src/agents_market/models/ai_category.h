#pragma once
// One category of the agents market with its cards, in server order. Read
// like AICard: required members throw JsonReadError when missing, null or of
// another kind.
#include "agents_market/models/ai_card.h"

namespace mofan {

struct AICategory {
    // Compared by the category filter.
    QString id;
    QString name;
    QString icon;
    Nullable<QString> remoteIcon;
    QString description;
    QList<AICard> aiCards;

    static AICategory fromJson(const Json& json);
    Json toJson() const;
};
MOFAN_RECORD(AICategory, id, name, icon, remoteIcon, description, aiCards)

// The categories of a reply's data, which must be a list of objects.
QList<AICategory> categoriesFromJson(const Json& data);

} // namespace mofan
