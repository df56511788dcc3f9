/*
 * Lays the files out as tiles in a scroll area and passes taps and the button's press on as
 * signals. setResources matches the new list against the tiles at hand, creates and deletes only
 * the difference, and then sets selection and button. layoutTiles computes every position from the
 * viewport's width, after a changed list as well as after a resize. Scrolling to the end is
 * animated by a clock animation whose tick moves the scroll bar.
 */
#include "files/views/resource_grid.h"

#include "files/views/resource_tile.h"
#include "kit/animation/clock_animation.h"
#include "kit/buttons/general_button.h"
#include "kit/icons/svg_icon.h"
#include "kit/theme/spacing_steps.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace mofan {

namespace {

constexpr double kTileAspect = 11.0 / 9.0; // height / width
constexpr int kLoadMoreIconSize = 18;
constexpr int kLoadMoreMargin = spaceStep::kSm;

} // namespace

ResourceGrid::ResourceGrid(QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kLoadMoreMargin);
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    // The area does not size the content itself; layoutTiles has to do it, or the scroll range
    // would be wrong.
    scroll_->setWidgetResizable(false);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll_->viewport()->setAutoFillBackground(false);
    content_ = new QWidget;
    content_->setAutoFillBackground(false);
    scroll_->setWidget(content_);
    column->addWidget(scroll_, 1);

    GeneralButton::Params more;
    more.type = ButtonType::text;
    more.text = QStringLiteral("加载更多");
    more.icon = new SvgIcon(QStringLiteral("assets/icons/24x/ai_find_more.svg"), QSize(kLoadMoreIconSize, kLoadMoreIconSize));
    more.onPressed = [this] { Q_EMIT loadMoreRequested(); };
    loadMore_ = new GeneralButton(std::move(more), this);
    column->addWidget(loadMore_, 0, Qt::AlignHCenter);
    loadMore_->hide();

    scrollAnimation_ = new ClockAnimation(kScrollMs);
    scrollAnimation_->setOnTick([this] {
        QScrollBar* bar = scroll_->verticalScrollBar();
        const double t = ClockAnimation::easeOut().valueForProgress(scrollAnimation_->value());
        // The maximum is read again at each tick, so the scroll still reaches the end if the
        // content grows on the way. From 200 to a maximum of 1000, an eased value of 0.5 gives
        // 600.
        bar->setValue(scrollFrom_ + static_cast<int>(std::lround((bar->maximum() - scrollFrom_) * t)));
    });
}

ResourceGrid::~ResourceGrid()
{
    // The animation has no parent to delete it. It goes here, while the scroll bar its tick uses
    // still exists.
    delete scrollAnimation_;
}

void ResourceGrid::setResources(const UserResourceList& resources, const OrderedSet<UserResource>& selected,
                                bool hasMore)
{
    if (resources != resources_) {
        // Tiles of objects still listed stay (their pictures are loaded).
        QList<ResourceTile*> kept;
        for (const UserResource& resource : resources) {
            ResourceTile* tile = nullptr;
            for (qsizetype i = 0; i < tiles_.size(); ++i) {
                if (tiles_[i] && tiles_[i]->resource() == resource) {
                    tile = tiles_[i];
                    // A tile that is taken leaves a null in its slot. An object listed twice thus
                    // gets two tiles, and what remains in tiles_ at the end is exactly what is no
                    // longer listed; deleting the nulls does nothing.
                    tiles_[i] = nullptr;
                    break;
                }
            }
            if (!tile) {
                tile = new ResourceTile(resource, content_);
                connect(tile, &ResourceTile::tapped, this,
                        [this, resource](Qt::KeyboardModifiers modifiers) { Q_EMIT tileTapped(resource, modifiers); });
                connect(tile, &ResourceTile::doubleTapped, this,
                        [this, resource] { Q_EMIT tileDoubleTapped(resource); });
                // A child added to a parent that is already visible stays hidden until it is
                // shown.
                tile->show();
            }
            kept.append(tile);
        }
        for (ResourceTile* gone : tiles_)
            delete gone;
        tiles_ = kept;
        resources_ = resources;
        layoutTiles();
    }
    for (ResourceTile* tile : tiles_)
        tile->setSelected(selected.contains(tile->resource()));
    loadMore_->setVisible(hasMore);
}

void ResourceGrid::scrollToEnd()
{
    // Noted before the animation is reset, since the tick reckons from this place; a call during a
    // running scroll starts over from where the bar is now.
    scrollFrom_ = scroll_->verticalScrollBar()->value();
    scrollAnimation_->setValue(0);
    scrollAnimation_->forward();
}

void ResourceGrid::scrollToTop()
{
    // Stopped first, or the next tick would pull the bar down again.
    scrollAnimation_->stop();
    scroll_->verticalScrollBar()->setValue(0);
}

void ResourceGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutTiles();
}

void ResourceGrid::layoutTiles()
{
    const int available = std::max(1, scroll_->viewport()->width() - scroll_->verticalScrollBar()->sizeHint().width());
    // Rounding up keeps tiles within the largest width. With 800 available and a spacing of 8, 808
    // / 188 is 4.3, so 5 columns of (800 - 32) / 5 = 153.6, each 188 high.
    const int columns = std::max(1, static_cast<int>(std::ceil(double(available + kSpacing) / (kMaxTileWidth + kSpacing))));
    const double tileWidth = double(available - kSpacing * (columns - 1)) / columns;
    const int tileHeight = static_cast<int>(std::lround(tileWidth * kTileAspect));
    for (qsizetype i = 0; i < tiles_.size(); ++i) {
        const int row = static_cast<int>(i / columns), col = static_cast<int>(i % columns);
        // Each place is rounded from the exact width, so errors do not add up along a row: column
        // 4 starts at 646.4, rounded to 646, and with its width cut to 153 ends at 799 of 800.
        const int x = static_cast<int>(std::lround(col * (tileWidth + kSpacing)));
        tiles_[i]->setGeometry(x, row * (tileHeight + kSpacing), static_cast<int>(tileWidth), tileHeight);
    }
    const int rows = static_cast<int>((tiles_.size() + columns - 1) / columns);
    // The last row has no gap below it: 12 tiles in 5 columns make 3 rows and 3 * 196 - 8 = 580.
    // An empty list would give -8, hence the 0.
    content_->resize(available, std::max(0, rows * (tileHeight + kSpacing) - kSpacing));
}

} // namespace mofan
