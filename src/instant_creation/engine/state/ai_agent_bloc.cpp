/*
 * Turns events about the user's creations into server requests and new states. The constructor
 * ties each event type to a handler; the handlers that need the server are coroutines that await
 * api_, leave on an error, a refusal or a closed bloc, and otherwise change the state through
 * emitChanged. Since several can wait at once, historyLoading_ and the request-order tickets
 * decide which answers still count.
 */
#include "instant_creation/engine/state/ai_agent_bloc.h"

#include "core/logging/log.h"

#include <exception>
#include <optional>
#include <stdexcept>

namespace mofan {

namespace {

// The id a page of older creations starts before: the last loaded one's, 0
// for an empty history. Throws when that id is no decimal integer.
std::int64_t historyBeforeId(const QList<TDWIMAiRagCreation>& creations)
{
    if (creations.isEmpty())
        return 0;
    // Pages are appended at the end of the list, so the last entry is where the next page
    // continues, whatever was inserted at the head.
    const QString& id = creations.constLast().id;
    // QString::toLongLong would also take surrounding spaces or a plus sign, so the characters are
    // checked first: "-12" passes, while "+12", "-" and an empty id do not.
    bool digits = !id.isEmpty();
    for (qsizetype i = 0; i < id.size() && digits; ++i)
        digits = id[i].isDigit() || (i == 0 && id[i] == u'-' && id.size() > 1);
    // Stays false for a refused form and for a number out of range, so 9223372036854775808, one
    // above the 64-bit maximum, throws as well.
    bool ok = false;
    const std::int64_t value = digits ? id.toLongLong(&ok, 10) : 0;
    if (!ok)
        throw std::invalid_argument("the last creation's id is no decimal integer: " + id.toStdString());
    return value;
}

QString aiAgentErrorText(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

} // namespace

AIAgentBloc::AIAgentBloc() : Bloc(AIAgentState{})
{
    on<AIAgentEventLoadRagCreations>([this](const AIAgentEventLoadRagCreations&) { return fetchRagCreationHistory(); });
    on<AIAgentEventOpenRagCreation>([this](const AIAgentEventOpenRagCreation& e) { return fetchRagCreationDetail(e.id); });
    on<AIAgentEventClearOpenRagCreation>([this](const AIAgentEventClearOpenRagCreation&) {
        // A creation still loading would open itself after the user cleared.
        openOrder_.supersede();
        // entryOrders_ is left alone: a refresh still on its way may update the list, though it
        // can no longer show its creation.
        refreshOrder_.supersede();
        emitChanged([](AIAgentState& s) { s.openRagCreation.reset(); });
    });
    on<AIAgentEventFetchAndUpdateOpenRagCreation>(
        [this](const AIAgentEventFetchAndUpdateOpenRagCreation& e) { return refreshOpenRagCreation(e.id); });
    on<AIAgentEventInsertRagCreationAtStart>([this](const AIAgentEventInsertRagCreationAtStart& e) {
        const TDWIMAiRagCreation inserted = e.ragCreation;
        emitChanged([&inserted](AIAgentState& s) {
            // An entry with the same id further down is kept; refreshing and deleting therefore go
            // through the whole list.
            QList<TDWIMAiRagCreation> creations;
            creations.reserve(s.ragCreations.size() + 1);
            creations.append(inserted);
            creations.append(s.ragCreations);
            s.ragCreations = std::move(creations);
        });
    });
    on<AIAgentEventDeleteRagCreation>([this](const AIAgentEventDeleteRagCreation& e) { return deleteRagCreation(e.id); });
}

// Reads the state only now, so a handler that waited keeps what others changed meanwhile. The
// change runs before this returns, which lets callers capture their locals by reference.
void AIAgentBloc::emitChanged(const std::function<void(AIAgentState&)>& change)
{
    AIAgentState next = state();
    change(next);
    emit(std::move(next));
}

QCoro::Task<> AIAgentBloc::fetchRagCreationHistory()
{
    auto self = keepAlive();
    if (historyLoading_)
        co_return;
    // Set before the first await and cleared below after success, refusal and error alike; left
    // set, it would block the pages after this one.
    historyLoading_ = true;
    std::optional<RagCreationHistoryPage> page;
    bool failed = false;
    QString failure;
    try {
        const std::int64_t beforeId = historyBeforeId(state().ragCreations);
        const Result<RagCreationHistoryPage> result = co_await api_.fetchRagCreationHistory(beforeId);
        if (result.isRight())
            page = result.value();
    } catch (const std::exception& e) {
        failed = true;
        failure = aiAgentErrorText(e);
    }
    historyLoading_ = false;
    if (failed) {
        logError(QStringLiteral("Failed to load RagCreation history: ") + failure);
        co_return;
    }
    if (!page || isClosed())
        co_return;
    emitChanged([&page](AIAgentState& s) {
        s.ragCreations.append(page->creations);
        s.hasMore = page->hasMore;
    });
}

QCoro::Task<> AIAgentBloc::fetchRagCreationDetail(QString id)
{
    auto self = keepAlive();
    if (state().openRagCreation && state().openRagCreation->id == id) {
        // Back on the creation shown: one asked for meanwhile must not replace it.
        openOrder_.supersede();
        co_return;
    }
    // Another creation: a refresh of the one shown so far must not come back.
    refreshOrder_.supersede();
    // With A opened and then B, A's ticket is no longer the latest, so A's answer is dropped even
    // if it comes last.
    const RequestOrder::Ticket ticket = openOrder_.take();
    std::optional<TDWIMAiRagCreation> creation;
    bool failed = false;
    QString failure;
    try {
        const Result<TDWIMAiRagCreation> result = co_await api_.fetchRagCreationDetail(id);
        if (result.isRight())
            creation = result.value();
    } catch (const std::exception& e) {
        failed = true;
        failure = aiAgentErrorText(e);
    }
    if (failed) {
        logError(QStringLiteral("Failed to fetch RagCreation detail: ") + failure);
        co_return;
    }
    if (!creation || isClosed() || !openOrder_.isLatest(ticket))
        co_return;
    // A refresh asked while this loaded is about the creation shown before.
    refreshOrder_.supersede();
    emitChanged([&creation](AIAgentState& s) { s.openRagCreation = *creation; });
}

QCoro::Task<> AIAgentBloc::refreshOpenRagCreation(QString id)
{
    auto self = keepAlive();
    // Two tickets, because showing and listing age differently: after refreshes of A and then B, A
    // may no longer be shown but still replaces its own entries in the list.
    const RequestOrder::Ticket shownTicket = refreshOrder_.take();
    const RequestOrder::Ticket entryTicket = entryOrders_[id].take();
    std::optional<TDWIMAiRagCreation> creation;
    QString refusal;
    bool failed = false;
    QString failure;
    try {
        const Result<TDWIMAiRagCreation> result = co_await api_.fetchRagCreationDetail(id);
        if (result.isRight())
            creation = result.value();
        else
            refusal = result.failure().msg;
    } catch (const std::exception& e) {
        failed = true;
        failure = aiAgentErrorText(e);
    }
    if (failed) {
        logError(QStringLiteral("Failed to fetch updated RagCreation: ") + failure);
        co_return;
    }
    if (!creation) {
        logError(QStringLiteral("Failed to fetch updated RagCreation: ") + refusal);
        co_return;
    }
    if (isClosed())
        co_return;
    // Not over a creation opened or cleared since, nor over a later refresh.
    if (refreshOrder_.isLatest(shownTicket))
        emitChanged([&creation](AIAgentState& s) { s.openRagCreation = *creation; });
    if (!entryOrders_[id].isLatest(entryTicket))
        co_return;
    // Replaces and does not add: a creation deleted from the list during the wait does not come
    // back into it.
    emitChanged([&creation, &id](AIAgentState& s) {
        for (TDWIMAiRagCreation& entry : s.ragCreations)
            if (entry.id == id)
                entry = *creation;
    });
}

QCoro::Task<> AIAgentBloc::deleteRagCreation(QString id)
{
    auto self = keepAlive();
    bool deleted = false;
    bool failed = false;
    QString failure;
    try {
        const Result<ApiResult> result = co_await api_.deleteRagCreation(id);
        deleted = result.isRight();
    } catch (const std::exception& e) {
        failed = true;
        failure = aiAgentErrorText(e);
    }
    if (failed) {
        logError(QStringLiteral("Failed to delete RagCreation: ") + failure);
        co_return;
    }
    // The state changes only after the server agreed; a refusal leaves the entry in place without
    // a log line.
    if (!deleted || isClosed())
        co_return;
    emitChanged([&id](AIAgentState& s) {
        s.ragCreations.removeIf([&id](const TDWIMAiRagCreation& entry) { return entry.id == id; });
    });
    // Looked up after the list change, so a creation opened while the server was answering stays
    // open unless it is the deleted one.
    if (state().openRagCreation && state().openRagCreation->id == id)
        emitChanged([](AIAgentState& s) { s.openRagCreation.reset(); });
}

} // namespace mofan
