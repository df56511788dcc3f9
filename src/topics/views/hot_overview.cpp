/*
 * Builds the overview body as three stacked widgets, spinner, error text and content, and shows
 * one of them for each state the bloc sends. The constructor makes the fixed frame, and the
 * carousel and cards come later, in showData, once there is hot data. Each state goes through
 * render, which drops those that change nothing it compares, picks the widget and calls showData
 * before the content is brought up. The upper row takes its size from the window rather than from
 * its own contents, while the card grid works out its columns and height from the width it is
 * given.
 */
#include "topics/views/hot_overview.h"

#include "topics/models/hot_carousel_slide.h"
#include "topics/models/hot_sources.h"
#include "topics/state/index_bloc.h"
#include "topics/views/hot_carousel.h"
#include "topics/views/hot_collections_panel.h"
#include "topics/views/hot_source_logo.h"
#include "topics/views/hot_surface_box.h"
#include "topics/views/hot_topic_card.h"
#include "topics/views/hot_topic_pages.h"

#include "core/clock/clock.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/layout/centred_box.h"
#include "kit/scroll/plain_scroll_area.h"
#include "kit/text/general_text.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/type_steps.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <cmath>

namespace mofan {

namespace {
// The bottom margin is 0, so the grid runs down to the lower edge of the page.
constexpr QMargins kHotOverviewPadding(spaceStep::kLg, spaceStep::kLg, spaceStep::kLg, 0);
constexpr int kUpperGap = spaceStep::kLg;
constexpr int kGridTop = spaceStep::kLg;
constexpr double kMinTile = 250;
constexpr double kMaxTile = 300;
constexpr double kTileShare = 1.0 / 3.0;
constexpr double kCollectionsShare = 0.33;
constexpr int kCollectionsMaxWidth = 380;
constexpr double kBoxCornerRadius = 12;
constexpr int kHotOverviewSpinnerSize = 36;
constexpr double kHotOverviewSpinnerStroke = 4;
constexpr double kHotOverviewMessageFontSize = typeStep::kBody;

// The source cards in rows of equal cells, each cell 0.8 as wide as high.
class CardGrid : public QWidget {
public:
    // Takes the new cards as children but does not delete the old ones: showData does that just
    // before this call. Until cards_ is replaced here it still holds the deleted cards, so nothing
    // may lay out the grid between the two steps.
    void setCards(QList<HotTopicCard*> cards)
    {
        cards_ = std::move(cards);
        for (HotTopicCard* card : cards_)
            card->setParent(this);
        updateGeometry();
        place();
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        const int columns = HotOverview::gridColumns(width);
        // Rounds up to whole rows: 7 cards in 3 columns give (7 + 2) / 3 = 3 rows. Without cards
        // this is 0 rows, and the max below keeps the gap count from becoming -1.
        const qsizetype rows = (cards_.size() + columns - 1) / columns;
        return int(std::ceil(rows * cellHeight(width) + std::max<qsizetype>(0, rows - 1) * HotOverview::kGridSpacing));
    }
    // The hint is that of a single column, as a width of 250 holds just one tile of 250.
    QSize sizeHint() const override { return QSize(int(kMinTile), heightForWidth(int(kMinTile))); }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        place();
    }

private:
    static double cellWidth(int width)
    {
        const int columns = HotOverview::gridColumns(width);
        // The gaps lie only between columns, so 3 columns lose two gaps before the rest is shared
        // out.
        return (width - double(HotOverview::kGridSpacing) * (columns - 1)) / columns;
    }
    static double cellHeight(int width) { return cellWidth(width) / HotOverview::kCellAspectRatio; }
    void place()
    {
        const int columns = HotOverview::gridColumns(width());
        const double w = cellWidth(width());
        const double h = cellHeight(width());
        for (qsizetype i = 0; i < cards_.size(); ++i) {
            const double x = double(i % columns) * (w + HotOverview::kGridSpacing);
            const double y = double(i / columns) * (h + HotOverview::kGridSpacing);
            // Each cell is placed from its index in fractions of a pixel and rounded only here, so
            // rounding errors do not add up along a row.
            cards_[i]->setGeometry(QRectF(x, y, w, h).toRect());
            // setParent leaves a widget hidden, so a new card has to be shown explicitly.
            cards_[i]->show();
        }
    }

    QList<HotTopicCard*> cards_;
};

} // namespace

// At 1000 px a third is 333, cut to 300, which gives 3 columns; at 600 px it is 200, raised to
// 250, which gives 2. At 200 px the division gives 0 and the max makes it 1. Gaps are not counted
// here; cellWidth takes them off the cells afterwards.
int HotOverview::gridColumns(double width)
{
    const double tile = std::clamp(width * kTileShare, kMinTile, kMaxTile);
    return std::max(1, int(width / tile));
}

// A 1000 px window gives 330; a 1200 px window would give 396 and is held at 380.
int HotOverview::collectionsWidth(int windowWidth)
{
    return std::min(int(kCollectionsShare * windowWidth), kCollectionsMaxWidth);
}

