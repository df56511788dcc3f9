/*
 * Keeps one virtual human's capabilities in a full list and a filtered one, and brings server
 * answers into both. An operation copies the state, raises a flag, awaits the request, then copies
 * the state afresh, applies the answer and emits. Two request orders decide whether a page may
 * still land: firstPageOrder_ for page 0, furtherPageOrder_ for the appended ones. A page that
 * lost its turn returns without touching its flag, so whatever supersedes it has to see to that
 * flag.
 */
#include "studio/state/capability_cubit.h"

#include "core/feedback/toast_presenter.h"
#include "core/state/awaited_outcome.h"
#include "studio/services/capability_api.h"

namespace mofan {

// Every task is named before it is awaited: GCC 12 destroys the temporaries
// of an awaited call's arguments twice (here the lambdas and their captures).

CapabilityCubit::CapabilityCubit(std::shared_ptr<CapabilityAPI> api)
    : BaseCubit(CapabilityListState{}), api_(std::move(api))
{
}

void CapabilityCubit::setLoading(bool loading)
{
    CapabilityListState next = state().copy();
    next.isLoading = loading;
    emit(std::move(next));
}

void CapabilityCubit::emitLists(CapabilityListState next, QList<SoftCapability> capabilities)
{
    // The filtered list is computed anew from the whole list, so the two cannot drift apart; this
    // comes first because the next line moves the whole list away.
    next.filteredCapabilities = filterCapabilities(capabilities, next.statusFilter, next.searchText);
    next.capabilities = std::move(capabilities);
    emit(std::move(next));
}

void CapabilityCubit::setStatusFilter(Nullable<CapabilityStatus> statusFilter)
{
    CapabilityListState next = state().copy();
    next.statusFilter = statusFilter;
    // The list is copied out first: next is moved in the call below, and reading next.capabilities
    // there could find it already emptied.
    const QList<SoftCapability> all = next.capabilities;
    emitLists(std::move(next), all);
}

QCoro::Task<> CapabilityCubit::selectVirtualHuman(QString virtualHumanId, QString name)
{
    auto self = keepAlive();
    CapabilityListState next = state().copy();
    next.virtualHumanId = virtualHumanId;
    next.virtualHumanName = name;
    next.capabilities.clear();
    next.filteredCapabilities.clear();
    next.hasMore = false;
    next.currentPage = 0;
    // Nothing asked for the virtual human before lands on this one's lists.
    firstPageOrder_.supersede();
    furtherPageOrder_.supersede();
    // The superseded further page will not lower this itself; isLoading needs no reset, as
    // loadCapabilities raises it at once.
    next.isLoadingMore = false;
    emit(std::move(next));
    auto load = loadCapabilities();
    co_await std::move(load);
}

QCoro::Task<> CapabilityCubit::loadCapabilities()
{
    auto self = keepAlive();
    if (!state().virtualHumanId)
        co_return;
    const QString id = *state().virtualHumanId;
    const RequestOrder::Ticket ticket = firstPageOrder_.take();
    setLoading(true);
    auto page = api_->getVirtualHumanCapabilities(id, CapabilityListQuery{0, 20});
    auto read = awaitOutcome(std::move(page));
    const AwaitedOutcome<VirtualHumanSoftCapabilitiesResponse> outcome = co_await std::move(read);
    // A later first page, or a change that landed meanwhile, owns the lists
    // and the loading flag.
    if (isClosed() || !firstPageOrder_.isLatest(ticket))
        co_return;
    if (!outcome.value) {
        setError(outcome.error);
        setLoading(false);
        co_return;
    }
    // A further page asked before this answer continues the list it replaces.
    furtherPageOrder_.supersede();
    // Read after the await, so a status filter chosen while the page was loading is applied to the
    // new list.
    CapabilityListState next = state().copy();
    next.currentPage = outcome.value->page;
    next.hasMore = outcome.value->hasMore;
    next.totalCount = outcome.value->totalCount;
    next.isLoading = false;
    next.isLoadingMore = false;
    emitLists(std::move(next), outcome.value->capabilities);
}

QCoro::Task<bool> CapabilityCubit::createCapability(CreateCapabilityRequest request)
{
    auto self = keepAlive();
    if (!state().virtualHumanId)
        co_return true;
    const QString id = *state().virtualHumanId;
    {
        CapabilityListState next = state().copy();
        next.isCreating = true;
        emit(std::move(next));
    }
    auto api = api_;
    auto run = safeAsync(
        [api, id, request]() -> QCoro::Task<SoftCapability> {
            co_return co_await api->createVirtualHumanCapability(id, request);
        },
        [this](const SoftCapability& created) {
            // A first page asked before the create may lack the new capability, and landing now it
            // would drop it from the list.
            firstPageOrder_.supersede();
            CapabilityListState next = state().copy();
            next.isLoading = false; // the first pages it superseded
            QList<SoftCapability> all = next.capabilities;
            all.prepend(created);
            // The total follows without a reload: with 5 held of 5, the new one goes in front and
            // both become 6.
            next.totalCount += 1;
            next.isCreating = false;
            emitLists(std::move(next), all);
            presentSuccessToast(QStringLiteral("创建能力成功"));
        },
        [this](const QString& error) {
            presentErrorToast(error);
            CapabilityListState next = state().copy();
            next.isCreating = false;
            emit(std::move(next));
        },
        false);
    const std::optional<SoftCapability> created = co_await std::move(run);
    co_return created.has_value();
}

QCoro::Task<bool> CapabilityCubit::updateCapability(QString capabilityId, UpdateCapabilityRequest request)
{
    auto self = keepAlive();
    {
        CapabilityListState next = state().copy();
        next.isUpdating = true;
        emit(std::move(next));
    }
    auto api = api_;
    auto run = safeAsync(
        [api, capabilityId, request]() -> QCoro::Task<SoftCapability> {
            co_return co_await api->updateSoftCapability(capabilityId, request);
        },
        [this](const SoftCapability& updated) {
            firstPageOrder_.supersede();
            CapabilityListState next = state().copy();
            next.isLoading = false; // the first pages it superseded
            QList<SoftCapability> all = next.capabilities;
            // Replaced in place, so the order stays; a capability on no loaded page changes
            // nothing here, yet the call still succeeds. emitLists filters again, so one whose
            // status changed can enter or leave the filtered list.
            for (SoftCapability& c : all)
                if (c.id == updated.id)
                    c = updated;
            next.isUpdating = false;
            emitLists(std::move(next), all);
            presentSuccessToast(QStringLiteral("更新能力成功"));
        },
        [this](const QString& error) {
            presentErrorToast(error);
            CapabilityListState next = state().copy();
            next.isUpdating = false;
            emit(std::move(next));
        },
        false);
    const std::optional<SoftCapability> updated = co_await std::move(run);
    co_return updated.has_value();
}

QCoro::Task<bool> CapabilityCubit::deleteCapability(QString capabilityId)
{
    auto self = keepAlive();
    {
        CapabilityListState next = state().copy();
        next.isDeleting = true;
        emit(std::move(next));
    }
    auto api = api_;
    auto run = safeAsync(
        [api, capabilityId]() -> QCoro::Task<> { co_await api->deleteSoftCapability(capabilityId); },
        [this, capabilityId]() {
            // A first page asked before the delete may still hold the capability and would bring
            // it back.
            firstPageOrder_.supersede();
            CapabilityListState next = state().copy();
            next.isLoading = false; // the first pages it superseded
            QList<SoftCapability> all = next.capabilities;
            all.removeIf([&capabilityId](const SoftCapability& c) { return c.id == capabilityId; });
            // Lowered even when the id is on no loaded page: with 45 in total and 20 loaded, the
            // total becomes 44 while the list may stay at 20.
            next.totalCount -= 1;
            next.isDeleting = false;
            emitLists(std::move(next), all);
            presentSuccessToast(QStringLiteral("删除能力成功"));
        },
        [this](const QString& error) {
            presentErrorToast(error);
            CapabilityListState next = state().copy();
            next.isDeleting = false;
            emit(std::move(next));
        },
        false);
    const bool deleted = co_await std::move(run);
    co_return deleted;
}

// A second call while a further page is on its way is not refused: it asks for the same number,
// since currentPage moves only when a page lands, and its newer ticket makes the earlier answer
// drop out, so the page is appended once.
QCoro::Task<> CapabilityCubit::loadMoreCapabilities()
{
    auto self = keepAlive();
    const CapabilityListState& now = state();
    if (!now.hasMore || now.isLoading || now.isCreating || now.isUpdating || now.isDeleting || !now.virtualHumanId)
        co_return;
    const QString id = *state().virtualHumanId;
    const std::int64_t number = state().currentPage + 1;
    const RequestOrder::Ticket ticket = furtherPageOrder_.take();
    {
        CapabilityListState next = state().copy();
        next.isLoadingMore = true;
        emit(std::move(next));
    }
    auto page = api_->getVirtualHumanCapabilities(id, CapabilityListQuery{number, 20});
    auto read = awaitOutcome(std::move(page));
    const AwaitedOutcome<VirtualHumanSoftCapabilitiesResponse> outcome = co_await std::move(read);
    if (isClosed() || !furtherPageOrder_.isLatest(ticket))
        co_return;
    CapabilityListState next = state().copy();
    next.isLoadingMore = false;
    // A failure here sets no error and keeps currentPage, so the next call asks for the same page
    // again: after page 1, page 2 both times.
    if (!outcome.value) {
        emit(std::move(next));
        co_return;
    }
    // Joined to the list as it is now, so a capability created while the page was loading stays:
    // 20 held, 1 created and 20 received make 41.
    const QList<SoftCapability> all = next.capabilities + outcome.value->capabilities;
    next.currentPage = outcome.value->page;
    next.hasMore = outcome.value->hasMore;
    next.totalCount = outcome.value->totalCount;
    emitLists(std::move(next), all);
}

} // namespace mofan
