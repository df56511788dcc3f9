/*
 * Turns a publish task and its cover images into JSON for writing out; there is no reader for
 * either. The task first builds the array of covers through PublishImage::toJson, then moves it
 * into the object beside its other fields. Nullable fields pass through helpers that write none as
 * null.
 */
#include "publishing/models/platform_publish_task.h"

#include "records/json_read.h"

namespace mofan {

Json PublishImage::toJson() const
{
    return Json{
        {"pathOrUrl", jsonText(pathOrUrl)},
        {"width", jsonNullable(width)},
        {"height", jsonNullable(height)},
    };
}

Json PlatformPublishTask::toJson() const
{
    // Covers that are none are written as null, an empty list of covers as [].
    Json coverList = nullptr;
    if (covers) {
        coverList = Json::array();
        for (const PublishImage& cover : *covers)
            coverList.push_back(cover.toJson());
    }
    // The vertical cover and its size are written as they stand and are not derived from covers,
    // so whoever fills the task has to set both. pubType and publishTime cannot be none: an
    // untouched task writes 1 and 0 for them.
    return Json{
        {"taskId", jsonText(taskId)},
        {"pubType", pubType},
        {"title", jsonText(title)},
        {"subTitle", jsonNullableText(subTitle)},
        {"covers", std::move(coverList)},
        {"verticalCover", jsonNullableText(verticalCover)},
        {"verticalCoverWidth", jsonNullable(verticalCoverWidth)},
        {"verticalCoverHeight", jsonNullable(verticalCoverHeight)},
        {"content", jsonNullableText(content)},
        {"desc", jsonNullableText(desc)},
        {"original", jsonNullable(original)},
        {"originalAuthorName", jsonNullableText(originalAuthorName)},
        {"originalUrl", jsonNullableText(originalUrl)},
        {"categoryName", jsonNullableText(categoryName)},
        {"activityId", jsonNullableText(activityId)},
        {"titleBeautify", jsonNullable(titleBeautify)},
        {"generateVideo", jsonNullable(generateVideo)},
        {"isAigc", jsonNullable(isAigc)},
        {"reward", jsonNullable(reward)},
        {"selfRecommend", jsonNullable(selfRecommend)},
        {"fansAttention", jsonNullable(fansAttention)},
        {"attentionPrecent", jsonNullable(attentionPrecent)},
        {"kingMang", jsonNullable(kingMang)},
        {"publishTime", publishTime},
    };
}

} // namespace mofan
