/*
 * Posts an authorised login to the server with its cookies sealed beforehand. The cookie list
 * becomes JSON, CookieStore encrypts it, and only the sealed text goes into the body. The two
 * kinds of failure end differently: one while sealing reaches the caller as an exception, one
 * while sending stops here.
 */
#include "accounts/services/cookie_sync.h"

#include "accounts/services/cookie_store.h"
#include "core/api/api_client.h"
#include "core/feedback/toast_presenter.h"
#include "core/logging/log.h"
#include "records/json.h"
#include "records/json_read.h"

#include <stdexcept>

namespace mofan {

// Both parameters are values, so the record and the store stay alive in the coroutine while it
// waits.
QCoro::Task<> syncCookies(CookieSyncRecord record, std::shared_ptr<CookieStore> cookies)
{
    const QString cookieListJson = jsonToText(browserCookiesToJson(record.cookies));
    const Result<QString> sealed = co_await cookies->encryptCookies(cookieListJson);
    if (sealed.isLeft()) {
        // The account list would simply stay without it: the user is told.
        presentErrorToast(QString::fromUtf8(kCookieSealFailedMessage));
        throw std::runtime_error(sealed.failure().msg.toStdString());
    }

    Json body = Json::object();
    body["expire_at"] = record.expire_at;
    body["platform_uuid"] = jsonText(record.platform_uuid);
    body["platform"] = jsonText(record.platform);
    body["platform_username"] = jsonText(record.platform_username);
    body["platform_avatar"] = jsonText(record.platform_avatar);
    body["cookie"] = jsonText(sealed.value());
    body["user_agent"] = jsonText(record.user_agent);
    body["is_invalid"] = false;
    body["extra"] = jsonText(record.extra);

    // Creating the client is inside the try as well, so a failure there is logged like a failed
    // send. The caller sees a normal return after a success, a refusal and a sending error alike.
    try {
        const QString path = QStringLiteral("/api/v1/update-or-save-cookie");
        const ApiClient client = co_await createApiClient();
        const Result<ApiResult> reply = co_await client.postJson(path, body);
        if (reply.isRight())
            logDebug(QStringLiteral("【同步 Cookie 成功】"));
    } catch (const std::exception& e) {
        logError(QStringLiteral("【同步 Cookie 失败】"), QString::fromUtf8(e.what()));
    }
}

} // namespace mofan
