#include "platform/editor/view/overlays/glyph_icon.h"

#include <QPainter>

namespace mofan {

namespace {

// The glyph's height within the icon's box.
constexpr qreal kGlyphScale = 0.62;

} // namespace

GlyphIcon::GlyphIcon(QString glyph, QColor color, QWidget* parent, int size, QFont::Weight weight)
    : QWidget(parent), glyph_(std::move(glyph)), color_(color), weight_(weight)
{
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void GlyphIcon::setColor(QColor color)
{
    color_ = color;
    update();
}

void GlyphIcon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font = this->font();
    font.setPixelSize(std::max(1, qRound(height() * kGlyphScale)));
    font.setWeight(weight_);
    painter.setFont(font);
    painter.setPen(color_);
    painter.drawText(rect(), Qt::AlignCenter, glyph_);
}

} // namespace mofan
