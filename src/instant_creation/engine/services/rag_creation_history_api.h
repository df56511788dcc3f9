#pragma once
// The server calls of the creation history, each a POST with a JSON body for
// the signed-in user: a page of older creations, one creation's detail, and
// deleting a creation. Each gives the server's refusal as the failure; no
// signed-in user, no answer or an answer that does not read throw.
#include "instant_creation/engine/models/tdwim_ai_rag_creation.h"

#include "core/api/http_reply.h"
#include "core/result/result.h"
#include "records/record.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>

namespace mofan {

struct RagCreationHistoryPage {
    QList<TDWIMAiRagCreation> creations;
    bool hasMore = false;
};
MOFAN_RECORD(RagCreationHistoryPage, creations, hasMore)

class RagCreationHistoryApi {
public:
    static inline const QString kHistoryPath = QStringLiteral("/api/v1/rag/get-history");
    static inline const QString kDetailPath = QStringLiteral("/api/v1/rag/get-history-detail");
    static inline const QString kDeletePath = QStringLiteral("/api/v1/rag/get-history-delete");

    // {"before_id": beforeId}: the creations older than that id (0: the newest).
    QCoro::Task<Result<RagCreationHistoryPage>> fetchRagCreationHistory(std::int64_t beforeId) const;
    // {"id": id}
    QCoro::Task<Result<TDWIMAiRagCreation>> fetchRagCreationDetail(QString id) const;
    // {"id": id}; the reply's data is not read.
    QCoro::Task<Result<ApiResult>> deleteRagCreation(QString id) const;
};

// A history reply: the envelope, then {"data": [creation, ...], "has_more":
// flag} read straight from the reply's text. A refused reply is the failure;
// data that does not read throws JsonReadError.
Result<RagCreationHistoryPage> ragCreationHistoryPageFromReply(const HttpReply& reply);

} // namespace mofan
