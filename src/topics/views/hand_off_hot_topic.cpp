/*
 * Turns a creation target and a topic title into a route path with its extras, then navigates to
 * it. Building the entry is a step of its own without navigation, so handOffRoute can be called
 * just to learn where a target leads.
 */
#include "topics/views/hand_off_hot_topic.h"

#include "core/clock/clock.h"
#include "shell/router/app_routes.h"
#include "shell/router/navigation.h"

namespace mofan {

RouteHistoryEntry handOffRoute(CreationHandOffTarget target, const QString& title)
{
    QVariantMap extra;
    switch (target) {
    case CreationHandOffTarget::studio:
        extra.insert(QStringLiteral("activeSegment"), QStringLiteral("tasks"));
        extra.insert(QStringLiteral("quickTaskTitle"), title);
        extra.insert(QStringLiteral("quickTaskDescription"), title + QStringLiteral("的话题"));
        return {routes::aiStudio, extra};
    case CreationHandOffTarget::agent:
        extra.insert(QStringLiteral("title"), title);
        return {routes::aiAgent, extra};
    case CreationHandOffTarget::planned: {
        Clock& clock = Clock::instance();
        extra.insert(QStringLiteral("autoOpenTaskEditor"), true);
        extra.insert(QStringLiteral("date"), clock.now());
        extra.insert(QStringLiteral("initTitle"), title);
        // The cast fixes the stored variant as a 64-bit integer, whatever integer type nowMs()
        // returns.
        extra.insert(QStringLiteral("timestamp"), qint64(clock.nowMs()));
        return {routes::plannedCreation, extra};
    }
    }
    // Reached when the target matches no case; the entry is then a default one, with no extras
    // filled in here.
    return {};
}

void handOffHotTopic(CreationHandOffTarget target, const QString& title)
{
    const RouteHistoryEntry route = handOffRoute(target, title);
    goToPage(route.path, route.extra);
}

} // namespace mofan
