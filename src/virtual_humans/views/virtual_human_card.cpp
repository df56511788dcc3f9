/*
 * Lays out one selectable card and paints its background, frame and badge itself, leaving the
 * animation and the two texts to child widgets. The constructor insets the children so that they
 * fall inside the painted card. setSelected plays or stops the avatar and runs the border_ clock
 * forwards or backwards; each tick only asks for a repaint, and paintEvent reads the clock's
 * present value as the opacity of the frame.
 */
#include "virtual_humans/views/virtual_human_card.h"

#include "kit/layout/vertical_gap.h"
#include "kit/painters/paint_raised_card.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "kit/theme/with_opacity.h"
#include "platform/lottie/lottie_view.h"

#include <QPainter>
#include <QVBoxLayout>

namespace mofan {

namespace {
constexpr int kMargin = spaceStep::kXs;
constexpr int kBorderWidth = 2;
constexpr double kCornerRadius = 12;
constexpr qint64 kBorderMs = 200;
constexpr int kElevation = 4;
constexpr int kGapAboveTitle = spaceStep::kSm;
constexpr int kHumanCardGapBelowTitle = spaceStep::kXs;
constexpr int kGapBelowSubtitle = spaceStep::kSm;
constexpr int kContentPadding = spaceStep::kXsSm;
constexpr double kHumanCardTitleFontSize = typeStep::kSubtitle;
constexpr int kTitleWeight = 700;
constexpr double kHumanCardSubtitleFontSize = typeStep::kCaption;
constexpr double kBadgeFontSize = typeStep::kCaptionSmall;
constexpr QMargins kBadgePadding(spaceStep::kSm, spaceStep::k2xs, spaceStep::kSm, spaceStep::k2xs);
constexpr double kBadgeCornerRadius = 8;
constexpr double kBadgeInset = spaceStep::kSm;
} // namespace

VirtualHumanCard::VirtualHumanCard(Params params, std::function<void()> onTap, QWidget* parent)
    : TapArea(std::move(onTap), parent), params_(std::move(params)), border_(kBorderMs)
{
    border_.setOnTick([this] { update(); });

    auto* column = new QVBoxLayout(this);
    const int inset = kMargin + kBorderWidth + kContentPadding;
    // The bottom inset leaves out kContentPadding, because the gap added under the subtitle
    // already keeps the text off the card's lower edge.
    column->setContentsMargins(inset, inset, inset, kMargin + kBorderWidth);
    column->setSpacing(0);

    animation_ = new LottieView(this);
    animation_->setAsset(params_.animation);
    animation_->setAnimationSize(params_.animationSize);
    animation_->setMinimumSize(1, 1);
    // With the size hint ignored, a large animation cannot stretch the cell; the stretch factor
    // below then gives it the height that the texts and gaps leave over.
    animation_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    column->addWidget(animation_, 1);
    column->addWidget(new VerticalGap(kGapAboveTitle, this));

    GeneralText::Params title;
    title.text = params_.title;
    title.fontSize = kHumanCardTitleFontSize;
    title.fontWeight = kTitleWeight;
    title.textAlign = Qt::AlignHCenter;
    title.maxLines = 1;
    title.overflow = GeneralText::Overflow::ellipsis;
    title_ = new GeneralText(std::move(title), this);
    title_->setObjectName(QStringLiteral("cardTitle"));
    column->addWidget(title_);
    column->addWidget(new VerticalGap(kHumanCardGapBelowTitle, this));

    GeneralText::Params subtitle;
    subtitle.text = params_.subtitle;
    subtitle.fontSize = kHumanCardSubtitleFontSize;
    subtitle.textAlign = Qt::AlignHCenter;
    subtitle.maxLines = 1;
    subtitle.overflow = GeneralText::Overflow::ellipsis;
    subtitle_ = new GeneralText(std::move(subtitle), this);
    subtitle_->setObjectName(QStringLiteral("cardSubtitle"));
    column->addWidget(subtitle_);
    column->addWidget(new VerticalGap(kGapBelowSubtitle, this));
    // Has to come after subtitle_ is made, since it sets the colour of that text.
    restyle();
}

VirtualHumanCard::~VirtualHumanCard() = default;

void VirtualHumanCard::setSelected(bool selected)
{
    // Setting the same state again must not restart the border clock or touch the animation.
    if (selected_ == selected)
        return;
    selected_ = selected;
    animation_->setPlaying(selected);
    if (selected)
        border_.forward();
    else
        border_.reverse();
}

QString VirtualHumanCard::title() const
{
    return title_->text();
}

QString VirtualHumanCard::subtitle() const
{
    return subtitle_->text();
}

QString VirtualHumanCard::badgeText() const
{
    // Three cases: no value means no badge at all, while true and false choose between the two
    // texts.
    if (!params_.builtIn)
        return {};
    return *params_.builtIn ? QStringLiteral("系统") : QStringLiteral("专属");
}

QColor VirtualHumanCard::borderColor() const
{
    const QColor primary = themeOf(this).colors.primary;
    // At a clock value of 0 the colour is fully transparent and paintEvent skips the frame.
    return withOpacity(primary, border_.value());
}

QRect VirtualHumanCard::cardRect() const
{
    // The space left outside the card holds the margin and the frame, so the frame can appear
    // without moving or shrinking the card.
    const int inset = kMargin + kBorderWidth;
    return rect().adjusted(inset, inset, -inset, -inset);
}

void VirtualHumanCard::restyle()
{
    subtitle_->setColor(themeOf(this).fixedColors.personaSubtitle);
}

void VirtualHumanCard::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The subtitle keeps the colour it was given, so it is set again when the palette or the
    // parent changes; the painted parts look the theme up at every paint.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange)
        restyle();
}

void VirtualHumanCard::paintEvent(QPaintEvent*)
{
    const AppTheme& theme = themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card(cardRect());

    paintRaisedCard(painter, card, kCornerRadius, kElevation, theme);

    const QColor border = borderColor();
    if (border.alpha() > 0) {
        QPen pen(border, kBorderWidth);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // A pen is centred on its path. With a width of 2, half is 1: the path lies 1 px outside
        // the card and the stroke covers the 2 px next to its edge. The radius grows by the same
        // 1, from 12 to 13, to keep the corners concentric.
        const double half = kBorderWidth / 2.0;
        const QRectF frame = card.adjusted(-half, -half, half, half);
        painter.drawRoundedRect(frame, kCornerRadius + half, kCornerRadius + half);
    }

    const QString badge = badgeText();
    if (!badge.isEmpty()) {
        QFont font = this->font();
        font.setPixelSize(qRound(kBadgeFontSize));
        painter.setFont(font);
        const QFontMetrics metrics(font);
        const QRectF text(0, 0, metrics.horizontalAdvance(badge), metrics.height());
        QRectF box = text.marginsAdded(QMarginsF(kBadgePadding));
        // Moved only after the padding is added, so the inset is measured to the edge of the pill
        // and not to its text.
        box.moveTopLeft(card.topLeft() + QPointF(kBadgeInset, kBadgeInset));
        painter.setPen(Qt::NoPen);
        // A non-empty badge text implies that builtIn holds a value, so it can be dereferenced
        // here.
        painter.setBrush(*params_.builtIn ? theme.fixedColors.builtInBadge : theme.fixedColors.ownBadge);
        painter.drawRoundedRect(box, kBadgeCornerRadius, kBadgeCornerRadius);
        painter.setPen(theme.fixedColors.badgeText);
        painter.drawText(box, Qt::AlignCenter, badge);
    }
}

} // namespace mofan
