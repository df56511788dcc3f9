#pragma once
// The agents market page at "/ai_market". It holds the market's one
// AIMarketBloc (made with the page, which sends it fetchCategories, and
// closed with it) and shows one of two faces: the market home while no card
// is chosen, or the agent list beside the chosen card's run page. The face
// changes only through selectAgentCard, never the route.
//
// Leaving a card that is still generating asks first (unless the user asked
// not to be warned again), and then hands the card's running task to the
// bloc's background poll, which brings its record once the server has it.
// The last chosen card is remembered for the process, so the page reopens
// it after the user left the route and came back.
#include "agents_market/models/ai_card.h"
#include "instant_creation/output/views/output_view_services.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class QHBoxLayout;

namespace mofan {

class AIMarketBloc;
class AgentListPanel;
class AgentMarketBody;
class AgentRunPage;
class KeyValueStore;

struct AgentCardPageServices {
    // Makes the page's market holder, with fetchCategories sent; the page
    // closes it. Empty: a new holder.
    std::function<std::shared_ptr<AIMarketBloc>()> makeBloc {};
    // Where "disable_switch_agent_confirmation" is kept; none: always warn.
    std::shared_ptr<KeyValueStore> store {};
    // For the run pages' answers.
    OutputViewServices output {};
};

// The card chosen last in any market page of this process; none after the
// user went back to the market home.
std::optional<AICard>& lastSelectedAgentCard();

class AgentCardPage : public QWidget {
    Q_OBJECT
public:
    // "true" turns the warning before leaving a generating card off.
    inline static const QString kSkipSwitchWarningKey = QStringLiteral("disable_switch_agent_confirmation");

    explicit AgentCardPage(AgentCardPageServices services, QWidget* parent = nullptr);
    ~AgentCardPage() override;

    // Chooses a card, or goes back to the market home for none; asks first
    // when the chosen card is generating. Runs on by itself.
    void selectAgentCard(std::optional<AICard> target);

    const std::shared_ptr<AIMarketBloc>& bloc() const { return bloc_; }
    const std::optional<AICard>& selectedCard() const { return selected_; }
    // Changes whenever another card's run page is made.
    int runPageKey() const { return runPageKey_; }
    const QHash<QString, bool>& historyOpened() const { return historyOpened_; }
    // A switch waits for the stored setting or the user's answer.
    bool isSwitching() const { return switching_; }

    // The faces' pieces; null while the other face shows.
    AgentMarketBody* marketBody() const;
    AgentListPanel* listPanel() const;
    AgentRunPage* runPage() const;

private:
    QCoro::Task<> switchTo(std::optional<AICard> target);
    void handOverRunningTask(const std::optional<AICard>& target);
    void selectCard(const AICard& card);
    void backToMarket();
    void showMarket();
    void showCard(bool newRunPage);
    void noteRunPageBuilt() const;
    void retire(QWidget* piece);

    AgentCardPageServices services_;
    std::shared_ptr<AIMarketBloc> bloc_;
    std::optional<AICard> selected_;
    QHash<QString, bool> historyOpened_;
    int runPageKey_ = 0;
    bool switching_ = false;
    QHBoxLayout* row_ = nullptr;
    QPointer<AgentMarketBody> body_;
    QPointer<AgentListPanel> panel_;
    QPointer<AgentRunPage> runPage_;
};

} // namespace mofan
