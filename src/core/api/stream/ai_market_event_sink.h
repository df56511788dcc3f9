#pragma once
// What a streamed run of an agent card tells the agents market. The market's
// bloc implements it by adding the event of the same name.
#include "core/api/stream/tdwim_ai_card_call_record.h"

#include <QString>

namespace mofan {

class AIMarketEventSink {
public:
    virtual ~AIMarketEventSink() = default;

    // AIMarketEvent.setConversationCompleted
    virtual void setConversationCompleted(const QString& cardId, bool isCompleted) = 0;
    // AIMarketEvent.setConversationLoading
    virtual void setConversationLoading(const QString& cardId, bool isLoading) = 0;
    // AIMarketEvent.setTaskId: the server task of the card's current run.
    virtual void setTaskId(const QString& cardId, const QString& taskId) = 0;
    // AIMarketEvent.addCurrentConversation: the finished run's record.
    virtual void addCurrentConversation(const QString& cardId, const TDWIMAiCardCallRecord& record) = 0;
};

} // namespace mofan
