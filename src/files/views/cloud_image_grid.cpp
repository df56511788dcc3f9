/*
 * Shows a resource list as a scrolled grid while building tile widgets just for the rows in view
 * and one row ahead. A change to the list, the end row or the grid's size goes through relayout,
 * which sets the scroll range and then places tiles; a scroll places them directly and then checks
 * how near the end is. A tile sits either in tiles_ under its list position or hidden in spare_,
 * waiting to be bound again. Bound tiles take their picture from the grid's cache or load it with
 * the grid's loader and put the result into that cache. Check marks are looked up in the grid at
 * paint time, so tiles hold no checked state.
 */
#include "files/views/cloud_image_grid.h"

#include "core/state/run_detached.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/secondary_text.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollBar>
#include <QSignalBlocker>

#include <cmath>

namespace mofan {

namespace {

constexpr double kCloudImageTileRadius = 6;
constexpr int kCloudImageSpinnerSize = 24;
constexpr int kCloudImageCheckSize = 20;
constexpr int kCloudImageCheckInset = 6;
// Pictures kept for tiles built again (the cost is their scaled size).
constexpr int kCloudImagePicturesKept = 300;
constexpr int kCloudImageRetrySize = typeStep::kCaption;

// "加载失败，点击重试" under the last row; the primary colour under the pointer.
class CloudImageRetryRow : public TapArea {
public:
    CloudImageRetryRow(std::function<void()> onTap, QWidget* parent) : TapArea(std::move(onTap), parent)
    {
        setObjectName(QStringLiteral("cloudImageRetryRow"));
        // The text is painted and not held by a label, so assistive tools get it from this name.
        setAccessibleName(CloudImageGrid::kRetryText);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QFont f = font();
        f.setPixelSize(kCloudImageRetrySize);
        painter.setFont(f);
        painter.setPen(isHovered() ? themeColorsOf(this).primary : secondaryTextColor(themeOf(this)));
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip, CloudImageGrid::kRetryText);
    }
};

} // namespace

