#pragma once
// Events of AIMarketBloc.
#include "agents_market/models/ai_category.h"

#include "core/api/stream/tdwim_ai_card_call_record.h"
#include "records/record.h"

#include <QString>

#include <variant>

namespace mofan {

// Loads the market; the bloc sends it to itself once, when it is made.
struct AIMarketEventFetchCategories {};
MOFAN_RECORD_NAMED(AIMarketEventFetchCategories, "AIMarketEvent.fetchCategories")

// Lists the cards of the current view that match the query, by title or by
// the title's pinyin.
struct AIMarketEventSearchCards {
    QString query;
};
MOFAN_RECORD_NAMED(AIMarketEventSearchCards, "AIMarketEvent.searchCards", query)

struct AIMarketEventClearSearch {};
MOFAN_RECORD_NAMED(AIMarketEventClearSearch, "AIMarketEvent.clearSearch")

// Shows one category, or all of them for the category named "全部".
struct AIMarketEventFilterByCategory {
    AICategory category;
};
MOFAN_RECORD_NAMED(AIMarketEventFilterByCategory, "AIMarketEvent.filterByCategory", category)

struct AIMarketEventResetCategories {};
MOFAN_RECORD_NAMED(AIMarketEventResetCategories, "AIMarketEvent.resetCategories")

// Loads the newest page of the card's history unless it is already held.
struct AIMarketEventFetchHistory {
    QString cardId;
};
MOFAN_RECORD_NAMED(AIMarketEventFetchHistory, "AIMarketEvent.fetchHistory", cardId)

struct AIMarketEventDeleteHistoryRecord {
    QString cardId;
    QString recordId;
};
MOFAN_RECORD_NAMED(AIMarketEventDeleteHistoryRecord, "AIMarketEvent.deleteHistoryRecord", cardId, recordId)

// Loads the next older page of the card's history.
struct AIMarketEventLoadMoreHistory {
    QString cardId;
};
MOFAN_RECORD_NAMED(AIMarketEventLoadMoreHistory, "AIMarketEvent.loadMoreHistory", cardId)

struct AIMarketEventAddCurrentConversation {
    QString cardId;
    TDWIMAiCardCallRecord record;
};
MOFAN_RECORD_NAMED(AIMarketEventAddCurrentConversation, "AIMarketEvent.addCurrentConversation", cardId, record)

struct AIMarketEventSetConversationLoading {
    QString cardId;
    bool isLoading = false;
};
MOFAN_RECORD_NAMED(AIMarketEventSetConversationLoading, "AIMarketEvent.setConversationLoading", cardId, isLoading)

struct AIMarketEventSetTaskId {
    QString cardId;
    QString taskId;
};
MOFAN_RECORD_NAMED(AIMarketEventSetTaskId, "AIMarketEvent.setTaskId", cardId, taskId)

// Marks the card's generation finished; sent with isCompleted true.
struct AIMarketEventSetConversationCompleted {
    QString cardId;
    bool isCompleted = true;
};
MOFAN_RECORD_NAMED(AIMarketEventSetConversationCompleted, "AIMarketEvent.setConversationCompleted", cardId,
                   isCompleted)

// One round of the poll of a generation left running in the background.
struct AIMarketEventPollPendingTask {
    QString cardId;
    QString taskId;
};
MOFAN_RECORD_NAMED(AIMarketEventPollPendingTask, "AIMarketEvent.pollPendingTask", cardId, taskId)

// The user left the card while it generates: poll its task every 5 seconds.
struct AIMarketEventAddPendingTask {
    QString cardId;
    QString taskId;
};
MOFAN_RECORD_NAMED(AIMarketEventAddPendingTask, "AIMarketEvent.addPendingTask", cardId, taskId)

struct AIMarketEventRemovePendingTask {
    QString cardId;
};
MOFAN_RECORD_NAMED(AIMarketEventRemovePendingTask, "AIMarketEvent.removePendingTask", cardId)

using AIMarketEvent =
    std::variant<AIMarketEventFetchCategories, AIMarketEventSearchCards, AIMarketEventClearSearch,
                 AIMarketEventFilterByCategory, AIMarketEventResetCategories, AIMarketEventFetchHistory,
                 AIMarketEventDeleteHistoryRecord, AIMarketEventLoadMoreHistory, AIMarketEventAddCurrentConversation,
                 AIMarketEventSetConversationLoading, AIMarketEventSetTaskId, AIMarketEventSetConversationCompleted,
                 AIMarketEventPollPendingTask, AIMarketEventAddPendingTask, AIMarketEventRemovePendingTask>;

} // namespace mofan
