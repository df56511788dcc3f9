/*
 * Translates between platform keys and the seven typed record maps of the publish state, so that
 * callers can treat the records of any platform as one wrapped type. Reading goes through
 * boundAccountsOf, on which both by-platform collections and the publish press are built;
 * replacePublishRecords goes the other way and unwraps records into the typed maps. The last two
 * functions look inside one record for the accounts bound to it. The key strings are repeated in
 * several of these functions, so adding a platform means extending the key list, the view-type
 * lists, boundAccountsOf, replacePublishRecords and withBoundAccountList together.
 */
#include "publishing/state/publish_platform_keys.h"

namespace mofan {

namespace {

// Wraps each typed record in the order the map yields it. The map's keys are dropped, and
// publishRecordMapOf later rebuilds them from the id each record carries.
template <class Records>
QList<PublishRecord> publishRecordsOf(const Records& records)
{
    QList<PublishRecord> list;
    list.reserve(qsizetype(records.size()));
    for (const auto& [id, record] : records)
        list.append(PublishRecord(record));
    return list;
}

// Rebuilds one platform's typed map, keyed by record id. A platform that is missing from `records`
// gives an empty map, not an untouched one, and a record for which as<R>() gives nothing is
// skipped.
template <class R>
OrderedMap<QString, R> publishRecordMapOf(const OrderedMap<QString, QList<PublishRecord>>& records, const char* platform)
{
    OrderedMap<QString, R> map;
    if (const QList<PublishRecord>* list = records.find(QString::fromLatin1(platform)))
        for (const PublishRecord& record : *list)
            if (const R* typed = record.as<R>())
                map.insert(typed->id, *typed);
    return map;
}

} // namespace

// Built on the first call and handed out by reference afterwards. publishRecordsByPlatform takes
// the order of its result from this list.
const QStringList& publishPlatformKeys()
{
    static const QStringList keys = {QStringLiteral("zhihu"),     QStringLiteral("xiaohongshu"),
                                     QStringLiteral("toutiao"),   QStringLiteral("shipinhao"),
                                     QStringLiteral("douyin"),    QStringLiteral("kuaishou"),
                                     QStringLiteral("baijiahao")};
    return keys;
}

// The two lists share no key and together cover all seven platforms. Their order has no effect in
// accountsForViewType, which only tests whether a key is contained.
QStringList publishPlatformsForViewType(const QString& viewType)
{
    if (viewType == QLatin1String("article"))
        return {QStringLiteral("zhihu"), QStringLiteral("toutiao"), QStringLiteral("baijiahao"),
                QStringLiteral("xiaohongshu")};
    if (viewType == QLatin1String("video"))
        return {QStringLiteral("douyin"), QStringLiteral("kuaishou"), QStringLiteral("shipinhao")};
    return {};
}

// With accounts on zhihu and douyin and an "article" view, only the zhihu entry is kept. An
// unknown view type suits no platform, so the result is then empty as well.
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

// Indexing creates the empty list when a platform is first met. Accounts on zhihu, douyin and
// zhihu again give zhihu with two accounts, then douyin with one.
OrderedMap<QString, QList<PlatformEntity>> groupAccountsByPlatform(const QList<PlatformEntity>& accounts)
{
    OrderedMap<QString, QList<PlatformEntity>> groups;
    for (const PlatformEntity& account : accounts)
        groups[account.platform].append(account);
    return groups;
}

// Returns publish records, not the user's accounts, and does not look at state.platforms. Keys are
// compared exactly, including case.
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

// Unlike boundAccountsByPlatform, this ignores both the user's accounts and the document's type,
// so records that would not be published now are included too.
OrderedMap<QString, QList<PublishRecord>> publishRecordsByPlatform(const PublishIIState& state)
{
    OrderedMap<QString, QList<PublishRecord>> result;
    for (const QString& platform : publishPlatformKeys()) {
        QList<PublishRecord> records = boundAccountsOf(state, platform);
        if (!records.isEmpty())
            result.insert(platform, std::move(records));
    }
    return result;
}

// All seven maps are assigned, so a platform left out of `records` loses the records it had. A
// caller that changes one platform must pass the others along, for instance by starting from
// publishRecordsByPlatform.
void replacePublishRecords(PublishIIState& state, const OrderedMap<QString, QList<PublishRecord>>& records)
{
    state.zhihuViews = publishRecordMapOf<ViewZhihuEntity>(records, "zhihu");
    state.xhsViews = publishRecordMapOf<ViewXhsEntity>(records, "xiaohongshu");
    state.toutiaoViews = publishRecordMapOf<ViewToutiaoEntity>(records, "toutiao");
    state.shipinhaoViews = publishRecordMapOf<ViewShipinhaoEntity>(records, "shipinhao");
    state.douyinViews = publishRecordMapOf<ViewDouyinEntity>(records, "douyin");
    state.kuaishouViews = publishRecordMapOf<ViewKuaishouEntity>(records, "kuaishou");
    state.bjhViews = publishRecordMapOf<ViewBjhEntity>(records, "baijiahao");
}

// The accounts only decide which platforms count and in what order; the values come from the
// state's records. For an article with accounts on toutiao and zhihu but records for zhihu alone,
// the result has the single key zhihu.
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

// The type of the `view` passed in, not that of state.selectView, decides which platforms are
// suited. The ids alone decide whether the state's records belong to it.
PublishPress publishPressOf(const PublishIIState& state, const ViewEntity& view)
{
    PublishPress press;
    press.view = view;
    // The records the state holds belong to its document, and to no other.
    if (state.selectView && state.selectView->id == view.id) {
        press.records = boundAccountsByPlatform(state, view);
        press.listed = publishRecordsByPlatform(state);
    }
    return press;
}

PublishPress publishPressOf(const PublishIIState& state)
{
    return state.selectView ? publishPressOf(state, *state.selectView) : PublishPress{};
}

namespace {

// Calls `use` with the record's bound-account list when `platform` is the
// record's own platform and the list is there; false otherwise.
template <class Use>
bool withBoundAccountList(const PublishRecord& record, const QString& platform, Use&& use)
{
    // An empty list still counts as being there: `use` is called with it and the result is true.
    // Callers that need an element must therefore check for emptiness themselves.
    const auto listOf = [&](const auto& list) {
        if (!list)
            return false;
        use(*list);
        return true;
    };
    // Both the key and the record's type have to match. A zhihu key with a douyin record fails the
    // inner test, matches none of the later keys and ends at the final false.
    if (platform == QLatin1String("zhihu"))
        if (const auto* r = record.as<ViewZhihuEntity>())
            return listOf(r->viewZhihuCookies);
    if (platform == QLatin1String("xiaohongshu"))
        if (const auto* r = record.as<ViewXhsEntity>())
            return listOf(r->viewXhsCookies);
    if (platform == QLatin1String("toutiao"))
        if (const auto* r = record.as<ViewToutiaoEntity>())
            return listOf(r->viewToutiaoCookies);
    if (platform == QLatin1String("shipinhao"))
        if (const auto* r = record.as<ViewShipinhaoEntity>())
            return listOf(r->viewShipinhaoCookies);
    if (platform == QLatin1String("douyin"))
        if (const auto* r = record.as<ViewDouyinEntity>())
            return listOf(r->viewDouyinCookies);
    if (platform == QLatin1String("kuaishou"))
        if (const auto* r = record.as<ViewKuaishouEntity>())
            return listOf(r->viewKuaishouCookies);
    if (platform == QLatin1String("baijiahao"))
        if (const auto* r = record.as<ViewBjhEntity>())
            return listOf(r->viewBjhCookies);
    return false;
}

} // namespace

// The generic lambda is needed because the list's type differs by platform. The helper's result
// can be ignored: `first` stays empty for a mismatch, a missing list and an empty list alike.
Nullable<BoundPublishAccount> firstBoundAccountOf(const PublishRecord& record, const QString& platform)
{
    Nullable<BoundPublishAccount> first;
    withBoundAccountList(record, platform, [&first](const auto& accounts) {
        if (accounts.isEmpty())
            return;
        const auto& account = accounts.first();
        first = BoundPublishAccount{account.platform, account.platformUsername, account.platformAvatar,
                                    account.platformEntity};
    });
    return first;
}

QList<QString> boundAccountIdsOf(const PublishRecord& record, const QString& platform)
{
    QList<QString> ids;
    withBoundAccountList(record, platform, [&ids](const auto& accounts) {
        for (const auto& account : accounts)
            ids.append(account.fromCookieID);
    });
    return ids;
}

} // namespace mofan
