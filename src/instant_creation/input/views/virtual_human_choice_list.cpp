/*
 * Shows the virtual humans as a scrolling column of tiles and passes taps and hovers on to the
 * host's callbacks. The list holds the current params and makes a tile per virtual human; while
 * the look and the people stay the same it only moves the choice, otherwise it builds new tiles. A
 * tile's painting, check and animation follow from its chosen state and the pointer. A tap does
 * not move the highlight by itself: that happens when the host answers with setParams.
 */
#include "instant_creation/input/views/virtual_human_choice_list.h"

#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/scroll/plain_scroll_area.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/secondary_text.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "kit/theme/with_opacity.h"
#include "platform/lottie/lottie_view.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr int kChoiceTilePadding = spaceStep::kSm;
constexpr int kChoiceTileTextGap = spaceStep::kSm;
constexpr double kChoiceTileRadius = 10;
constexpr double kChoiceTileChosenTint = 0.1;
constexpr double kChoiceTileBorder = 1;
constexpr double kChoiceRingWidth = 2;
constexpr int kChoiceCheckSize = 16;
constexpr int kChoiceNameWeight = 700;

} // namespace

// The avatar sits outside any layout and is placed by resizeEvent in both looks. Only a row gets a
// layout and a check, so check_ stays null in the avatar look.
VirtualHumanChoiceTile::VirtualHumanChoiceTile(Look look, const VirtualHuman& virtualHuman, bool chosen,
                                               std::function<void()> onTap, std::function<void(bool)> onHover,
                                               QWidget* parent)
    : TapArea(std::move(onTap), parent), look_(look), virtualHuman_(virtualHuman), chosen_(chosen),
      onHover_(std::move(onHover))
{
    setObjectName(QStringLiteral("virtualHumanChoiceTile"));
    setAccessibleName(virtualHuman_.name);
    // A folded tile shows no name, so the tooltip carries it; a row has the name written out.
    setToolTip(look_ == Look::avatar ? virtualHuman_.name : QString());
    avatar_ = new LottieView(this);
    // Lets the mouse events through to the tile, so that a tap on the picture counts as a tap on
    // the tile.
    avatar_->setAttribute(Qt::WA_TransparentForMouseEvents);
    avatar_->setAsset(virtualHuman_.animation);
    if (look_ == Look::avatar) {
        setFixedSize(kRingSize, kRingSize);
    } else {
        setFixedHeight(kRowHeight);
        auto* row = new QHBoxLayout(this);
        // The left margin reserves the avatar's place, because the layout does not know about it;
        // it must stay in step with avatarRect().
        row->setContentsMargins(kChoiceTilePadding + kAvatarSize + kChoiceTileTextGap, kChoiceTilePadding,
                                kChoiceTilePadding, kChoiceTilePadding);
        row->setSpacing(spaceStep::kXs);
        auto* lines = new QVBoxLayout;
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(2);
        // Together with the equal stretch after the texts this centres them vertically, with or
        // without a title.
        lines->addStretch(1);
        auto* name = new GeneralText({.text = virtualHuman_.name,
                                      .fontSize = double(typeStep::kBodySmall),
                                      .fontWeight = kChoiceNameWeight,
                                      .maxLines = 1,
                                      .overflow = GeneralText::Overflow::ellipsis});
        name->setObjectName(QStringLiteral("virtualHumanName"));
        lines->addWidget(name);
        if (!virtualHuman_.title.isEmpty()) {
            auto* title = new GeneralText({.text = virtualHuman_.title,
                                           .fontSize = double(typeStep::kCaption),
                                           .maxLines = 1,
                                           .overflow = GeneralText::Overflow::ellipsis,
                                           .colorOf = secondaryTextColor});
            title->setObjectName(QStringLiteral("virtualHumanTitle"));
            lines->addWidget(title);
        }
        lines->addStretch(1);
        row->addLayout(lines, 1);
        check_ = materialIcon(material::kCheck, kChoiceCheckSize, themeOf(this).colors.primary);
        check_->setObjectName(QStringLiteral("virtualHumanCheck"));
        row->addWidget(check_, 0, Qt::AlignVCenter);
    }
    // chosen_ is already set; this call brings the check and the animation in line with it, so it
    // has to come after both widgets exist.
    setChosen(chosen);
}

void VirtualHumanChoiceTile::setChosen(bool chosen)
{
    chosen_ = chosen;
    if (check_)
        check_->setVisible(chosen_);
    updateAnimation();
    update();
}

QWidget* VirtualHumanChoiceTile::check() const
{
    // Asks relative to the tile, so a chosen row reports its check even while the tile itself is
    // not on screen.
    return check_ && check_->isVisibleTo(this) ? check_ : nullptr;
}

bool VirtualHumanChoiceTile::isAnimating() const
{
    return avatar_->isPlaying();
}

void VirtualHumanChoiceTile::updateAnimation()
{
    // Both reasons are weighed together, so a chosen avatar goes on playing when the pointer
    // leaves.
    avatar_->setPlaying(chosen_ || isHovered());
}

void VirtualHumanChoiceTile::hoverChanged(bool hovered)
{
    TapArea::hoverChanged(hovered);
    updateAnimation();
    if (onHover_)
        onHover_(hovered);
}

