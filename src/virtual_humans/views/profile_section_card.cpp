/*
 * Stacks a title band over a body holding the given content, and paints the raised card behind
 * both. The layout and the painting are tied together: the layout's margins are the same insets
 * cardRect takes off, and the painted band takes its height from the header_ widget. A change to
 * one side has to be made on the other, or the tint no longer lines up with the title.
 */
#include "virtual_humans/views/profile_section_card.h"

#include "kit/painters/paint_raised_card.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace mofan {

namespace {
constexpr double kProfileSectionCardCornerRadius = 12;
constexpr int kElevation = 2;
constexpr int kProfileSectionCardPadding = spaceStep::kLg;
constexpr double kProfileSectionCardTitleFontSize = typeStep::kHeadlineSmall;
constexpr int kTitleWeight = 700;
} // namespace

ProfileSectionCard::ProfileSectionCard(const QString& title, QWidget* content, QWidget* parent)
    : QWidget(parent), title_(title), content_(content)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kSideMargin, kVerticalMargin, kSideMargin, kVerticalMargin);
    column->setSpacing(0);

    header_ = new QWidget;
    auto* band = new QVBoxLayout(header_);
    band->setContentsMargins(kProfileSectionCardPadding, kProfileSectionCardPadding, kProfileSectionCardPadding, kProfileSectionCardPadding);
    auto* heading = new GeneralText({.text = title, .fontSize = kProfileSectionCardTitleFontSize, .fontWeight = kTitleWeight});
    heading->setObjectName(QStringLiteral("sectionTitle"));
    band->addWidget(heading);
    column->addWidget(header_);

    auto* body = new QWidget;
    auto* inner = new QVBoxLayout(body);
    inner->setContentsMargins(kProfileSectionCardPadding, kProfileSectionCardPadding, kProfileSectionCardPadding, kProfileSectionCardPadding);
    inner->setSpacing(0);
    // The layout reparents the content to the body, so from here on the card owns it and deletes
    // it.
    inner->addWidget(content_);
    column->addWidget(body);
}

QRect ProfileSectionCard::cardRect() const
{
    return rect().adjusted(kSideMargin, kVerticalMargin, -kSideMargin, -kVerticalMargin);
}

// Runs before the children paint, so the heading and the content appear on top of the card and its
// tint.
void ProfileSectionCard::paintEvent(QPaintEvent*)
{
    const AppTheme& theme = themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card(cardRect());
    paintRaisedCard(painter, card, kProfileSectionCardCornerRadius, kElevation, theme, theme.colors.divider);

    // The header band: a tint over the card's top, clipped to its corners.
    QPainterPath shape;
    // Inset by half a pixel on each side, so the tint stays just within the card's edge: a card
    // from x = 10 to 110 is clipped to 10.5 to 109.5.
    shape.addRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), kProfileSectionCardCornerRadius, kProfileSectionCardCornerRadius);
    // Uses the header's current height, so the band grows with a taller title.
    const QRectF band(card.left(), card.top(), card.width(), header_->height());
    painter.setClipPath(shape);
    painter.fillRect(band, theme.colors.selector);
    // Clipping ends here so that the divider is drawn across the card's full width.
    painter.setClipping(false);
    painter.setPen(QPen(theme.colors.divider, 1));
    // In a QRectF bottom() is top plus height, without the one-pixel difference of QRect: with the
    // card's top at 8 and a header 50 high, the line lies at y = 58, where the body begins.
    painter.drawLine(QPointF(band.left(), band.bottom()), QPointF(band.right(), band.bottom()));
}

} // namespace mofan
