#include "publishing/state/publish_platform_keys.h"

namespace mofan {

namespace {

template <class Records>
QList<PublishRecord> publishRecordsOf(const Records& records)
{
    QList<PublishRecord> list;
    list.reserve(qsizetype(records.size()));
    for (const auto& [id, record] : records)
        list.append(PublishRecord(record));
    return list;
}

template <class Accounts>
Nullable<BoundPublishAccount> firstPublishAccountIn(const Nullable<Accounts>& accounts)
{
    if (!accounts || accounts->isEmpty())
        return {};
    const auto& first = accounts->first();
    return BoundPublishAccount{first.platform, first.platformUsername, first.platformAvatar, first.platformEntity};
}

} // namespace

const QStringList& publishPlatformKeys()
{
    static const QStringList keys = {QStringLiteral("zhihu"),     QStringLiteral("xiaohongshu"),
                                     QStringLiteral("toutiao"),   QStringLiteral("shipinhao"),
                                     QStringLiteral("douyin"),    QStringLiteral("kuaishou"),
                                     QStringLiteral("baijiahao")};
    return keys;
}

QStringList publishPlatformsForViewType(const QString& viewType)
{
    if (viewType == QLatin1String("article"))
        return {QStringLiteral("zhihu"), QStringLiteral("toutiao"), QStringLiteral("baijiahao"),
                QStringLiteral("xiaohongshu")};
    if (viewType == QLatin1String("video"))
        return {QStringLiteral("douyin"), QStringLiteral("kuaishou"), QStringLiteral("shipinhao")};
    return {};
}

OrderedMap<QString, QList<PlatformEntity>> accountsForViewType(const OrderedMap<QString, QList<PlatformEntity>>& accounts,
                                                               const Nullable<ViewEntity>& view)
{
    OrderedMap<QString, QList<PlatformEntity>> kept;
    if (accounts.isEmpty() || !view)
        return kept;
    const QStringList platforms = publishPlatformsForViewType(view->viewType);
    for (const auto& [platform, list] : accounts)
        if (platforms.contains(platform))
            kept.insert(platform, list);
    return kept;
}

OrderedMap<QString, QList<PlatformEntity>> groupAccountsByPlatform(const QList<PlatformEntity>& accounts)
{
    OrderedMap<QString, QList<PlatformEntity>> groups;
    for (const PlatformEntity& account : accounts)
        groups[account.platform].append(account);
    return groups;
}

QList<PublishRecord> boundAccountsOf(const PublishIIState& state, const QString& platform)
{
    if (platform == QLatin1String("zhihu"))
        return publishRecordsOf(state.zhihuViews);
    if (platform == QLatin1String("xiaohongshu"))
        return publishRecordsOf(state.xhsViews);
    if (platform == QLatin1String("toutiao"))
        return publishRecordsOf(state.toutiaoViews);
    if (platform == QLatin1String("shipinhao"))
        return publishRecordsOf(state.shipinhaoViews);
    if (platform == QLatin1String("douyin"))
        return publishRecordsOf(state.douyinViews);
    if (platform == QLatin1String("kuaishou"))
        return publishRecordsOf(state.kuaishouViews);
    if (platform == QLatin1String("baijiahao"))
        return publishRecordsOf(state.bjhViews);
    return {};
}

OrderedMap<QString, QList<PublishRecord>> boundAccountsByPlatform(const PublishIIState& state,
                                                                 const Nullable<ViewEntity>& view)
{
    OrderedMap<QString, QList<PublishRecord>> result;
    const auto suited = accountsForViewType(groupAccountsByPlatform(state.platforms), view);
    for (const auto& [platform, accounts] : suited) {
        QList<PublishRecord> records = boundAccountsOf(state, platform);
        if (!records.isEmpty())
            result.insert(platform, std::move(records));
    }
    return result;
}

Nullable<BoundPublishAccount> firstBoundAccountOf(const PublishRecord& record, const QString& platform)
{
    if (platform == QLatin1String("zhihu"))
        if (const auto* r = record.as<ViewZhihuEntity>())
            return firstPublishAccountIn(r->viewZhihuCookies);
    if (platform == QLatin1String("xiaohongshu"))
        if (const auto* r = record.as<ViewXhsEntity>())
            return firstPublishAccountIn(r->viewXhsCookies);
    if (platform == QLatin1String("toutiao"))
        if (const auto* r = record.as<ViewToutiaoEntity>())
            return firstPublishAccountIn(r->viewToutiaoCookies);
    if (platform == QLatin1String("shipinhao"))
        if (const auto* r = record.as<ViewShipinhaoEntity>())
            return firstPublishAccountIn(r->viewShipinhaoCookies);
    if (platform == QLatin1String("douyin"))
        if (const auto* r = record.as<ViewDouyinEntity>())
            return firstPublishAccountIn(r->viewDouyinCookies);
    if (platform == QLatin1String("kuaishou"))
        if (const auto* r = record.as<ViewKuaishouEntity>())
            return firstPublishAccountIn(r->viewKuaishouCookies);
    if (platform == QLatin1String("baijiahao"))
        if (const auto* r = record.as<ViewBjhEntity>())
            return firstPublishAccountIn(r->viewBjhCookies);
    return {};
}

} // namespace mofan
