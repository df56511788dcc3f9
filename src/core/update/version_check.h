#pragma once
// Whether the installed version is current, asked of the server
// ("/api/v1/check-version"). A failed reply counts as "no update needed".
#include "records/record.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

namespace mofan {

struct VersionCheckResult {
    QString latestVersion;
    bool needUpdate = false;
    QString updateUrl;
    bool forceUpdate = false;
};
MOFAN_RECORD(VersionCheckResult, latestVersion, needUpdate, updateUrl, forceUpdate)

// POSTs {"version": installed version, "platform": "windows"}. A successful
// reply's data gives the four members ("latest_version", "need_update",
// "update_url", "force_update"; absent ones take their defaults, one of another
// type throws). A failed reply gives the installed version as the latest and
// no update. A transport error reaches the caller.
QCoro::Task<VersionCheckResult> checkClientVersion();

// The user menu's silent check: calls `markUpdate` when a newer version
// exists; any error is logged as "Silent update check failed: " and the error.
QCoro::Task<> checkForUpdatesSilently(std::function<void()> markUpdate);

} // namespace mofan
