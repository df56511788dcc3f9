#pragma once
// A small router: a table of locations, some hosted inside one shell (the main
// frame with the sidebar), `go`/`push`/`pop` with an extra value, and an
// asynchronous redirect hook. Pages are built by the view that shows the
// router (RouterView); the router only knows locations.
#include "core/state/request_order.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <qcorotask.h>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace mofan {

// The extra handed to a page: usually a QVariantMap, invalid when absent.
using RouteExtra = QVariant;

struct RouteTransition {
    int openMs = 0;
    int closeMs = 300;
    bool fades = false;

    static RouteTransition fade() { return {700, 300, true}; }
    static RouteTransition none() { return {0, 300, false}; }
    bool operator==(const RouteTransition&) const = default;
};

enum class NavigationKind { replace, push, pop };

struct RouteDefinition {
    QString path;
    QString name; // identification only
    bool inShell = false;
    RouteTransition transition = RouteTransition::none();
    std::function<QWidget*(const RouteExtra&)> build;
    // Runs each time the location is resolved; a returned location replaces it.
    std::function<QCoro::Task<std::optional<QString>>()> redirect;
};

class AppRouter : public QObject {
    Q_OBJECT
public:
    explicit AppRouter(std::vector<RouteDefinition> routes, QString initialLocation = QStringLiteral("/"),
                       QObject* parent = nullptr);

    const std::vector<RouteDefinition>& routes() const { return routes_; }
    const RouteDefinition* match(const QString& path) const;

    QString location() const { return stack_.empty() ? QString() : stack_.back().path; }
    RouteExtra extra() const { return stack_.empty() ? RouteExtra() : stack_.back().extra; }
    const QString& initialLocation() const { return initial_; }

    // Replaces the current page.
    void go(const QString& path, const RouteExtra& extra = {});
    // Opens a page above the current one; pop returns to it.
    void push(const QString& path, const RouteExtra& extra = {});
    bool canPop() const { return stack_.size() > 1; }
    void pop();

    // Starts at the initial location (runs its redirect).
    void start() { go(initial_); }

Q_SIGNALS:
    // Emitted after every change of the shown location.
    void locationChanged(const QString& path, const QVariant& extra, mofan::NavigationKind kind);

private:
    struct Entry {
        QString path;
        RouteExtra extra;
    };
    void resolve(const QString& path, const RouteExtra& extra, bool pushed);
    static QCoro::Task<> runRedirect(QPointer<AppRouter> self, RequestOrder::Ticket navigation, QString path,
                                     RouteExtra extra, bool pushed);
    void show(const QString& path, const RouteExtra& extra, bool pushed);

    std::vector<RouteDefinition> routes_;
    QString initial_;
    std::vector<Entry> stack_;
    // A later navigation wins over a redirect still waiting for its answer.
    RequestOrder navigations_;
};

} // namespace mofan
