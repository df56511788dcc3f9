#pragma once
// States of the QR-code login: nothing asked yet, fetching the code, the code
// shown, a failure (or the marker "isNotAgreement"), the code timed out, and
// the confirmed login holding the signed-in user.
#include "records/union.h"
#include "signin/state/sign_in_state.h"

namespace mofan {

struct QRCodeStateInitial {};
MOFAN_RECORD_NAMED(QRCodeStateInitial, "QRCodeState.initial")

struct QRCodeStateLoading {};
MOFAN_RECORD_NAMED(QRCodeStateLoading, "QRCodeState.loading")

struct QRCodeStateLoaded {
    QString qrCodeUrl;
};
MOFAN_RECORD_NAMED(QRCodeStateLoaded, "QRCodeState.loaded", qrCodeUrl)

struct QRCodeStateError {
    QString message;
};
MOFAN_RECORD_NAMED(QRCodeStateError, "QRCodeState.error", message)

struct QRCodeStateTimeout {};
MOFAN_RECORD_NAMED(QRCodeStateTimeout, "QRCodeState.timeout")

struct QRCodeStateLogin {
    Option<SignInOutcome> successOrFail;
};
MOFAN_RECORD_NAMED(QRCodeStateLogin, "QRCodeState.login", successOrFail)

class QRCodeState : public Union<QRCodeState, QRCodeStateInitial, QRCodeStateLoading, QRCodeStateLoaded,
                                 QRCodeStateError, QRCodeStateTimeout, QRCodeStateLogin> {
public:
    // The marker of a confirmed scan while the agreement box was not ticked.
    static constexpr const char* kNotAgreedMessage = "isNotAgreement";

    using Union::Union;

    static QRCodeState initial() { return QRCodeStateInitial{}; }
    static QRCodeState loading() { return QRCodeStateLoading{}; }
    static QRCodeState loaded(QString qrCodeUrl) { return QRCodeStateLoaded{std::move(qrCodeUrl)}; }
    static QRCodeState error(QString message) { return QRCodeStateError{std::move(message)}; }
    static QRCodeState timeout() { return QRCodeStateTimeout{}; }
    static QRCodeState login(Option<SignInOutcome> successOrFail) { return QRCodeStateLogin{std::move(successOrFail)}; }

    // Dispatch with the variant's fields instead of the variant itself.
    template <class FInitial, class FLoading, class FLoaded, class FError, class FTimeout, class FLogin>
    decltype(auto) when(FInitial&& onInitial, FLoading&& onLoading, FLoaded&& onLoaded, FError&& onError,
                        FTimeout&& onTimeout, FLogin&& onLogin) const
    {
        return match([&](const QRCodeStateInitial&) { return onInitial(); },
                     [&](const QRCodeStateLoading&) { return onLoading(); },
                     [&](const QRCodeStateLoaded& s) { return onLoaded(s.qrCodeUrl); },
                     [&](const QRCodeStateError& s) { return onError(s.message); },
                     [&](const QRCodeStateTimeout&) { return onTimeout(); },
                     [&](const QRCodeStateLogin& s) { return onLogin(s.successOrFail); });
    }
};

} // namespace mofan
