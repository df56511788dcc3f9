#pragma once
// The sign-in view tests' stage: the loopback API and own support folder of
// the core sign-in tests, a fake clock, a shown window whose router holds the
// top-level pages, and a launch callback that counts relaunches.
#include "core/clock/fake_clock.h"
#include "kit/feedback/toast.h"
#include "shell/router/app_routes.h"
#include "shell/router/route_history.h"
#include "shell/router/router_view.h"
#include "signin/signin_test_env.h"

#include <QTest>
#include <QVBoxLayout>

namespace mofan::test {

class SignInViewEnv : public SignInTestEnv {
protected:
    void SetUp() override
    {
        SignInTestEnv::SetUp();
        Clock::setInstance(clock_);
    }
    void TearDown() override
    {
        delete window_;
        Clock::setInstance(nullptr);
        SignInTestEnv::TearDown();
    }

    // A window showing a router over the given pages; "/" shows `start`.
    RouterView* showRouter(QHash<QString, PageBuilder> pages)
    {
        AppRouterOptions options;
        options.pages = std::move(pages);
        router_ = createAppRouter(std::move(options), window_);
        routerView_ = new RouterView(router_, window_);
        auto* layout = new QVBoxLayout(window_);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(routerView_);
        RouteHistory::instance().attach(router_);
        window_->resize(420, 680);
        window_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window_));
        router_->start();
        return routerView_;
    }
    // A window showing just this widget.
    void showAlone(QWidget* widget)
    {
        auto* layout = new QVBoxLayout(window_);
        layout->addWidget(widget);
        window_->resize(420, 680);
        window_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window_));
    }

    QStringList visibleToasts() const
    {
        QStringList out;
        for (auto* t : window_->findChildren<Toast*>())
            if (t->isVisible())
                out << t->message();
        return out;
    }

    std::function<QCoro::Task<>()> launchApp()
    {
        auto launches = launches_;
        return [launches]() -> QCoro::Task<> {
            ++*launches;
            co_return;
        };
    }

    std::shared_ptr<FakeClock> clock_ = std::make_shared<FakeClock>();
    QWidget* window_ = new QWidget;
    AppRouter* router_ = nullptr;
    RouterView* routerView_ = nullptr;
    std::shared_ptr<int> launches_ = std::make_shared<int>(0);
};

} // namespace mofan::test
