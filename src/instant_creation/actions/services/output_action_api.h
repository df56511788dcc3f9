#pragma once
// The two server calls behind a finished AI text: storing (or clearing) a
// creation's re-edited text and setting a call record's like.
#include <QString>

#include <qcoro/qcorotask.h>

namespace mofan {

inline const QString kReEditorTextPath = QStringLiteral("/api/v1/rag/re-editor");
inline const QString kCallRecordLikePath = QStringLiteral("/api/v1/llm/ai-like-history");

// POST {"id": creation id, "re_editor_text": text}; an empty text clears the
// re-edited version. True when the server accepted it. Throws without a
// signed-in user and when no answer comes.
QCoro::Task<bool> postReEditorText(QString creationId, QString text);

// POST {"id": record id, "like": value} (kCallRecordLike... values). True
// when the server accepted it; throws as above.
QCoro::Task<bool> postCallRecordLike(QString recordId, qint64 like);

} // namespace mofan
