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
        "Chrome/123.0.0.0 Safari/537.36 Edg/123.0.0.0";

    static const QString& userAgent();
    static const QString& platform();
    static const QString& language();
    static const QString& appVersion();
    static const QString& vendor();

    // Stores "userAgent", "platform", "language", "appVersion" and "vendor" of
    // the map, in this order; a missing or null entry keeps the value stored
    // before. Throws std::invalid_argument at the first entry that is no text,
    // the ones before it already stored.
    static void fromMap(const Json& map);

    // Whether fromMap takes the whole map: each of the five entries is a
    // text, null or missing.
    static bool isIdentityMap(const Json& map);

    // Back to the default identity.
    static void reset();

    // {"userAgent", "platform", "language", "appVersion", "vendor"}
    static Json toJson();
};

} // namespace mofan
