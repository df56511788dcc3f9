/*
 * Turns the market's events into server calls and state changes. The constructor binds each event
 * to its handler, and the handlers change the state through emitChanged, which starts from the
 * state current at that moment, so a reply that took long does not undo what other handlers did
 * meanwhile. History requests and poll rounds carry tickets kept per card, which decide whether a
 * reply may still change anything. A background generation runs from addPendingTask, whose timer
 * adds poll events, through pollPendingTask to finishPendingTask, which adds the events that store
 * the record and stop the timer.
 */
#include "agents_market/state/ai_market_bloc.h"

#include "core/logging/log_text.h"
#include "core/user/current_user.h"

#include <QDebug>

#include <exception>

namespace mofan {

namespace {

// This name, not an id, marks the entry that stands for all categories; filterByCategory compares
// with it exactly.
const QString& agentsMarketAllCategoriesName()
{
    static const QString name = QStringLiteral("全部");
    return name;
}

// What the debug console of the market shows.
void printToMarketConsole(const QString& line)
{
    qDebug().noquote() << line;
}

// Must be called while a catch block is running, since std::current_exception() holds nothing
// outside one. It lets the handlers catch everything and still report the text.
QString currentErrorText()
{
    return describeException(std::current_exception());
}

void removeRecordsWithId(QList<TDWIMAiCardCallRecord>& records, const QString& recordId)
{
    records.removeIf([&recordId](const TDWIMAiCardCallRecord& record) { return record.id == recordId; });
}

} // namespace

// The plain handlers finish within the call, while those that return a task may wait for the
// server, so other events can change the state between their steps.
AIMarketBloc::AIMarketBloc(std::shared_ptr<Clock> clock) : Bloc(AIMarketState{}), clock_(std::move(clock))
{
    on<AIMarketEventFetchCategories>([this](const AIMarketEventFetchCategories&) { return fetchCategories(); });
    on<AIMarketEventSearchCards>([this](const AIMarketEventSearchCards& e) { searchCardsFor(e.query); });
    on<AIMarketEventClearSearch>([this](const AIMarketEventClearSearch&) {
        emitChanged([](AIMarketState& s) {
            s.isSearching = false;
            s.searchedResultCards.clear();
        });
    });
    on<AIMarketEventFilterByCategory>([this](const AIMarketEventFilterByCategory& e) { filterByCategory(e.category); });
    // Brings back the full list without a request. An active search keeps its flag and its
    // results.
    on<AIMarketEventResetCategories>([this](const AIMarketEventResetCategories&) {
        emitChanged([](AIMarketState& s) { s.categories = s.originCategories; });
    });
    on<AIMarketEventFetchHistory>([this](const AIMarketEventFetchHistory& e) { return fetchHistory(e.cardId); });
    on<AIMarketEventLoadMoreHistory>([this](const AIMarketEventLoadMoreHistory& e) { return loadMoreHistory(e.cardId); });
    on<AIMarketEventDeleteHistoryRecord>([this](const AIMarketEventDeleteHistoryRecord& e) {
        return deleteHistoryRecord(e.cardId, e.recordId);
    });
    on<AIMarketEventAddCurrentConversation>([this](const AIMarketEventAddCurrentConversation& e) {
        emitChanged([&e](AIMarketState& s) { s.currentConversation[e.cardId].append(e.record); });
    });
    on<AIMarketEventSetConversationLoading>([this](const AIMarketEventSetConversationLoading& e) {
        emitChanged([&e](AIMarketState& s) { s.isConversationLoading.insert(e.cardId, e.isLoading); });
    });
    on<AIMarketEventSetTaskId>([this](const AIMarketEventSetTaskId& e) {
        emitChanged([&e](AIMarketState& s) { s.conversationTaskIds.insert(e.cardId, e.taskId); });
    });
    // Nothing in the market sets it back to false.
    on<AIMarketEventSetConversationCompleted>([this](const AIMarketEventSetConversationCompleted& e) {
        emitChanged([&e](AIMarketState& s) { s.isConversationCompleted.insert(e.cardId, true); });
    });
    on<AIMarketEventAddPendingTask>([this](const AIMarketEventAddPendingTask& e) { addPendingTask(e.cardId, e.taskId); });
    on<AIMarketEventPollPendingTask>([this](const AIMarketEventPollPendingTask& e) {
        return pollPendingTask(e.cardId, e.taskId);
    });
    on<AIMarketEventRemovePendingTask>([this](const AIMarketEventRemovePendingTask& e) { removePendingTask(e.cardId); });
}

// The timers go before the base class closes, so that no tick adds an event while the close is
// awaited.
QCoro::Task<> AIMarketBloc::close()
{
    auto self = keepAlive();
    pendingTaskTimers_.clear();
    co_await Bloc::close();
}

void AIMarketBloc::setConversationCompleted(const QString& cardId, bool isCompleted)
{
    add(AIMarketEventSetConversationCompleted{cardId, isCompleted});
}

void AIMarketBloc::setConversationLoading(const QString& cardId, bool isLoading)
{
    add(AIMarketEventSetConversationLoading{cardId, isLoading});
}

void AIMarketBloc::setTaskId(const QString& cardId, const QString& taskId)
{
    add(AIMarketEventSetTaskId{cardId, taskId});
}

void AIMarketBloc::addCurrentConversation(const QString& cardId, const TDWIMAiCardCallRecord& record)
{
    add(AIMarketEventAddCurrentConversation{cardId, record});
}

// Looks the card up with find, so asking about a card without a timer adds no entry and gives
// false.
bool AIMarketBloc::isPollingTimerActive(const QString& cardId) const
{
    const auto timer = pendingTaskTimers_.find(cardId);
    return timer != pendingTaskTimers_.end() && timer->second.isActive();
}

// `change` runs before this returns, so callers may capture their locals by reference. Anything
// read from the state before a co_await may be out of date; read it again from the state passed to
// `change`.
void AIMarketBloc::emitChanged(const std::function<void(AIMarketState&)>& change)
{
    AIMarketState next = state();
    change(next);
    emit(std::move(next));
}

// Each way out (reply, refusal, exception) lowers isLoading. `self` is held to the end of the
// coroutine because members are used after the wait.
QCoro::Task<> AIMarketBloc::fetchCategories()
{
    auto self = keepAlive();
    emitChanged([](AIMarketState& s) { s.isLoading = true; });
    try {
        const Result<QList<AICategory>> reply = co_await api_.categories();
        if (reply.isRight()) {
            const QList<AICategory>& categories = reply.value();
            // Read every title's pinyin now rather than on the first key typed.
            searchIndex_.cardKeys(categories);
            emitChanged([&categories](AIMarketState& s) {
                s.isLoading = false;
                // Copies of a QList share their storage, so the first search of the state's
                // categories meets the same list that was just keyed and does not work the keys
                // out again.
                s.categories = categories;
                s.originCategories = categories;
                s.errorMessage = {};
            });
        } else {
            // A refusal shows this fixed text and an exception its own; both leave the categories
            // loaded before in place.
            emitChanged([](AIMarketState& s) {
                s.isLoading = false;
                s.errorMessage = QStringLiteral("Failed to load categories");
            });
        }
    } catch (...) {
        const QString error = currentErrorText();
        emitChanged([&error](AIMarketState& s) {
            s.isLoading = false;
            s.errorMessage = error;
        });
    }
}

// Searches only the categories in view, so after a filter only the chosen category's cards can
// match. The results are a snapshot: a later filter or reset does not work them out again.
void AIMarketBloc::searchCardsFor(const QString& query)
{
    QList<AICard> result = searchCards(state().categories, query, searchIndex_);
    emitChanged([&result](AIMarketState& s) {
        s.isSearching = true;
        s.searchedResultCards = std::move(result);
    });
}

// Chooses from originCategories rather than from the view, so that one can go straight from one
// category to another: with category 2 in view, choosing 3 still finds 3. An id that is not there
// leaves the view empty.
void AIMarketBloc::filterByCategory(const AICategory& category)
{
    emitChanged([&category](AIMarketState& s) {
        if (category.name == agentsMarketAllCategoriesName()) {
            s.categories = s.originCategories;
            return;
        }
        QList<AICategory> chosen;
        for (const AICategory& each : s.originCategories)
            if (each.id == category.id)
                chosen.append(each);
        s.categories = std::move(chosen);
    });
}

// The id is taken by value because the coroutine still needs it after the wait, when the event it
// came from may be gone.
QCoro::Task<> AIMarketBloc::fetchHistory(QString cardId)
{
    auto self = keepAlive();
    const QList<TDWIMAiCardCallRecord>* cached = state().historyCache.find(cardId);
    // An empty list does not count as held, so a card without records is asked for again each
    // time.
    if (cached && !cached->isEmpty()) {
        if (!state().hasMoreHistory.contains(cardId)) {
            // Worked out before emitChanged, because `cached` points into the state about to be
            // replaced. Ten held records mean there may be more, nine mean there are none.
            const bool mayHaveMore = cached->size() >= AgentsMarketApi::kHistoryPageSize;
            emitChanged([&](AIMarketState& s) { s.hasMoreHistory.insert(cardId, mayHaveMore); });
        }
        co_return;
    }

    emitChanged([](AIMarketState& s) { s.isLoadingHistory = true; });
    // Both history handlers take their tickets from the same order, so a first page and an older
    // page of one card overtake each other, while other cards are not affected.
    const RequestOrder::Ticket ticket = historyOrders_[cardId].take();
    try {
        const Result<QList<TDWIMAiCardCallRecord>> reply = co_await api_.history(cardId, 0);
        // A later request of the card owns its history (and the flag).
        if (!historyOrders_[cardId].isLatest(ticket))
            co_return;
        if (reply.isRight()) {
            const QList<TDWIMAiCardCallRecord>& records = reply.value();
            emitChanged([&](AIMarketState& s) {
                s.historyCache.insert(cardId, records);
                // A full page is the only sign of more: 10 records give true, 7 give false. A
                // history of exactly 10 costs one more request, which comes back empty.
                s.hasMoreHistory.insert(cardId, records.size() == AgentsMarketApi::kHistoryPageSize);
                // The records come newest first, so the last one is the oldest and its id is where
                // the next page starts. An id that is not a number gives 0, which loadMoreHistory
                // takes as no known position.
                s.historyPage.insert(cardId, records.isEmpty() ? 0 : historyIdNumber(records.last().id));
                s.isLoadingHistory = false;
                s.errorMessage = {};
            });
        } else {
            // Nothing is cached on failure, so the next fetch for the card asks the server again.
            emitChanged([](AIMarketState& s) {
                s.isLoadingHistory = false;
                s.errorMessage = QStringLiteral("获取历史记录失败");
            });
        }
    } catch (...) {
        const QString error = currentErrorText();
        // An overtaken request keeps its failure to itself as well; lowering the flag here would
        // hide that the later request is still running.
        if (historyOrders_[cardId].isLatest(ticket))
            emitChanged([&error](AIMarketState& s) {
                s.isLoadingHistory = false;
                s.errorMessage = error;
            });
    }
}

// Needs an earlier fetchHistory: without an entry in hasMoreHistory the card reads as having no
// more pages and nothing is sent.
QCoro::Task<> AIMarketBloc::loadMoreHistory(QString cardId)
{
    auto self = keepAlive();
    if (!state().hasMoreHistory.value(cardId, false) || state().isLoadingHistory)
        co_return;

    std::int64_t before = state().historyPage.value(cardId, 0);
    const QList<TDWIMAiCardCallRecord> held = state().historyCache.value(cardId);
    // Without a stored position, the oldest record held gives it.
    if (before == 0 && !held.isEmpty())
        before = historyIdNumber(held.last().id);
    // Sending 0 would fetch the newest page again and append it as if it were older, so paging
    // ends here instead.
    if (before == 0) {
        emitChanged([&cardId](AIMarketState& s) { s.hasMoreHistory.insert(cardId, false); });
        co_return;
    }

    emitChanged([](AIMarketState& s) { s.isLoadingHistory = true; });
    const RequestOrder::Ticket ticket = historyOrders_[cardId].take();
    try {
        const Result<QList<TDWIMAiCardCallRecord>> reply = co_await api_.history(cardId, before);
        // The same page asked again, or the card's history asked anew.
        if (!historyOrders_[cardId].isLatest(ticket))
            co_return;
        if (reply.isRight()) {
            const QList<TDWIMAiCardCallRecord>& records = reply.value();
            emitChanged([&](AIMarketState& s) {
                // Read from the state now, not from `held`, because a record may have been deleted
                // during the wait and would otherwise come back.
                QList<TDWIMAiCardCallRecord> all = s.historyCache.value(cardId);
                all.append(records);
                s.historyCache.insert(cardId, std::move(all));
                s.hasMoreHistory.insert(cardId, records.size() == AgentsMarketApi::kHistoryPageSize);
                // An empty page has no last record; the old position stays and hasMoreHistory is
                // already false.
                if (!records.isEmpty())
                    s.historyPage.insert(cardId, historyIdNumber(records.last().id));
                s.isLoadingHistory = false;
                s.errorMessage = {};
            });
        } else {
            // The position and hasMoreHistory stay as they were, so the same page can be asked for
            // again.
            emitChanged([](AIMarketState& s) {
                s.isLoadingHistory = false;
                s.errorMessage = QStringLiteral("加载更多历史记录失败");
            });
        }
    } catch (...) {
        const QString error = currentErrorText();
        if (historyOrders_[cardId].isLatest(ticket))
            emitChanged([&error](AIMarketState& s) {
                s.isLoadingHistory = false;
                s.errorMessage = error;
            });
    }
}

// The server deletes first and the lists follow, so a refused delete leaves the record in view.
// The record may be in the history, in the current conversation or in both, hence the two passes.
QCoro::Task<> AIMarketBloc::deleteHistoryRecord(QString cardId, QString recordId)
{
    auto self = keepAlive();
    try {
        const Result<ApiResult> reply = co_await api_.deleteHistory(recordId);
        if (reply.isLeft())
            co_return;
        if (state().historyCache.contains(cardId))
            emitChanged([&](AIMarketState& s) { removeRecordsWithId(s.historyCache[cardId], recordId); });
        if (state().currentConversation.contains(cardId))
            emitChanged([&](AIMarketState& s) { removeRecordsWithId(s.currentConversation[cardId], recordId); });
    } catch (...) {
        emitChanged([](AIMarketState& s) { s.errorMessage = QStringLiteral("删除记录失败"); });
    }
}

void AIMarketBloc::addPendingTask(const QString& cardId, const QString& taskId)
{
    if (taskId.isEmpty())
        return;
    // A card that is no longer loading has ended its run, so there is nothing left to wait for.
    if (!state().isConversationLoading.value(cardId, false)) {
        printToMarketConsole(QStringLiteral("任务") + taskId + QStringLiteral("已不处于loading状态，终止挂起任务添加"));
        return;
    }
    printToMarketConsole(QStringLiteral("添加挂起任务: cardId=") + cardId + QStringLiteral(", taskId=") + taskId);
    // isTaskPolling must be true before a tick arrives, since pollPendingTask drops rounds for a
    // card without it.
    emitChanged([&](AIMarketState& s) {
        s.pendingTasks.insert(cardId, taskId);
        s.isTaskPolling.insert(cardId, true);
    });
    // A card has one pending task at most; a new one replaces the old timer.
    pendingTaskTimers_.erase(cardId);
    // A round of an earlier task still on its way must not end this one.
    pollOrders_[cardId].supersede();
    // The timer is the bloc's own and dies with it, so `this` outlives it.
    pendingTaskTimers_[cardId] = clock_->periodic(kPendingTaskPollMs, [this, cardId, taskId] {
        add(AIMarketEventPollPendingTask{cardId, taskId});
    });
}

QCoro::Task<> AIMarketBloc::pollPendingTask(QString cardId, QString taskId)
{
    auto self = keepAlive();
    // A poll event already added when the task was removed can still arrive; the flag stops it
    // here.
    if (taskId.isEmpty() || !state().isTaskPolling.value(cardId, false))
        co_return;
    // One round per card at a time: if a reply takes 12 seconds, the ticks 5 and 10 seconds after
    // the round began are skipped and the one at 15 asks again.
    if (pollRoundsRunning_.contains(cardId))
        co_return;
    pollRoundsRunning_.insert(cardId);
    const RequestOrder::Ticket ticket = pollOrders_[cardId].take();
    try {
        const Ref<UserInfo> user = co_await readCurrentUser();
        // Without a user or a token the round ends with no request; the timer goes on and the next
        // tick tries again.
        if (user && !user->tokenText().isEmpty()) {
            const Result<TDWIMAiCardCallRecord> reply = co_await api_.taskRecord(taskId);
            if (!pollOrders_[cardId].land(ticket)) {
                // The card's poll was stopped, or moved on to another task.
            } else if (reply.isRight()) {
                finishPendingTask(cardId, reply.value());
            } else {
                // Neither a refusal nor an exception ends the poll; only a landed record or a
                // removal does, or closing the bloc.
                printToMarketConsole(QStringLiteral("轮询任务状态失败: ") + reply.failure().msg);
            }
        }
    } catch (...) {
        printToMarketConsole(QStringLiteral("轮询任务状态异常: ") + currentErrorText());
    }
    // Reached after success, refusal and exception alike. Left in the set, the card would have all
    // its later ticks skipped.
    pollRoundsRunning_.remove(cardId);
}

// Outside the coroutine: GCC 12 can lose braced aggregates made inside one.
void AIMarketBloc::finishPendingTask(const QString& cardId, const TDWIMAiCardCallRecord& record)
{
    // In this order the record is in the conversation before the card reads as completed and no
    // longer loading.
    add(AIMarketEventAddCurrentConversation{cardId, record});
    add(AIMarketEventRemovePendingTask{cardId});
    add(AIMarketEventSetConversationCompleted{cardId, true});
    add(AIMarketEventSetConversationLoading{cardId, false});
}

void AIMarketBloc::removePendingTask(const QString& cardId)
{
    pendingTaskTimers_.erase(cardId);
    // Erasing the timer stops new rounds only; this keeps a reply already on its way from adding
    // its record.
    pollOrders_[cardId].supersede();
    emitChanged([&cardId](AIMarketState& s) {
        s.pendingTasks.remove(cardId);
        s.isTaskPolling.insert(cardId, false);
    });
}

} // namespace mofan
