#pragma once
// The encrypted cookie store: a platform account's cookie list JSON
// travels and rests only as the stored cookie text (services/cookie_cipher.h)
// under the cookie key, the signed-in user's uuid followed by the
// COOKIE_KEY_SUFFIX setting (the same on every installation, so that what one
// installation stored every other reads). The key is read afresh from the
// key-value store on every call and is never logged.
#include "accounts/models/browser_cookie.h"
#include "core/result/result.h"
#include "records/secret.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace mofan {

class KeyValueStore;

class CookieStore : public std::enable_shared_from_this<CookieStore> {
public:
    // The ".env" setting that holds the key's suffix.
    static constexpr const char* kKeySuffixSetting = "COOKIE_KEY_SUFFIX";
    static constexpr const char* kNoUserMessage = "获取用户秘钥失败";

    CookieStore(std::shared_ptr<KeyValueStore> store, QByteArray keySuffix);

    // The uuid of the user stored under "ukeyprod"; nothing when there is no
    // readable user record or it has no uuid.
    QCoro::Task<std::optional<QString>> storedUserId();
    // uuid + suffix. Fails with kNoUserMessage when no uuid is stored.
    QCoro::Task<Result<Secret>> cookieEncryptionKey();

    // The stored cookie text of a cookie list JSON. Fails when there is no
    // key or it does not come to 16, 24 or 32 bytes (logged, since only the
    // setting can be wrong then).
    QCoro::Task<Result<QString>> encryptCookies(QString cookieListJson);
    // The cookie list JSON back; fails on any defect of the text or the key.
    QCoro::Task<Result<QString>> decryptCookies(QString storedText);
    // "name=value" of each stored cookie, in list order, joined with "; ";
    // "" for "", for an empty list and on any failure.
    QCoro::Task<QString> buildCookieHeader(QString storedText);
    // The stored cookies as records, in list order; nothing for "", for an
    // empty list and on any failure (a text, key or cookie that does not read).
    QCoro::Task<std::optional<QList<BrowserCookie>>> decryptCookieList(QString storedText);

private:
    // The key's bytes, or the failure (logged when it is the key's length).
    QCoro::Task<Result<QByteArray>> keyBytes();

    std::shared_ptr<KeyValueStore> store_;
    QByteArray keySuffix_;
};

} // namespace mofan
