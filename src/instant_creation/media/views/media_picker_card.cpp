/*
 * Draws a media card by rebuilding its whole content whenever refresh() runs, choosing between
 * skeleton, spinner, pictures and notice from the item count, the finished callback and whether
 * the wait for the image cache has ended. start() draws once and launches that wait, whose end
 * triggers another refresh(). Subclasses supply the count, the picture options and the viewer
 * through virtual methods, so they call start() only after their items are set. Clicks on pictures
 * return through openItem(), which checks the index first.
 */
#include "instant_creation/media/views/media_picker_card.h"

#include "core/state/run_detached.h"
#include "instant_creation/charts/views/empty_chart_notice.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/feedback/skeleton_boxes.h"
#include "kit/hover/tap_area.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/layout/wrap_layout.h"
#include "kit/text/card_heading.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace mofan {

namespace {

constexpr int kMediaCardPadding = MediaPickerCard::kPadding;
constexpr int kMediaCardSectionGap = spaceStep::kSm;
constexpr int kMediaCardTileGap = spaceStep::kSm;
// Two tiles a row reach both edges of the card, as the large picture does.
constexpr int kMediaCardTileColumnGap = MediaPickerCard::kPictureWidth - 2 * MediaPickerCard::kTileWidth;
constexpr int kMediaCardSpinner = 24;
constexpr int kMediaCardSkeletonRows = 2;
constexpr double kMediaCardMoreRadius = 4;

// The "查看更多" box in a tile's place.
class MediaCardMoreBox : public TapArea {
public:
    MediaCardMoreBox(const QString& text, std::function<void()> onTap) : TapArea(std::move(onTap)), text_(text)
    {
        setObjectName(QStringLiteral("mediaCardMore"));
    }
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const AppThemeColors colors = themeColorsOf(this);
        p.setPen(Qt::NoPen);
        // Hovering moves the background a tenth of the way towards the text colour, so the change
        // follows the current theme.
        p.setBrush(isHovered() ? lerpColor(colors.hoverBG3, colors.text, 0.1) : colors.hoverBG3);
        p.drawRoundedRect(QRectF(rect()), kMediaCardMoreRadius, kMediaCardMoreRadius);
        QFont f = font();
        f.setPixelSize(typeStep::kBody);
        p.setFont(f);
        p.setPen(colors.text);
        p.drawText(rect(), Qt::AlignCenter | Qt::TextDontClip, text_);
    }

private:
    QString text_;
};

} // namespace

MediaPickerCard::MediaPickerCard(Look look, std::function<bool()> isFinished, MediaViewerServices services,
                                 QWidget* parent)
    : QWidget(parent), look_(std::move(look)), isFinished_(std::move(isFinished)), services_(std::move(services))
{
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
}

MediaPickerCard::~MediaPickerCard() = default;

// Kept out of the constructor because refresh() calls itemCount(), which is pure virtual here and
// has no override to reach until the subclass is being constructed.
void MediaPickerCard::start()
{
    refresh();
    runDetached(waitForImageCache());
}

QCoro::Task<> MediaPickerCard::waitForImageCache()
{
    // The card may be deleted while the wait lasts, so after the suspension members are touched
    // only once this pointer has been checked.
    QPointer<MediaPickerCard> self(this);
    std::shared_ptr<AppCacheManager> manager = co_await mediaImageCache(services_);
    if (!self)
        co_return;
    self->cacheManager_ = manager;
    // Kept apart from the manager: a null manager still counts as ready, and the picture loader
    // then fetches directly.
    self->ready_ = true;
    self->refresh();
}

int MediaPickerCard::tileCount() const
{
    // The first item is the large picture: 5 items give 4 tiles, while 1 or 0 items give none.
    return itemCount() >= 2 ? itemCount() - 1 : 0;
}

void MediaPickerCard::refresh()
{
    if (content_) {
        layout_->removeWidget(content_);
        content_->hide();
        // Deferred deletion lets a handler still running inside the old content return before its
        // widgets go; hiding the content keeps it from showing beside the new one meanwhile.
        content_->deleteLater();
        content_ = nullptr;
    }
    // These point into the content just dropped and would dangle once it is deleted.
    pictures_.clear();
    more_ = nullptr;
    // Without a callback the creation counts as still running, so an empty card keeps its
    // skeleton.
    const bool finished = isFinished_ && isFinished_();
    const int count = itemCount();
    // Items win over the finished flag: with 3 items the card waits or shows them whether or not
    // the creation still runs. Only an empty list turns from skeleton to notice when the creation
    // finishes.
    if (!finished && count == 0) {
        face_ = Face::skeleton;
        content_ = buildSkeleton();
    } else if (count > 0 && !ready_) {
        face_ = Face::waiting;
        content_ = new QWidget(this);
        content_->setFixedWidth(kWidth);
        auto* box = new QVBoxLayout(content_);
        box->addWidget(new LoadingSpinner(kMediaCardSpinner, themeColorsOf(this).main1, 2), 0, Qt::AlignCenter);
    } else if (count > 0) {
        face_ = Face::items;
        content_ = buildItems();
    } else {
        face_ = Face::notice;
        content_ = buildNotice();
    }
    layout_->addWidget(content_, 0, Qt::AlignLeft | Qt::AlignTop);
}

