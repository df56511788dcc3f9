/*
 * Carries one picture record between JSON and the C++ struct, one key per statement, through
 * shared helpers that decide how a required, optional or nullable value is handled. Only the
 * string literals tie a field to its key, so both functions have to spell each key alike or a
 * record stops surviving a round trip. Writing sets each key unconditionally, so a record read
 * without "width" goes back out with "width" as null.
 */
#include "ai_editing/image/tdwim_ai_rag_creation_image.h"

#include "records/json_read.h"

namespace mofan {

TDWIMAiRagCreationImage ragCreationImageFromJson(const Json& o)
{
    TDWIMAiRagCreationImage r;
    // A required field that cannot be read throws out of the function, so the caller gets no
    // half-filled record.
    r.id = requireText(o, "id");
    r.userId = optionalText(o, "user_id");
    r.ragCreationId = optionalText(o, "rag_creation_id");
    r.imageId = requireText(o, "image_id");
    r.prompt = requireText(o, "prompt");
    r.status = requireText(o, "status");
    r.taskId = optionalText(o, "task_id");
    r.url = optionalText(o, "image_url");
    r.errorMsg = optionalText(o, "error_message");
    r.width = optionalWholeNumber(o, "width");
    r.height = optionalWholeNumber(o, "height");
    r.retryCount = optionalWholeNumber(o, "retry_count");
    r.lastRetryTime = optionalText(o, "last_retry_time");
    r.createdAt = optionalText(o, "created_at");
    r.updatedAt = optionalText(o, "updated_at");
    return r;
}

Json ragCreationImageToJson(const TDWIMAiRagCreationImage& r)
{
    Json o = Json::object();
    o["id"] = jsonText(r.id);
    o["user_id"] = jsonNullableText(r.userId);
    o["rag_creation_id"] = jsonNullableText(r.ragCreationId);
    o["image_id"] = jsonText(r.imageId);
    o["prompt"] = jsonText(r.prompt);
    o["status"] = jsonText(r.status);
    o["task_id"] = jsonNullableText(r.taskId);
    o["image_url"] = jsonNullableText(r.url);
    o["error_message"] = jsonNullableText(r.errorMsg);
    o["width"] = jsonNullable(r.width);
    o["height"] = jsonNullable(r.height);
    o["retry_count"] = jsonNullable(r.retryCount);
    o["last_retry_time"] = jsonNullableText(r.lastRetryTime);
    o["created_at"] = jsonNullableText(r.createdAt);
    o["updated_at"] = jsonNullableText(r.updatedAt);
    return o;
}

} // namespace mofan
