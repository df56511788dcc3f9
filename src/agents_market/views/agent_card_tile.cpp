/*
 * Shows one card in two layers: paintEvent draws the raised background, and the child widget face_
 * carries the icon, texts and counts. The value of hover_ drives both the rise and the shadow, and
 * each tick moves face_ and repaints. layoutFace places the children within face_ and runs only
 * when the tile's size or card changes, since a rise shifts the face without resizing it. showCard
 * refills the same widgets, so a grid can pass the tile from card to card.
 */
#include "agents_market/views/agent_card_tile.h"

#include "agents_market/models/card_cost_line.h"
#include "agents_market/views/agent_icon.h"

#include "kit/animation/clock_animation.h"
#include "kit/icons/svg_icon.h"
#include "kit/painters/paint_raised_card.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/secondary_text.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "kit/theme/with_opacity.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace mofan {

namespace {

constexpr int kTilePadding = spaceStep::kLg;
constexpr int kTileIconSize = 48;
constexpr int kTileGapBelowIcon = spaceStep::kLg;
constexpr int kTileGapBelowTitle = spaceStep::kSm;
// The description's box; its lines are as many as fit, at most four.
constexpr int kTileDescriptionBox = 44;
constexpr int kTileDescriptionMaxLines = 4;
constexpr double kTileDescriptionLineHeight = 1.4;
constexpr int kTileCountIcon = 16;
constexpr int kTileCostIcon = 20;
constexpr int kTileIconTextGap = spaceStep::kXs;
constexpr int kTileCountsGap = spaceStep::kSm;
constexpr int kTileGapAboveCost = spaceStep::kSm;
// The shadow while hovered; its room around the card.
constexpr int kTileShadowDepth = 6;
constexpr int kTileShadowSide = 4;
constexpr double kTileBorderOpacity = 0.6;

using TileTextColour = std::function<QColor(const AppTheme&)>;

QColor tileSecondaryColour(const AppTheme& theme)
{
    return secondaryTextColor(theme);
}

// The colour is used only for text that isn't bold; with bold set, the argument is ignored and
// GeneralText's default stays.
GeneralText* tileText(const QString& text, int size, QWidget* parent, bool bold = false, int maxLines = 1,
                      std::optional<double> lineHeight = std::nullopt, TileTextColour colour = tileSecondaryColour)
{
    GeneralText::Params params;
    params.text = text;
    params.fontSize = size;
    if (bold)
        params.fontWeight = QFont::Bold;
    params.maxLines = maxLines;
    params.overflow = GeneralText::Overflow::ellipsis;
    params.lineHeight = lineHeight;
    if (!bold)
        params.colorOf = std::move(colour);
    return new GeneralText(std::move(params), parent);
}

// With a body size of 14, for example, a line takes 19.6 px and 44 / 19.6 gives 2 whole lines. The
// clamp keeps at least one line for large type.
int descriptionLines()
{
    const int fit = int(kTileDescriptionBox / (typeStep::kBody * kTileDescriptionLineHeight));
    return std::clamp(fit, 1, kTileDescriptionMaxLines);
}

} // namespace

AgentCardTile::AgentCardTile(AICard card, std::function<void()> onTap, QWidget* parent)
    : TapArea(std::move(onTap), parent), card_(std::move(card)),
      hover_(std::make_unique<ClockAnimation>(kHoverMs))
{
    setObjectName(QStringLiteral("agentCardTile"));
    face_ = new QWidget(this);
    // Lets the pointer through the face and its children, so hover and presses reach the tile
    // itself.
    face_->setAttribute(Qt::WA_TransparentForMouseEvents);
    showIcon();
    title_ = tileText(card_.title, typeStep::kSubtitle, face_, true);
    description_ = tileText(card_.description, typeStep::kBody, face_, false, descriptionLines(),
                            kTileDescriptionLineHeight);
    generatedIcon_ = new SvgIcon(QStringLiteral("assets/icons/24x/ai_generate_text.svg"),
                                 QSize(kTileCountIcon, kTileCountIcon), QColor(), face_);
    generated_ = tileText(QString::number(card_.generateCount), typeStep::kBodySmall, face_);
    likedIcon_ = new SvgIcon(QStringLiteral("assets/icons/24x/good_ouline_24px.svg"),
                             QSize(kTileCountIcon, kTileCountIcon), QColor(), face_);
    liked_ = tileText(QString::number(card_.likeCount), typeStep::kBodySmall, face_);
    costIcon_ = new SvgIcon(QStringLiteral("assets/icons/24x/ai_icon.svg"), QSize(kTileCostIcon, kTileCostIcon),
                            QColor(), face_);
    cost_ = tileText(agentCostLine(card_), typeStep::kBodySmall, face_, false, 1, std::nullopt,
                     [](const AppTheme& theme) { return theme.fixedColors.actionCardCost; });
    // Both steps are needed: placeFace moves the contents, and update redraws the background and
    // shadow beneath them. With one alone the two would drift apart during the rise.
    hover_->setOnTick([this] {
        placeFace();
        update();
    });
}

AgentCardTile::~AgentCardTile() = default;

// Replaces the icon widget outright, as AgentIcon takes its image sources only at construction.
// The first call comes from the constructor, where icon_ is null and the delete does nothing.
void AgentCardTile::showIcon()
{
    delete icon_;
    icon_ = new AgentIcon(card_.icon, card_.remoteIcon.valueOr(QString()), kTileIconSize, face_);
    // Beneath the texts, where the first child lies.
    icon_->lower();
    icon_->move(kTilePadding, kTilePadding);
    // Qt doesn't show a child added to a parent that is already visible. The call names QWidget
    // because AgentIcon's own show, which takes an image, hides the inherited one.
    if (face_->isVisible())
        icon_->QWidget::show();
}

