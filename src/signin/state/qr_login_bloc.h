#pragma once
// The QR-code login's state holder: fetches the code of a scene and answers
// each login-state check. Of two codes asked for (the panel restarted) only
// the later one is shown. A check answered after a newer check's answer, or
// after a new code was asked for, changes nothing, unless it brings the
// confirmed sign-in, which is stored by then and always ends in the login
// state.
#include "core/state/bloc.h"
#include "core/state/request_order.h"
#include "signin/state/qr_code_event.h"
#include "signin/state/qr_code_state.h"

#include <memory>

namespace mofan {

class UserRepository;

class QrLoginBloc : public Bloc<QRCodeEvent, QRCodeState> {
public:
    static constexpr const char* kQrCodeFailedMessage = "Failed to load QR code";
    static constexpr const char* kLoginInfoFailedMessage = "Failed to load login info";

    explicit QrLoginBloc(std::shared_ptr<UserRepository> repository);

private:
    QCoro::Task<> fetchQRCode(QString scene);
    QCoro::Task<> fetchLoginInfo(QString scene, bool agreed);

    std::shared_ptr<UserRepository> repository_;
    RequestOrder codeOrder_;
    // Superseded by every new code: checks of the old scene are old.
    RequestOrder checkOrder_;
};

} // namespace mofan
