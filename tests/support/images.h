#pragma once
// Images for tests: a PNG of one colour for a test server to hand out, and
// colour comparisons with a tolerance for probing rendered pixels.
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>

#include <cstdlib>

namespace mofan::test {

inline QByteArray pngOf(const QColor& color, QSize size = QSize(8, 8))
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Red, green and blue each within `tolerance`; alpha is not compared.
inline bool sameColor(const QColor& a, const QColor& b, int tolerance = 6)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance;
}

// Whether some pixel of the image has the colour (within `tolerance`).
inline bool imageHasColor(const QImage& image, const QColor& color, int tolerance = 6)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (sameColor(image.pixelColor(x, y), color, tolerance))
                return true;
    return false;
}

} // namespace mofan::test
