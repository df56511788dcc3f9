#pragma once
// The server's record of one generated picture: what creating an AI image
// task answers, and what instant creation lists for its articles.
#include "records/json.h"
#include "records/maybe.h"
#include "records/record.h"

#include <QString>

#include <cstdint>

namespace mofan {

struct TDWIMAiRagCreationImage {
    QString id;
    Nullable<QString> userId;
    Nullable<QString> ragCreationId;
    QString imageId;
    QString prompt;
    QString status;
    Nullable<QString> taskId;
    Nullable<QString> url;      // "image_url"
    Nullable<QString> errorMsg; // "error_message"
    Nullable<std::int64_t> width;
    Nullable<std::int64_t> height;
    Nullable<std::int64_t> retryCount;
    Nullable<QString> lastRetryTime;
    Nullable<QString> createdAt;
    Nullable<QString> updatedAt;
};
MOFAN_RECORD(TDWIMAiRagCreationImage, id, userId, ragCreationId, imageId, prompt, status, taskId, url, errorMsg,
             width, height, retryCount, lastRetryTime, createdAt, updatedAt)

// id, image_id, prompt and status must be texts (JsonReadError otherwise);
// the numbers keep their integer part; a missing or null optional key is absent.
TDWIMAiRagCreationImage ragCreationImageFromJson(const Json& object);
// All fifteen keys in order, absent ones as null.
Json ragCreationImageToJson(const TDWIMAiRagCreationImage& image);

} // namespace mofan
