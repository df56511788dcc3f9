/*
 * Turns paths into a stack of locations and announces each change through locationChanged. go()
 * and push() both pass through resolve(), which either shows the location at once or first awaits
 * the route's redirect. Every navigation outdates the ones before it, so a slow redirect cannot
 * replace a newer page.
 */
#include "shell/router/app_router.h"

#include <QPointer>

namespace mofan {

AppRouter::AppRouter(std::vector<RouteDefinition> routes, QString initialLocation, QObject* parent)
    : QObject(parent), routes_(std::move(routes)), initial_(std::move(initialLocation))
{
}

const RouteDefinition* AppRouter::match(const QString& path) const
{
    // Matches without the query and one trailing slash: "/my/?a=1" becomes "/my/" and then "/my",
    // while "/" stays whole. The first route with an equal path wins, and the stack keeps the path
    // as it was given.
    QString clean = path.section(QLatin1Char('?'), 0, 0);
    if (clean.size() > 1 && clean.endsWith(QLatin1Char('/')))
        clean.chop(1);
    for (const auto& r : routes_)
        if (r.path == clean)
            return &r;
    return nullptr;
}

void AppRouter::go(const QString& path, const RouteExtra& extra)
{
    resolve(path, extra, false);
}

void AppRouter::push(const QString& path, const RouteExtra& extra)
{
    resolve(path, extra, true);
}

void AppRouter::pop()
{
    if (!canPop())
        return;
    // Outdates a redirect still waiting, which would otherwise show its page after the user went
    // back.
    navigations_.supersede();
    stack_.pop_back();
    Q_EMIT locationChanged(stack_.back().path, stack_.back().extra, NavigationKind::pop);
}

void AppRouter::resolve(const QString& path, const RouteExtra& extra, bool pushed)
{
    // Taken even when the route has no redirect, so a plain navigation also cancels a waiting one.
    const RequestOrder::Ticket navigation = navigations_.take();
    const RouteDefinition* route = match(path);
    if (route && route->redirect) {
        // Nothing is shown until the redirect has answered, so a start that
        // goes on elsewhere never flashes the first page.
        runRedirect(QPointer<AppRouter>(this), navigation, path, extra, pushed);
        return;
    }
    show(path, extra, pushed);
}

QCoro::Task<> AppRouter::runRedirect(QPointer<AppRouter> self, RequestOrder::Ticket navigation, QString path,
                                     RouteExtra extra, bool pushed)
{
    // Runs at once within resolve(), so self is still valid here; after the await it must be
    // checked again. The arguments are copies because the caller's references may be gone by then.
    const RouteDefinition* route = self->match(path);
    auto redirect = route->redirect; // the table may not change, but keep a copy across the await
    std::optional<QString> target = co_await redirect();
    // A later navigation wins over a late answer.
    if (!self || !self->navigations_.isLatest(navigation))
        co_return;
    // No target, or the path itself, means stay. Another target is resolved afresh, with its own
    // redirect and ticket; it keeps the pushed flag but loses the extra.
    if (target && *target != path)
        self->resolve(*target, {}, pushed);
    else
        self->show(path, extra, pushed);
}

void AppRouter::show(const QString& path, const RouteExtra& extra, bool pushed)
{
    if (pushed || stack_.empty())
        stack_.push_back({path, extra});
    else
        stack_.back() = {path, extra};
    // A push onto an empty stack is reported as replace, since there is no page below to return
    // to.
    Q_EMIT locationChanged(path, extra, pushed && stack_.size() > 1 ? NavigationKind::push : NavigationKind::replace);
}

} // namespace mofan
