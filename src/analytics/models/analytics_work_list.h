#pragma once
// The server's work list of one analytics sync: which bound accounts to read
// and what to read of each ("account" for the home figures, "contents" for
// the published works). Its keys are in camel case, unlike the rest of the
// server interface.
#include "records/json.h"
#include "records/record.h"

#include <QString>

#include <cstdint>

namespace mofan {

struct AnalyticsTask {
    std::int64_t platformId = 0;
    QString type;

    // Throws JsonReadError when "platformId" is no number or "type" no text.
    static AnalyticsTask fromJson(const Json& json);
    Json toJson() const;
};
MOFAN_RECORD(AnalyticsTask, platformId, type)

struct AnalyticsAccount {
    std::int64_t platformId = 0;
    QString platformUsername;
    QString platform;
    // The stored (encrypted) cookie text.
    QString cookie;

    // Throws JsonReadError when a field is missing or of another kind.
    static AnalyticsAccount fromJson(const Json& json);
    Json toJson() const;
};
MOFAN_RECORD(AnalyticsAccount, platformId, platformUsername, platform, cookie)

} // namespace mofan
