#pragma once
// What the main frame tests share: a loopback server as the API (the profile
// with one workspace), the registry's key-value store, user repository and
// expired-login bloc, the app clock faked, and a root view whose shell pages
// sit in a MainFrame.
#include "core/api/auth_bloc.h"
#include "core/config/asset_path.h"
#include "kit/i18n/localization.h"
#include "shell/appearance/appearance_settings_cubit.h"
#include "shell/main_frame/main_frame.h"
#include "shell/root/root_view.h"
#include "shell/router/app_routes.h"
#include "support/async.h"
#include "support/kit_test_util.h"
#include "support/api_env.h"

#include <QLabel>

namespace mofan::test {

class MainFrameEnv : public WithFakeClock, protected ApiEnv {
protected:
    void SetUp() override
    {
        registry_->registerSingleton<AuthBloc>(std::make_shared<AuthBloc>());
        Localization::instance().setDirectory(assetFilePath(QStringLiteral("assets/translations")));
        server_.replyJson("GET", "/api/v1/get-user", ok(profileJson()));
    }
    void TearDown() override
    {
        root_.reset();
        processPendingEvents();
    }

    static QCoro::Task<Result<Ref<UserInfo>>> fetchProfile(std::shared_ptr<UserRepository> repository)
    {
        co_return co_await repository->getCurrentUserProfile();
    }
    static QCoro::Task<> finished() { co_return; }

    static Json profileJson()
    {
        return Json{{"uuid", "u-1"},
                    {"username", "墨帆作者"},
                    {"user_workspaces", Json::array({Json{{"id", "1"}, {"name", "默认"}, {"uuid", "w-1"}}})}};
    }

    // A root view of width x height showing `route` in its main frame, once
    // the frame has its profile.
    void open(const QString& route = routes::my, QSize size = {1200, 800}, bool waitForProfile = true)
    {
        RootViewOptions options;
        options.store = store_;
        options.localization = &Localization::instance();
        for (const QString& path : {routes::my, routes::creationII, routes::aiAgent, routes::files, routes::feedback,
                                    routes::myHotDetail}) {
            options.pages.insert(path, [path](const PageContext&) -> QWidget* {
                auto* page = new QLabel(QStringLiteral("page ") + path);
                page->setAlignment(Qt::AlignCenter);
                return page;
            });
        }
        options.shellFactory = [this](RootView&, QWidget* content) -> QWidget* {
            frame_ = new MainFrame(content, frameOptions());
            return frame_;
        };
        root_.reset(runTask(RootView::create(options)));
        root_->resize(size);
        showActive(root_.get());
        root_->router()->go(route);
        processPendingEvents();
        if (waitForProfile) {
            ASSERT_TRUE(pumpUntil([this] { return frame_ && !frame_->isLoading(); }));
        }
        // Let the page's fade finish.
        advance(1000);
        processPendingEvents();
    }

    MainFrameOptions frameOptions()
    {
        MainFrameOptions o;
        o.router = root_->router();
        o.appearance = root_->appearanceSettings();
        o.auth = registry_->get<AuthBloc>();
        auto* registry = &*registry_;
        o.loadProfile = [registry] { return fetchProfile(registry->get<UserRepository>()); };
        o.relaunch = [this] {
            ++relaunches_;
            return finished();
        };
        o.extensions.beforeOpen.push_back(
            {routes::my, [this](MainFrame&) { openMyCalls_ << root_->router()->location(); }});
        o.extensions.deleteSelected = [this](MainFrame&) { ++deletesAsked_; };
        if (provideHolders_)
            o.extensions.holders.push_back(provideHolders_);
        return o;
    }

    std::shared_ptr<KeyValueStore> store_ = std::make_shared<PreferencesKeyValueStore>();
    std::unique_ptr<RootView> root_;
    QPointer<MainFrame> frame_;
    int relaunches_ = 0;
    // The frame-wide holders a test wants (none unless set before open()).
    std::function<void(MainFrame&, const Ref<UserInfo>&)> provideHolders_;
    QStringList openMyCalls_; // the location each time "/my" was about to open
    int deletesAsked_ = 0;    // the header's delete button acted
};

} // namespace mofan::test
