/*
 * Swaps one page between two sets of child widgets that share a bloc: the market body, or the card
 * list beside a run page. Taps in either come back through selectAgentCard, which starts the
 * switchTo coroutine; that switches at once or first reads a setting and asks the user. A switch
 * that goes ahead ends in selectCard or backToMarket, which update selected_ and the process-wide
 * last card together before the widgets change. Callbacks and the coroutine hold a QPointer to the
 * page, because it may be deleted before they run on.
 */
#include "agents_market/views/agent_card_page.h"

#include "agents_market/state/ai_market_bloc.h"
#include "agents_market/views/agent_list_panel.h"
#include "agents_market/views/agent_market_body.h"
#include "agents_market/views/agent_run_page.h"
#include "agents_market/views/switch_agent_dialog.h"

#include "core/state/run_detached.h"
#include "core/storage/key_value_store.h"

#include <QDebug>
#include <QHBoxLayout>

namespace mofan {

// Returned by reference so that selectCard and backToMarket write through it; a new page copies it
// on construction.
std::optional<AICard>& lastSelectedAgentCard()
{
    // Outlives the page: coming back to the route reopens the card.
    static std::optional<AICard> card;
    return card;
}

AgentCardPage::AgentCardPage(AgentCardPageServices services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)), selected_(lastSelectedAgentCard())
{
    setObjectName(QStringLiteral("agentCardPage"));
    if (services_.makeBloc)
        bloc_ = services_.makeBloc();
    // Reached when makeBloc is empty or returned null. Only the bloc made here is sent the fetch
    // event, since makeBloc's has it sent already.
    if (!bloc_) {
        bloc_ = std::make_shared<AIMarketBloc>();
        bloc_->add(AIMarketEventFetchCategories{});
    }
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(0);
    // A remembered card gets its run page here while runPageKey_ stays 0; only selectCard raises
    // the key.
    if (selected_)
        showCard(true);
    else
        showMarket();
}

// Left to QWidget's destructor, the views would go only after bloc_ had been released. Deleting a
// null pointer does nothing, so either face may be showing.
AgentCardPage::~AgentCardPage()
{
    // The views go before the holder they listen to.
    delete runPage_.data();
    delete panel_.data();
    delete body_.data();
    runDetached(bloc_->close());
}

AgentMarketBody* AgentCardPage::marketBody() const
{
    return body_;
}

AgentListPanel* AgentCardPage::listPanel() const
{
    return panel_;
}

AgentRunPage* AgentCardPage::runPage() const
{
    return runPage_;
}

void AgentCardPage::selectAgentCard(std::optional<AICard> target)
{
    runDetached(switchTo(std::move(target)));
}

// The target is taken by value so that the coroutine keeps its own copy across the waits. A
// request that comes while another is waiting is dropped, not queued.
QCoro::Task<> AgentCardPage::switchTo(std::optional<AICard> target)
{
    const QPointer<AgentCardPage> self(this);
    if (switching_)
        co_return;
    if (!selected_) {
        if (target)
            selectCard(*target);
        co_return;
    }
    // A card with no entry counts as not generating and switches at once. Choosing the generating
    // card itself again still goes on to the warning.
    if (!bloc_->state().isConversationLoading.value(selected_->id, false)) {
        if (target)
            selectCard(*target);
        else
            backToMarket();
        co_return;
    }

    // Set only once a wait may follow, so the early returns above have nothing to clear. Each
    // later path on which the page still exists resets it; left set, it would block further
    // switches.
    switching_ = true;
    const std::shared_ptr<KeyValueStore> store = services_.store;
    bool warningOff = false;
    if (store) {
        const Result<QString> stored = co_await store->read(kSkipSwitchWarningKey);
        if (!self)
            co_return;
        // Only a successful read of exactly "true" silences the warning; a failed read or other
        // text keeps it.
        warningOff = stored.isRight() && stored.value() == u"true";
    }
    if (!warningOff) {
        const SwitchAgentAnswer answer = co_await showSwitchAgentDialog(this);
        if (!self)
            co_return;
        if (!answer.proceed) {
            switching_ = false;
            co_return;
        }
        // Reached only after the user agreed to proceed, so the choice isn't stored on a cancel.
        // The write's result is ignored: a failure doesn't stop the switch.
        if (answer.dontAskAgain && store) {
            co_await store->write(kSkipSwitchWarningKey, QStringLiteral("true"));
            if (!self)
                co_return;
        }
    }
    switching_ = false;
    handOverRunningTask(target);
}

