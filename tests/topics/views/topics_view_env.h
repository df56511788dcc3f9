#pragma once
// What the hot-topic view tests share: the loopback server and fake clock of
// the state tests, and a root view whose route table holds the hot-topic
// pages and stand-in pages of the creation targets. The root view provides
// one IndexBloc (no load until a test sends one). Every page the creation
// targets build is recorded with its extra, so a test sees each hand-off.
#include "topics/state/index_bloc.h"
#include "topics/views/hot_detail_page.h"
#include "topics/views/hot_topic_pages.h"

#include "records/one_shot.h"

#include "core/config/asset_path.h"
#include "kit/feedback/toast.h"
#include "kit/i18n/localization.h"
#include "shell/appearance/appearance_settings_cubit.h"
#include "shell/root/root_view.h"
#include "shell/router/route_history.h"
#include "support/kit_test_util.h"
#include "topics/topics_test_env.h"

#include <QLabel>

namespace mofan::test {

// A web view that shows a label for its page and records what it loads.
// While `holdInit` is set its initialisation waits for `releaseInit`.
class FakeWebView : public WebView {
public:
    void releaseInit() { gate.complete(true); }

    bool holdInit = false;
    OneShot<bool> gate;
    QList<QUrl> loads;
    int releases = 0;

protected:
    QCoro::Task<> engineInitialize() override
    {
        if (holdInit) {
            OneShot<bool> wait = gate;
            co_await wait;
        }
    }
    void engineLoad(const QUrl& url) override { loads.append(url); }
    void engineReload() override {}
    QCoro::Task<Json> engineRunScript(QString) override { co_return Json(); }
    QCoro::Task<QList<QNetworkCookie>> engineCookies() override { co_return QList<QNetworkCookie>(); }
    QCoro::Task<> engineSetCookies(QList<QNetworkCookie>) override { co_return; }
    QCoro::Task<> engineClearCookies() override { co_return; }
    void engineSetBackgroundColor(const QColor&) override {}
    void engineSetPopupPolicy(WebViewPopupPolicy) override {}
    QWidget* engineCreateWidget() override { return new QLabel(QStringLiteral("web page")); }
    void engineRelease() override { ++releases; }
};

struct OpenedRoute {
    QString path;
    QVariantMap extra;
};

class TopicsViewEnv : public TopicsTestEnv {
protected:
    void SetUp() override
    {
        TopicsTestEnv::SetUp();
        Localization::instance().setDirectory(assetFilePath(QStringLiteral("assets/translations")));
    }
    void TearDown() override
    {
        root_.reset();
        processPendingEvents();
    }

    // The root view, `size` large, showing nothing yet.
    void makeRoot(QSize size = {1280, 800})
    {
        RootViewOptions options;
        options.store = store_;
        options.localization = &Localization::instance();
        addHotTopicPages(options.pages);
        // The detail page shows its address in a web view of the test's.
        options.pages.insert(routes::myHotDetail, [this](const PageContext& page) -> QWidget* {
            return new HotDetailPage(hotDetailItemFromExtra(page.extra).value_or(HotDetailItem(HotItem{})),
                                     [this] { return webViews_(); });
        });
        for (const QString& path : {routes::aiStudio, routes::aiAgent, routes::plannedCreation}) {
            options.pages.insert(path, [this, path](const PageContext& page) -> QWidget* {
                opened_.append({path, page.extra.toMap()});
                return new QLabel(path);
            });
        }
        options.provideHolders = [this](RootView& root) {
            root.provide<IndexBloc>([this] { return std::make_shared<IndexBloc>(toasts_); });
        };
        root_.reset(runTask(RootView::create(options)));
        root_->resize(size);
        showActive(root_.get());
    }

    std::shared_ptr<IndexBloc> bloc() { return root_->read<IndexBloc>(); }

    // Pushes a route as the app does and lets the page settle.
    void push(const QString& path, const QVariantMap& extra = {})
    {
        RouteHistory::instance().pushRoute(path, extra);
        settle();
    }

    // Lets the server answer every load the bloc has running, then any
    // transition end.
    void settle()
    {
        ASSERT_TRUE(pumpUntil([this] { return !root_ || !isLoadingAnything(bloc()->state()); }));
        processPendingEvents();
        clock_->advance(1000);
        processPendingEvents();
    }

    static bool isLoadingAnything(const IndexState& state)
    {
        if (state.isLoading || state.isLoadingCollections)
            return true;
        for (const auto& [key, entry] : state.paginationData)
            if (entry->isLoading)
                return true;
        return false;
    }

    template <class T>
    T* shown() const
    {
        for (T* page : root_->findChildren<T*>())
            if (page->isVisible())
                return page;
        return nullptr;
    }

    QStringList toastTexts() const
    {
        QStringList texts;
        for (Toast* toast : root_->findChildren<Toast*>())
            if (toast->isVisible())
                texts << toast->message();
        return texts;
    }

    void setDark(bool dark)
    {
        root_->appearanceSettings()->setThemeMode(dark ? ThemeMode::dark : ThemeMode::light);
        processPendingEvents();
    }

    std::shared_ptr<KeyValueStore> store_ = std::make_shared<PreferencesKeyValueStore>();
    std::unique_ptr<RootView> root_;
    QList<OpenedRoute> opened_;
    // The web views the detail pages made, newest last.
    QList<std::shared_ptr<FakeWebView>> webs_;
    std::function<std::shared_ptr<WebView>()> webViews_ = [this] {
        webs_.append(std::make_shared<FakeWebView>());
        return webs_.back();
    };
};

} // namespace mofan::test