// The value and the running state are both checked: an animation that has just started may still
// stand at 0, and a finished rise is no longer animating but stands above 0.
bool AgentCardTile::isAtRest() const
{
    return !isHovered() && !isPressed() && !isTapHeld() && hover_->value() == 0 && !hover_->isAnimating();
}

void AgentCardTile::showCard(AICard card, std::function<void()> onTap)
{
    // Compared before card_ is overwritten. An unchanged icon is kept, which avoids loading its
    // image again.
    const bool sameIcon = card.icon == card_.icon && card.remoteIcon == card_.remoteIcon;
    card_ = std::move(card);
    setOnTap(std::move(onTap));
    if (!sameIcon)
        showIcon();
    title_->setText(card_.title);
    description_->setText(card_.description);
    generated_->setText(QString::number(card_.generateCount));
    liked_->setText(QString::number(card_.likeCount));
    cost_->setText(agentCostLine(card_));
    // New texts have new widths and heights, and no resize event comes if the tile keeps its size.
    layoutFace();
    update();
}

// In the order left, top, right, bottom this is 4, 5, 4, 6, so a 248 by 225 cell gets a tile of
// 256 by 236.
QMargins AgentCardTile::tileRoom()
{
    return {kTileShadowSide, kRise, kTileShadowSide, kTileShadowDepth};
}

QSize AgentCardTile::sizeHint() const
{
    const QMargins room = tileRoom();
    return {kTileSize + room.left() + room.right(), kTileSize + room.top() + room.bottom()};
}

double AgentCardTile::riseOffset() const
{
    return kRise * hover_->value();
}

// Halfway through the hover the rise is 2.5 px, rounded to 3. At full rise the card moves up 5 px
// and just meets the tile's top edge, the room kept there.
QRect AgentCardTile::cardRect() const
{
    const QRect rest = rect().marginsRemoved(tileRoom());
    return rest.translated(0, -int(std::lround(riseOffset())));
}

QString AgentCardTile::titleText() const
{
    return title_->text();
}

QString AgentCardTile::descriptionText() const
{
    return description_->text();
}

QString AgentCardTile::countsText() const
{
    return generated_->text() + QLatin1Char(' ') + liked_->text();
}

QString AgentCardTile::costText() const
{
    return cost_->text();
}

// Only sets the animation going; the tick handler from the constructor does the moving and
// painting.
void AgentCardTile::hoverChanged(bool hovered)
{
    if (hovered)
        hover_->forward();
    else
        hover_->reverse();
}

void AgentCardTile::resizeEvent(QResizeEvent* event)
{
    TapArea::resizeEvent(event);
    // The face takes its new size first, because layoutFace measures from it.
    placeFace();
    layoutFace();
}

void AgentCardTile::placeFace()
{
    face_->setGeometry(cardRect());
}

// Works in the face's own coordinates, so the rise plays no part. The icon, title and description
// are stacked from the top, the price and counts from the bottom edge upwards.
void AgentCardTile::layoutFace()
{
    const int w = face_->width();
    const int h = face_->height();
    const int inner = w - 2 * kTilePadding;
    icon_->move(kTilePadding, kTilePadding);
    const int titleTop = kTilePadding + kTileIconSize + kTileGapBelowIcon;
    // The title's height depends on the width it gets, and the description starts below the
    // result.
    const int titleHeight = title_->heightForWidth(inner);
    title_->setGeometry(kTilePadding, titleTop, inner, titleHeight);
    const int descriptionTop = titleTop + titleHeight + kTileGapBelowTitle;
    description_->setGeometry(kTilePadding, descriptionTop, inner, kTileDescriptionBox);

    // The bottom lines, right-aligned: the price last, the counts above it.
    const int costTop = h - kTilePadding - kTileCostIcon;
    // Capped so that the price's icon and gap still fit within the padding; a longer price is cut
    // with an ellipsis.
    const int costWidth = std::min(cost_->sizeHint().width(), inner - kTileCostIcon - kTileIconTextGap);
    int right = w - kTilePadding;
    cost_->setGeometry(right - costWidth, costTop, costWidth, kTileCostIcon);
    costIcon_->move(right - costWidth - kTileIconTextGap - kTileCostIcon, costTop);

    const int countsTop = costTop - kTileGapAboveCost - kTileCountIcon;
    const int likedWidth = liked_->sizeHint().width();
    liked_->setGeometry(right - likedWidth, countsTop, likedWidth, kTileCountIcon);
    // right walks leftwards past each piece placed. A like count 20 px wide with a gap of 4 px,
    // say, moves it by 20 + 4 + 16 = 40, which is where the like icon starts.
    right -= likedWidth + kTileIconTextGap + kTileCountIcon;
    likedIcon_->move(right, countsTop);
    right -= kTileCountsGap;
    const int generatedWidth = generated_->sizeHint().width();
    generated_->setGeometry(right - generatedWidth, countsTop, generatedWidth, kTileCountIcon);
    right -= generatedWidth + kTileIconTextGap + kTileCountIcon;
    generatedIcon_->move(right, countsTop);
}

void AgentCardTile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const AppTheme& theme = themeOf(this);
    // The shadow deepens with the same value as the rise: 0 at rest, 3 halfway, 6 when fully
    // raised. Background and face both use cardRect, so they round to the same pixel.
    const int depth = int(std::lround(kTileShadowDepth * hover_->value()));
    paintRaisedCard(p, QRectF(cardRect()), kCornerRadius, depth, theme,
                    withOpacity(theme.colors.divider, kTileBorderOpacity));
}

} // namespace mofan
