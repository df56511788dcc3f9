/*
 * Seals and opens cookie texts under a key that is put together again for every call. The methods
 * that need the key go down one chain: keyBytes asks cookieEncryptionKey, which asks storedUserId,
 * which reads the key-value store. Failures come back up as Result values, and the two methods
 * that read cookies turn them into an empty header or nullopt. Since the uuid is part of the key,
 * a text needs the same user's record in the store when it is opened as when it was sealed.
 */
#include "accounts/services/cookie_store.h"

#include "accounts/models/browser_cookie.h"
#include "accounts/services/cookie_cipher.h"
#include "core/logging/log.h"
#include "core/storage/key_value_store.h"
#include "core/user/current_user.h"
#include "records/json_read.h"

#include <QStringList>

namespace mofan {

CookieStore::CookieStore(std::shared_ptr<KeyValueStore> store, QByteArray keySuffix)
    : store_(std::move(store)), keySuffix_(std::move(keySuffix))
{
}

QCoro::Task<std::optional<QString>> CookieStore::storedUserId()
{
    // A coroutine keeps only the bare this, so the copy holds the object until the read has
    // finished, even if the caller drops its last reference. The other coroutines here do the
    // same. It requires a CookieStore owned by a shared_ptr; otherwise shared_from_this throws.
    auto self = shared_from_this();
    const Result<QString> stored = co_await store_->read(QString::fromLatin1(kStoredUserKey));
    if (stored.isLeft())
        co_return std::nullopt;
    const Ref<UserInfo> user = parseStoredUserText(stored.value());
    if (!user || !user->uuid)
        co_return std::nullopt;
    co_return std::optional<QString>(*user->uuid);
}

QCoro::Task<Result<Secret>> CookieStore::cookieEncryptionKey()
{
    auto self = shared_from_this();
    const std::optional<QString> userId = co_await storedUserId();
    if (!userId)
        co_return Result<Secret>::left(ApiFailure(QString::fromUtf8(kNoUserMessage)));
    co_return Result<Secret>::right(Secret(*userId + QString::fromUtf8(keySuffix_)));
}

// A missing user is passed on without a log line. A missing suffix or a wrong length is logged and
// returned with the same text.
QCoro::Task<Result<QByteArray>> CookieStore::keyBytes()
{
    auto self = shared_from_this();
    const Result<Secret> key = co_await cookieEncryptionKey();
    if (key.isLeft())
        co_return Result<QByteArray>::left(key.failure());
    // The length that counts is in UTF-8 bytes, not characters. A user id of 20 bytes with a
    // suffix of 12 gives 32 and so AES-256; with a suffix of 10 it gives 30 and is refused.
    const QByteArray bytes = key.value().value().toUtf8();
    // The length only: the key and its suffix never reach a log line. A
    // missing setting is refused even where the user id alone would fit.
    QString problem;
    if (keySuffix_.isEmpty())
        problem = QStringLiteral("The cookie key setting %1 is missing").arg(QLatin1String(kKeySuffixSetting));
    else if (!isCookieKeySize(bytes.size()))
        problem = QStringLiteral("The cookie key (the user id and the %1 setting) is %2 bytes long; it must be "
                                 "16, 24 or 32")
                      .arg(QLatin1String(kKeySuffixSetting))
                      .arg(bytes.size());
    if (!problem.isEmpty()) {
        logError(QStringLiteral("【Cookie 秘钥】") + problem);
        co_return Result<QByteArray>::left(ApiFailure(problem));
    }
    co_return Result<QByteArray>::right(bytes);
}

// The text is taken by value because the coroutine still needs it after waiting for the key, when
// a reference could be dangling.
QCoro::Task<Result<QString>> CookieStore::encryptCookies(QString cookieListJson)
{
    auto self = shared_from_this();
    const Result<QByteArray> key = co_await keyBytes();
    if (key.isLeft())
        co_return Result<QString>::left(key.failure());
    // The cipher reports by exception and this class by Result. Only CookieCipherError is
    // translated; other exceptions still reach the caller.
    try {
        co_return Result<QString>::right(encryptCookieText(key.value(), cookieListJson));
    } catch (const CookieCipherError& e) {
        co_return Result<QString>::left(ApiFailure(QString::fromUtf8(e.what())));
    }
}

QCoro::Task<Result<QString>> CookieStore::decryptCookies(QString storedText)
{
    auto self = shared_from_this();
    const Result<QByteArray> key = co_await keyBytes();
    if (key.isLeft())
        co_return Result<QString>::left(key.failure());
    try {
        co_return Result<QString>::right(decryptCookieText(key.value(), storedText));
    } catch (const CookieCipherError& e) {
        co_return Result<QString>::left(ApiFailure(QString::fromUtf8(e.what())));
    }
}

QCoro::Task<QString> CookieStore::buildCookieHeader(QString storedText)
{
    auto self = shared_from_this();
    if (storedText.isEmpty())
        co_return QString();
    const Result<QString> text = co_await decryptCookies(storedText);
    if (text.isLeft())
        co_return QString();
    // The cipher accepts any UTF-8 text, so the decrypted text still has to prove to be a JSON
    // array.
    const auto list = parseJson(text.value().toUtf8());
    if (!list || !list->is_array())
        co_return QString();
    QStringList pairs;
    try {
        // The whole list is converted before the first pair is added, so one cookie that does not
        // read empties the header instead of dropping out alone.
        for (const BrowserCookie& cookie : browserCookiesFromJson(*list)) {
            // get<std::string>() throws on a value that is no JSON string, hence the test first;
            // other values go in as their JSON text. Cookies a with "1" and b with 2 give "a=1;
            // b=2".
            const QString value = cookie.value.is_string() ? QString::fromStdString(cookie.value.get<std::string>())
                                                           : jsonTextForm(cookie.value);
            pairs.append(cookie.name + u'=' + value);
        }
    } catch (const JsonReadError&) {
        co_return QString();
    }
    co_return pairs.join(QStringLiteral("; "));
}

QCoro::Task<std::optional<QList<BrowserCookie>>> CookieStore::decryptCookieList(QString storedText)
{
    auto self = shared_from_this();
    if (storedText.isEmpty())
        co_return std::nullopt;
    const Result<QString> text = co_await decryptCookies(storedText);
    if (text.isLeft())
        co_return std::nullopt;
    const auto list = parseJson(text.value().toUtf8());
    // An empty list counts as nothing here, so checkAccountLogin returns false for it without
    // asking the platform.
    if (!list || !list->is_array() || list->empty())
        co_return std::nullopt;
    try {
        const QList<BrowserCookie> cookies = browserCookiesFromJson(*list);
        co_return std::optional<QList<BrowserCookie>>(cookies);
    } catch (const JsonReadError&) {
        co_return std::nullopt;
    }
}

} // namespace mofan
