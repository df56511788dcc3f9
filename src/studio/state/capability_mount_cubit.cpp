/*
 * Holds what a studio has enabled and the capabilities of one virtual human, loaded as two
 * independent parts of one state. Starting sets both ids and runs the two loads; mounting and
 * unmounting send their request and, when it succeeds, fetch the enables again instead of editing
 * them here. A load takes a ticket before it sends and checks it after the await, and one that is
 * no longer the latest leaves list and flag alone. Each answer is applied to a fresh copy of the
 * state, so loads ending in either order keep each other's results.
 */
#include "studio/state/capability_mount_cubit.h"

#include "core/state/awaited_outcome.h"
#include "studio/services/capability_api.h"

#include <QDebug>

namespace mofan {

// Every task is named before it is awaited: GCC 12 destroys the temporaries
// of an awaited call's arguments twice.

CapabilityMountCubit::CapabilityMountCubit(std::shared_ptr<CapabilityAPI> api)
    : BaseCubit(CapabilityMountState{}), api_(std::move(api))
{
}

void CapabilityMountCubit::setLoading(bool loading)
{
    CapabilityMountState next = state().copy();
    next.isLoading = loading;
    emit(std::move(next));
}

QCoro::Task<> CapabilityMountCubit::initialize(QString studioId, QString virtualHumanId)
{
    auto self = keepAlive();
    CapabilityMountState next = state().copy();
    next.studioId = studioId;
    next.virtualHumanId = virtualHumanId;
    next.enables.clear();
    next.capabilities.clear();
    next.currentPage = 0;
    next.hasMore = false;
    next.totalCount = 0;
    // Nothing asked for the member before lands; the flags were those loads'.
    capabilitiesOrder_.supersede();
    enablesOrder_.supersede();
    furtherPageOrder_.supersede();
    // Superseded loads return without lowering their flags; isLoadingMore left true would keep
    // loadMoreMountableCapabilities from asking for another page.
    next.isLoadingCapabilities = false;
    next.isLoadingEnables = false;
    next.isLoadingMore = false;
    // Emitted before the refresh, because both loads take their ids from the state.
    emit(std::move(next));
    auto both = refreshCapabilityMounts();
    co_await std::move(both);
}

QCoro::Task<> CapabilityMountCubit::loadMountableCapabilities()
{
    auto self = keepAlive();
    if (state().virtualHumanId.isEmpty())
        co_return;
    const QString id = state().virtualHumanId;
    const RequestOrder::Ticket ticket = capabilitiesOrder_.take();
    {
        CapabilityMountState next = state().copy();
        next.isLoadingCapabilities = true;
        emit(std::move(next));
    }
    auto page = api_->getVirtualHumanCapabilities(id, CapabilityListQuery{0, 20});
    auto read = awaitOutcome(std::move(page));
    const AwaitedOutcome<VirtualHumanSoftCapabilitiesResponse> outcome = co_await std::move(read);
    // A later load owns the list and the flag.
    if (isClosed() || !capabilitiesOrder_.isLatest(ticket))
        co_return;
    // A failure keeps the list and page already held, and a further page on its way may still
    // land, as it continues that same list.
    if (!outcome.value) {
        setError(outcome.error);
        CapabilityMountState next = state().copy();
        next.isLoadingCapabilities = false;
        emit(std::move(next));
        co_return;
    }
    // A further page asked before this answer continues the list it replaces.
    furtherPageOrder_.supersede();
    CapabilityMountState next = state().copy();
    next.capabilities = outcome.value->capabilities;
    next.currentPage = outcome.value->page;
    next.hasMore = outcome.value->hasMore;
    next.totalCount = outcome.value->totalCount;
    next.isLoadingCapabilities = false;
    next.isLoadingMore = false;
    emit(std::move(next));
}

QCoro::Task<> CapabilityMountCubit::loadStudioCapabilityEnables()
{
    auto self = keepAlive();
    if (state().studioId.isEmpty())
        co_return;
    const QString id = state().studioId;
    const RequestOrder::Ticket ticket = enablesOrder_.take();
    {
        CapabilityMountState next = state().copy();
        next.isLoadingEnables = true;
        emit(std::move(next));
    }
    auto enables = api_->getStudioSoftCapabilityEnables(id);
    auto read = awaitOutcome(std::move(enables));
    const AwaitedOutcome<QList<StudioSoftCapability>> outcome = co_await std::move(read);
    // A later load (the one after a mount, a refresh) owns the enables and the flag.
    if (isClosed() || !enablesOrder_.isLatest(ticket))
        co_return;
    // Failure and success share the end: after a failure the enables held before stay, and the
    // flag falls either way.
    if (!outcome.value)
        setError(outcome.error);
    CapabilityMountState next = state().copy();
    if (outcome.value)
        next.enables = *outcome.value;
    next.isLoadingEnables = false;
    emit(std::move(next));
}

QCoro::Task<> CapabilityMountCubit::loadMoreMountableCapabilities()
{
    auto self = keepAlive();
    // isLoadingCapabilities is not asked about here, so a further page may start while page 0 is
    // loading. If page 0 lands first, this page is dropped; if it lands second, it replaces the
    // list this page was appended to.
    if (!state().hasMore || state().isLoadingMore || state().isLoading || state().virtualHumanId.isEmpty())
        co_return;
    const QString id = state().virtualHumanId;
    // currentPage moves only when a page lands, so a page 2 that failed is asked for again by the
    // next call.
    const std::int64_t number = state().currentPage + 1;
    const RequestOrder::Ticket ticket = furtherPageOrder_.take();
    {
        CapabilityMountState next = state().copy();
        next.isLoadingMore = true;
        emit(std::move(next));
    }
    auto page = api_->getVirtualHumanCapabilities(id, CapabilityListQuery{number, 20});
    auto read = awaitOutcome(std::move(page));
    const AwaitedOutcome<VirtualHumanSoftCapabilitiesResponse> outcome = co_await std::move(read);
    if (isClosed() || !furtherPageOrder_.isLatest(ticket))
        co_return;
    if (!outcome.value)
        setError(outcome.error);
    CapabilityMountState next = state().copy();
    next.isLoadingMore = false;
    if (outcome.value) {
        // The new page goes behind what is held: 20 from page 0 and 20 from page 1 make 40.
        next.capabilities = state().capabilities + outcome.value->capabilities;
        next.currentPage = outcome.value->page;
        next.totalCount = outcome.value->totalCount;
        next.hasMore = outcome.value->hasMore;
    }
    emit(std::move(next));
}

QCoro::Task<> CapabilityMountCubit::refreshCapabilityMounts()
{
    auto self = keepAlive();
    // Both started before either is awaited, so they run side by side.
    auto enables = loadStudioCapabilityEnables();
    auto capabilities = loadMountableCapabilities();
    co_await std::move(enables);
    co_await std::move(capabilities);
}

QCoro::Task<> CapabilityMountCubit::refreshMountData()
{
    // Not a coroutine: it logs at the call and hands the refresh's own task to the caller.
    qDebug().noquote() << QStringLiteral("能力添加或删除成功，刷新能力启用列表");
    return refreshCapabilityMounts();
}

QCoro::Task<bool> CapabilityMountCubit::mountCapability(QString capabilityId)
{
    auto self = keepAlive();
    if (state().studioId.isEmpty() || state().virtualHumanId.isEmpty())
        co_return false;
    const QString studioId = state().studioId;
    SoftCapabilityEnableRequest request;
    request.virtualHumanId = state().virtualHumanId;
    request.softCapabilityId = capabilityId;
    auto api = api_;
    auto run = safeAsync([api, studioId, request]() -> QCoro::Task<StudioSoftCapability> {
        co_return co_await api->enableStudioSoftCapability(studioId, request);
    });
    const std::optional<StudioSoftCapability> created = co_await std::move(run);
    if (!created)
        co_return false;
    // The reload reads the studio id from the state anew, so it fetches the studio selected by
    // then. Its failure does not raise, so the mount still counts as done.
    auto reload = loadStudioCapabilityEnables();
    co_await std::move(reload);
    co_return true;
}

QCoro::Task<bool> CapabilityMountCubit::unmountCapability(QString enableId)
{
    auto self = keepAlive();
    const QString studioId = state().studioId;
    auto api = api_;
    auto run = safeAsync([api, studioId, enableId]() -> QCoro::Task<> {
        co_await api->disableStudioSoftCapability(studioId, enableId);
    });
    const bool done = co_await std::move(run);
    // Without success the enables stay as they are and no reload is sent.
    if (!done)
        co_return false;
    auto reload = loadStudioCapabilityEnables();
    co_await std::move(reload);
    co_return true;
}

std::optional<StudioSoftCapability> CapabilityMountCubit::findCapabilityEnable(const QString& capabilityId) const
{
    std::optional<StudioSoftCapability> first;
    // With A off, B on and C on for one capability, A is remembered and B returned; with A and C
    // both off, A is returned; with no match the result is empty. The result is a copy, so it
    // outlives later changes of the state.
    for (const StudioSoftCapability& enable : state().enables) {
        if (enable.softCapabilityId != capabilityId)
            continue;
        if (enable.isEnabled)
            return enable;
        if (!first)
            first = enable;
    }
    return first;
}

} // namespace mofan
