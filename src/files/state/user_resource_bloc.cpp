#include "files/state/user_resource_bloc.h"

#include "core/account/user_repository.h"
#include "core/cloud/image_cache_service.h"
#include "core/logging/log.h"
#include "core/user/run_sign_in.h"
#include "files/models/cloud_quota.h"

#include <stdexcept>

namespace mofan {

namespace {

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

QCoro::Task<std::optional<QString>> UserResourceBloc::uploadFiles(QStringList paths)
{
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
        if (!holds)
            co_return std::nullopt;
        co_await storage->uploadLocalFileToCloud(path);
    }
    add(UserResourceEventInitial{});
    co_return std::nullopt;
}

QCoro::Task<std::optional<ResourcePage>> UserResourceBloc::listPage(std::int64_t beforeId, QString category,
                                                                    QString query)
{
    const Result<ApiResult> reply = co_await api_.listPage(beforeId, category, query);
    if (reply.isLeft())
        co_return std::nullopt;
    co_return ResourcePage::fromJson(reply.value().data.valueOr(Json()));
}

void UserResourceBloc::stopLoading()
{
    UserResourceState next = state();
    next.isLoading = false;
    emit(std::move(next));
}

QCoro::Task<> UserResourceBloc::onInitial()
{
    const QString category = state().currentCategory;
    const QString query = state().query;
    const RequestOrder::Ticket ticket = firstPageOrder_.take();
    try {
        const std::optional<ResourcePage> page = co_await listPage(0, category, query);
        if (!page || isClosed())
            co_return;
        add(UserResourceEventUpdateUserInfo{});
        UserResourceState next = state();
        if (!firstPageOrder_.isLatest(ticket)) {
            // A later first page owns the list; the lists of the other
            // categories still predate the write this reload follows.
            OrderedMap<QString, UserResourceList> kept;
            if (const UserResourceList* current = next.cache.find(next.currentCategory))
                kept.insert(next.currentCategory, *current);
            next.cache = kept;
            emit(std::move(next));
            co_return;
        }
        next.cache = {};
        next.cache.insert(category, page->data);
        next.hasMoreMap.insert(category, page->hasMore);
        next.selectedResources = {};
        // After a switch while the page was on its way, the page is cached
        // for its own category and the new one is fetched when chosen again.
        if (next.currentCategory == category)
            next.resources = page->data;
        else
            next.cache.insert(next.currentCategory, next.resources);
        emit(std::move(next));
    } catch (const std::exception& e) {
        logError(QStringLiteral("初始化UserResource失败"), failureText(e));
    }
}

QCoro::Task<> UserResourceBloc::onUpdateUserInfo()
{
    const RequestOrder::Ticket ticket = profileOrder_.take();
    try {
        const Result<Ref<UserInfo>> profile = co_await repository_->getCurrentUserProfile();
        // A later read (after a later upload or delete) has the newer quota.
        if (profile.isLeft() || !profileOrder_.isLatest(ticket))
            co_return;
        UserResourceState next = state();
        next.userInfo = profile.value();
        emit(std::move(next));
    } catch (const std::exception& e) {
        logError(QStringLiteral("获取用户信息失败"), failureText(e));
    }
}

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
    // A cached category counts too: a tab chosen after it wins over a fetch
    // still on its way.
    const RequestOrder::Ticket ticket = switchOrder_.take();
    UserResourceList resources;
    std::optional<bool> fetchedHasMore;
    if (const UserResourceList* cached = state().cache.find(category)) {
        resources = *cached;
    } else {
        try {
            const std::optional<ResourcePage> page = co_await listPage(0, category, state().query);
            if (!page || !switchOrder_.isLatest(ticket))
                co_return;
            resources = page->data;
            fetchedHasMore = page->hasMore;
        } catch (...) {
            co_return;
        }
    }
    UserResourceState next = state();
    next.currentCategory = category;
    next.resources = resources;
    next.cache.insert(category, resources);
    if (fetchedHasMore)
        next.hasMoreMap.insert(category, *fetchedHasMore);
    else if (!next.hasMoreMap.contains(category))
        next.hasMoreMap.insert(category, false);
    next.selectedResources = {};
    emit(std::move(next));
}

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
    if (state().isLoading || state().resources.isEmpty())
        co_return;
    const QString category = state().currentCategory;
    const UserResourceList base = state().resources;
    UserResourceState loading = state();
    loading.isLoading = true;
    emit(std::move(loading));
    try {
        const std::optional<ResourcePage> page = co_await listPage(pagingCursor(base.last()), category, state().query);
        if (!page) {
            stopLoading();
            co_return;
        }
        UserResourceState next = state();
        next.isLoading = false;
        // The page follows `base`: it joins the category's list only while
        // that list is still the one it was asked for.
        const UserResourceList current = next.currentCategory == category ? next.resources
                                                                          : next.cache.value(category);
        if (current == base) {
            const UserResourceList longer = base + page->data;
            if (next.currentCategory == category)
                next.resources = longer;
            next.cache.insert(category, longer);
            next.hasMoreMap.insert(category, page->hasMore);
        }
        emit(std::move(next));
    } catch (const std::exception& e) {
        logError(QStringLiteral("加载更多 UserResource 失败"), failureText(e));
        stopLoading();
    }
}

QCoro::Task<> UserResourceBloc::onSearch(QString query)
{
    const RequestOrder::Ticket ticket = firstPageOrder_.take();
    const QString category = state().currentCategory;
    UserResourceState searching = state();
    searching.query = query;
    searching.isLoading = true;
    emit(std::move(searching));
    try {
        const Result<ApiResult> reply = co_await api_.searchByName(category, query);
        // A later search (or reload) owns the list and the loading flag.
        if (!firstPageOrder_.isLatest(ticket))
            co_return;
        if (reply.isLeft()) {
            stopLoading();
            co_return;
        }
        const ResourcePage page = ResourcePage::fromJson(reply.value().data.valueOr(Json()));
        UserResourceState next = state();
        next.isLoading = false;
        next.cache.insert(category, page.data);
        next.hasMoreMap.insert(category, page.hasMore);
        if (next.currentCategory == category) {
            next.resources = page.data;
            next.selectedResources = {};
        }
        emit(std::move(next));
    } catch (const std::exception& e) {
        logError(QStringLiteral("搜索 UserResource 失败"), failureText(e));
        if (firstPageOrder_.isLatest(ticket))
            stopLoading();
    }
}

} // namespace mofan
