/*
 * Holds a single process-wide set of browser identity strings and hands them out by reference. The
 * readers, fromMap, reset and toJson all reach the same object through current(), so a change made
 * by one shows at the next read. isIdentityMap applies the acceptance rules of fromMap without
 * storing, which lets a caller test a map first and so avoid a partly applied one.
 */
#include "accounts/browser_identity.h"

#include <array>
#include <optional>
#include <stdexcept>
#include <string>

namespace mofan {

namespace {

struct Identity {
    QString userAgent = QString::fromLatin1(BrowserIdentity::kDefaultUserAgent);
    QString platform = QStringLiteral("Win32");
    QString language = QStringLiteral("zh-CN");
    // Cut from the default user agent only; a later fromMap with just "userAgent" leaves this
    // value as it was.
    QString appVersion = QString::fromLatin1(BrowserIdentity::kDefaultUserAgent).mid(8); // after "Mozilla/"
    QString vendor = QStringLiteral("Google Inc.");
};

Identity& current()
{
    static Identity identity;
    return identity;
}

// fromMap pairs these keys with its field pointers by index, so both lists must keep the same
// order and length.
constexpr std::array<const char*, 5> kBrowserIdentityKeys{"userAgent", "platform", "language", "appVersion",
                                                           "vendor"};

std::optional<QString> textMember(const Json& map, const char* key)
{
    auto it = map.find(key);
    if (it == map.end() || it->is_null())
        return std::nullopt;
    if (!it->is_string())
        throw std::invalid_argument(std::string("browser identity: \"") + key + "\" is not a text");
    return QString::fromStdString(it->get<std::string>());
}

} // namespace

const QString& BrowserIdentity::userAgent() { return current().userAgent; }
const QString& BrowserIdentity::platform() { return current().platform; }
const QString& BrowserIdentity::language() { return current().language; }
const QString& BrowserIdentity::appVersion() { return current().appVersion; }
const QString& BrowserIdentity::vendor() { return current().vendor; }

void BrowserIdentity::fromMap(const Json& map)
{
    if (!map.is_object())
        throw std::invalid_argument("browser identity: not a map");
    Identity& identity = current();
    const std::array<QString*, 5> fields{&identity.userAgent, &identity.platform, &identity.language,
                                         &identity.appVersion, &identity.vendor};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // Tests the optional, not the text: an empty string counts as a value and overwrites.
        if (auto value = textMember(map, kBrowserIdentityKeys[i]))
            *fields[i] = *value;
    }
}

bool BrowserIdentity::isIdentityMap(const Json& map)
{
    if (!map.is_object())
        return false;
    for (const char* key : kBrowserIdentityKeys) {
        auto it = map.find(key);
        if (it != map.end() && !it->is_null() && !it->is_string())
            return false;
    }
    return true;
}

void BrowserIdentity::reset()
{
    // Assigns into the existing object, so references handed out earlier stay valid and now read
    // the defaults.
    current() = Identity{};
}

Json BrowserIdentity::toJson()
{
    const Identity& id = current();
    Json j = Json::object();
    j["userAgent"] = id.userAgent.toStdString();
    j["platform"] = id.platform.toStdString();
    j["language"] = id.language.toStdString();
    j["appVersion"] = id.appVersion.toStdString();
    j["vendor"] = id.vendor.toStdString();
    return j;
}

} // namespace mofan
