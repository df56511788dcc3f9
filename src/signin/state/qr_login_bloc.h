#pragma once
// The QR-code login's state holder: fetches the code of a scene and answers
// each login-state check. Checks that overlap are answered in any order; each
// answer emits its state when it arrives.
#include "core/state/bloc.h"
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
};

} // namespace mofan
