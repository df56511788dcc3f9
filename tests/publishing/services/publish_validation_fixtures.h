#pragma once
// Records, accounts and collaborators for the publish checks: the login check
// answers as told, an image "download" gives the local file named by the
// address (or fails), the body images are the app's own reading, and files of
// any size are made sparse in a folder.
#include "kit/i18n/localization.h"
#include "publishing/conversion/publish_validation_services.h"
#include "publishing/services/platform_publisher.h"
#include "publishing/services/publish_validation.h"
#include "records/maybe.h"
#include "support/async.h"
#include "workspace/models/view_entity.h"

#include <QFile>
#include <QTemporaryDir>

#include <stdexcept>

namespace mofan::test {

enum class LoginAnswer { loggedIn, loggedOut, fails };

inline PublishValidationServices validationServices(LoginAnswer login)
{
    PublishValidationServices services;
    switch (login) {
    case LoginAnswer::loggedIn:
        services.checkLogin = [](PlatformEntity) -> QCoro::Task<bool> { co_return true; };
        break;
    case LoginAnswer::loggedOut:
        services.checkLogin = [](PlatformEntity) -> QCoro::Task<bool> { co_return false; };
        break;
    case LoginAnswer::fails:
        services.checkLogin = [](PlatformEntity) -> QCoro::Task<bool> {
            throw std::runtime_error("login check failed");
            co_return false;
        };
        break;
    }
    // Addresses starting "broken:" cannot be fetched; others are local files.
    services.downloadImage = [](QString address) -> QCoro::Task<QString> {
        if (address.startsWith(QLatin1String("broken:")))
            throw std::runtime_error("image fetch failed");
        co_return address;
    };
    services.contentImageSources = [](Nullable<QString> content) -> QCoro::Task<QStringList> {
        return contentImageSources(std::move(content));
    };
    return services;
}

// One bound account, with or without its platform entry.
template <class Cookie>
QList<Cookie> boundAccounts(bool withPlatformEntity = true)
{
    Cookie cookie;
    cookie.id = QStringLiteral("binding-1");
    if (withPlatformEntity) {
        PlatformEntity account;
        account.id = QStringLiteral("account-1");
        cookie.platformEntity = account;
    }
    return {cookie};
}

// A file of `size` bytes made by resizing, so large sizes cost no disk.
inline QString sizedFile(const QTemporaryDir& dir, const QString& name, qint64 size)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(size))
        throw std::runtime_error("cannot make test file");
    return path;
}

template <class Media>
Media mediaItem(const QString& type, const QString& url)
{
    Media media;
    media.mediaType = type;
    media.mediaURL = url;
    return media;
}

inline ViewEntity documentWithContent(Nullable<QString> content)
{
    ViewEntity document;
    document.id = QStringLiteral("doc-1");
    document.content = std::move(content);
    return document;
}

// Validates `record` and gives the publisher's errors.
template <class Publisher, class Record>
OrderedMap<QString, QString> validationErrors(Record record, ViewEntity document = {},
                                              LoginAnswer login = LoginAnswer::loggedIn)
{
    Publisher publisher(std::move(record));
    runTask(publisher.validate(std::move(document), validationServices(login)));
    return publisher.errors();
}

inline QString loginInvalidText()
{
    return i18n("platform.publish_validate_account_invalid");
}

} // namespace mofan::test
