/*
 * Draws an avatar tile and runs its animation by two flags, chosen and near. Both setters store
 * their flag and then go through updatePlaying, the one place that starts or stops the animation.
 * The animation is made when the tile first comes near and is kept from then on, so moving away
 * only stops it. The shadow of a raised chosen tile reaches outside the tile, so the row that
 * holds the tiles paints it.
 */
#include "virtual_humans/views/avatar_tile.h"

#include "virtual_humans/views/round_badge.h"

#include "kit/painters/paint_raised_card.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/with_opacity.h"
#include "platform/lottie/lottie_view.h"

#include <QPainter>

namespace mofan {

namespace {
constexpr int kRaisedBorder = 3;
constexpr double kTintedBorder = 2;
// Clears the thickest border by 4: with 7 on each side, a tile of 120 leaves the animation 106 by
// 106.
constexpr int kAnimationInset = kRaisedBorder + 4;
constexpr double kAvatarTileRadius = 12;
constexpr int kShadowElevation = 6;
constexpr double kAvatarTileTint = 0.08;
constexpr int kAvatarTileBadgeSize = 20;
constexpr int kBadgeInset = spaceStep::kXsSm;

} // namespace

AvatarTile::AvatarTile(QString path, const QString& tooltip, Look look, bool chosenOnlyPlays, QWidget* parent)
    : QAbstractButton(parent), path_(std::move(path)), look_(look), chosenOnlyPlays_(chosenOnlyPlays)
{
    setCursor(Qt::PointingHandCursor);
    setToolTip(tooltip);
    setFixedSize(kSize, kSize);
    // AvatarRow reads this property, as the look itself is private to the tile.
    setProperty("raised", look == Look::raised);
    if (look == Look::tinted) {
        badge_ = new RoundBadge(RoundBadge::Mark::check, kAvatarTileBadgeSize, this);
        badge_->setAttribute(Qt::WA_TransparentForMouseEvents); // above the animation
        badge_->move(kSize - kAvatarTileBadgeSize - kBadgeInset, kBadgeInset);
        badge_->hide();
    }
}

bool AvatarTile::isPlaying() const
{
    return animation_ && animation_->isPlaying();
}

void AvatarTile::setChosen(bool chosen)
{
    chosen_ = chosen;
    if (badge_)
        badge_->setVisible(chosen);
    updatePlaying();
    update();
}

void AvatarTile::setNear(bool near)
{
    near_ = near;
    // A null pointer means not yet built, so coming near again reuses the first animation.
    if (near && !animation_) {
        animation_ = new LottieView(this);
        animation_->setAttribute(Qt::WA_TransparentForMouseEvents);
        animation_->setAsset(path_);
        animation_->setGeometry(rect().adjusted(kAnimationInset, kAnimationInset, -kAnimationInset, -kAnimationInset));
        animation_->show();
        // A child made later is stacked above its siblings, so without this the animation would
        // cover the badge.
        animation_->lower(); // under the badge
    }
    updatePlaying();
}

void AvatarTile::updatePlaying()
{
    // A near tile plays if it is chosen or if chosenOnlyPlays is off; a tile that is not near
    // stays still either way.
    if (animation_)
        animation_->setPlaying(near_ && (chosen_ || !chosenOnlyPlays_));
}

void AvatarTile::paintEvent(QPaintEvent*)
{
    const AppTheme& theme = themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool tinted = look_ == Look::tinted;
    const double side = !chosen_ ? 1.0 : tinted ? kTintedBorder : kRaisedBorder;
    // A pen is centred on its path, so the box moves in by half the border: 1.5 for a border of 3,
    // which keeps the whole line inside the tile.
    const QRectF box = QRectF(rect()).adjusted(side / 2, side / 2, -side / 2, -side / 2);
    painter.setPen(QPen(chosen_ ? theme.colors.primary : theme.colors.shader5, side));
    painter.setBrush(chosen_ && tinted ? withOpacity(theme.colors.primary, kAvatarTileTint) : theme.colorScheme().surface);
    painter.drawRoundedRect(box, kAvatarTileRadius, kAvatarTileRadius);
}

void AvatarRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // A parent paints before its children, so the shadow ends up beneath the tiles.
    for (const auto* tile : findChildren<AvatarTile*>(Qt::FindDirectChildrenOnly))
        if (tile->isChosen() && tile->property("raised").toBool())
            paintRaisedCard(painter, QRectF(tile->geometry()), kAvatarTileRadius, kShadowElevation, themeOf(this));
}

} // namespace mofan