CloudImageGrid::CloudImageGrid(PictureLoader loader, QWidget* parent)
    : QAbstractScrollArea(parent), loader_(std::move(loader)), pictures_(kCloudImagePicturesKept)
{
    setObjectName(QStringLiteral("cloudImageGrid"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    // The spinner and the retry row are children of the viewport, like the tiles, so all of them
    // are placed in the same scrolled coordinates.
    spinner_ = new LoadingSpinner(kCloudImageSpinnerSize, themeColorsOf(this).primary, 2, viewport());
    spinner_->hide();
    retry_ = new CloudImageRetryRow([this] { Q_EMIT retryRequested(); }, viewport());
    retry_->hide();
}

CloudImageGrid::~CloudImageGrid() = default;

void CloudImageGrid::setResources(const UserResourceList& resources)
{
    // When a page is appended the earlier positions compare equal, so their tiles stay bound and
    // keep their pictures.
    if (resources == resources_)
        return;
    // Tiles whose place now holds another object are bound anew.
    for (auto it = tiles_.begin(); it != tiles_.end();) {
        const int index = it.key();
        // This compares with the old list, so it has to run before resources_ is replaced.
        // placeTiles binds only positions missing from tiles_; a changed tile left there would go
        // on showing the old resource.
        if (index >= resources.size() || index >= resources_.size() || !(resources[index] == resources_[index])) {
            it.value()->hide();
            spare_.append(it.value());
            it = tiles_.erase(it);
        } else {
            ++it;
        }
    }
    resources_ = resources;
    relayout();
}

void CloudImageGrid::showList(const UserResourceList& resources)
{
    // Quietly to the top first: the old list's tiles are not placed there
    // again, and where it was scrolled says nothing of the new one's end.
    // The tiles are placed below from the value alone.
    {
        const QSignalBlocker quiet(verticalScrollBar());
        verticalScrollBar()->setValue(0);
    }
    // setResources returns early for an equal list, which would leave the tiles where the old
    // scroll offset put them, so they are placed again here.
    if (resources == resources_)
        relayout();
    else
        setResources(resources);
}

void CloudImageGrid::setPageState(bool loading, bool failed)
{
    if (loadingMore_ == loading && pageFailed_ == failed)
        return;
    loadingMore_ = loading;
    pageFailed_ = failed;
    relayout();
}

void CloudImageGrid::setChecked(const QSet<QString>& objectKeys)
{
    // Tiles built or shown later need no notice: they ask isChecked when they paint.
    checked_ = objectKeys;
    for (CloudImageTile* tile : std::as_const(tiles_))
        tile->update();
}

QList<CloudImageTile*> CloudImageGrid::builtTiles() const
{
    QList<CloudImageTile*> out;
    // A QHash gives its keys in no particular order, hence the sort by index below.
    for (int index : tiles_.keys())
        out.append(tiles_.value(index));
    std::sort(out.begin(), out.end(), [](CloudImageTile* a, CloudImageTile* b) { return a->index() < b->index(); });
    return out;
}

QSize CloudImageGrid::tileSize() const
{
    // With a viewport 620 wide, (620 - 20) / 3 gives tiles 200 wide and 150 high, the name line
    // included. The lower bound of 1 keeps rowHeight at 17 or more, so placeTiles can divide by it
    // even before the grid has a width.
    const int width = std::max(1, (viewport()->width() - (kColumns - 1) * kColumnGap) / kColumns);
    return {width, std::max(1, width * 3 / 4)};
}

int CloudImageGrid::rowHeight() const
{
    return tileSize().height() + kRowGap;
}

int CloudImageGrid::contentHeight() const
{
    // Rounds up to whole rows: 7 resources make (7 + 2) / 3 = 3 rows. With rows of 166 that is 3 *
    // 166 - 16 = 482, as no gap follows the last row, and 522 with the end row.
    const int rows = (static_cast<int>(resources_.size()) + kColumns - 1) / kColumns;
    int height = rows > 0 ? rows * rowHeight() - kRowGap : 0;
    if (loadingMore_ || pageFailed_)
        height += kSpinnerRow;
    return height;
}

void CloudImageGrid::scrollTo(int offset)
{
    verticalScrollBar()->setValue(offset);
}

QImage CloudImageGrid::cachedPicture(const QString& key) const
{
    // The cache owns the object and may drop it at a later insert, so a copy of the image is
    // handed out and not the pointer.
    const QImage* picture = pictures_.object(key);
    return picture ? *picture : QImage();
}

void CloudImageGrid::storePicture(const QString& key, const QImage& picture)
{
    // The cache takes ownership of the new image. Each costs 1, so the limit counts pictures, not
    // bytes; once it is full, an insert drops the least recently used one.
    pictures_.insert(key, new QImage(picture), 1);
}

void CloudImageGrid::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

void CloudImageGrid::scrollContentsBy(int, int)
{
    // The deltas are ignored because placeTiles works from the bar's absolute value. showList
    // moves the bar with its signals blocked, a jump that is not reported here.
    placeTiles();
    checkNearEnd();
}

void CloudImageGrid::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    // The spinner was handed its colour when built. Tiles and the retry row look theirs up at each
    // paint.
    if (event->type() == QEvent::PaletteChange)
        spinner_->setColor(themeColorsOf(this).primary);
}

void CloudImageGrid::relayout()
{
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    bar->setSingleStep(std::max(1, rowHeight() / 4));
    // Content 522 high in a viewport of 400 gives the range 0 to 122. A shorter list can pull the
    // value back here, so tiles are placed after it.
    bar->setRange(0, std::max(0, contentHeight() - viewport()->height()));
    placeTiles();
}

void CloudImageGrid::placeTiles()
{
    const int count = static_cast<int>(resources_.size());
    const int offset = verticalScrollBar()->value();
    const QSize tile = tileSize();
    const int row = rowHeight();
    int first = 0;
    int last = -1;
    if (count > 0 && viewport()->height() > 0) {
        // With rows of 166, an offset of 400 and a viewport of 500, firstRow is 2 and lastRow is
        // 899 / 166 + 1 = 6, so positions 6 to 20 get tiles if the list is that long. An empty
        // list keeps last at -1, which frees all tiles.
        const int firstRow = offset / row;
        const int lastRow = (offset + viewport()->height() - 1) / row + 1; // one row ahead
        first = firstRow * kColumns;
        last = std::min(count - 1, (lastRow + 1) * kColumns - 1);
    }
    // Tiles out of range are freed before new ones are needed, so a scroll reuses them and a
    // widget is created only when none is spare.
    for (auto it = tiles_.begin(); it != tiles_.end();) {
        if (it.key() < first || it.key() > last) {
            it.value()->hide();
            spare_.append(it.value());
            it = tiles_.erase(it);
        } else {
            ++it;
        }
    }
    for (int index = first; index <= last; ++index) {
        CloudImageTile* built = tiles_.value(index);
        if (!built) {
            built = spare_.isEmpty() ? new CloudImageTile(this) : spare_.takeLast();
            // A spare tile was connected when first built; the unique connection keeps a reused
            // one from reporting a tap twice.
            connect(built, &CloudImageTile::tapped, this, &CloudImageGrid::tileTapped, Qt::UniqueConnection);
            built->bind(index, resources_[index]);
            tiles_.insert(index, built);
        }
        const int column = index % kColumns;
        const QRect box(column * (tile.width() + kColumnGap), (index / kColumns) * row - offset, tile.width(),
                        tile.height());
        if (built->geometry() != box)
            built->setGeometry(box);
        if (!built->isVisible())
            built->show();
    }
    if (loadingMore_) {
        spinner_->setGeometry((viewport()->width() - kCloudImageSpinnerSize) / 2,
                              endRowTop() + (kSpinnerRow - kCloudImageSpinnerSize) / 2, kCloudImageSpinnerSize,
                              kCloudImageSpinnerSize);
        spinner_->show();
        // Tiles created later stack above older siblings, so the spinner is raised each time.
        spinner_->raise();
    } else {
        spinner_->hide();
    }
    if (pageFailed_ && !loadingMore_) {
        retry_->setGeometry(0, endRowTop(), viewport()->width(), kSpinnerRow);
        retry_->show();
        retry_->raise();
    } else {
        retry_->hide();
    }
}

int CloudImageGrid::endRowTop() const
{
    const int rows = (static_cast<int>(resources_.size()) + kColumns - 1) / kColumns;
    return (rows > 0 ? rows * rowHeight() - kRowGap : 0) - verticalScrollBar()->value();
}

void CloudImageGrid::checkNearEnd()
{
    const QScrollBar* bar = verticalScrollBar();
    // With a maximum of 122, a value of 22 or more is near the end. The signal repeats with each
    // scroll inside that distance, so the receiver must bear repeats. A list that fits the
    // viewport has a maximum of 0 and emits nothing.
    if (bar->maximum() > 0 && bar->maximum() - bar->value() <= kLoadMoreDistance)
        Q_EMIT nearEnd();
}

CloudImageTile::CloudImageTile(CloudImageGrid* grid) : TapArea({}, grid->viewport()), grid_(grid)
{
    setObjectName(QStringLiteral("cloudImageTile"));
    // The index is read at the tap, so a reused tile reports its present position.
    setOnTap([this] { Q_EMIT tapped(index_); });
}

void CloudImageTile::bind(int index, const UserResource& resource)
{
    index_ = index;
    // The index is already updated, as the same resource may have moved. A tile whose picture did
    // not arrive goes on and tries again.
    if (resource_ == resource && (!picture_.isNull() || resource_->ossKey.isEmpty()))
        return;
    resource_ = resource;
    // Needed even when the cache has the new picture: a load still under way for the earlier
    // resource would otherwise replace it.
    pictureLoads_.supersede();
    const QString key = resource_->ossKey;
    picture_ = grid_->cachedPicture(key);
    setAccessibleName(nameText());
    update();
    if (picture_.isNull() && !key.isEmpty() && grid_->loader())
        runDetached(loadPicture(key, pictureLoads_.take()));
}

QCoro::Task<> CloudImageTile::loadPicture(QString key, RequestOrder::Ticket load)
{
    QPointer<CloudImageTile> self(this);
    // The loader is copied into the coroutine, which may outlast the tile and the grid.
    const CloudImageGrid::PictureLoader loader = grid_->loader();
    const QImage image = co_await loader(key);
    // The tile may be gone after the wait, so self is tested before its members. A superseded
    // result is dropped without being cached.
    if (!self || !self->pictureLoads_.isLatest(load) || image.isNull())
        co_return;
    // Kept at the size tiles show it, so scrolling back costs no decoding.
    const QSize box = self->grid_->tileSize() * self->devicePixelRatioF();
    // For a tile of 200 x 150 at a pixel ratio of 1, a 4000 x 3000 picture is kept as 400 x 300,
    // twice the tile's size; one of 350 x 250 is kept as it is.
    const QImage shown = image.width() > box.width() * 2 || image.height() > box.height() * 2
        ? image.scaled(box * 2, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)
        : image;
    self->grid_->storePicture(key, shown);
    self->picture_ = shown;
    self->update();
}

QString CloudImageTile::nameText() const
{
    return resource_ ? resource_->fileName : QString();
}

bool CloudImageTile::isChecked() const
{
    return resource_ && grid_->isChecked(resource_->ossKey);
}

void CloudImageTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const AppThemeColors& colors = themeColorsOf(this);
    const QRectF field(0, 0, width(), std::max(0, height() - CloudImageGrid::kNameHeight));
    QPainterPath shape;
    shape.addRoundedRect(field, kCloudImageTileRadius, kCloudImageTileRadius);
    painter.fillPath(shape, colors.bg1);
    if (!picture_.isNull()) {
        // The clip is for the picture alone; left in place it would cut away the name, which lies
        // below the field.
        painter.save();
        painter.setClipPath(shape);
        // Cover: the picture fills the field, cut at the longer side.
        const QSizeF scaled = QSizeF(picture_.size()).scaled(field.size(), Qt::KeepAspectRatioByExpanding);
        // A 400 x 300 picture in a 200 x 130 field scales to 200 x 150 and starts at -10, losing
        // 10 at the top and at the bottom.
        const QRectF target(field.center().x() - scaled.width() / 2, field.center().y() - scaled.height() / 2,
                            scaled.width(), scaled.height());
        painter.drawImage(target, picture_);
        painter.restore();
    }
    const bool checked = isChecked();
    if (isHovered() || checked) {
        // No brush is set yet, so this draws just the outline. Checked wins over hovered.
        painter.setPen(QPen(checked ? colors.primary : colors.divider, checked ? 2 : 1));
        painter.drawPath(shape);
    }
    if (checked) {
        const QRectF mark(field.right() - kCloudImageCheckInset - kCloudImageCheckSize, kCloudImageCheckInset,
                          kCloudImageCheckSize, kCloudImageCheckSize);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colors.primary);
        painter.drawEllipse(mark);
        QPen tick(themeOf(this).fixedColors.onFill, 2);
        tick.setCapStyle(Qt::RoundCap);
        tick.setJoinStyle(Qt::RoundJoin);
        painter.setPen(tick);
        painter.setBrush(Qt::NoBrush);
        // The tick's corners are fractions of the circle, so they follow its size.
        const QPointF points[] = {{mark.left() + mark.width() * 0.27, mark.top() + mark.height() * 0.52},
                                  {mark.left() + mark.width() * 0.44, mark.top() + mark.height() * 0.68},
                                  {mark.left() + mark.width() * 0.74, mark.top() + mark.height() * 0.36}};
        painter.drawPolyline(points, 3);
    }
    QFont f = font();
    f.setPixelSize(typeStep::kCaption);
    painter.setFont(f);
    painter.setPen(colors.text);
    const QRect nameBox(0, static_cast<int>(field.bottom()), width(), CloudImageGrid::kNameHeight);
    painter.drawText(nameBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     QFontMetrics(f).elidedText(nameText(), Qt::ElideRight, nameBox.width()));
}

} // namespace mofan
