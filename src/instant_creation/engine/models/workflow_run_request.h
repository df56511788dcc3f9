#pragma once
// The request of one AI workflow run as the server keeps it in a call
// record's raw_request: which card, the user's text, the inputs (its "model"
// names the model) and how the reply was sent.
#include "records/json.h"
#include "records/record.h"

#include <QString>

namespace mofan {

struct WorkflowRunRequest {
    QString cardId;
    QString rawText;
    Json inputs = Json::object();
    QString responseMode;
    QString user;
};
MOFAN_RECORD(WorkflowRunRequest, cardId, rawText, inputs, responseMode, user)

// All five keys required: "card_id", "raw_text", "response_mode" and "user"
// texts, "inputs" an object. Throws JsonReadError.
WorkflowRunRequest workflowRunRequestFromJson(const Json& object);
// The five keys in that order.
Json workflowRunRequestToJson(const WorkflowRunRequest& request);

} // namespace mofan
