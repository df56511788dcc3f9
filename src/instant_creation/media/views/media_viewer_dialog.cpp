/*
 * Builds the shared frame of the full-window viewers and keeps the large view, the tile borders
 * and the source chip in step with one selected index. Construction lays down only a spinner;
 * start() waits for the image cache, after which showContent() builds the heading, the large view,
 * the floating buttons and the lazy grid. From then on select() is the path by which the shown
 * item changes, for tile clicks and outside callers alike. Subclasses supply pages, tile pictures,
 * large views and buttons through virtual hooks, so start() has to run after their own items are
 * set.
 */
#include "instant_creation/media/views/media_viewer_dialog.h"

#include "core/state/run_detached.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/dialogs/viewer_heading.h"
#include "kit/dialogs/window_filling_surface.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/hover/circle_icon_button.h"
#include "kit/hover/hover_box.h"
#include "kit/hover/hover_tooltip.h"
#include "kit/icons/svg_icon.h"
#include "kit/scroll/lazy_tile_grid.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "media/views/source_link_chip.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QPointer>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr int kMediaViewerSectionGap = spaceStep::kMd;
constexpr int kMediaViewerTileGap = spaceStep::kSm;
constexpr int kMediaViewerSpinner = 40;
constexpr int kMediaViewerButton = 40;
constexpr int kMediaViewerButtonIcon = 24;
constexpr int kMediaViewerButtonGap = spaceStep::kSm;
constexpr int kMediaViewerButtonInset = spaceStep::kLg;
// The large view takes two shares of the row, the grid one.
constexpr int kMediaViewerLargeShare = 2;
constexpr int kMediaViewerGridShare = 1;

// A tile is the hover box that hoverMediaPicture returned, with the picture as its content. A null
// tile (one not built at the moment) or a widget of another type gives null, which callers must
// test for.
NetworkPicture* pictureInTile(QWidget* tile)
{
    auto* box = qobject_cast<HoverBox*>(tile);
    return box ? qobject_cast<NetworkPicture*>(box->content()) : nullptr;
}

} // namespace

// `initial` is stored unchecked, unlike the index given to select(), so it must be a valid index:
// showContent() passes it straight to the subclass hooks.
MediaViewerDialog::MediaViewerDialog(QString title, int count, int initial, MediaViewerServices services,
                                     std::function<void(int)> onSelected, QWidget* parent)
    : QWidget(parent), title_(std::move(title)), count_(count), selected_(initial), services_(std::move(services)),
      onSelected_(std::move(onSelected))
{
    stack_ = new QStackedLayout(this);
    auto* waiting = new QWidget(this);
    auto* waitingLayout = new QVBoxLayout(waiting);
    spinner_ = new LoadingSpinner(kMediaViewerSpinner, themeColorsOf(this).main1, 3, waiting);
    waitingLayout->addWidget(spinner_, 0, Qt::AlignCenter);
    stack_->addWidget(waiting);
}

MediaViewerDialog::~MediaViewerDialog() = default;

void MediaViewerDialog::start()
{
    runDetached(waitForImageCache());
}

QCoro::Task<> MediaViewerDialog::waitForImageCache()
{
    // The viewer can be closed and destroyed while the cache is awaited. The guarded pointer is a
    // local of the coroutine, so it can still be tested after that.
    QPointer<MediaViewerDialog> self(this);
    std::shared_ptr<AppCacheManager> manager = co_await mediaImageCache(services_);
    if (!self)
        co_return;
    self->cacheManager_ = manager;
    // A null manager gets here as well; the pictures then load by a plain download.
    self->ready_ = true;
    self->showContent();
}

void MediaViewerDialog::showContent()
{
    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    QPointer<MediaViewerDialog> self(this);
    heading_ = new ViewerHeading({.title = title_,
                                  .textColor = themeOf(this).fixedColors.mediaViewerText,
                                  .onClose = [self] {
                                      if (self)
                                          self->closeDialog();
                                  }},
                                 content);
    // Reads selected_ as it is now, so an item selected during the wait is the one shown first.
    heading_->setTrailing(new SourceLinkChip(sourcePageOf(selected_)));
    column->addWidget(heading_);

    auto* divider = new QFrame(content);
    divider->setFrameShape(QFrame::HLine);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(themeOf(this).status.neutral.name()));
    column->addWidget(divider);
    column->addSpacing(kMediaViewerSectionGap);

    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kMediaViewerSectionGap);
    largeHost_ = new QWidget(content);
    largeHost_->setObjectName(QStringLiteral("mediaViewerLarge"));
    // The host is a plain QWidget, so its resizes are watched from here to keep the buttons in
    // their corner. The filter is installed before buttonColumn_ exists, hence the null test in
    // eventFilter().
    largeHost_->installEventFilter(this);
    largeLayout_ = new QVBoxLayout(largeHost_);
    largeLayout_->setContentsMargins(0, 0, 0, 0);
    // The shares are stretch factors: of 900 free pixels the large view gets 600 and the grid 300,
    // as far as their size limits allow.
    row->addWidget(largeHost_, kMediaViewerLargeShare);

    // The grid calls back for a tile when it needs one, which can be long after this method has
    // returned; a tile 320 wide is 180 high.
    grid_ = new LazyTileGrid({.tileCount = count_,
                              .columns = kColumns,
                              .heightPerWidth = 9.0 / 16.0,
                              .spacing = kMediaViewerTileGap,
                              .buildTile = [this](int index) { return buildTile(index); }},
                             content);
    row->addWidget(grid_, kMediaViewerGridShare);
    column->addLayout(row, 1);

    // A child of the host but not in its layout, so it floats over the large view instead of
    // taking space beside it.
    buttonColumn_ = new QWidget(largeHost_);
    auto* buttons = new QVBoxLayout(buttonColumn_);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(kMediaViewerButtonGap);
    buttons_ = buildButtons();
    for (QWidget* button : buttons_)
        buttons->addWidget(button);

    stack_->addWidget(content);
    stack_->setCurrentWidget(content);
    // large_ is still null here, so a view is built without asking keepsLarge(); -1 says that no
    // item was shown before.
    showLarge(-1);
}

