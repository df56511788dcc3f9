/*
 * Draws the round avatar button with its status badge, and the bubble that points at it. The
 * avatar paints its own plate and ring, lays a round-masked animation over them and keeps the
 * badge on top. Spinner and icon share the badge, and setLoading shows one of the two at a time.
 * The animation and the badge let the mouse through, so hover and taps reach the avatar itself.
 * The painted shapes read their colours from the theme at each paint.
 */
#include "instant_creation/input/views/creation_input_avatar.h"

#include "kit/feedback/loading_spinner.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "kit/theme/with_opacity.h"
#include "platform/lottie/lottie_view.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr double kAvatarRing = 1;
// Also the inset of the animation (see resizeEvent), so the ring can grow from 1 to 2 px under the
// pointer without the animation being moved or covering it.
constexpr double kAvatarHoverRing = 2;
constexpr int kAvatarBadgeIconSize = 12;
constexpr int kAvatarSpinnerSize = 12;
constexpr double kAvatarSpinnerStroke = 1.5;
constexpr double kHintBubbleRadius = 10;
constexpr int kHintBubblePadding = spaceStep::kSm;
constexpr double kHintTagOpacity = 0.25;

// The badge's round plate under its spinner or icon.
class AvatarBadge : public QWidget {
public:
    explicit AvatarBadge(QWidget* parent) : QWidget(parent)
    {
        setFixedSize(CreationInputAvatar::kBadgeSize, CreationInputAvatar::kBadgeSize);
        // The attribute covers child widgets too, so a click on the spinner or the icon still
        // lands on the avatar.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppTheme& theme = themeOf(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(theme.colors.surface, 1.5));
        painter.setBrush(theme.colors.primary);
        // The 1.5 px pen is centred on the outline, so half of it, 0.75 px, comes off each side;
        // otherwise the widget's bounds would cut the stroke.
        painter.drawEllipse(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75));
    }
};

// The tag under the hint: white text on a lighter pill.
class HintBubbleTag : public GeneralText {
public:
    explicit HintBubbleTag(QWidget* parent)
        : GeneralText(GeneralText::Params{.text = TopicHintBubble::kTag,
                                          .fontSize = double(typeStep::kMicro),
                                          .textAlign = Qt::AlignCenter,
                                          .colorOf = [](const AppTheme& theme) { return theme.colors.onPrimary; }},
                      parent)
    {
        setObjectName(QStringLiteral("topicHintTag"));
    }
    // The text is centred, so the extra width and height become even padding between it and the
    // pill's edge.
    QSize sizeHint() const override { return GeneralText::sizeHint() + QSize(2 * spaceStep::kXsPlus, 4); }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        {
            // This painter has its own block so that it ends before the base class draws the text:
            // Qt allows only one active painter on a widget.
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(withOpacity(themeOf(this).colors.onPrimary, kHintTagOpacity));
            // A radius of half the height turns both ends into half circles, whatever the font
            // makes the height.
            painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        }
        GeneralText::paintEvent(event);
    }
};

} // namespace

CreationInputAvatar::CreationInputAvatar(std::function<void()> onTap, QWidget* parent) : TapArea(std::move(onTap), parent)
{
    setObjectName(QStringLiteral("creationInputAvatar"));
    setAccessibleName(QStringLiteral("创作话题助手"));
    setFixedSize(kSize, kSize);
    animation_ = new LottieView(this);
    animation_->setAttribute(Qt::WA_TransparentForMouseEvents);
    animation_->setPlaying(true);
    badge_ = new AvatarBadge(this);
    auto* badgeLayout = new QHBoxLayout(badge_);
    badgeLayout->setContentsMargins(0, 0, 0, 0);
    const QColor white = themeOf(this).fixedColors.onFill;
    spinner_ = new LoadingSpinner(kAvatarSpinnerSize, white, kAvatarSpinnerStroke, badge_);
    badgeIcon_ = materialIcon(material::kAutoAwesome, kAvatarBadgeIconSize, white, badge_);
    badgeLayout->addWidget(spinner_, 0, Qt::AlignCenter);
    badgeLayout->addWidget(badgeIcon_, 0, Qt::AlignCenter);
    // Both widgets sit side by side in the badge's layout, so one must be hidden from the start.
    setLoading(false);
}

