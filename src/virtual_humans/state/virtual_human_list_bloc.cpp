/*
 * Handles the events of the virtual-human list. The two init events run a load, which emits a
 * loading state, asks the server and ends in a loaded or a failed state, each built from the state
 * current at that moment. A ticket taken at the start lets a load see that a newer one has begun
 * and drop its own result. Deletion runs outside events and state and returns its failure to the
 * caller.
 */
#include "virtual_humans/state/virtual_human_list_bloc.h"

#include "core/api/service_error.h"
#include "core/logging/log.h"
#include "core/logging/log_text.h"
#include "records/json_read.h"

namespace mofan {

namespace {

// If one item throws, the whole list is abandoned, so a reply is taken in full or not at all.
QList<VirtualHuman> readVirtualHumans(const Json& data)
{
    if (!data.is_array())
        throw JsonReadError("data", "is not a list");
    QList<VirtualHuman> humans;
    humans.reserve(static_cast<qsizetype>(data.size()));
    for (const Json& item : data)
        humans.append(virtualHumanFromJson(item));
    return humans;
}

} // namespace

VirtualHumanListBloc::VirtualHumanListBloc() : Bloc(AIVirtualHumanState{})
{
    on<AIVirtualHumanEventInit>(
        [this](const AIVirtualHumanEventInit&) { return loadVirtualHumans(AIVirtualHumanState::kCreateForm); });
    on<AIVirtualHumanEventInitWithIndex>(
        [this](const AIVirtualHumanEventInitWithIndex& e) { return loadVirtualHumans(e.index); });
    on<AIVirtualHumanEventSetSelectedIndex>(
        [this](const AIVirtualHumanEventSetSelectedIndex& e) { selectVirtualHumanIndex(e.selectedIndex); });
}

QCoro::Task<> VirtualHumanListBloc::loadVirtualHumans(int selectOnSuccess)
{
    auto self = keepAlive();
    // If load A waits for the server when load B takes a ticket, A's answer is dropped at the
    // check below and B is the one to lower isLoading.
    const RequestOrder::Ticket ticket = loadOrder_.take();
    AIVirtualHumanState loading = state();
    loading.isLoading = true;
    loading.hasError = false;
    emit(std::move(loading));

    Nullable<QString> failure;
    try {
        const Result<ApiResult> reply = co_await api_.list();
        // A later load, asked after a write, owns the list and the flags.
        if (!loadOrder_.isLatest(ticket))
            co_return;
        if (reply.isLeft()) {
            failure = reply.failure().msg;
        } else {
            AIVirtualHumanState loaded = state();
            // Parsed into a local copy, so when reading throws, the list shown so far is untouched
            // and the load ends as failed.
            loaded.virtualHumans = readVirtualHumans(reply.value().data.valueOr(Json()));
            loaded.isLoading = false;
            // This replaces a selection made while the load was waiting.
            loaded.selectedIndex = selectOnSuccess;
            emit(std::move(loaded));
        }
    } catch (const std::exception& e) {
        logError(e);
        failure = QString::fromUtf8(e.what());
    }
    // An exception skips the ticket check in the try block, so an outdated load can get here and
    // must be tested again.
    if (failure && loadOrder_.isLatest(ticket)) {
        AIVirtualHumanState failed = state();
        failed.isLoading = false;
        failed.hasError = true;
        failed.errorMessage = failure;
        emit(std::move(failed));
    }
}

QCoro::Task<std::optional<QString>> VirtualHumanListBloc::deleteVirtualHuman(QString id)
{
    auto self = keepAlive();
    std::optional<QString> failure;
    try {
        const Result<ApiResult> reply = co_await api_.deleteVirtualHuman(id);
        // Thrown so that a refusal gets its text from the same describeException call as any other
        // error.
        if (reply.isLeft())
            throw ServiceError(reply.failure().msg);
    } catch (...) {
        failure = describeException(std::current_exception());
    }
    co_return std::optional<QString>(failure);
}

void VirtualHumanListBloc::selectVirtualHumanIndex(int index)
{
    AIVirtualHumanState next = state();
    next.selectedIndex = index;
    emit(std::move(next));
}

std::shared_ptr<VirtualHumanListBloc> createVirtualHumanListBloc()
{
    auto bloc = std::make_shared<VirtualHumanListBloc>();
    bloc->add(AIVirtualHumanEventInit{});
    return bloc;
}

} // namespace mofan