QWidget* MediaPickerCard::buildSkeleton()
{
    auto* holder = new QWidget(this);
    holder->setObjectName(QStringLiteral("mediaCardSkeleton"));
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(kMediaCardPadding, kMediaCardPadding, kMediaCardPadding, kMediaCardPadding);
    column->setSpacing(SkeletonBoxes::kSpacing);
    auto* large = new SkeletonBoxes(1, kSkeletonLargeWidth, kSkeletonLargeHeight, holder);
    large->setFixedSize(kSkeletonLargeWidth, kSkeletonLargeHeight);
    column->addWidget(large, 0, Qt::AlignLeft);
    const int smallCount = 2 * kMediaCardSkeletonRows;
    // Wide enough for two boxes and the gap between them, which lays the 4 small boxes out in 2
    // rows.
    const int smallWidth = 2 * look_.skeletonTileWidth + SkeletonBoxes::kSpacing;
    auto* small = new SkeletonBoxes(smallCount, look_.skeletonTileWidth, kSkeletonSmallHeight, holder);
    small->setFixedSize(smallWidth, small->heightForWidth(smallWidth));
    column->addWidget(small, 0, Qt::AlignLeft);
    return holder;
}

// Called only with at least one item, as pictureOf(0) requires, and after the cache wait has
// ended, so cacheManager_ is already set for the loaders built here.
QWidget* MediaPickerCard::buildItems()
{
    auto* column = new QWidget(this);
    column->setObjectName(QStringLiteral("mediaCardItems"));
    column->setFixedWidth(kWidth);
    auto* box = new QVBoxLayout(column);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(kMediaCardSectionGap);

    auto* header = new CardHeading(materialIcon(look_.headerIcon, CardHeading::kIconSize, themeColorsOf(this).hint),
                                   look_.title,
                                   QMargins(kMediaCardPadding, kMediaCardPadding, kMediaCardPadding, kMediaCardPadding),
                                   column);
    header->titleLabel()->setObjectName(QStringLiteral("mediaCardTitle"));
    box->addWidget(header);

    QPointer<MediaPickerCard> self(this);
    // Each handler keeps its own index and a guarded pointer, so a click that arrives after the
    // card is gone does nothing.
    const auto opener = [self](int index) {
        return [self, index] {
            if (self)
                self->openItem(index);
        };
    };
    NetworkPicture* large = nullptr;
    MediaPictureOptions first = pictureOf(0);
    first.fit = NetworkPicture::Fit::fitWidth;
    first.playMarkSize = look_.largeMarkSize;
    first.onClick = opener(0);
    QWidget* largeBox = hoverMediaPicture(cacheManager_, first, &large);
    largeBox->setFixedWidth(kPictureWidth);
    // The pictures inside the padding the header has.
    auto* pictures = new QVBoxLayout;
    pictures->setContentsMargins(kMediaCardPadding, 0, kMediaCardPadding, 0);
    pictures->setSpacing(kMediaCardSectionGap);
    box->addLayout(pictures);
    pictures->addWidget(largeBox);
    pictures_.append(large);

    const int tiles = tileCount();
    if (tiles > 0) {
        auto* row = new QWidget(column);
        // The padding leaves 308 - 16 = 292 for the row; two tiles of 134 and the gap of 24 fill
        // it exactly, so a third tile starts a new line.
        auto* wrap = new WrapLayout(kMediaCardTileColumnGap, kMediaCardTileGap, row);
        wrap->setContentsMargins(0, 0, 0, 0);
        const int shown = std::min(kMaxTiles, tiles);
        for (int position = 0; position < shown; ++position) {
            // The fourth place goes to the box, not to a picture. With 4 items there are 3 tiles,
            // all pictures; with 5 there are 4, so items 1 to 3 are pictures and the box follows,
            // reading 5: the number of all items, not of the hidden ones.
            if (position == kMaxTiles - 1 && tiles >= kMaxTiles) {
                moreText_ = kMediaCardMoreText + QString::number(itemCount());
                auto* more = new MediaCardMoreBox(moreText_, opener(0));
                more->setFixedSize(kTileWidth, kTileHeight);
                wrap->addWidget(more);
                more_ = more;
                break;
            }
            // Item 0 is already the large picture, so the tiles start at item 1.
            const int index = position + 1;
            MediaPictureOptions options = pictureOf(index);
            options.playMarkSize = look_.tileMarkSize;
            options.onClick = opener(index);
            NetworkPicture* picture = nullptr;
            QWidget* tile = hoverMediaPicture(cacheManager_, options, &picture);
            tile->setFixedSize(kTileWidth, kTileHeight);
            wrap->addWidget(tile);
            pictures_.append(picture);
        }
        pictures->addWidget(row);
    }
    return column;
}

QWidget* MediaPickerCard::buildNotice()
{
    return new EmptyChartNotice(materialIcon(look_.noticeIcon, CardHeading::kIconSize, themeColorsOf(this).hint),
                                look_.noticeText, kNoticeWidth, kNoticeHeight, this);
}

void MediaPickerCard::openItem(int index)
{
    // The index was fixed when the picture was drawn, and other code may call this too, so one
    // outside the current list is ignored rather than passed to the viewer.
    if (index >= 0 && index < itemCount())
        openViewer(index);
}

} // namespace mofan