QWidget* MediaViewerDialog::buildTile(int index)
{
    MediaPictureOptions options = tilePictureOf(index);
    options.borderWidth = kTileBorder;
    QPointer<MediaViewerDialog> self(this);
    options.onClick = [self, index] {
        if (self)
            self->select(index);
    };
    NetworkPicture* picture = nullptr;
    QWidget* tile = hoverMediaPicture(cacheManager_, options, &picture);
    // A tile built by scrolling takes its frame from the selection of that moment, while
    // markTiles() updates the tiles that already exist. The border is equally wide on every tile
    // and only its colour changes, so selecting does not shift the picture.
    picture->setBorderColor(index == selected_ ? themeOf(this).fixedColors.mediaTileSelected : QColor(Qt::transparent));
    return tile;
}

NetworkPicture* MediaViewerDialog::tilePicture(int index) const
{
    return grid_ ? pictureInTile(grid_->tileWidget(index)) : nullptr;
}

SourceLinkChip* MediaViewerDialog::sourceChip() const
{
    return heading_ ? qobject_cast<SourceLinkChip*>(heading_->trailing()) : nullptr;
}

void MediaViewerDialog::markTiles()
{
    const QColor blue = themeOf(this).fixedColors.mediaTileSelected;
    for (const auto& [index, tile] : grid_->builtTiles()) {
        if (NetworkPicture* picture = pictureInTile(tile))
            picture->setBorderColor(index == selected_ ? blue : QColor(Qt::transparent));
    }
}

// `previous` is the index shown until now. The view in place stays when keepsLarge() accepts it
// for the new selection.
void MediaViewerDialog::showLarge(int previous)
{
    if (large_ && keepsLarge(previous, selected_))
        return;
    if (large_) {
        // The old view leaves the layout at once so that the new one gets its space, but is
        // deleted only from the event loop, since one of its own handlers may still be on the
        // stack.
        largeLayout_->removeWidget(large_);
        large_->hide();
        large_->deleteLater();
    }
    large_ = buildLarge(selected_);
    largeLayout_->addWidget(large_);
    // A new child is stacked above its siblings and would cover the buttons.
    buttonColumn_->raise();
}

void MediaViewerDialog::select(int index)
{
    // With five items, 0 to 4 pass and anything else is ignored without telling the owner.
    // Selecting the current item again passes too and does call onSelected.
    if (index < 0 || index >= count_)
        return;
    const int previous = selected_;
    selected_ = index;
    // Before the content exists there is nothing to update: the index is only recorded, and
    // showContent() starts from it.
    if (ready_) {
        showLarge(previous);
        markTiles();
        heading_->setTrailing(new SourceLinkChip(sourcePageOf(selected_)));
    }
    // Called last and through a local copy, so that a callback which destroys the viewer does not
    // destroy the function object it is running in.
    if (auto onSelected = onSelected_)
        onSelected(index);
}

void MediaViewerDialog::closeDialog()
{
    closeModalDialog(this);
}

bool MediaViewerDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == largeHost_ && event->type() == QEvent::Resize && buttonColumn_) {
        // The size is settled first, because the position is worked out back from the host's right
        // and bottom edges.
        buttonColumn_->adjustSize();
        buttonColumn_->move(largeHost_->width() - buttonColumn_->width() - kMediaViewerButtonInset,
                            largeHost_->height() - buttonColumn_->height() - kMediaViewerButtonInset);
        buttonColumn_->raise();
    }
    return QWidget::eventFilter(watched, event);
}

QWidget* MediaViewerDialog::actionButton(const QString& icon, const QString& tooltip, std::function<void()> onPressed)
{
    const FixedColors& fixed = themeOf(this).fixedColors;
    auto* button = new CircleIconButton(
        new SvgIcon(icon, QSize(kMediaViewerButtonIcon, kMediaViewerButtonIcon), fixed.mediaViewerText),
        kMediaViewerButton, std::move(onPressed));
    button->setColors(fixed.sourceChip, fixed.sourceChipHover);
    // Above the button: the buttons sit at the bottom of the view.
    return new HoverTooltip(tooltip, button, false);
}

QCoro::Task<> showMediaViewer(MediaViewerDialog* viewer, QWidget* context)
{
    // No face of its own: the viewer lies on the black barrier.
    auto* surface = new WindowFillingSurface(MediaViewerDialog::kWindowInset, false);
    auto* surfaceLayout = new QVBoxLayout(surface);
    surfaceLayout->setContentsMargins(0, 0, 0, 0);
    // The layout makes the surface the parent of the viewer, which is then destroyed with it.
    surfaceLayout->addWidget(viewer);
    // Named before the await: GCC 12 can free temporaries of an awaited call early.
    const std::function<void()> onClosed;
    const QColor barrier = themeOf(context).fixedColors.shade;
    const int inset = MediaViewerDialog::kWindowInset;
    co_await showModalDialog(surface, context, onClosed, ModalDismissal::byUser, barrier, inset);
}

} // namespace mofan
