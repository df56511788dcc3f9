#pragma once
// The QR code of a text drawn as a square image: dark modules on white with a
// four-module quiet zone, each module a whole number of pixels, centred.
#include <QImage>
#include <QString>

namespace mofan {

// A null image when the text cannot be encoded (too long for a QR code).
QImage renderQrCode(const QString& text, int size);

} // namespace mofan
