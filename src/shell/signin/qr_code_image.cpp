/*
 * Encodes a text with libqrencode and paints the modules into a square image in whole pixels.
 */
#include "shell/signin/qr_code_image.h"

#include <QPainter>

#include <qrencode.h>

#include <memory>

namespace mofan {

namespace {
constexpr int kQuietZone = 4;

// The library allocates the code, so QRcode_free has to release it, not delete.
struct QrCodeFree {
    void operator()(QRcode* code) const { QRcode_free(code); }
};
} // namespace

QImage renderQrCode(const QString& text, int size)
{
    const QByteArray utf8 = text.toUtf8();
    // Version 0 lets the library pick the smallest symbol that holds the text.
    std::unique_ptr<QRcode, QrCodeFree> code(QRcode_encodeString8bit(utf8.constData(), 0, QR_ECLEVEL_M));
    if (!code || size <= 0)
        return {};
    const int modules = code->width + 2 * kQuietZone;
    const int modulePixels = std::max(1, size / modules);
    // For a 21-module code at size 200: 29 modules with the margin, 6 pixels each, 174 in all; the
    // offset is 13 + 24 = 37.
    const int offset = (size - modules * modulePixels) / 2 + kQuietZone * modulePixels;

    QImage image(size, size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (int y = 0; y < code->width; ++y) {
        for (int x = 0; x < code->width; ++x) {
            // Only the lowest bit tells dark from light; the others describe the module's role.
            if (code->data[y * code->width + x] & 1)
                painter.drawRect(offset + x * modulePixels, offset + y * modulePixels, modulePixels, modulePixels);
        }
    }
    return image;
}

} // namespace mofan
