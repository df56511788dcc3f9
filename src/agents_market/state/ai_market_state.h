#pragma once
// What the agents market shows. Every per-card map is keyed by the card's id.
#include "agents_market/models/ai_category.h"

#include "core/api/stream/tdwim_ai_card_call_record.h"
#include "records/maybe.h"
#include "records/ordered_map.h"
#include "records/record.h"

#include <QList>
#include <QString>

#include <cstdint>

namespace mofan {

struct AIMarketState {
    // The categories request is running.
    bool isLoading = false;
    // A search is active: the market shows searchedResultCards.
    bool isSearching = false;
    // The categories in view: all, or the one chosen.
    QList<AICategory> categories;
    // Every category as loaded.
    QList<AICategory> originCategories;
    QList<AICard> searchedResultCards;
    // The last failure's text; the next successful load of the market or of
    // a history clears it.
    Nullable<QString> errorMessage;
    // A history request is running (one flag for every card).
    bool isLoadingHistory = false;
    // Each card's loaded history, newest first, older pages appended.
    OrderedMap<QString, QList<TDWIMAiCardCallRecord>> historyCache;
    // Whether an older page may exist.
    OrderedMap<QString, bool> hasMoreHistory;
    // The "before_id" of the card's next page.
    OrderedMap<QString, std::int64_t> historyPage;
    // Records made since the bloc was created, oldest first.
    OrderedMap<QString, QList<TDWIMAiCardCallRecord>> currentConversation;
    OrderedMap<QString, bool> isConversationLoading;
    OrderedMap<QString, bool> isConversationCompleted;
    OrderedMap<QString, QString> conversationTaskIds;
    // Kept for the views' scroll memory; nothing fills them yet.
    OrderedMap<QString, double> previousScrollOffset;
    OrderedMap<QString, std::int64_t> previousHistoryLength;
    OrderedMap<QString, bool> isLoadingMoreHistory;
    // The task of a generation left running in the background.
    OrderedMap<QString, QString> pendingTasks;
    OrderedMap<QString, bool> isTaskPolling;
};
MOFAN_RECORD(AIMarketState, isLoading, isSearching, categories, originCategories, searchedResultCards, errorMessage,
             isLoadingHistory, historyCache, hasMoreHistory, historyPage, currentConversation, isConversationLoading,
             isConversationCompleted, conversationTaskIds, previousScrollOffset, previousHistoryLength,
             isLoadingMoreHistory, pendingTasks, isTaskPolling)

} // namespace mofan
