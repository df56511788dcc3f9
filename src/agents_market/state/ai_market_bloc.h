#pragma once
// The one state holder of the agents market page: the categories and their
// cards, the search (also by pinyin), each card's history by pages, each
// card's current conversation and run flags, and the poll of generations the
// user left running in the background. The page makes it, sends
// fetchCategories at once and closes it when it goes; closing cancels every
// poll.
//
// Handlers run side by side as events arrive; each new state is a copy of
// the state at that moment. The one guard: loadMoreHistory does nothing while
// any history request runs. That flag is one for every card, so another
// card's history ending lowers it while a card's page still loads: of a
// card's history requests only the latest sent is taken, and a second ask
// for the same page adds it once. A poll answer for a task the card no
// longer waits for (a removed or newer pending task) changes nothing. No
// handler leaves a running flag set. Failures end in errorMessage, except a
// refused delete (silent) and the poll (the debug console only).
//
// The streamed run of a card reports through AIMarketEventSink, which adds
// the event of the same name.
#include "agents_market/services/agents_market_api.h"
#include "agents_market/state/ai_market_event.h"
#include "agents_market/state/ai_market_state.h"
#include "agents_market/state/card_search.h"

#include "core/api/stream/ai_market_event_sink.h"
#include "core/clock/clock.h"
#include "core/state/bloc.h"
#include "core/state/request_order.h"

#include <QHash>
#include <QSet>

#include <functional>
#include <map>
#include <memory>

namespace mofan {

class AIMarketBloc : public Bloc<AIMarketEvent, AIMarketState>, public AIMarketEventSink {
public:
    // Rounds of the background poll of a card's task.
    static constexpr qint64 kPendingTaskPollMs = 5000;

    explicit AIMarketBloc(std::shared_ptr<Clock> clock = Clock::sharedInstance());

    QCoro::Task<> close() override;

    void setConversationCompleted(const QString& cardId, bool isCompleted) override;
    void setConversationLoading(const QString& cardId, bool isLoading) override;
    void setTaskId(const QString& cardId, const QString& taskId) override;
    void addCurrentConversation(const QString& cardId, const TDWIMAiCardCallRecord& record) override;

    // Whether the card's background poll runs.
    bool isPollingTimerActive(const QString& cardId) const;

private:
    QCoro::Task<> fetchCategories();
    void searchCardsFor(const QString& query);
    void filterByCategory(const AICategory& category);
    QCoro::Task<> fetchHistory(QString cardId);
    QCoro::Task<> loadMoreHistory(QString cardId);
    QCoro::Task<> deleteHistoryRecord(QString cardId, QString recordId);
    void addPendingTask(const QString& cardId, const QString& taskId);
    QCoro::Task<> pollPendingTask(QString cardId, QString taskId);
    void finishPendingTask(const QString& cardId, const TDWIMAiCardCallRecord& record);
    void removePendingTask(const QString& cardId);

    // Emits a copy of the state at this moment with `change` applied.
    void emitChanged(const std::function<void(AIMarketState&)>& change);

    AgentsMarketApi api_;
    std::shared_ptr<Clock> clock_;
    std::map<QString, TimerHandle> pendingTaskTimers_;
    // Cards whose poll round waits for the server; a tick meanwhile is skipped.
    QSet<QString> pollRoundsRunning_;
    // Each card's history requests, and its pending task's poll rounds.
    QHash<QString, RequestOrder> historyOrders_;
    QHash<QString, RequestOrder> pollOrders_;
    CardSearchIndex searchIndex_;
};

} // namespace mofan
