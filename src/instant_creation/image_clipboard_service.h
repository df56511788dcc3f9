#pragma once
// Copies a captured image (PNG bytes) to the system clipboard. Holds no state.
#include <QByteArray>

namespace mofan {

class ImageClipboardService {
public:
    // False when the bytes are no readable image.
    bool copyImage(const QByteArray& pngBytes) const;
};

} // namespace mofan
