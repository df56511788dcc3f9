#pragma once
// What the views of a stored run read from its call record: the stream
// events kept in raw_response (a JSON array of the run's events), and the
// line with what the run cost.
#include "core/api/stream/tdwim_ai_card_call_record.h"
#include "core/api/stream/workflow_event.h"

#include <QList>
#include <QString>

#include <optional>

namespace mofan {

enum class ResponseRecordRead {
    empty,    // raw_response is the empty text
    notArray, // JSON, but no array
    failed,   // not JSON, or an event that does not read
    read,
};

struct ResponseRecordEvents {
    ResponseRecordRead outcome = ResponseRecordRead::empty;
    // In array order; empty unless read.
    QList<TextChunkEvent> textChunks;
    QList<MessageEvent> messages;
    // The last "workflow_finished" event.
    std::optional<WorkflowFinishedEvent> finished;
};

inline const QString kResponseParseErrorPrefix = QStringLiteral("Error parsing AIResponseView data for record ");

// The "text_chunk", "message" and "workflow_finished" events of the record's
// raw_response; every other event is skipped. A text that is no array or
// does not read prints "Error parsing AIResponseView data for record <id>: "
// and the reason to the console.
ResponseRecordEvents parseResponseRecord(const TDWIMAiCardCallRecord& record);

struct ResultCostLine {
    QString text;
    // The counting rules go in its tooltip (the run counted characters).
    bool showsRules = false;
};

// "（消耗 <p> 积分）" below one counted character, else
// "（<c> 字，消耗 <p> 积分）"; p is the points charged rounded half away from
// zero. The count is the server's.
ResultCostLine resultCostLine(qint64 validGenerateChars, double finalDeductionPower);

} // namespace mofan
