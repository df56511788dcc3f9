#pragma once
// Widgets rendered into images for pixel probes; for widget tests only.
#include <QColor>
#include <QImage>
#include <QWidget>

namespace mofan::test {

// What the widget itself paints (and its children) over `background`, without
// the window background.
inline QImage renderWidget(QWidget* widget, const QColor& background = Qt::transparent)
{
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

} // namespace mofan::test
