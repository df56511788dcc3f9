#pragma once
// The market home, while no card is chosen: over a soft backdrop (a
// vertical gradient with three large blurred circles), the welcome banner at
// the top, the search and category bar 166 px down, and from 240 px down the
// grid of card tiles (the search result while a search is active, else the
// cards of the categories in view). While the market loads it shows a
// spinner alone, after a failure the error text alone; with no tiles, the
// empty picture and "没有找到 AI 应用".
#include "agents_market/models/ai_card.h"

#include "records/broadcast.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>

namespace mofan {

class AIMarketBloc;
class AgentCardGrid;
class GeneralText;
class LoadingSpinner;
class MarketSearchBar;
class MarketWelcomeBanner;
struct AIMarketState;

class AgentMarketBody : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSearchBarTop = 166;
    static constexpr int kGridTop = 240;
    // The category list's top, from the home's top.
    static constexpr int kCategoryListTop = 230;
    static constexpr int kEmptyPictureSize = 240;
    inline static const QString kEmptyText = QStringLiteral("没有找到 AI 应用");
    inline static const QString kEmptyPicture = QStringLiteral("assets/images/empty_states/empty-states-2.png");

    AgentMarketBody(std::shared_ptr<AIMarketBloc> bloc, std::function<void(const AICard&)> onCardSelected,
                    QWidget* parent = nullptr);
    ~AgentMarketBody() override;

    // What a person sees; the pieces are null while the spinner or the
    // error shows in their place.
    MarketWelcomeBanner* banner() const { return banner_; }
    MarketSearchBar* searchBar() const { return searchBar_; }
    AgentCardGrid* grid() const { return grid_; }
    bool showsSpinner() const;
    bool showsGridSpinner() const;
    bool showsEmpty() const;
    QString shownError() const;
    // The backdrop of the home at its size, without what lies on it (without
    // an alpha channel when it is opaque).
    QImage backdrop() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    enum class Face { none, loading, failed, market };

    void redraw(const AIMarketState& state);
    void buildMarket(const AIMarketState& state);
    void clearMarket();
    void placeChildren();

    std::shared_ptr<AIMarketBloc> bloc_;
    std::function<void(const AICard&)> onCardSelected_;
    Face face_ = Face::none;
    LoadingSpinner* spinner_ = nullptr;
    GeneralText* error_ = nullptr;
    MarketWelcomeBanner* banner_ = nullptr;
    MarketSearchBar* searchBar_ = nullptr;
    AgentCardGrid* grid_ = nullptr;
    LoadingSpinner* gridSpinner_ = nullptr;
    QWidget* empty_ = nullptr;
    mutable QImage backdrop_;
    mutable bool backdropOpaque_ = false;
    Subscription subscription_;
};

} // namespace mofan
