#pragma once
// Shows the router's current page. Top-level pages fill the view; pages of the
// shell are shown inside one shell frame that stays while its child changes.
#include "shell/router/app_router.h"

#include <QPointer>
#include <QWidget>

class QStackedWidget;

namespace mofan {

class RouterView : public QWidget {
    Q_OBJECT
public:
    // The shell factory builds the frame around `content` (the area that hosts
    // the shell's child pages) and returns the frame.
    using ShellFactory = std::function<QWidget*(QWidget* content)>;

    explicit RouterView(AppRouter* router, QWidget* parent = nullptr);

    void setShellFactory(ShellFactory factory) { shellFactory_ = std::move(factory); }

    AppRouter* router() const { return router_; }
    QWidget* currentPage() const;
    QWidget* shellFrame() const { return shell_; }
    // The transition used by the last change (tests and animations read it).
    RouteTransition lastTransition() const { return lastTransition_; }

private:
    void onLocationChanged(const QString& path, const QVariant& extra, NavigationKind kind);
    QWidget* buildPage(const RouteDefinition* route, const QString& path, const RouteExtra& extra);
    void ensureShell();
    void fadeIn(QWidget* page, int ms);

    QPointer<AppRouter> router_;
    QStackedWidget* top_ = nullptr;       // top-level pages and the shell
    QStackedWidget* shellContent_ = nullptr;
    QPointer<QWidget> shell_;
    std::vector<QPointer<QWidget>> pages_; // one per router stack entry
    ShellFactory shellFactory_;
    RouteTransition lastTransition_;
};

} // namespace mofan
