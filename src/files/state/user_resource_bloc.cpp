/*
 * Keeps the state of the cloud file list: the shown resources, a cache per category, selection,
 * search text, paging and the profile with its quota. Events reach the handlers registered in the
 * constructor, which change a copy of the state and emit it. Reload, tab switch and search go
 * through startList() and landList(), ending in showList() or failList(), and a ticket from
 * listOrder_ lets only the latest of them change the shown list. Loading a further page takes no
 * ticket and is matched by the list it extends. Uploads and deletions finish by adding the initial
 * event, whose success adds a profile read.
 */
#include "files/state/user_resource_bloc.h"

#include "core/account/user_repository.h"
#include "core/cloud/image_cache_service.h"
#include "core/logging/log.h"
#include "core/state/awaited_outcome.h"
#include "core/user/run_sign_in.h"
#include "files/models/cloud_quota.h"

#include <stdexcept>

namespace mofan {

namespace {

// Ids are text while the request wants a number: "1042" gives 1042, but an empty id, one with
// letters or one beyond 64 bits throws. nextPage() calls this inside its task, so the error ends
// up as a failed page.
std::int64_t pagingCursor(const UserResource& last)
{
    bool ok = false;
    const qlonglong id = last->id.toLongLong(&ok, 10);
    if (!ok)
        throw std::invalid_argument("the resource id " + last->id.toStdString() + " cannot be a paging cursor");
    return id;
}

QString failureText(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

// What a failed list or next page says; the colon is the full-width one of
// Chinese text.
QString failureMessage(const QString& reason)
{
    return reason.isEmpty() ? UserResourceBloc::kListFailed : UserResourceBloc::kListFailed + QStringLiteral("：") + reason;
}

// The page of a list reply; a refusal throws the server's message.
QCoro::Task<ResourcePage> pageOf(QCoro::Task<Result<ApiResult>> request)
{
    const Result<ApiResult> reply = co_await std::move(request);
    if (reply.isLeft())
        throw std::runtime_error(reply.failure().msg.toStdString());
    // A success without data becomes a null Json, which fromJson() refuses as no object. Such a
    // reply therefore counts as a failure and not as an empty list.
    co_return ResourcePage::fromJson(reply.value().data.valueOr(Json()));
}

} // namespace

UserResourceBloc::UserResourceBloc(std::shared_ptr<UserRepository> repository,
                                   std::shared_ptr<ImageCacheService> storage)
    : Bloc(UserResourceState{}), repository_(std::move(repository)), storage_(std::move(storage))
{
    on<UserResourceEventInitial>([this](const UserResourceEventInitial&) { return onInitial(); });
    on<UserResourceEventUpdateUserInfo>([this](const UserResourceEventUpdateUserInfo&) { return onUpdateUserInfo(); });
    on<UserResourceEventSelectResource>(
        [this](const UserResourceEventSelectResource& e) { onSelectResource(e); });
    on<UserResourceEventSelectAllResource>([this](const UserResourceEventSelectAllResource&) { onSelectAll(); });
    on<UserResourceEventSwitchCategory>(
        [this](const UserResourceEventSwitchCategory& e) { return onSwitchCategory(e.category); });
    on<UserResourceEventDelete>([this](const UserResourceEventDelete& e) { return onDelete(e.resources); });
    on<UserResourceEventLoadMore>([this](const UserResourceEventLoadMore&) { return onLoadMore(); });
    on<UserResourceEventSearch>([this](const UserResourceEventSearch& e) { return onSearch(e.query); });
}

// Returns the refusal text when nothing may be uploaded, and nothing when the uploads ran or were
// stopped because the sign-in no longer holds.
QCoro::Task<std::optional<QString>> UserResourceBloc::uploadFiles(QStringList paths)
{
    // Members are still used after the waits below, so the bloc must not be destroyed in between.
    auto self = keepAlive();
    const Ref<UserInfo> user = state().userInfo;
    if (!user)
        co_return std::optional<QString>(kProfileNotLoaded);
    if (CloudQuota::of(*user).freeBytes() <= 0)
        co_return std::optional<QString>(kNoSpaceLeft);
    const std::shared_ptr<ImageCacheService> storage = storage_;
    const RunSignIn signIn = co_await RunSignIn::current();
    for (const QString& path : paths) {
        // Each file goes into the cloud space of the user who picked it.
        const bool holds = co_await signIn.holds();
        // Checked before each file, so a run can stop halfway: files already sent stay in the
        // cloud space, and no reload is asked for.
        if (!holds)
            co_return std::nullopt;
        co_await storage->uploadLocalFileToCloud(path);
    }
    add(UserResourceEventInitial{});
    co_return std::nullopt;
}

// Opens a list request: taking the ticket outdates every earlier one, and the loading state is
// emitted before the request goes out. `next` may carry the caller's own changes, such as a new
// query; its resources are left alone, so the old list stays visible meanwhile.
RequestOrder::Ticket UserResourceBloc::startList(UserResourceState next, const QString& category)
{
    const RequestOrder::Ticket ticket = listOrder_.take();
    listPending_ = true;
    next.isLoading = true;
    next.listFailure.clear();
    next.pendingCategory = category;
    emit(std::move(next));
    return ticket;
}

// Waits for a list reply and applies it. With `reload` set, a success also has the profile read
// again and drops the lists of the other categories. The arguments are taken by value because they
// are used after the wait.
QCoro::Task<> UserResourceBloc::landList(RequestOrder::Ticket ticket, QString category,
                                         QCoro::Task<Result<ApiResult>> request, bool reload, QString failureLog)
{
    // awaitOutcome() turns an exception into an outcome without a value and with an error text, so
    // refusals, transport errors and unreadable replies share one path below.
    QCoro::Task<ResourcePage> read = pageOf(std::move(request));
    auto reading = awaitOutcome(std::move(read));
    const AwaitedOutcome<ResourcePage> outcome = co_await std::move(reading);
    if (isClosed())
        co_return;
    // Stands before the ticket check on purpose: an outdated failure is still logged, and an
    // outdated reload still refreshes the quota, since the upload or deletion behind it did
    // happen.
    if (!outcome.value)
        logError(failureLog, outcome.error);
    else if (reload)
        add(UserResourceEventUpdateUserInfo{});
    // A later tab, search or reload owns the list and the loading flag.
    if (!listOrder_.isLatest(ticket))
        co_return;
    if (!outcome.value)
        failList(outcome.error);
    else
        showList(category, *outcome.value, reload);
}

void UserResourceBloc::showList(const QString& category, const ResourcePage& page, bool dropOtherLists)
{
    UserResourceState next = state();
    // onInitial() has emptied the cache already, but a further page that landed during the reload
    // may have put an old list back.
    if (dropOtherLists)
        next.cache = {};
    next.resources = page.data;
    // The page is shown and also cached under its category, so coming back to that tab needs no
    // request.
    next.cache.insert(category, page.data);
    next.hasMoreMap.insert(category, page.hasMore);
    emitShownList(std::move(next), category);
}

// The common end for lists from the server and from the cache. The selection is emptied because it
// points at objects of the previous list, and earlier failure texts go with it. shownLists rises
// for each list shown, even when the category stays the same.
void UserResourceBloc::emitShownList(UserResourceState next, const QString& category)
{
    // Lowered before loadingNow() is asked for the new flag.
    listPending_ = false;
    listShown_ = true;
    next.currentCategory = category;
    next.selectedResources = {};
    next.isLoading = loadingNow();
    next.listFailure.clear();
    next.pendingCategory.clear();
    next.pageFailure.clear();
    ++next.shownLists;
    emit(std::move(next));
}

// Leaves the shown list and the selection as they are and only adds the message. If "document" is
// shown and a switch to "image" fails, listCategory_ returns to "document", and the next search
// looks there.
void UserResourceBloc::failList(const QString& reason)
{
    listPending_ = false;
    // The next search or reload lists the tab shown again; while none has
    // been shown, the tab chosen stays the one to list.
    if (listShown_)
        listCategory_ = state().currentCategory;
    UserResourceState next = state();
    next.isLoading = loadingNow();
    next.listFailure = failureMessage(reason);
    next.pendingCategory.clear();
    emit(std::move(next));
}

// Lists the first page of the current tab again with the current query. The cache is emptied at
// once and not on arrival, so a tab chosen during the reload asks the server and does not show an
// outdated list.
QCoro::Task<> UserResourceBloc::onInitial()
{
    const QString category = listCategory_;
    const QString query = state().query;
    UserResourceState reloading = state();
    // Every list kept predates the write this reload follows; the one shown
    // stays until the new page comes.
    reloading.cache = {};
    const RequestOrder::Ticket ticket = startList(std::move(reloading), category);
    QCoro::Task<Result<ApiResult>> request = api_.listPage(0, category, query);
    QCoro::Task<> landing =
        landList(ticket, category, std::move(request), true, QStringLiteral("初始化UserResource失败"));
    co_await std::move(landing);
}

// Profile reads have their own ticket order, independent of the lists. A refusal or an exception
// leaves the old profile in place; only the exception is logged.
QCoro::Task<> UserResourceBloc::onUpdateUserInfo()
{
    const RequestOrder::Ticket ticket = profileOrder_.take();
    try {
        const Result<Ref<UserInfo>> profile = co_await repository_->getCurrentUserProfile();
        // A later read (after a later upload or delete) has the newer quota.
        if (profile.isLeft() || !profileOrder_.isLatest(ticket))
            co_return;
        // The state is copied after the wait, so whatever changed meanwhile is kept and only the
        // profile is replaced.
        UserResourceState next = state();
        next.userInfo = profile.value();
        emit(std::move(next));
    } catch (const std::exception& e) {
        logError(QStringLiteral("获取用户信息失败"), failureText(e));
    }
}

// Multi-selection toggles one resource and leaves the others. Single selection replaces
// everything: with A and B selected, choosing C leaves only C, while choosing B, which is already
// selected, leaves nothing.
void UserResourceBloc::onSelectResource(const UserResourceEventSelectResource& event)
{
    UserResourceState next = state();
    const bool selected = next.selectedResources.contains(event.resource);
    if (event.isMultiSelection) {
        if (selected)
            next.selectedResources.remove(event.resource);
        else
            next.selectedResources.insert(event.resource);
    } else {
        next.selectedResources = {};
        if (!selected)
            next.selectedResources.insert(event.resource);
    }
    emit(std::move(next));
}

// Covers the resources loaded so far; files on pages not yet fetched are not selected.
void UserResourceBloc::onSelectAll()
{
    UserResourceState next = state();
    next.selectedResources = {};
    for (const UserResource& resource : next.resources)
        next.selectedResources.insert(resource);
    emit(std::move(next));
}

QCoro::Task<> UserResourceBloc::onSwitchCategory(QString category)
{
    // Set before the reply arrives, so that a search or reload started meanwhile goes to the new
    // tab. failList() takes it back if the list does not come.
    listCategory_ = category;
    // A cached category counts too: a tab chosen after it wins over a list
    // still on its way.
    if (state().cache.contains(category)) {
        listOrder_.take();
        UserResourceState next = state();
        next.resources = next.cache.value(category);
        if (!next.hasMoreMap.contains(category))
            next.hasMoreMap.insert(category, false);
        emitShownList(std::move(next), category);
        co_return;
    }
    const QString query = state().query;
    const RequestOrder::Ticket ticket = startList(state(), category);
    QCoro::Task<Result<ApiResult>> request = api_.listPage(0, category, query);
    QCoro::Task<> landing =
        landList(ticket, category, std::move(request), false, QStringLiteral("切换 UserResource 分类失败"));
    co_await std::move(landing);
}

// The shown list is not edited here. A success adds the initial event, which fetches the list anew
// and then the quota; a refusal or an exception is logged and leaves the list unchanged.
QCoro::Task<> UserResourceBloc::onDelete(UserResourceList resources)
{
    QStringList ids;
    for (const UserResource& resource : resources)
        ids << resource->id;
    try {
        const Result<ApiResult> reply = co_await api_.deleteResources(ids);
        if (reply.isLeft()) {
            logError(QStringLiteral("删除资源失败"));
            co_return;
        }
        add(UserResourceEventInitial{});
    } catch (const std::exception& e) {
        logError(QStringLiteral("处理删除资源事件时出错"), failureText(e));
    }
}

QCoro::Task<> UserResourceBloc::onLoadMore()
{
    // The loading flag keeps a second page from starting beside the first or beside a list
    // request. An empty list has no last resource to take the cursor from.
    if (state().isLoading || state().resources.isEmpty())
        co_return;
    const QString category = state().currentCategory;
    const QString query = state().query;
    // Kept to recognise the list after the wait, when tab, search or reload may have replaced it.
    const UserResourceList base = state().resources;
    pagePending_ = true;
    UserResourceState loading = state();
    loading.isLoading = true;
    loading.pageFailure.clear();
    emit(std::move(loading));
    QCoro::Task<ResourcePage> read = nextPage(base, category, query);
    auto reading = awaitOutcome(std::move(read));
    const AwaitedOutcome<ResourcePage> outcome = co_await std::move(reading);
    if (isClosed())
        co_return;
    if (!outcome.value)
        logError(QStringLiteral("加载更多 UserResource 失败"), outcome.error);
    pagePending_ = false;
    UserResourceState next = state();
    // A list asked for meanwhile keeps the flag up until it comes.
    next.isLoading = loadingNow();
    // The page follows `base`: it joins the category's list, or says why
    // it did not come, only while that list is still the one it was asked
    // for.
    const UserResourceList current = next.currentCategory == category ? next.resources
                                                                      : next.cache.value(category);
    // Resources compare by identity, so a reload that brings the same files still counts as
    // another list, and the page is dropped. If only the tab changed, the page joins the cached
    // list and the shown one stays: a cached 20 plus a page of 20 makes 40 when the user returns.
    // A category no longer cached gives an empty list, which never equals the non-empty base.
    if (current == base && outcome.value) {
        const UserResourceList longer = base + outcome.value->data;
        if (next.currentCategory == category)
            next.resources = longer;
        next.cache.insert(category, longer);
        next.hasMoreMap.insert(category, outcome.value->hasMore);
    } else if (current == base && next.currentCategory == category && !next.listPending()) {
        // Shown only when the extended list is still on display and no new list is on its way to
        // replace it.
        next.pageFailure = failureMessage(outcome.error);
    }
    emit(std::move(next));
}

// Needs a non-empty base, which onLoadMore() has checked. The cursor is worked out inside this
// task so that a bad id is reported like a failed request.
QCoro::Task<ResourcePage> UserResourceBloc::nextPage(UserResourceList base, QString category, QString query)
{
    const std::int64_t cursor = pagingCursor(base.last());
    QCoro::Task<Result<ApiResult>> request = api_.listPage(cursor, category, query);
    QCoro::Task<ResourcePage> read = pageOf(std::move(request));
    ResourcePage page = co_await std::move(read);
    co_return page;
}

QCoro::Task<> UserResourceBloc::onSearch(QString query)
{
    // The tab being switched to, else the one shown.
    const QString category = listCategory_;
    UserResourceState searching = state();
    // The query enters the state before the reply, so a reload, tab switch or further page reads
    // the new text. It stays there even if this search fails.
    searching.query = query;
    const RequestOrder::Ticket ticket = startList(std::move(searching), category);
    QCoro::Task<Result<ApiResult>> request = api_.searchByName(category, query);
    QCoro::Task<> landing =
        landList(ticket, category, std::move(request), false, QStringLiteral("搜索 UserResource 失败"));
    co_await std::move(landing);
}

} // namespace mofan
