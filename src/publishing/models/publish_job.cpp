/*
 * Reads a publish job from the server's JSON and writes it back under the same keys. Both
 * directions list the keys by hand, so a new field has to be added to each or it is lost on the
 * way.
 */
#include "publishing/models/publish_job.h"

#include "records/json_read.h"

namespace mofan {

PublishJob PublishJob::fromJson(const Json& json)
{
    // Checked first, so that a reply of another kind fails with an error about the job as a whole
    // and not about its first key.
    if (!json.is_object())
        throw JsonReadError("publish job", "is not an object");
    PublishJob job;
    job.id = requireText(json, "id");
    job.status = requireText(json, "status");
    job.zhihu_view_id = optionalText(json, "zhihu_view_id");
    job.xhs_view_id = optionalText(json, "xhs_view_id");
    job.toutiao_view_id = optionalText(json, "toutiao_view_id");
    job.shipinhao_view_id = optionalText(json, "shipinhao_view_id");
    job.douyin_view_id = optionalText(json, "douyin_view_id");
    job.kuaishou_view_id = optionalText(json, "kuaishou_view_id");
    job.bjh_view_id = optionalText(json, "bjh_view_id");
    job.completed_at = optionalText(json, "completed_at");
    job.publish_data = optionalText(json, "publish_data");
    // This replaces the struct's default of false. A job read without the key therefore writes
    // null again, while a job made in the app and left alone writes false.
    job.selected = optionalBool(json, "selected");
    return job;
}

Json PublishJob::toJson() const
{
    return Json{
        {"id", jsonText(id)},
        {"status", jsonText(status)},
        {"zhihu_view_id", jsonNullableText(zhihu_view_id)},
        {"xhs_view_id", jsonNullableText(xhs_view_id)},
        {"toutiao_view_id", jsonNullableText(toutiao_view_id)},
        {"shipinhao_view_id", jsonNullableText(shipinhao_view_id)},
        {"douyin_view_id", jsonNullableText(douyin_view_id)},
        {"kuaishou_view_id", jsonNullableText(kuaishou_view_id)},
        {"bjh_view_id", jsonNullableText(bjh_view_id)},
        {"completed_at", jsonNullableText(completed_at)},
        {"publish_data", jsonNullableText(publish_data)},
        {"selected", jsonNullable(selected)},
    };
}

} // namespace mofan
