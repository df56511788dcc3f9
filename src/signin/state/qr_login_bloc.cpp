/*
 * Runs one coroutine per event, each asking the repository and emitting the answer as a state.
 * Requests may overlap while they are awaited, so each takes a ticket beforehand and tests it
 * before its answer counts.
 */
#include "signin/state/qr_login_bloc.h"

#include "core/account/user_repository.h"

namespace mofan {

QrLoginBloc::QrLoginBloc(std::shared_ptr<UserRepository> repository)
    : Bloc(QRCodeState::initial()), repository_(std::move(repository))
{
    on<QRCodeEventFetchQRCode>([this](const QRCodeEventFetchQRCode& e) { return fetchQRCode(e.scene); });
    on<QRCodeEventFetchLoginInfo>(
        [this](const QRCodeEventFetchLoginInfo& e) { return fetchLoginInfo(e.scene, e.isAgreement); });
}

QCoro::Task<> QrLoginBloc::fetchQRCode(QString scene)
{
    // Keeps the bloc alive across the await, since its members are used afterwards.
    auto self = keepAlive();
    const RequestOrder::Ticket ticket = codeOrder_.take();
    // Done before the await: checks of the former scene turn stale at once, even if the new code
    // fails to load.
    checkOrder_.supersede();
    emit(QRCodeState::loading());
    // Stays empty after a failed result or an exception, so both end in the same error state.
    std::optional<QString> url;
    try {
        const Result<QString> result = co_await repository_->getLoginQRCode(scene);
        if (result.isRight())
            url = result.value();
    } catch (const std::exception&) {
        // Shown as the failure below.
    }
    // The code of a scene given up meanwhile would never be confirmed.
    if (!codeOrder_.isLatest(ticket))
        co_return;
    emit(url ? QRCodeState::loaded(*url) : QRCodeState::error(QString::fromLatin1(kQrCodeFailedMessage)));
}

QCoro::Task<> QrLoginBloc::fetchLoginInfo(QString scene, bool agreed)
{
    auto self = keepAlive();
    const RequestOrder::Ticket ticket = checkOrder_.take();
    const Result<QrLoginInfo> result = co_await repository_->getLoginQRInfo(scene, agreed);
    // Answers count in landing order: if check 2 lands before check 1, check 1 is stale; in the
    // order 1, 2 both count.
    const bool current = checkOrder_.land(ticket);
    const bool signedIn = result.isRight() && result.value().user && !result.value().user->tokenText().isEmpty();
    if (!current && !(signedIn && agreed))
        co_return;
    if (result.isLeft()) {
        emit(QRCodeState::error(QString::fromLatin1(kLoginInfoFailedMessage)));
        co_return;
    }
    const QrLoginInfo& info = result.value();
    if (!info.user || info.user->tokenText().isEmpty()) {
        // Not confirmed yet, or the code ran out.
        if (info.timeout.valueOr(false))
            emit(QRCodeState::timeout());
        co_return;
    }
    if (agreed)
        emit(QRCodeState::login(SignInOutcome(info.user)));
    else
        emit(QRCodeState::error(QString::fromLatin1(QRCodeState::kNotAgreedMessage)));
}

} // namespace mofan
