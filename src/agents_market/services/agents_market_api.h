#pragma once
// The agents market's four server calls, each with a client for the signed-in
// user. A refusal (a code other than 0, an unreadable envelope, HTTP 401)
// gives the failure; no signed-in user throws ServiceError, a transport error
// throws TransportError and a reply whose data cannot be read throws
// JsonReadError.
#include "agents_market/models/ai_category.h"

#include "core/api/stream/tdwim_ai_card_call_record.h"
#include "core/result/result.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>

namespace mofan {

class AgentsMarketApi {
public:
    static constexpr const char* kCategoriesPath = "/api/v1/llm/get-categories";
    static constexpr const char* kHistoryPath = "/api/v1/llm/ai-get-history";
    static constexpr const char* kDeleteHistoryPath = "/api/v1/llm/ai-delete-history";
    static constexpr const char* kTaskRecordPath = "/api/v1/llm/ai-get-task-record";
    // Records of one history page; a shorter page is the last.
    static constexpr int kHistoryPageSize = 10;

    // GET; data: the list of categories with their cards.
    QCoro::Task<Result<QList<AICategory>>> categories() const;
    // POST {"card_id", "before_id", "limit": 10}; data: the records older
    // than before_id (0: the newest), newest first.
    QCoro::Task<Result<QList<TDWIMAiCardCallRecord>>> history(QString cardId, std::int64_t beforeId) const;
    // POST {"id"}; the reply's data is not read.
    QCoro::Task<Result<ApiResult>> deleteHistory(QString recordId) const;
    // POST {"task_id"}; data: the call record of the finished task.
    QCoro::Task<Result<TDWIMAiCardCallRecord>> taskRecord(QString taskId) const;
};

// A record id as the history's "before_id": the id when it is a whole number
// written in decimal, else 0.
std::int64_t historyIdNumber(const QString& recordId);

} // namespace mofan
