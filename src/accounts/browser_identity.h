#pragma once
// The browser identity the app shows to outside platforms: User-Agent and the
// navigator data of their web pages. One per process; it starts as a default
// desktop identity and is replaced by what the embedded web view reports at
// launch.
#include "records/json.h"

#include <QString>

namespace mofan {

class BrowserIdentity {
public:
    static constexpr const char* kDefaultUserAgent =
        "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
        "Chrome/102.0.5005.177 Safari/537.36";

    static const QString& userAgent();
    static const QString& platform();
    static const QString& language();
    static const QString& appVersion();
    static const QString& vendor();

    // Stores "userAgent", "platform", "language", "appVersion" and "vendor" of
    // the map; a missing key keeps the value stored before. Throws
    // std::invalid_argument (storing nothing) when one of them is not a text.
    static void fromMap(const Json& map);

    // Back to the default identity.
    static void reset();

    // {"userAgent", "platform", "language", "appVersion", "vendor"}
    static Json toJson();
};

} // namespace mofan
