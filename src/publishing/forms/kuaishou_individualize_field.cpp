/*
 * Keeps the on/off settings of one post, starting from fixed values that the record's stored JSON
 * object replaces. After construction setSwitch is the one method that changes them, and it
 * signals real changes only; the record itself is not written back.
 */
#include "publishing/forms/kuaishou_individualize_field.h"

#include "records/json_parse.h"
#include "records/json_read.h"

#include <utility>

namespace mofan {

KuaishouIndividualizeField::KuaishouIndividualizeField(ViewKuaishouEntity record, QWidget* parent)
    : QWidget(parent), record_(std::move(record))
{
    setObjectName(QStringLiteral("kuaishouIndividualizeField"));
    switches_.insert(QStringLiteral("downloadType"), false);
    switches_.insert(QStringLiteral("disableNearbyShow"), false);
    switches_.insert(QStringLiteral("allowSameFrame"), true);
    if (!record_.individualize)
        return;
    // A stored text that is no map of switches keeps the first settings.
    const std::optional<Json> decoded = parseJson(record_.individualize->toUtf8());
    if (!decoded || !decoded->is_object())
        return;
    for (const char* key : kSwitchKeys) {
        const Json* value = findMember(*decoded, key);
        // A value that is no boolean, such as 1, counts as off. The stored object {"downloadType":
        // true} therefore also turns allowSameFrame off, although it starts on.
        switches_.insert(QString::fromLatin1(key), value && value->is_boolean() && value->get<bool>());
    }
    Q_EMIT switchesChanged();
}

bool KuaishouIndividualizeField::isOn(const QString& key) const
{
    const bool* on = switches_.find(key);
    return on && *on;
}

void KuaishouIndividualizeField::setSwitch(const QString& key, bool on)
{
    // The find keeps unknown keys from being added to the map.
    if (!switches_.find(key) || isOn(key) == on)
        return;
    switches_.insert(key, on);
    Q_EMIT switchesChanged();
}

} // namespace mofan
