#pragma once
// The record of one AI call, sent by the server as the "CallRecord:" block of
// every streamed AI run.
#include "records/json.h"
#include "records/record.h"

#include <QString>

namespace mofan {

// The values of a call record's "like", one table for every screen that
// shows or sends likes.
inline constexpr qint64 kCallRecordLikeNone = 0;
inline constexpr qint64 kCallRecordLiked = 1;
inline constexpr qint64 kCallRecordDisliked = 2;

struct TDWIMAiCardCallRecord {
    QString id;
    QString userId;
    QString cardId;
    QString status;
    QString theme;
    qint64 like = kCallRecordLikeNone;
    qint64 validGenerateChars = 0;
    double finalDeductionPower = 0.0;
    QString rawRequest;
    QString rawResponse;
    QString createdAt;
};
MOFAN_RECORD(TDWIMAiCardCallRecord, id, userId, cardId, status, theme, like, validGenerateChars, finalDeductionPower,
             rawRequest, rawResponse, createdAt)

// Every member must be present; "like" and "valid_generate_chars" accept any
// number and keep its integer part. Throws JsonReadError.
TDWIMAiCardCallRecord callRecordFromJson(const Json& object);
// The eleven keys in the order above, as the reader takes them back.
Json callRecordToJson(const TDWIMAiCardCallRecord& record);

} // namespace mofan
