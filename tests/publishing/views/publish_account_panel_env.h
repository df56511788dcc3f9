#pragma once
// What the tests of the account panel and its controls share: a signed-in
// user on the loopback server, the page's publish bloc, accounts and records
// bound to them, and the panel shown in a window with a form table whose
// Zhihu and Toutiao makers give the platforms' bare components.
#include "accounts/services/cookie_store.h"
#include "core/config/asset_path.h"
#include "core/storage/key_value_store.h"
#include "kit/i18n/localization.h"
#include "publishing/forms/publish_components.h"
#include "publishing/forms/publish_forms.h"
#include "publishing/services/last_selected_accounts.h"
#include "publishing/state/publish_ii_bloc.h"
#include "publishing/views/publish_account_panel.h"
#include "records/json_read.h"
#include "support/api_env.h"
#include "support/async.h"
#include "support/kit_test_util.h"

#include <QPointer>

#include <gtest/gtest.h>

#include <optional>

namespace mofan::test {

constexpr const char* kPanelUserId = "1888081167047983104";

inline PlatformEntity panelAccount(const std::string& id, const std::string& platform, bool invalid = false,
                                   const std::string& cookie = "sealed")
{
    return PlatformEntity::fromJson(Json{{"id", id},
                                         {"uuid", kPanelUserId},
                                         {"platform_uuid", "p" + id},
                                         {"platform", platform},
                                         {"platform_username", "用户" + id},
                                         {"platform_avatar", ""},
                                         {"cookie", cookie},
                                         {"ip_address", ""},
                                         {"created_at", "2025-01-01T00:00:00Z"},
                                         {"expire_at", nullptr},
                                         {"is_invalid", invalid},
                                         {"user_agent", "ua"},
                                         {"extra", "{}"}});
}

// The record with its id, bound to the account (to none without one); the
// bound account carries the account itself unless `withEntity` is false.
template <class Record, class Cookie>
PublishRecord panelBoundRecord(Nullable<QList<Cookie>> Record::*list, const QString& id,
                               const std::optional<PlatformEntity>& account, bool withEntity)
{
    Record record;
    record.id = id;
    record.name = QStringLiteral("春日西湖");
    QList<Cookie> cookies;
    if (account) {
        Cookie bound;
        bound.id = QStringLiteral("c-") + id;
        bound.fromCookieID = account->id;
        bound.platform = account->platform;
        bound.platformUsername = account->platformUsername;
        bound.platformAvatar = account->platformAvatar;
        if (withEntity)
            bound.platformEntity = *account;
        cookies.append(bound);
    }
    record.*list = cookies;
    return PublishRecord(record);
}

inline PublishRecord panelRecord(const QString& platform, const QString& id,
                                 const std::optional<PlatformEntity>& account, bool withEntity = true)
{
    if (platform == QLatin1String("toutiao"))
        return panelBoundRecord(&ViewToutiaoEntity::viewToutiaoCookies, id, account, withEntity);
    if (platform == QLatin1String("douyin"))
        return panelBoundRecord(&ViewDouyinEntity::viewDouyinCookies, id, account, withEntity);
    if (platform == QLatin1String("baijiahao"))
        return panelBoundRecord(&ViewBjhEntity::viewBjhCookies, id, account, withEntity);
    if (platform == QLatin1String("xiaohongshu"))
        return panelBoundRecord(&ViewXhsEntity::viewXhsCookies, id, account, withEntity);
    return panelBoundRecord(&ViewZhihuEntity::viewZhihuCookies, id, account, withEntity);
}

// The state with the records added to their platforms' maps, in order.
inline PublishIIState panelStateWith(PublishIIState state, const QList<PublishRecord>& records)
{
    for (const PublishRecord& record : records) {
        if (const auto* zhihu = record.as<ViewZhihuEntity>())
            state.zhihuViews.insert(zhihu->id, *zhihu);
        if (const auto* toutiao = record.as<ViewToutiaoEntity>())
            state.toutiaoViews.insert(toutiao->id, *toutiao);
        if (const auto* douyin = record.as<ViewDouyinEntity>())
            state.douyinViews.insert(douyin->id, *douyin);
        if (const auto* bjh = record.as<ViewBjhEntity>())
            state.bjhViews.insert(bjh->id, *bjh);
        if (const auto* xhs = record.as<ViewXhsEntity>())
            state.xhsViews.insert(xhs->id, *xhs);
    }
    return state;
}

inline ViewEntity panelDocument(const char* id, const char* viewType = "article")
{
    ViewEntity view;
    view.id = QString::fromLatin1(id);
    view.name = QStringLiteral("西湖游记");
    view.viewType = QString::fromLatin1(viewType);
    return view;
}

// The Zhihu and Toutiao components, without a form inside or the server's
// settings.
inline std::shared_ptr<PublishForms> panelFormTable()
{
    auto forms = std::make_shared<PublishForms>();
    forms->add(QStringLiteral("zhihu"), [](const PublishRecord& record, const ViewEntity& document,
                                          const PublishFormServices&, QWidget* parent) -> PublishComponent* {
        return new ZhihuPublishComponent(*record.as<ViewZhihuEntity>(), document, nullptr, parent);
    });
    forms->add(QStringLiteral("toutiao"), [](const PublishRecord& record, const ViewEntity& document,
                                            const PublishFormServices&, QWidget* parent) -> PublishComponent* {
        return new ToutiaoPublishComponent(*record.as<ViewToutiaoEntity>(), document, nullptr, parent);
    });
    return forms;
}

class PublishAccountPanelEnv : protected ApiEnv {
public:
    static constexpr int kPanelWidth = 400;
    static constexpr int kPanelHeight = 860;

