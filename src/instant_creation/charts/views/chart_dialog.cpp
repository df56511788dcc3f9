/*
 * Shows a spinner page at construction, then swaps in the full content once an asynchronous wait
 * ends. The content pairs one large chart with a scrolling column of thumbnails built from the
 * same chart list, so tiles_ and params_.charts share their order. After that, every change of
 * chart runs through select, which rebuilds the large view, recolours the tile borders and then
 * tells the caller.
 */
#include "instant_creation/charts/views/chart_dialog.h"

#include "core/cloud/app_cache_manager.h"
#include "core/state/run_detached.h"
#include "instant_creation/charts/views/chart_thumbnail.h"
#include "instant_creation/charts/views/chart_zoom_view.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/dialogs/viewer_heading.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr int kChartDialogSectionGap = spaceStep::kMd;
constexpr int kChartDialogTileSpacing = spaceStep::kSm;
constexpr int kChartDialogTileRadius = 4;
constexpr int kChartDialogTileBorder = 3;
constexpr int kChartDialogSpinner = 40;

// Keeps its tiles 16:9 at the width the list gives them.
class ChartDialogTileList : public QWidget {
public:
    explicit ChartDialogTileList(QWidget* parent = nullptr) : QWidget(parent)
    {
        layout_ = new QVBoxLayout(this);
        layout_->setContentsMargins(0, 0, 0, 0);
        layout_->setSpacing(kChartDialogTileSpacing);
        layout_->addStretch(1);
    }
    // Inserts before the trailing stretch, which keeps the tiles packed at the top: with two tiles
    // the count is 3, so the next goes in at index 2. Heights are set only on a resize, so a tile
    // added later keeps its own height until the next one.
    void addTile(QWidget* tile) { layout_->insertWidget(layout_->count() - 1, tile); }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        for (int i = 0; i < layout_->count(); ++i) {
            // The stretch item has no widget and is skipped. A list 320 wide gives tiles 180 high.
            if (QWidget* tile = layout_->itemAt(i)->widget())
                tile->setFixedHeight(width() * 9 / 16);
        }
    }

private:
    QVBoxLayout* layout_ = nullptr;
};

} // namespace

ChartDialog::ChartDialog(Params params, QWidget* parent) : QWidget(parent), params_(std::move(params))
{
    // Reads params_, since params has already been moved from.
    selected_ = params_.initial;
    stack_ = new QStackedLayout(this);
    auto* waiting = new QWidget(this);
    auto* waitingLayout = new QVBoxLayout(waiting);
    spinner_ = new LoadingSpinner(kChartDialogSpinner, themeColorsOf(this).main1, 3, waiting);
    waitingLayout->addWidget(spinner_, 0, Qt::AlignCenter);
    stack_->addWidget(waiting);
    // Must come last: a QCoro task starts running at once, so a wait that ends without suspending
    // builds the content inside this constructor and needs stack_.
    runDetached(waitUntilReady());
}

QCoro::Task<> ChartDialog::waitUntilReady()
{
    // The dialog can be destroyed during the wait, so no member may be touched after the co_await
    // until this pointer has been checked.
    QPointer<ChartDialog> self(this);
    // The copy lives in the coroutine frame, so the callable outlasts the dialog while its task is
    // pending.
    const ImageCacheWait wait = params_.waitForImageCache;
    if (wait)
        co_await wait();
    else
        co_await awaitImageCacheReady();
    if (!self)
        co_return;
    self->ready_ = true;
    self->showContent();
}

void ChartDialog::showContent()
{
    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    QPointer<ChartDialog> self(this);
    auto* heading = new ViewerHeading({.title = params_.topic, .onClose = [self] {
                                           if (self)
                                               self->closeDialog();
                                       }},
                                      content);
    heading->titleLabel()->setObjectName(QStringLiteral("chartDialogTopic"));
    heading->closeButton()->setObjectName(QStringLiteral("chartDialogClose"));
    // Set only here, so closeButton() is null until the content exists.
    close_ = heading->closeButton();
    column->addWidget(heading);

    auto* divider = new QFrame(content);
    divider->setFrameShape(QFrame::HLine);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(themeOf(this).status.neutral.name()));
    column->addWidget(divider);
    column->addSpacing(kChartDialogSectionGap);

    auto* row = new QHBoxLayout();
    row->setSpacing(kChartDialogSectionGap);
    row->setContentsMargins(0, 0, 0, 0);
    largeHost_ = new QWidget(content);
    largeHost_->setCursor(Qt::PointingHandCursor);
    largeLayout_ = new QVBoxLayout(largeHost_);
    largeLayout_->setContentsMargins(0, 0, 0, 0);
    row->addWidget(largeHost_, 2);

    auto* scroll = new QScrollArea(content);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Created without a parent because setWidget below hands it to the scroll area.
    auto* list = new ChartDialogTileList();
    for (const Ref<ChartItem>& item : params_.charts) {
        auto* tile = new ChartThumbnail(buildChart(*item, ChartConfig::thumbnail(), params_.services),
                                        {.cornerRadius = kChartDialogTileRadius,
                                         .borderWidth = kChartDialogTileBorder,
                                         .onPressed = [self, item] {
                                             if (self)
                                                 self->select(item);
                                         }});
        list->addTile(tile);
        tiles_.append(tile);
    }
    scroll->setWidget(list);
    row->addWidget(scroll, 1);
    column->addLayout(row, 1);

    stack_->addWidget(content);
    // Adding a second page leaves the spinner page current, so the switch has to be explicit.
    stack_->setCurrentWidget(content);
    showLarge();
    markSelectedTile();
}

// Also serves the first display, when there is no old view to remove. With no selection both
// pointers stay null and the large area is empty.
void ChartDialog::showLarge()
{
    if (zoom_) {
        largeLayout_->removeWidget(zoom_);
        // Deferred deletion lets any event handler of the old view that is still running finish
        // first.
        zoom_->deleteLater();
        zoom_ = nullptr;
        large_ = nullptr;
    }
    if (!selected_)
        return;
    large_ = buildChart(*selected_, ChartConfig::large(), params_.services);
    zoom_ = new ChartZoomView(large_, largeHost_);
    largeLayout_->addWidget(zoom_);
}

void ChartDialog::markSelectedTile()
{
    // Pairs tiles and charts by index. A chart listed twice has both its tiles marked.
    for (qsizetype i = 0; i < tiles_.size() && i < params_.charts.size(); ++i)
        tiles_.at(i)->setBorderColor(params_.charts.at(i) == selected_ ? themeOf(this).fixedColors.mediaTileSelected
                                                                           : QColor(Qt::transparent));
}

void ChartDialog::closeDialog()
{
    closeModalDialog(this);
}

// Before the content is ready this only stores the choice, which showContent then picks up.
// Choosing the current chart again still rebuilds the large view and calls onSelected.
void ChartDialog::select(const Ref<ChartItem>& item)
{
    selected_ = item;
    if (ready_) {
        showLarge();
        markSelectedTile();
    }
    // Called last, so the callback already sees the new selection through the accessors.
    if (params_.onSelected)
        params_.onSelected(item);
}

} // namespace mofan