HotOverview::HotOverview(std::shared_ptr<IndexBloc> bloc, QWidget* parent) : QWidget(parent), bloc_(std::move(bloc))
{
    // The cards come with the data: their logos are read meanwhile.
    prepareHotSourceLogos(hotSourceDisplayOrder());
    stack_ = new QStackedLayout(this);
    spinner_ = centredBox(new LoadingSpinner(kHotOverviewSpinnerSize, QColor(), kHotOverviewSpinnerStroke));
    spinner_->setObjectName(QStringLiteral("overviewSpinner"));
    stack_->addWidget(spinner_);
    auto* failed = new GeneralText({.text = QStringLiteral("数据加载失败，请刷新页面重试"), .fontSize = kHotOverviewMessageFontSize});
    failed->setObjectName(QStringLiteral("overviewError"));
    failed_ = centredBox(failed);
    stack_->addWidget(failed_);

    body_ = new QWidget;
    auto* column = new QVBoxLayout(body_);
    column->setContentsMargins(kHotOverviewPadding);
    column->setSpacing(0);
    auto* upper = new QHBoxLayout;
    upper->setSpacing(kUpperGap);
    carouselBox_ = new QWidget;
    auto* carouselLayout = new QVBoxLayout(carouselBox_);
    carouselLayout->setContentsMargins(0, 0, 0, 0);
    upper->addWidget(carouselBox_, 1, Qt::AlignTop);
    panelBox_ = new HotSurfaceBox(kBoxCornerRadius);
    auto* panelLayout = new QVBoxLayout(panelBox_);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    HotCollectionsPanel::Params panel;
    // The panel's callbacks hold the bloc weakly, so they do not keep it alive by themselves and
    // do nothing once it is gone.
    std::weak_ptr<IndexBloc> weak = bloc_;
    panel.onLoadMore = [weak] {
        if (auto b = weak.lock())
            b->add(IndexEventLoadCollections{true});
    };
    panel.onDelete = [weak](const QString& id) {
        if (auto b = weak.lock())
            b->add(IndexEventDeleteCollection{id});
    };
    panel_ = new HotCollectionsPanel(std::move(panel));
    panelLayout->addWidget(panel_);
    upper->addWidget(panelBox_, 0, Qt::AlignTop);
    column->addLayout(upper);
    column->addSpacing(kGridTop);
    gridBox_ = new CardGrid;
    grid_ = plainScrollArea(gridBox_);
    grid_->setObjectName(QStringLiteral("sourceGrid"));
    column->addWidget(grid_, 1);
    stack_->addWidget(body_);

    // Shows the state as it stands now; the listener brings the later ones. Both need the widgets
    // made above.
    render(bloc_->state());
    subscription_ = bloc_->listen([this](const IndexState& state) { render(state); });
}

HotOverview::~HotOverview()
{
    // The listener holds a bare pointer to this widget, so it must be gone before the members are.
    subscription_.cancel();
}

void HotOverview::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Until the page is placed in its window, window() can be the page itself, so the sizes are
    // taken again when it is shown.
    sizeUpperRow();
    // A page can be shown many times; this keeps it to one running timer. The callback reads
    // cards_ at each tick, so it finds the current cards after a rebuild.
    if (ageRefresh_.isActive())
        return;
    ageRefresh_ = Clock::instance().periodic(kAgeRefreshMs, [this] {
        for (HotTopicCard* card : cards_)
            card->refreshAge();
    });
}

void HotOverview::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    sizeUpperRow();
}

void HotOverview::sizeUpperRow()
{
    const QWidget* win = window();
    const int height = HotCarousel::heightFor(win->height());
    carouselBox_->setFixedHeight(height);
    panelBox_->setFixedSize(collectionsWidth(win->width()), height);
}

// shown_ is empty at first, so the first state always gets through. Loading wins over an error,
// and an error wins over data that is still there. Past both checks hotData is not null, which
// showData relies on.
void HotOverview::render(const IndexState& state)
{
    if (shown_ && shown_->hotData == state.hotData && shown_->collections == state.collections
        && shown_->isLoading == state.isLoading && shown_->hasError == state.hasError)
        return;
    shown_ = Shown{state.hotData, state.collections, state.isLoading, state.hasError};
    if (state.isLoading || (!state.hasError && !state.hotData)) {
        content_ = Content::loading;
        stack_->setCurrentWidget(spinner_);
        return;
    }
    if (state.hasError) {
        content_ = Content::failed;
        stack_->setCurrentWidget(failed_);
        return;
    }
    showData(state);
    content_ = Content::shown;
    stack_->setCurrentWidget(body_);
}

void HotOverview::showData(const IndexState& state)
{
    const HotData& data = *state.hotData;
    // built_ is kept apart from shown_, so a change in the collections alone, or a return from the
    // spinner with the same data, leaves the carousel and cards in place and only feeds the panel.
    if (built_ != state.hotData) {
        built_ = state.hotData;
        delete carousel_;
        carousel_ = new HotCarousel(pickCarouselItems(data));
        carouselBox_->layout()->addWidget(carousel_);

        QList<HotTopicCard*> cards;
        for (const HotSourceSummary& summary : sourceSummaries(data)) {
            // The summary is captured by copy, since the loop's reference ends before the card can
            // be clicked.
            auto* card = new HotTopicCard(summary, [summary] { openHotSourceList(summary); });
            cards.append(card);
        }
        qDeleteAll(cards_);
        cards_ = cards;
        // gridBox_ is declared as a plain QWidget because CardGrid is known only in this source;
        // the constructor always makes it a CardGrid, which the cast depends on.
        static_cast<CardGrid*>(gridBox_)->setCards(cards_);
    }
    panel_->setData(state.collections, state.isLoadingCollections, state.hasErrorCollections,
                    state.hasMoreCollections);
}

} // namespace mofan
