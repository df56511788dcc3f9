#pragma once
// Events of the QR-code login.
#include "records/record.h"

#include <QString>

#include <variant>

namespace mofan {

// Fetch the image address of the QR code for a scene.
struct QRCodeEventFetchQRCode {
    QString scene;
};
MOFAN_RECORD_NAMED(QRCodeEventFetchQRCode, "QRCodeEvent.fetchQRCode", scene)

// Ask whether the scene was confirmed; `isAgreement` is the agreement box as
// it was when the check was sent.
struct QRCodeEventFetchLoginInfo {
    QString scene;
    bool isAgreement = false;
};
MOFAN_RECORD_NAMED(QRCodeEventFetchLoginInfo, "QRCodeEvent.fetchLoginInfo", scene, isAgreement)

using QRCodeEvent = std::variant<QRCodeEventFetchQRCode, QRCodeEventFetchLoginInfo>;

} // namespace mofan
