#pragma once
// The key-value keys under which the creation input remembers the last
// virtual human and, per virtual human, its last taxonomy choice and
// template. The planned-task editor reads and writes the same keys.
#include <QString>

namespace mofan {

inline constexpr char kLastChooseVirtualHumanKey[] = "lastChooseVirtualHuman";

// "tdwtopicvh_<id>_lastDomain" and the like.
inline QString lastDomainKey(const QString& virtualHumanId)
{
    return QStringLiteral("tdwtopicvh_") + virtualHumanId + QStringLiteral("_lastDomain");
}
inline QString lastSubDomainKey(const QString& virtualHumanId)
{
    return QStringLiteral("tdwtopicvh_") + virtualHumanId + QStringLiteral("_lastSubDomain");
}
inline QString lastTrackKey(const QString& virtualHumanId)
{
    return QStringLiteral("tdwtopicvh_") + virtualHumanId + QStringLiteral("_lastTrack");
}
// Holds "" once the user deselected the template, which restores none.
inline QString lastTemplateKey(const QString& virtualHumanId)
{
    return QStringLiteral("tdwtopicvh_") + virtualHumanId + QStringLiteral("_lastTemplate");
}

} // namespace mofan
