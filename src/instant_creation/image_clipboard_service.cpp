/*
 * Decodes bytes as PNG and puts the picture on the system clipboard, whose content is left alone
 * when the decoding fails.
 */
#include "instant_creation/image_clipboard_service.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

namespace mofan {

bool ImageClipboardService::copyImage(const QByteArray& pngBytes) const
{
    const QImage image = QImage::fromData(pngBytes, "PNG");
    auto* clipboard = QGuiApplication::clipboard();
    if (image.isNull() || !clipboard)
        return false;
    clipboard->setImage(image);
    return true;
}

} // namespace mofan
