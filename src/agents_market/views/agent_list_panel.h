#pragma once
// The narrow agent list ("智能体列表") beside a chosen card's run page: a
// header with the way back to the market home, then every card of the
// categories in view (whatever the home's search), the chosen one marked.
// While the market loads it shows a spinner, and the market's error text
// in place of its rows. Rows are built as they scroll into view.
#include "agents_market/models/ai_card.h"

#include "kit/hover/tap_area.h"
#include "records/broadcast.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace mofan {

class AIMarketBloc;
class AgentIcon;
class GeneralText;
class KeyedLazyList;
class LoadingSpinner;
class TooltipIconButton;
struct AIMarketState;
struct AICategory;

// One card of the list: icon, title and one line of description.
class AgentListRow : public TapArea {
    Q_OBJECT
public:
    AgentListRow(AICard card, bool selected, std::function<void()> onTap, QWidget* parent = nullptr);

    const AICard& card() const { return card_; }
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    GeneralText* title() const { return title_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applySelection();

    AICard card_;
    bool selected_ = false;
    AgentIcon* icon_ = nullptr;
    GeneralText* title_ = nullptr;
    GeneralText* description_ = nullptr;
};

class AgentListPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 280;
    static constexpr int kHeaderHeight = 56;
    inline static const QString kTitle = QStringLiteral("智能体列表");
    inline static const QString kBackTooltip = QStringLiteral("返回智能体市场");

    struct Params {
        std::shared_ptr<AIMarketBloc> bloc {};
        std::optional<AICard> selectedCard {};
        std::function<void(const AICard&)> onCardSelected {};
        std::function<void()> onBack {};
    };

    explicit AgentListPanel(Params params, QWidget* parent = nullptr);
    ~AgentListPanel() override;

    void setSelectedCard(std::optional<AICard> card);

    // What a person sees.
    TooltipIconButton* backButton() const { return back_; }
    KeyedLazyList* list() const { return list_; }
    bool showsList() const;
    bool showsSpinner() const;
    // The error shown in place of the rows; empty when none shows.
    QString shownError() const;
    // The card ids of the rows in order.
    QStringList rowCardIds() const;
    // The row of the card while it is built (its first appearance), else null.
    AgentListRow* rowFor(const QString& cardId) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void redraw(const AIMarketState& state);

    Params params_;
    TooltipIconButton* back_ = nullptr;
    KeyedLazyList* list_ = nullptr;
    LoadingSpinner* spinner_ = nullptr;
    GeneralText* error_ = nullptr;
    QWidget* spinnerBox_ = nullptr;
    QWidget* errorBox_ = nullptr;
    // What the rows were last made from.
    std::optional<QList<AICategory>> listed_;
    QStringList rowIds_;
    Subscription subscription_;
};

} // namespace mofan