    PublishAccountPanelEnv()
    {
        signIn(Json{{"uuid", kPanelUserId}, {"token", "tok-1"}, {"username", "u"}});
        Localization::instance().setDirectory(assetFilePath(QStringLiteral("assets/translations")));
        Localization::instance().setLocale(AppLocale::zhCN());
        // The records the bloc reads after a change are none.
        server_.replyJson("POST", PublishIIBloc::kViewDataPath, ok(Json::object()));
        host_.resize(1200, 900);
        showActive(&host_);
    }
    ~PublishAccountPanelEnv()
    {
        delete panel_;
        processPendingEvents();
        bloc_->close();
        processPendingEvents();
    }

    PublishAccountPanelServices services()
    {
        PublishAccountPanelServices services;
        services.settings = registry_->get<KeyValueStore>();
        services.forms = panelFormTable();
        services.formServices.cookies = cookies_;
        services.login = PlatformLoginSupport{cookies_, [] { return std::shared_ptr<WebView>(); }};
        return services;
    }

    // The panel of the document over the state, in the window; the state's
    // records are the document's unless it names another one.
    PublishAccountPanel* open(const ViewEntity& view, const PublishIIState& state,
                              std::optional<PublishAccountPanelServices> with = std::nullopt)
    {
        delete panel_;
        PublishIIState shown = state;
        if (!shown.selectView)
            shown.selectView = view;
        bloc_->emit(shown);
        panel_ = new PublishAccountPanel(view, bloc_, with ? *with : services(), &host_);
        panel_->setGeometry(0, 0, kPanelWidth, kPanelHeight);
        panel_->show();
        processPendingEvents();
        return panel_;
    }

    // The text stored under the key; none when the key holds nothing.
    std::optional<QString> stored(const char* key)
    {
        const Result<QString> read = runTask(registry_->get<KeyValueStore>()->read(QString::fromLatin1(key)));
        return read.isRight() ? std::optional<QString>(read.value()) : std::nullopt;
    }
    void store(const char* key, const QString& text)
    {
        runTask(registry_->get<KeyValueStore>()->write(QString::fromLatin1(key), text));
    }

    // The server holds the document, so a change of accounts can read it.
    void serveDocument(const ViewEntity& view)
    {
        server_.replyJson("POST", PublishIIBloc::kDocumentPath, ok(view.toJson()));
    }

    std::shared_ptr<CookieStore> cookies_ =
        std::make_shared<CookieStore>(registry_->get<KeyValueStore>(), QByteArray("0123456789abc"));
    std::shared_ptr<PublishIIBloc> bloc_ = initPublishIIBloc();
    QWidget host_;
    QPointer<PublishAccountPanel> panel_;
};

} // namespace mofan::test
