#pragma once
// The server's record of one publish run. Publishing updates the job by its
// id once the run has ended. It has no printed form and no value equality of
// its own: whoever passes a job on holds it by identity.
#include "records/json_fwd.h"
#include "records/maybe.h"

#include <QString>

namespace mofan {

struct PublishJob {
    QString id;
    QString status;
    Nullable<QString> zhihu_view_id;
    Nullable<QString> xhs_view_id;
    Nullable<QString> toutiao_view_id;
    Nullable<QString> shipinhao_view_id;
    Nullable<QString> douyin_view_id;
    Nullable<QString> kuaishou_view_id;
    Nullable<QString> bjh_view_id;
    Nullable<QString> completed_at;
    Nullable<QString> publish_data;
    // A job made here starts unselected; one read from a reply without the
    // key has null.
    Nullable<bool> selected = false;

    // Throws JsonReadError when "id" or "status" is missing or no text, or
    // another key is neither null nor of its kind.
    static PublishJob fromJson(const Json& json);
    // The twelve keys in field order, nulls included.
    Json toJson() const;
};

} // namespace mofan
