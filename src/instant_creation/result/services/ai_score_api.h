#pragma once
// Saving a creation's AI-text score on the server for the signed-in user.
#include <QString>

#include <qcoro/qcorotask.h>

namespace mofan {

inline const QString kCreateAiScorePath = QStringLiteral("/api/v1/rag/create-ai-score");

// POST {"id": creationId, "score": the score as decimal text}; the reply is
// not read. Throws when nobody is signed in or no answer comes.
QCoro::Task<> postAiScore(QString creationId, qint64 score);

} // namespace mofan