void CreationInputAvatar::setAnimation(const QString& asset)
{
    // A repeated call with the same asset leaves the running animation alone.
    if (asset == asset_)
        return;
    asset_ = asset;
    animation_->setAsset(asset);
    animation_->setPlaying(true);
}

void CreationInputAvatar::setLoading(bool loading)
{
    spinner_->setVisible(loading);
    badgeIcon_->setVisible(!loading);
}

bool CreationInputAvatar::showsSpinner() const
{
    // isVisibleTo asks whether the spinner would show if the avatar did, so the answer is right
    // even before the avatar is on screen.
    return spinner_->isVisibleTo(this);
}

double CreationInputAvatar::ringWidth() const
{
    return isHovered() ? kAvatarHoverRing : kAvatarRing;
}

void CreationInputAvatar::resizeEvent(QResizeEvent* event)
{
    TapArea::resizeEvent(event);
    // The animation inside the ring, cut round.
    const int inset = int(kAvatarHoverRing);
    // Two pixels off each side of the 48 px square leave 44 by 44 for the animation.
    const QRect inner = rect().adjusted(inset, inset, -inset, -inset);
    animation_->setGeometry(inner);
    // A mask is in the coordinates of the widget it cuts, so the circle starts at (0, 0) and not
    // at the inset.
    animation_->setMask(QRegion(QRect(QPoint(0, 0), inner.size()), QRegion::Ellipse));
    // 48 - 18 + 2 puts the badge's corner at 32 on both axes, 2 px further out than flush with the
    // lower right corner.
    badge_->move(width() - kBadgeSize + 2, height() - kBadgeSize + 2);
    badge_->raise();
}

void CreationInputAvatar::paintEvent(QPaintEvent*)
{
    const AppTheme& theme = themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double ring = ringWidth();
    // Half the ring's width comes off each side, so the stroke's outer edge touches the widget's
    // bounds at either width: 0.5 px for the plain ring, 1 px for the hover ring.
    const QRectF plate = QRectF(rect()).adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2);
    painter.setPen(QPen(theme.colors.primary, ring));
    painter.setBrush(theme.colors.divider);
    painter.drawEllipse(plate);
}

TopicHintBubble::TopicHintBubble(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("topicHintBubble"));
    setFixedWidth(kWidth);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* column = new QVBoxLayout(this);
    // The bottom margin is larger by the pointer's height, which keeps the text and the tag inside
    // the rounded body and out of the strip where the pointer is painted.
    column->setContentsMargins(kHintBubblePadding, kHintBubblePadding, kHintBubblePadding,
                               kHintBubblePadding + kPointerHeight);
    column->setSpacing(spaceStep::kXs);
    auto* hint = new GeneralText(GeneralText::Params{.text = kHint,
                                                     .fontSize = double(typeStep::kCaption),
                                                     .fontWeight = QFont::DemiBold,
                                                     .textAlign = Qt::AlignHCenter,
                                                     .colorOf = [](const AppTheme& theme) {
                                                         return theme.colors.onPrimary;
                                                     }},
                                 this);
    hint->setObjectName(QStringLiteral("topicHintText"));
    column->addWidget(hint);
    column->addWidget(new HintBubbleTag(this), 0, Qt::AlignHCenter);
}

void TopicHintBubble::paintEvent(QPaintEvent*)
{
    const QColor fill = themeOf(this).colors.primary;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body = QRectF(rect()).adjusted(0, 0, 0, -kPointerHeight);
    QPainterPath path;
    path.addRoundedRect(body, kHintBubbleRadius, kHintBubbleRadius);
    // The pointer down towards the centre of the avatar under the bubble's left end.
    const double x = CreationInputAvatar::kSize / 2.0;
    QPainterPath pointer;
    // With a 48 px avatar and a 6 px pointer, the base runs from x 18 to 30 and the tip is at 24,
    // on the widget's bottom edge.
    pointer.moveTo(x - kPointerHeight, body.bottom());
    pointer.lineTo(x, body.bottom() + kPointerHeight);
    pointer.lineTo(x + kPointerHeight, body.bottom());
    pointer.closeSubpath();
    // Body and pointer are joined first and filled once, so no smoothed seam shows where they
    // meet.
    painter.fillPath(path.united(pointer), fill);
}

} // namespace mofan
