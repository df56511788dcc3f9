/*
 * Builds the router from one flat table of locations, each with its shell membership, its
 * transition and the page builder found for it in the options. Two local helpers append the rows,
 * and the finished table moves into the new router together with the start location. The start row
 * may also carry an asynchronous redirect to "/my".
 */
#include "shell/router/app_routes.h"

namespace mofan {

AppRouter* createAppRouter(AppRouterOptions options, QObject* parent)
{
    // A path missing from the map yields an empty function, which makes the router view show a
    // placeholder. Capturing options by reference is enough, since the helper runs only during
    // this call and returns a copy.
    auto builder = [&options](const QString& path) -> PageBuilder { return options.pages.value(path); };

    std::vector<RouteDefinition> table;
    auto topLevel = [&](const QString& path, RouteTransition transition) {
        table.push_back({path, QString(), false, transition, builder(path), {}});
    };
    auto inShell = [&](const QString& path, const QString& name, RouteTransition transition) {
        table.push_back({path, name, true, transition, builder(path), {}});
    };

    const auto fade = RouteTransition::fade();
    const auto none = RouteTransition::none();
    topLevel(routes::start, none);
    if (options.profileAvailable) {
        // Copied because options ends with this call while the redirect stays in the table. The
        // redirect goes on table.back(), so this block has to follow the start row directly; after
        // another row it would redirect that one.
        auto profileAvailable = options.profileAvailable;
        table.back().redirect = [profileAvailable]() -> QCoro::Task<std::optional<QString>> {
            const bool ok = co_await profileAvailable();
            co_return ok ? std::optional<QString>(routes::my) : std::nullopt;
        };
    }
    topLevel(routes::signIn, fade);
    topLevel(routes::signUp, fade);

    inShell(routes::my, QStringLiteral("my"), none);
    inShell(routes::myPaginatedList, QStringLiteral("my_paginated_list"), none);
    inShell(routes::myHotDetail, QStringLiteral("my_hot_detail"), none);
    inShell(routes::data, QStringLiteral("data"), fade);
    inShell(routes::platform, QStringLiteral("platform"), fade);
    inShell(routes::creationII, QStringLiteral("creationII"), fade);
    inShell(routes::aiVirtualHuman, QStringLiteral("ai_virtual_human"), fade);
    inShell(routes::aiStudio, QStringLiteral("ai_studio"), fade);
    inShell(routes::aiStudioDetail, QStringLiteral("ai_studio_detail"), RouteTransition{300, 300, true});
    inShell(routes::taskKnowledgeDetail, QStringLiteral("ai_studio_task_knowledge_detail"), RouteTransition{300, 300, true});
    inShell(routes::aiMarket, QStringLiteral("ai_market"), fade);
    inShell(routes::aiAgent, QStringLiteral("ai_agent"), fade);
    inShell(routes::history, QStringLiteral("history"), fade);
    inShell(routes::feedback, QStringLiteral("feedback"), fade);
    inShell(routes::files, QStringLiteral("files"), fade);
    inShell(routes::diffComparison, QStringLiteral("diff_comparison"), fade);
    inShell(routes::plannedCreation, QStringLiteral("planned_creation"), fade);

    topLevel(routes::workspaceError, fade);

    return new AppRouter(std::move(table), routes::start, parent);
}

} // namespace mofan
