#pragma once
// Images for tests: a PNG of one colour for a test server to hand out, and a
// colour comparison with a tolerance for probing rendered pixels.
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

} // namespace mofan::test
