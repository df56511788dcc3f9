/*
 * Lays out the avatar tiles in a sideways scroll area and works out from the scroll position which
 * tiles are near and which arrows show. Scrolling, a changed range and a resize all lead to
 * onScrolled, which settles both. An arrow click sets a start and a target, and the animation
 * moves the scroll bar between them, so a glide updates tiles and arrows just as a scroll by hand
 * does. A click on a tile only reports its path; the mark changes when setChosen is called.
 */
#include "virtual_humans/views/avatar_strip.h"

#include "kit/animation/clock_animation.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/painters/paint_raised_card.h"
#include "kit/scroll/plain_scroll_area.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace mofan {

namespace {
constexpr int kArrowButtonSize = 32;
constexpr int kArrowIconSize = 16;
constexpr int kArrowInset = spaceStep::kXs;

// A round button with an arrow, over one end of the strip.
class StripArrow : public QAbstractButton {
public:
    StripArrow(int codePoint, const QString& tooltip, QWidget* parent) : QAbstractButton(parent)
    {
        setFixedSize(kArrowButtonSize, kArrowButtonSize);
        setCursor(Qt::PointingHandCursor);
        setToolTip(tooltip);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        SvgIcon* icon = materialIcon(codePoint, kArrowIconSize);
        // Lets the mouse reach the button through the icon that lies over it.
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(icon, 0, Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppTheme& theme = themeOf(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(theme.colors.shader5, 1));
        painter.setBrush(theme.colorScheme().surface);
        // Half a pixel in on each side keeps the outline, 1 wide, inside the widget.
        painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
};
} // namespace

AvatarStrip::AvatarStrip(Params params, QWidget* parent) : QWidget(parent), params_(std::move(params))
{
    auto* row = new AvatarRow;
    auto* tiles = new QHBoxLayout(row);
    tiles->setContentsMargins(AvatarTile::kRoom, AvatarTile::kRoom, AvatarTile::kRoom, AvatarTile::kRoom);
    tiles->setSpacing(AvatarTile::kGap);
    for (int i = 0; i < params_.paths.size(); ++i) {
        const QString path = params_.paths[i];
        auto* tile = new AvatarTile(path, i < params_.tooltips.size() ? params_.tooltips[i] : QString(), params_.look,
                                    params_.chosenOnlyPlays);
        tile->setObjectName(QStringLiteral("avatar:") + QString::number(i));
        connect(tile, &QAbstractButton::clicked, this, [this, path] {
            if (params_.onChoose)
                params_.onChoose(path);
        });
        tiles->addWidget(tile);
    }
    area_ = plainScrollArea(row, Qt::Horizontal);
    area_->setParent(this);
    area_->setObjectName(QStringLiteral("avatarStrip"));
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A tile of 120 with 8 above and below makes 136, which leaves room for a raised tile's
    // shadow.
    setFixedHeight(AvatarTile::kSize + 2 * AvatarTile::kRoom);
    QScrollBar* bar = area_->horizontalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, [this] { onScrolled(); });
    // The range can change while the value stays put, for example when the row gets its width, and
    // the right arrow depends on it.
    connect(bar, &QScrollBar::rangeChanged, this, [this] { onScrolled(); });

    if (params_.arrows) {
        left_ = new StripArrow(material::kArrowBackIosNew, QStringLiteral("向左滚动"), this);
        left_->setObjectName(QStringLiteral("scrollLeft"));
        connect(left_, &QAbstractButton::clicked, this, [this] { scrollTowards(-1); });
        right_ = new StripArrow(material::kArrowForwardIos, QStringLiteral("向右滚动"), this);
        right_->setObjectName(QStringLiteral("scrollRight"));
        connect(right_, &QAbstractButton::clicked, this, [this] { scrollTowards(1); });
        glide_ = std::make_unique<ClockAnimation>(kScrollMs);
        glide_->setOnTick([this] {
            const double t = ClockAnimation::easeInOut().valueForProgress(glide_->value());
            // Eased progress places the bar between the two ends: from 100 to 250, an eased 0.5
            // gives 175.
            area_->horizontalScrollBar()->setValue(glideFrom_ + int(std::lround((glideTo_ - glideFrom_) * t)));
        });
    }
    // Settles the flags and the arrows once, as no signal need have come yet.
    onScrolled();
}

// Defined here because the header only declares ClockAnimation, and the unique_ptr needs the full
// type to delete it.
AvatarStrip::~AvatarStrip() = default;

void AvatarStrip::setChosen(const QString& path)
{
    for (AvatarTile* tile : tiles())
        tile->setChosen(tile->path() == path);
    // The row paints the shadow of a raised chosen tile, so it must repaint as well when the
    // choice moves.
    if (area_->widget())
        area_->widget()->update();
}

QList<AvatarTile*> AvatarStrip::tiles() const
{
    if (!area_->widget())
        return {};
    return area_->widget()->findChildren<AvatarTile*>(Qt::FindDirectChildrenOnly);
}

int AvatarStrip::builtTiles() const
{
    const QList<AvatarTile*> all = tiles();
    return int(std::count_if(all.begin(), all.end(), [](const AvatarTile* t) { return t->isBuilt(); }));
}

void AvatarStrip::scrollTowards(int direction)
{
    QScrollBar* bar = area_->horizontalScrollBar();
    // Starting from the bar's present value lets a click during a glide carry on from where the
    // strip is now.
    glideFrom_ = bar->value();
    // At 100 with a maximum of 180, a step right aims at 250 and is held to 180; a step left aims
    // at -50 and is held to 0.
    glideTo_ = std::clamp(glideFrom_ + direction * kScrollStep, 0, bar->maximum());
    // A strip without arrows has no animation and jumps to the target at once.
    if (!glide_) {
        bar->setValue(glideTo_);
        return;
    }
    glide_->setValue(0);
    glide_->forward();
}

void AvatarStrip::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The area gets its new size first, because onScrolled reads the viewport's width.
    area_->setGeometry(rect());
    placeArrows();
    onScrolled();
}

void AvatarStrip::onScrolled()
{
    const QScrollBar* bar = area_->horizontalScrollBar();
    const int left = bar->value();
    // When all tiles fit, the maximum is 0, both flags are false and both arrows hide.
    canScrollLeft_ = left > 0;
    canScrollRight_ = left < bar->maximum();
    // The arrows are made together, so testing one is enough.
    if (left_) {
        left_->setVisible(canScrollLeft_);
        right_->setVisible(canScrollRight_);
        left_->raise();
        right_->raise();
    }
    const int width = area_->viewport()->width();
    // One tile on either side is near enough to build.
    const int margin = AvatarTile::kSize + AvatarTile::kGap;
    for (AvatarTile* tile : tiles()) {
        const QRect g = tile->geometry();
        // Tile positions and the bar's value share the row's coordinates. At value 0 and width
        // 400, a tile whose left edge is at 400 plus the margin still counts as near, and one
        // pixel further does not. Without a width no tile is near, so none builds its animation.
        tile->setNear(width > 0 && g.right() >= left - margin && g.left() <= left + width + margin);
    }
}

void AvatarStrip::placeArrows()
{
    if (!left_)
        return;
    // With a height of 136 and a button of 32, the arrows sit 52 from the top.
    const int y = (height() - kArrowButtonSize) / 2;
    left_->move(kArrowInset, y);
    right_->move(width() - kArrowButtonSize - kArrowInset, y);
}

} // namespace mofan