// Acts on the card being left, so its id is copied before selectCard or backToMarket replaces
// selected_. With a task id the task is queued as pending; without one the loading flag is
// cleared, unless the target is the same card, whose run page stays.
void AgentCardPage::handOverRunningTask(const std::optional<AICard>& target)
{
    if (!selected_)
        return;
    const QString cardId = selected_->id;
    const QString taskId = bloc_->state().conversationTaskIds.value(cardId);
    const bool staysOnCard = target && target->id == cardId;
    if (!taskId.isEmpty())
        bloc_->add(AIMarketEventAddPendingTask{cardId, taskId});
    else if (!staysOnCard)
        // Nothing can bring this run's result: the card is no longer generating.
        bloc_->add(AIMarketEventSetConversationLoading{cardId, false});
    if (target)
        selectCard(*target);
    else
        backToMarket();
}

void AgentCardPage::selectCard(const AICard& card)
{
    // Worked out before selected_ is overwritten. Choosing the same id again keeps the run page
    // and its key, and only refreshes the stored card and the panel's selection.
    const bool newRunPage = !selected_ || selected_->id != card.id;
    if (newRunPage)
        ++runPageKey_;
    selected_ = card;
    lastSelectedAgentCard() = card;
    showCard(newRunPage);
}

void AgentCardPage::backToMarket()
{
    selected_.reset();
    lastSelectedAgentCard().reset();
    showMarket();
}

// Callers null their pointer afterwards, because a QPointer stays set until the deferred deletion
// happens and would pass for a live piece.
void AgentCardPage::retire(QWidget* piece)
{
    if (!piece)
        return;
    // Later: the tap that chose may still run inside it.
    row_->removeWidget(piece);
    piece->hide();
    piece->deleteLater();
}

void AgentCardPage::showMarket()
{
    retire(runPage_);
    retire(panel_);
    runPage_ = nullptr;
    panel_ = nullptr;
    if (body_)
        return;
    const QPointer<AgentCardPage> self(this);
    body_ = new AgentMarketBody(bloc_, [self](const AICard& card) {
        if (self)
            self->selectAgentCard(card);
    });
    row_->addWidget(body_, 1);
}

void AgentCardPage::showCard(bool newRunPage)
{
    retire(body_);
    body_ = nullptr;
    const QPointer<AgentCardPage> self(this);
    if (!panel_) {
        panel_ = new AgentListPanel({.bloc = bloc_,
                                     .selectedCard = selected_,
                                     .onCardSelected =
                                         [self](const AICard& card) {
                                             if (self)
                                                 self->selectAgentCard(card);
                                         },
                                     .onBack =
                                         [self] {
                                             if (self)
                                                 self->selectAgentCard(std::nullopt);
                                         }});
        // Index 0 keeps the list left of the run page, whose stretch of 1 takes the remaining
        // width.
        row_->insertWidget(0, panel_);
    } else {
        panel_->setSelectedCard(selected_);
    }
    if (newRunPage || !runPage_) {
        retire(runPage_);
        // historyOpened_ belongs to the page, so it outlasts each run page: a new one starts from
        // it, and the callback writes changes back by card id.
        runPage_ = new AgentRunPage({.card = *selected_,
                                     .bloc = bloc_,
                                     .historyOpened = historyOpened_,
                                     .onHistoryOpened =
                                         [self](const QString& cardId, bool opened) {
                                             if (!self)
                                                 return;
                                             self->historyOpened_.insert(cardId, opened);
                                             self->noteRunPageBuilt();
                                         },
                                     .services = services_.output});
        row_->addWidget(runPage_, 1);
    }
    noteRunPageBuilt();
}

// Only logs. It runs on each showCard and on each history change, so a line doesn't prove that a
// run page was built.
void AgentCardPage::noteRunPageBuilt() const
{
    if (!selected_)
        return;
    qDebug().noquote() << QStringLiteral("card.renderMode: ") + selected_->title + QStringLiteral(" - ")
                              + selected_->renderMode.valueOr(QStringLiteral("null"));
}

} // namespace mofan
