#pragma once
// The signed-in user on the server and in the key-value store.
#include "core/account/qr_login_info.h"
#include "core/result/result.h"
#include "core/user/user_info.h"
#include "records/ref.h"

#include <QString>

#include <qcoro/qcorotask.h>

namespace mofan {

class UserRepository {
public:
    // GET "/api/v1/get-user": the user of the stored token. An error on the
    // way (transport, unreadable data) is logged and gives UserUnauthorized.
    // A 401 (the server refuses the stored token) also clears the stored
    // user, so no later request sends that token; otherwise it is unchanged.
    QCoro::Task<Result<Ref<UserInfo>>> getCurrentUserProfile();

    // Stores the user's JSON text under "ukeyprod", its token protected.
    QCoro::Task<void> saveStoredUser(QString userJsonText);

    // Leaves "" under "ukeyprod".
    QCoro::Task<void> clearStoredUser();

    // Sign-in and QR-code login.

    // POST "/api/v1/login"; on success stores the reply's user and registers
    // the device. Errors on the way are logged and give PasswordFormatInvalid.
    QCoro::Task<Result<Ref<UserInfo>>> signIn(QString email, QString password);
    // POST "/api/v1/sign-up", then as signIn.
    QCoro::Task<Result<Ref<UserInfo>>> signUp(QString email, QString password);
    // GET "/api/v1/wechat-login-qrcode": the image address of the scene's QR
    // code. Errors on the way are logged and give InternalServerError.
    QCoro::Task<Result<QString>> getLoginQRCode(QString scene);
    // GET "/api/v1/wechat-login-info": the scene's login state. A confirmed
    // scene with `agreed` stores the user and registers the device. A reply
    // without a user or token, and errors on the way, give InternalServerError.
    QCoro::Task<Result<QrLoginInfo>> getLoginQRInfo(QString scene, bool agreed);
};

} // namespace mofan
