/*
 * Paints the first selected files as a fan of cards. The pictures are hidden child widgets that
 * serve only as sources: paintEvent renders each into a card image and draws the cards shifted and
 * turned, later ones on top. Each settled picture asks the stack to repaint.
 */
#include "files/views/resource_stack.h"

#include "files/views/resource_picture.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"

#include <QPainter>
#include <QPainterPath>

namespace mofan {

namespace {

constexpr int kMargin = spaceStep::k2xl; // room for the turned corners
constexpr int kResourceStackCornerRadius = 8;

} // namespace

ResourceStack::ResourceStack(const UserResourceList& selection, QWidget* parent) : QWidget(parent)
{
    for (const UserResource& resource : selection.first(std::min<qsizetype>(kMaxItems, selection.size()))) {
        auto* picture = new ResourcePicture(resource, kItemSize, this);
        picture->resize(kItemSize, kItemSize);
        // Shown, the child would also paint itself, unturned, in the corner.
        picture->hide();
        connect(picture, &ResourcePicture::settled, this, qOverload<>(&QWidget::update));
        pictures_.append(picture);
    }
    // Reckoned for the full number of cards, so the size is the same with fewer.
    const int extent = kItemSize + 2 * kMargin + kShift * (kMaxItems - 1);
    setFixedSize(extent, extent);
}

void ResourceStack::paintEvent(QPaintEvent*)
{
    const auto& colors = themeColorsOf(this);
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    for (qsizetype i = 0; i < pictures_.size(); ++i) {
        // Card pixels follow the screen's scale, twice as many each way at a ratio of 2, while the
        // drawing below stays in logical units.
        QImage card(QSize(kItemSize, kItemSize) * devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
        card.setDevicePixelRatio(devicePixelRatioF());
        card.fill(Qt::transparent);
        {
            QPainter c(&card);
            c.setRenderHint(QPainter::Antialiasing);
            QPainterPath shape;
            shape.addRoundedRect(QRectF(0, 0, kItemSize, kItemSize), kResourceStackCornerRadius, kResourceStackCornerRadius);
            c.fillPath(shape, colors.surface);
            c.setClipPath(shape);
            pictures_[i]->render(&c, QPoint(), QRegion(), QWidget::DrawChildren);
            // With the clip still on, the outer half of the border line would be cut away.
            c.setClipping(false);
            c.setPen(QPen(colors.divider, 1));
            c.drawPath(shape);
        }
        const double centre = kMargin + kItemSize / 2.0 + kShift * i;
        p.save();
        // Moving the origin to the card's centre first makes it turn about its middle. Card 0 is
        // not turned.
        p.translate(centre, centre);
        p.rotate(kTurnDegrees * i);
        p.drawImage(QRectF(-kItemSize / 2.0, -kItemSize / 2.0, kItemSize, kItemSize), card);
        p.restore();
    }
}

} // namespace mofan