// Used for placing the animation and for painting the disc behind it, so the two coincide. In the
// avatar look the inset is (48 - 40) / 2 = 4; in a row 56 high the top is (56 - 40) / 2 = 8.
QRect VirtualHumanChoiceTile::avatarRect() const
{
    if (look_ == Look::avatar) {
        const int inset = (kRingSize - kAvatarSize) / 2;
        return QRect(inset, inset, kAvatarSize, kAvatarSize);
    }
    return QRect(kChoiceTilePadding, (height() - kAvatarSize) / 2, kAvatarSize, kAvatarSize);
}

void VirtualHumanChoiceTile::resizeEvent(QResizeEvent* event)
{
    TapArea::resizeEvent(event);
    avatar_->setGeometry(avatarRect());
}

void VirtualHumanChoiceTile::paintEvent(QPaintEvent*)
{
    const AppTheme& theme = themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor primary = theme.colors.primary;
    if (look_ == Look::row) {
        // Half a pixel inwards, so the one-pixel border falls on whole pixels and is not cut off
        // at the edge.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        if (chosen_) {
            painter.setPen(QPen(primary, kChoiceTileBorder));
            painter.setBrush(withOpacity(primary, kChoiceTileChosenTint));
            painter.drawRoundedRect(box, kChoiceTileRadius, kChoiceTileRadius);
        } else if (isHovered()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(theme.colors.hoverBG3);
            painter.drawRoundedRect(box, kChoiceTileRadius, kChoiceTileRadius);
        }
    } else {
        // The pen is centred on its path: moved in by 1, a ring 2 wide covers the outer 2 pixels
        // and leaves 2 free before the avatar's inset of 4.
        const double half = kChoiceRingWidth / 2;
        const QRectF ring = QRectF(rect()).adjusted(half, half, -half, -half);
        // Being chosen wins over being hovered; with neither, the ring is drawn transparent.
        const QColor ringColour = chosen_ ? primary : (isHovered() ? theme.colors.shader4 : QColor(Qt::transparent));
        painter.setPen(QPen(ringColour, kChoiceRingWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(ring);
    }
    // The disc lies behind the animation, since a child widget paints over its parent.
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme.colors.hoverBG3);
    painter.drawEllipse(QRectF(avatarRect()));
}

VirtualHumanChoiceList::VirtualHumanChoiceList(Params params, QWidget* parent) : QWidget(parent), params_(std::move(params))
{
    setObjectName(QStringLiteral("virtualHumanChoiceList"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget;
    column_ = new QVBoxLayout(content);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(kTileGap);
    QScrollArea* scroll = plainScrollArea(content);
    outer->addWidget(scroll);
    if (params_.look == VirtualHumanChoiceTile::Look::row)
        setFixedHeight(kHeight);
    buildTiles();
}

void VirtualHumanChoiceList::setParams(Params params)
{
    // Compared before params_ is replaced. The callbacks are left out of the test, because the
    // tiles' handlers look them up in params_ when they run.
    const bool sameHumans = params.look == params_.look && params.virtualHumans == params_.virtualHumans;
    params_ = std::move(params);
    if (!sameHumans) {
        buildTiles();
        return;
    }
    for (VirtualHumanChoiceTile* tile : tiles_)
        tile->setChosen(params_.chosenId == Nullable<QString>(tile->virtualHuman().id));
}

// Gives the first tile with this id, or null when there is none.
VirtualHumanChoiceTile* VirtualHumanChoiceList::tile(const QString& id) const
{
    for (VirtualHumanChoiceTile* tile : tiles_) {
        if (tile->virtualHuman().id == id)
            return tile;
    }
    return nullptr;
}

void VirtualHumanChoiceList::buildTiles()
{
    // Empties tiles_ before the old tiles go, so tile() and tiles() no longer give out one that is
    // waiting for deletion.
    for (VirtualHumanChoiceTile* tile : std::exchange(tiles_, {})) {
        column_->removeWidget(tile);
        // A tile may be the one being tapped right now.
        tile->hide();
        tile->deleteLater();
    }
    // What is left in the column is the stretch of the previous build; without this, each rebuild
    // would add another.
    while (QLayoutItem* item = column_->takeAt(0))
        delete item;
    // Round avatars are centred at their fixed size; without an alignment a row fills the column's
    // width.
    const Qt::Alignment alignment =
        params_.look == VirtualHumanChoiceTile::Look::avatar ? Qt::AlignHCenter : Qt::Alignment();
    for (const VirtualHuman& human : params_.virtualHumans) {
        const bool chosen = params_.chosenId == Nullable<QString>(human.id);
        // The handlers read the list's params when they run, so a rebuilt
        // list tells its current page.
        auto* tile = new VirtualHumanChoiceTile(
            params_.look, human, chosen,
            [this, human] {
                if (params_.onChoose)
                    params_.onChoose(human);
            },
            [this, id = human.id](bool hovered) {
                if (params_.onHover)
                    params_.onHover(id, hovered);
            });
        tiles_.append(tile);
        column_->addWidget(tile, 0, alignment);
    }
    // Takes up the spare height, so that a few tiles stay together at the top.
    column_->addStretch(1);
}

} // namespace mofan
