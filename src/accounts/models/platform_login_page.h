#pragma once
// The login page of each of the sixteen platforms an account can be bound
// on: where the login dialog opens, and whose cookies it reads. The hosts are
// the platform site settings (core/sites), the paths fixed.
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace mofan {

struct PlatformLoginPage {
    QString key;
    // The platform's own name as a fixed text (the screens show
    // platformDisplayName of the key instead).
    QString displayName;
    QUrl loginUrl;

    friend bool operator==(const PlatformLoginPage&, const PlatformLoginPage&) = default;
};

// The page of a platform key, compared exactly ("Douyin" has none); the
// address is built from the site setting at the call.
std::optional<PlatformLoginPage> platformLoginPageFor(const QString& key);

// Every page, in look-up order.
QList<PlatformLoginPage> platformLoginPages();

} // namespace mofan
