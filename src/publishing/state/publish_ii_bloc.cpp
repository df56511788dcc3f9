#include "publishing/state/publish_ii_bloc.h"

#include "accounts/platform_names.h"
#include "core/api/token_api_client.h"
#include "core/feedback/toast_presenter.h"
#include "core/logging/log.h"
#include "publishing/conversion/plain_text_converters.h"
#include "publishing/services/platform_publisher.h"
#include "publishing/services/publish_record_requests.h"
#include "publishing/state/publish_platform_keys.h"
#include "records/json_read.h"
#include "workspace/services/article_sync.h"

#include <QCoro/QCoroTask>

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>

namespace mofan {

namespace {

// Built outside the coroutine: GCC 12 can lose values built inside one.
QList<PlatformEntity> publishAccountsOf(const Json& data)
{
    QList<PlatformEntity> accounts;
    if (!data.is_array())
        throw JsonReadError("data", "is no list");
    for (const Json& item : data)
        accounts.append(PlatformEntity::fromJson(item));
    return accounts;
}

// One platform's records of a view_data map, in list order under their ids;
// a missing list is an empty one.
template <class R>
OrderedMap<QString, R> publishBlocRecordsOf(const Json& viewData, const char* key)
{
    OrderedMap<QString, R> records;
    const Json* list = optionalList(viewData, key);
    if (!list)
        return records;
    for (const Json& item : *list) {
        if (!item.is_object())
            throw JsonReadError(key, "element is no map");
        R record = R::fromJson(item);
        const QString id = record.id;
        records.insert(id, std::move(record));
    }
    return records;
}

// The state with the records of all seven platforms replaced by the reply's.
PublishIIState publishBlocRecordsFromViewData(const PublishIIState& state, const Json& viewData)
{
    if (!viewData.is_object())
        throw JsonReadError("data", "is no map");
    PublishIIState next = state;
    next.zhihuViews = publishBlocRecordsOf<ViewZhihuEntity>(viewData, "zhihu_views");
    next.xhsViews = publishBlocRecordsOf<ViewXhsEntity>(viewData, "xhs_views");
    next.toutiaoViews = publishBlocRecordsOf<ViewToutiaoEntity>(viewData, "toutiao_views");
    next.shipinhaoViews = publishBlocRecordsOf<ViewShipinhaoEntity>(viewData, "shipinhao_views");
    next.douyinViews = publishBlocRecordsOf<ViewDouyinEntity>(viewData, "douyin_views");
    next.kuaishouViews = publishBlocRecordsOf<ViewKuaishouEntity>(viewData, "kuaishou_views");
    next.bjhViews = publishBlocRecordsOf<ViewBjhEntity>(viewData, "bjh_views");
    return next;
}

// Calls `change` with the state's record map of the platform; false for a key
// that is no platform.
template <class F>
bool publishBlocChangeRecordsOf(PublishIIState& state, const QString& platform, F&& change)
{
    if (platform == QLatin1String("zhihu"))
        change(state.zhihuViews);
    else if (platform == QLatin1String("xiaohongshu"))
        change(state.xhsViews);
    else if (platform == QLatin1String("toutiao"))
        change(state.toutiaoViews);
    else if (platform == QLatin1String("shipinhao"))
        change(state.shipinhaoViews);
    else if (platform == QLatin1String("douyin"))
        change(state.douyinViews);
    else if (platform == QLatin1String("kuaishou"))
        change(state.kuaishouViews);
    else if (platform == QLatin1String("baijiahao"))
        change(state.bjhViews);
    else
        return false;
    return true;
}

// The platforms the user has accounts on that suit the view, in order.
std::vector<QString> publishBlocCandidatePlatforms(const PublishIIState& state, const Nullable<ViewEntity>& view)
{
    return accountsForViewType(groupAccountsByPlatform(state.platforms), view).keys();
}

// The document's view_data map, or the failure with the server's message or
// the error's text.
QCoro::Task<Result<Json>> loadPublishViewData(QString viewId)
{
    const Json body = publishViewIdBody(viewId);
    QString failure;
    try {
        const TokenApiClient client = co_await createSignedInTokenClient();
        const Result<ApiResult> reply = co_await client.postJson(QString::fromLatin1(PublishIIBloc::kViewDataPath), body);
        if (reply.isRight() && reply.value().success) {
            const Json data = reply.value().data.valueOr(Json::object());
            co_return Result<Json>::right(data);
        }
        failure = reply.isRight() ? reply.value().msg : reply.failure().msg;
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    co_return Result<Json>::left(ApiFailure(failure));
}

// The texts of new records, through the conversion of the document.
class PublishBlocDocumentTexts : public PublishDocumentTexts {
public:
    QCoro::Task<QString> videoDescription(Nullable<QString> content) const override
    {
        return videoDescriptionFromDocument(std::move(content), OutsideHeaders{});
    }
    QCoro::Task<QString> xhsContent(Nullable<QString> content) const override
    {
        return xhsContentFromDocument(std::move(content), OutsideHeaders{});
    }
};

// The first of the view's platforms that holds records; none when none does.
QString publishBlocFirstPlatformWithRecords(const PublishIIState& state, const Nullable<ViewEntity>& view)
{
    for (const QString& key : publishBlocCandidatePlatforms(state, view))
        if (!boundAccountsOf(state, key).isEmpty())
            return key;
    return {};
}

// A publisher of the platform without a record; none for another key.
std::unique_ptr<PlatformPublisher> publishBlocCreatingPublisher(const QString& platform)
{
    if (platform == QLatin1String("zhihu"))
        return std::make_unique<ZhihuPublisher>();
    if (platform == QLatin1String("xiaohongshu"))
        return std::make_unique<XhsPublisher>();
    if (platform == QLatin1String("toutiao"))
        return std::make_unique<ToutiaoPublisher>();
    if (platform == QLatin1String("shipinhao"))
        return std::make_unique<ShipinhaoPublisher>();
    if (platform == QLatin1String("douyin"))
        return std::make_unique<DouyinPublisher>();
    if (platform == QLatin1String("kuaishou"))
        return std::make_unique<KuaishouPublisher>();
    if (platform == QLatin1String("baijiahao"))
        return std::make_unique<BjhPublisher>();
    return {};
}

QCoro::Task<std::optional<QString>> createPlatformRecords(QString platform, ViewEntity document,
                                                          QList<QString> accountIds,
                                                          std::shared_ptr<const PublishDocumentTexts> texts)
{
    const std::unique_ptr<PlatformPublisher> publisher = publishBlocCreatingPublisher(platform);
    const std::optional<QString> refusal =
        co_await publisher->createView(std::move(document), std::move(accountIds), std::move(texts));
    co_return refusal;
}

// No platform open, and no record chosen on any.
void publishBlocCloseOpenPlatform(PublishIIState& s)
{
    s.openPlatform.clear();
    s.openIndexPerPlatform = {};
}

// "<what>" alone, or "<what>：<reason>".
QString publishBlocRefusalText(const QString& what, const QString& reason)
{
    return reason.isEmpty() ? what : what + QStringLiteral("：") + reason;
}

// The user hears of a refusal, and the console keeps it: the server's answer,
// no error of ours.
void publishBlocTellRefusal(const QString& text)
{
    logWarning(text);
    presentErrorToast(text);
}

} // namespace

PublishIIBloc::PublishIIBloc(std::shared_ptr<DatabaseManager> database, PublishRunServices run)
    : Bloc(PublishIIState{}), database_(std::move(database)), run_(std::move(run))
{
    on<PublishIIEventInitial>([this](const PublishIIEventInitial&) { return loadUserAccounts(); });
    on<PublishIIEventResetValidateTime>([this](const PublishIIEventResetValidateTime&) { resetValidateTime(); });
    on<PublishIIEventSelectView>([this](const PublishIIEventSelectView& e) { return selectView(e.view); });
    on<PublishIIEventRefreshViewData>([this](const PublishIIEventRefreshViewData& e) { return refreshViewData(e.view); });
    on<PublishIIEventOpenPlatform>([this](const PublishIIEventOpenPlatform& e) { openPlatform(e.openPlatform); });
    on<PublishIIEventDeleteAccount>(
        [this](const PublishIIEventDeleteAccount& e) { return deleteAccount(e.platform, e.viewID); });
    on<PublishIIEventUpdateSelectedAccounts>([this](const PublishIIEventUpdateSelectedAccounts& e) {
        return updateSelectedAccounts(e.selectedAccounts);
    });
    on<PublishIIEventUpdateViewGeneric>(
        [this](const PublishIIEventUpdateViewGeneric& e) { return updateViewGeneric(e.view, e.data); });
    on<PublishIIEventSelectViewByIndex>(
        [this](const PublishIIEventSelectViewByIndex& e) { selectViewByIndex(e.platform, e.index); });
    on<PublishIIEventClickPublish>(
        [this](const PublishIIEventClickPublish& e) { return clickPublish(e.publishJob, e.press); });
}

Subscription PublishIIBloc::listenEditRefusals(std::function<void(const PublishEditRefusal&)> listener)
{
    return editRefusals_.listen(std::move(listener));
}

std::shared_ptr<PublishIIBloc> initPublishIIBloc(std::shared_ptr<DatabaseManager> database, PublishRunServices run)
{
    return std::make_shared<PublishIIBloc>(std::move(database), std::move(run));
}

void PublishIIBloc::emitChanged(const std::function<void(PublishIIState&)>& change)
{
    PublishIIState next = state();
    change(next);
    next.isLoading = false;
    // Readers never see a state equal to the one they have, the first one
    // after creation included.
    if (next == state())
        return;
    emit(std::move(next));
}

QCoro::Task<> PublishIIBloc::loadUserAccounts()
{
    auto self = keepAlive();
    std::optional<QList<PlatformEntity>> loaded;
    // A failure leaves the list empty without a word: the page works without
    // accounts and offers to bind some.
    try {
        const Json body = Json::object();
        const TokenApiClient client = co_await createSignedInTokenClient();
        const Result<ApiResult> reply = co_await client.postJson(QString::fromLatin1(kUserPlatformsPath), body);
        if (reply.isRight()) {
            const Json data = reply.value().data.valueOr(Json());
            loaded = publishAccountsOf(data);
        }
    } catch (const std::exception&) {
        loaded.reset();
    }
    if (isClosed() || !loaded)
        co_return;
    const QList<PlatformEntity> accounts = *loaded;
    emitChanged([&accounts](PublishIIState& s) { s.platforms = accounts; });
}

void PublishIIBloc::resetValidateTime()
{
    emitChanged([](PublishIIState& s) { s.validateTime = 0; });
}

QCoro::Task<> PublishIIBloc::selectView(ViewEntity view)
{
    auto self = keepAlive();
    pendingSelection_ = view;
    const RequestOrder::Ticket ticket = viewData_.take();
    const Result<Json> loaded = co_await loadPublishViewData(view.id);
    // A later selection, or a refresh standing for this one, owns the state.
    if (isClosed() || !viewData_.isLatest(ticket))
        co_return;
    applySelection(view, loaded);
}

void PublishIIBloc::applySelection(const ViewEntity& view, const Result<Json>& loaded)
{
    pendingSelection_.reset();
    QString toOpen;
    if (loaded.isLeft()) {
        logError(QStringLiteral("刷新视图数据失败"), loaded.failure().msg);
        // The records held are the shown document's: another one shows none
        // of them, or go-publish would send them under its job.
        const bool another = !state().selectView || state().selectView->id != view.id;
        if (another) {
            const PublishIIState withoutRecords = publishBlocRecordsFromViewData(state(), Json::object());
            emitChanged([&withoutRecords, &view](PublishIIState& s) {
                s = withoutRecords;
                publishBlocCloseOpenPlatform(s);
                s.selectView = view;
            });
            return;
        }
    } else {
        // The document shown, chosen again (its panel made anew after a
        // change of its media), keeps its open platform and record while
        // that platform still has records.
        const bool again = state().selectView && state().selectView->id == view.id;
        if (!again)
            emitChanged(&publishBlocCloseOpenPlatform);
        // An element that is no map ends here, before the document is set.
        const PublishIIState withRecords = publishBlocRecordsFromViewData(state(), loaded.value());
        const QString open = withRecords.openPlatform;
        const std::vector<QString> keys = publishBlocCandidatePlatforms(withRecords, view);
        const bool openStays = again && std::find(keys.begin(), keys.end(), open) != keys.end()
            && !boundAccountsOf(withRecords, open).isEmpty();
        emitChanged([&withRecords, openStays](PublishIIState& s) {
            s = withRecords;
            if (!openStays)
                publishBlocCloseOpenPlatform(s);
        });
        toOpen = openStays ? open : publishBlocFirstPlatformWithRecords(state(), view);
    }
    emitChanged([&view](PublishIIState& s) { s.selectView = view; });
    // A platform that stays open keeps its index while that points at a record.
    if (!toOpen.isEmpty())
        add(PublishIIEventOpenPlatform{toOpen});
}

Nullable<ViewEntity> PublishIIBloc::chosenView() const
{
    return pendingSelection_ ? pendingSelection_ : state().selectView;
}

QCoro::Task<> PublishIIBloc::refreshViewData(ViewEntity view)
{
    auto self = keepAlive();
    // Written for a document the user has left: its records are not shown.
    const Nullable<ViewEntity> chosen = chosenView();
    if (chosen && chosen->id != view.id)
        co_return;
    const RequestOrder::Ticket ticket = viewData_.take();
    const Result<Json> loaded = co_await loadPublishViewData(view.id);
    if (isClosed() || !viewData_.isLatest(ticket))
        co_return;
    // Newer than the read of the selection still on its way, it stands for it.
    if (pendingSelection_) {
        const ViewEntity selection = *pendingSelection_;
        applySelection(selection, loaded);
        co_return;
    }
    if (loaded.isLeft()) {
        logError(QStringLiteral("刷新视图数据失败"), loaded.failure().msg);
        co_return;
    }
    const QList<PublishRecord> oldList = boundAccountsOf(state(), state().openPlatform);
    const PublishIIState withRecords = publishBlocRecordsFromViewData(state(), loaded.value());
    emitChanged([&withRecords](PublishIIState& s) { s = withRecords; });

    const PublishIIState now = state();
    const QString open = now.openPlatform;
    const std::int64_t index = now.openIndexPerPlatform.value(open, 0);
    const QList<PublishRecord> newList = boundAccountsOf(now, open);
    const std::vector<QString> keys = publishBlocCandidatePlatforms(now, now.selectView);
    Nullable<QString> rememberedId;
    if (index >= 0 && index < oldList.size())
        rememberedId = oldList[qsizetype(index)].id();

    if (!open.isEmpty() && std::find(keys.begin(), keys.end(), open) != keys.end()) {
        std::int64_t position = 0;
        for (qsizetype i = 0; rememberedId && i < newList.size(); ++i) {
            if (newList[i].id() == *rememberedId) {
                position = i;
                break;
            }
        }
        emitChanged([&open, position](PublishIIState& s) {
            s.openPlatform = open;
            s.openIndexPerPlatform.insert(open, position);
        });
    } else if (const QString first = publishBlocFirstPlatformWithRecords(now, now.selectView); !first.isEmpty()) {
        add(PublishIIEventOpenPlatform{first});
    }
    if (newList.isEmpty())
        openNearestPlatformWithRecords(open);
}

void PublishIIBloc::openPlatform(const QString& platform)
{
    const qsizetype count = boundAccountsOf(state(), platform).size();
    const std::int64_t* stored = state().openIndexPerPlatform.find(platform);
    // A stored index past the records (one was deleted elsewhere) opens the first.
    const std::int64_t index = stored && *stored >= 0 && *stored < count ? *stored : 0;
    emitChanged([&platform, index](PublishIIState& s) {
        s.openPlatform = platform;
        s.openIndexPerPlatform.insert(platform, index);
    });
}

void PublishIIBloc::selectViewByIndex(const QString& platform, std::int64_t index)
{
    emitChanged([&platform, index](PublishIIState& s) { s.openIndexPerPlatform.insert(platform, index); });
}

QCoro::Task<> PublishIIBloc::deleteAccount(QString platform, QString recordId)
{
    auto self = keepAlive();
    qsizetype position = -1;
    const QList<PublishRecord> before = boundAccountsOf(state(), platform);
    for (qsizetype i = 0; i < before.size(); ++i) {
        if (before[i].id() == recordId) {
            position = i;
            break;
        }
    }
    if (!publishRecordPathsOf(platform))
        co_return;
    const bool deleted = co_await deletePlatformRecord(platform, recordId);
    if (isClosed() || !deleted)
        co_return;
    emitChanged([&platform, &recordId](PublishIIState& s) {
        publishBlocChangeRecordsOf(s, platform, [&recordId](auto& records) { records.remove(recordId); });
    });
    // The open record stays open: a deletion at or before it moves it one up.
    // A record that was not in the list moves nothing.
    std::int64_t openIndex = state().openIndexPerPlatform.value(platform, 0);
    if (position >= 0 && position <= openIndex && openIndex > 0)
        --openIndex;
    if (openIndex < 1)
        openIndex = 0;
    if (!boundAccountsOf(state(), platform).isEmpty()) {
        emitChanged([&platform, openIndex](PublishIIState& s) {
            s.openPlatform = platform;
            s.openIndexPerPlatform.insert(platform, openIndex);
        });
    } else {
        openNearestPlatformWithRecords(platform);
    }
}

QCoro::Task<> PublishIIBloc::updateSelectedAccounts(OrderedMap<QString, QList<QString>> selectedAccounts)
{
    auto self = keepAlive();
    // The accounts were chosen on the panel of the document chosen last,
    // also while its records are still on their way.
    const Nullable<ViewEntity> selected = chosenView();
    if (!selected)
        co_return;
    const ViewEntity view = *selected;
    // The server makes the records from its copy of the document, so local
    // edits go up first.
    std::optional<ViewEntity> document;
    QString unread;
    try {
        co_await syncLocalEdits();
        QCoro::Task<ViewEntity> reading = readServerDocument(view.id);
        document = co_await std::move(reading);
    } catch (const std::exception& error) {
        unread = QString::fromUtf8(error.what());
    }
    if (isClosed())
        co_return;
    // Nothing was asked of the server: the records stay as they are.
    if (!document) {
        publishBlocTellRefusal(publishBlocRefusalText(QStringLiteral("账号选择未保存"), unread));
        co_return;
    }

    const auto texts = std::make_shared<const PublishBlocDocumentTexts>();
    QStringList platforms;
    std::vector<QCoro::Task<std::optional<QString>>> creations;
    for (const auto& [platform, accountIds] : selectedAccounts) {
        if (!publishRecordPathsOf(platform))
            continue;
        platforms.append(platform);
        creations.push_back(createPlatformRecords(platform, *document, accountIds, texts));
    }
    // Started together above; awaited in order. The platforms refused for
    // one reason share a line.
    OrderedMap<QString, QStringList> refusedPlatforms;
    for (std::size_t i = 0; i < creations.size(); ++i) {
        const std::optional<QString> refusal = co_await std::move(creations[i]);
        if (refusal)
            refusedPlatforms[*refusal].append(platformDisplayName(platforms[qsizetype(i)]));
    }
    if (isClosed())
        co_return;
    QStringList refusals;
    for (const auto& [reason, names] : refusedPlatforms)
        refusals.append(publishBlocRefusalText(names.join(QStringLiteral("、")) + QStringLiteral("的账号选择未保存"), reason));
    if (!refusals.isEmpty())
        publishBlocTellRefusal(refusals.join(u'\n'));
    // Refused or not, the panel shows the records the server holds.
    add(PublishIIEventRefreshViewData{view});
}

QCoro::Task<> PublishIIBloc::updateViewGeneric(PublishRecord view, OrderedMap<QString, Json> data)
{
    auto self = keepAlive();
    const std::unique_ptr<PlatformPublisher> publisher = createPublisher(view);
    const QString recordId = view.id();
    QStringList keys;
    for (const QString& key : data.keys())
        keys.append(key);
    const RequestOrder::Ticket ticket = recordEdits_[recordId].order.take();
    ++recordEdits_[recordId].onTheirWay;
    const Result<PublishRecord> updated = co_await publisher->updateView(std::move(data));
    --recordEdits_[recordId].onTheirWay;
    if (isClosed())
        co_return;
    // The reply is read as the held record's type, so its platform is the publisher's.
    const QString platform = publisher->platform();
    if (updated.isLeft()) {
        publishBlocTellRefusal(publishBlocRefusalText(QStringLiteral("发布设置未保存"), updated.failure().msg));
        QStringList& refused = recordEdits_[recordId].refusedKeys;
        for (const QString& key : keys)
            if (!refused.contains(key))
                refused.append(key);
    } else if (recordEdits_[recordId].order.land(ticket)) {
        // A later edit's reply that came first holds this one's change too.
        const PublishRecord record = updated.value();
        // Only where the record is still listed: the reply of an edit sent as
        // its document was left, or of a record deleted meanwhile, shows nowhere.
        emitChanged([&record, &platform](PublishIIState& s) {
            publishBlocChangeRecordsOf(s, platform, [&record](auto& records) {
                using R = typename std::decay_t<decltype(records)>::mapped_type;
                const R* typed = record.template as<R>();
                if (typed && records.contains(typed->id))
                    records.insert(typed->id, *typed);
            });
        });
    }
    // Looked up again: the listeners of the state may have sent edits of other records.
    RecordEdits& edits = recordEdits_[recordId];
    if (edits.onTheirWay > 0 || edits.refusedKeys.isEmpty())
        co_return;
    // The state holds what the server holds of the record now.
    PublishEditRefusal refusal;
    refusal.recordId = recordId;
    refusal.keys = std::exchange(edits.refusedKeys, {});
    editRefusals_.emit(refusal);
}

void PublishIIBloc::openNearestPlatformWithRecords(const QString& platform)
{
    const PublishIIState now = state();
    const std::vector<QString> keys = publishBlocCandidatePlatforms(now, now.selectView);
    const auto at = std::find(keys.begin(), keys.end(), platform);
    if (at == keys.end())
        return;
    const std::ptrdiff_t j = at - keys.begin();
    QString found;
    for (std::ptrdiff_t i = j - 1; i >= 0 && found.isEmpty(); --i)
        if (!boundAccountsOf(now, keys[std::size_t(i)]).isEmpty())
            found = keys[std::size_t(i)];
    for (std::size_t i = std::size_t(j) + 1; i < keys.size() && found.isEmpty(); ++i)
        if (!boundAccountsOf(now, keys[i]).isEmpty())
            found = keys[i];
    if (found.isEmpty())
        return;
    emitChanged([&found](PublishIIState& s) {
        s.openPlatform = found;
        s.openIndexPerPlatform.insert(found, 0);
    });
}

} // namespace mofan
