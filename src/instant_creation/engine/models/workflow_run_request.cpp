/*
 * Reads and writes a stored workflow request; the two functions use the same five keys, so what
 * one writes the other can read.
 */
#include "instant_creation/engine/models/workflow_run_request.h"

#include "records/json_read.h"

namespace mofan {

WorkflowRunRequest workflowRunRequestFromJson(const Json& o)
{
    if (!o.is_object())
        throw JsonReadError("request", "is not an object");
    WorkflowRunRequest request;
    request.cardId = requireText(o, "card_id");
    request.rawText = requireText(o, "raw_text");
    // Only the kind is checked: the inputs are copied whole, and an empty object passes.
    request.inputs = requireObject(o, "inputs");
    request.responseMode = requireText(o, "response_mode");
    request.user = requireText(o, "user");
    return request;
}

Json workflowRunRequestToJson(const WorkflowRunRequest& request)
{
    Json o = Json::object();
    o["card_id"] = jsonText(request.cardId);
    o["raw_text"] = jsonText(request.rawText);
    o["inputs"] = request.inputs;
    o["response_mode"] = jsonText(request.responseMode);
    o["user"] = jsonText(request.user);
    return o;
}

} // namespace mofan
