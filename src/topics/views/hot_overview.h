#pragma once
// The body of "/my": the carousel and "我的收藏" side by side at the top, and
// under them a grid with one card per source in the display order. It shows
// a spinner while the hot data loads (or before there is any) and "数据加载
// 失败，请刷新页面重试" in place of everything after a failed load.
//
// It rebuilds only when the hot data or the collection list is another
// object or isLoading or hasError changed; the collections panel gets the
// collection flags of that moment. Every 60 s it renews the cards' age texts.
#include "topics/state/index_state.h"

#include "core/clock/timer_handle.h"
#include "kit/theme/spacing_steps.h"
#include "records/broadcast.h"

#include <QWidget>

#include <memory>
#include <optional>

class QScrollArea;
class QStackedLayout;

namespace mofan {

class GeneralText;
class HotCarousel;
class HotCollectionsPanel;
class HotTopicCard;
class IndexBloc;

class HotOverview : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kAgeRefreshMs = 60'000;
    static constexpr int kGridSpacing = spaceStep::kLg;
    static constexpr double kCellAspectRatio = 0.8;

    explicit HotOverview(std::shared_ptr<IndexBloc> bloc, QWidget* parent = nullptr);
    ~HotOverview() override;

    // The grid's columns for the width it has: tiles of a third of it, kept
    // between 250 and 300 px; at least one.
    static int gridColumns(double width);
    // The collections box's width for a window width: a third, at most 380.
    static int collectionsWidth(int windowWidth);

    enum class Content { loading, failed, shown };
    Content content() const { return content_; }
    HotCarousel* carousel() const { return carousel_; }
    HotCollectionsPanel* collectionsPanel() const { return panel_; }
    QList<HotTopicCard*> cards() const { return cards_; }
    QScrollArea* grid() const { return grid_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Shown {
        Ref<HotData> hotData;
        QList<Ref<HotCollectionItem>> collections;
        bool isLoading = false;
        bool hasError = false;
    };
    void render(const IndexState& state);
    void showData(const IndexState& state);
    void sizeUpperRow();

    std::shared_ptr<IndexBloc> bloc_;
    Subscription subscription_;
    std::optional<Shown> shown_;
    Content content_ = Content::loading;
    QStackedLayout* stack_ = nullptr;
    QWidget* spinner_ = nullptr;
    QWidget* failed_ = nullptr;
    QWidget* body_ = nullptr;
    QWidget* carouselBox_ = nullptr;
    HotCarousel* carousel_ = nullptr;
    QWidget* panelBox_ = nullptr;
    HotCollectionsPanel* panel_ = nullptr;
    QScrollArea* grid_ = nullptr;
    QWidget* gridBox_ = nullptr;
    QList<HotTopicCard*> cards_;
    // The hot data the carousel and the cards were made from.
    Ref<HotData> built_;
    TimerHandle ageRefresh_;
};

} // namespace mofan
