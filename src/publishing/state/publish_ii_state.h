#pragma once
// The state of publishing one document: the user's bound accounts, the
// document's pending-publish records of each platform, which platform and
// record the account panel has open, and the outcome and progress of a
// publish run. Immutable; every change is a copy with some fields replaced.
#include "accounts/models/platform_entity.h"
#include "publishing/models/publish_records.h"
#include "records/json.h"
#include "records/maybe.h"
#include "records/ordered_map.h"
#include "records/record.h"
#include "workspace/models/view_entity.h"

#include <QList>
#include <QString>

#include <cstdint>

namespace mofan {

struct PublishIIState {
    QList<PlatformEntity> platforms;
    bool isLocked = false;
    bool isLoading = false;
    bool validatePass = false;
    bool isPublishing = false;
    bool publishSuccess = false;
    // Milliseconds since the epoch of the last failed validation; 0 when none
    // waits to be shown.
    std::int64_t validateTime = 0;
    Nullable<ViewEntity> selectView;
    // Record id to (error code to message).
    OrderedMap<QString, OrderedMap<QString, QString>> validateErrors;
    std::int64_t updateTimestamp = 0;
    // Account id to its progress entry: "status", "platform",
    // "platform_avatar", "platform_username", "progress", "error_code",
    // "response" and, after a success with a result, "publish_data".
    OrderedMap<QString, Json> publishCallbackData;
    QString openPlatform;
    OrderedMap<QString, ViewZhihuEntity> zhihuViews;
    OrderedMap<QString, ViewXhsEntity> xhsViews;
    OrderedMap<QString, ViewToutiaoEntity> toutiaoViews;
    OrderedMap<QString, ViewShipinhaoEntity> shipinhaoViews;
    OrderedMap<QString, ViewDouyinEntity> douyinViews;
    OrderedMap<QString, ViewKuaishouEntity> kuaishouViews;
    OrderedMap<QString, ViewBjhEntity> bjhViews;
    // Platform key to the index of its open record.
    OrderedMap<QString, std::int64_t> openIndexPerPlatform;
};
MOFAN_RECORD(PublishIIState, platforms, isLocked, isLoading, validatePass, isPublishing, publishSuccess, validateTime,
             selectView, validateErrors, updateTimestamp, publishCallbackData, openPlatform, zhihuViews, xhsViews,
             toutiaoViews, shipinhaoViews, douyinViews, kuaishouViews, bjhViews, openIndexPerPlatform)

} // namespace mofan
