#pragma once
// A bloc of the agents market against the loopback server, with the states
// it emitted.
#include "agents_market/state/ai_market_bloc.h"

#include "agents_market/agents_market_test_env.h"

namespace mofan::test {

class AIMarketBlocTest : public AgentsMarketTestEnv {
protected:
    void SetUp() override
    {
        AgentsMarketTestEnv::SetUp();
        bloc_ = std::make_shared<AIMarketBloc>(clock_);
        sub_ = bloc_->listen([this](const AIMarketState& s) { seen_.push_back(s); });
    }
    void TearDown() override
    {
        if (bloc_)
            runTask(bloc_->close());
    }

    // A running handler keeps the bloc alive: back to our one owner, every
    // handler has finished.
    void settle() { ASSERT_TRUE(pumpUntil([&] { return bloc_.use_count() == 1; })); }
    void add(AIMarketEvent event)
    {
        bloc_->add(std::move(event));
        settle();
    }
    const AIMarketState& state() const { return bloc_->state(); }

    void loadMarket(const Json& categories)
    {
        server_.replyJson("GET", kAgentCategoriesPath, ok(categories));
        add(AIMarketEventFetchCategories{});
        ASSERT_FALSE(state().errorMessage.hasValue()) << state().errorMessage.valueOr(QString()).toStdString();
    }

    // Every emitted state had the flag cleared at the end, and the last has it false.
    bool everyLoadEnded() const { return !seen_.empty() && !seen_.back().isLoading && !seen_.back().isLoadingHistory; }

    QStringList historyIds(const QString& cardId) const
    {
        QStringList ids;
        for (const TDWIMAiCardCallRecord& r : state().historyCache.value(cardId))
            ids << r.id;
        return ids;
    }

    std::shared_ptr<AIMarketBloc> bloc_;
    Subscription sub_;
    std::vector<AIMarketState> seen_;
};

} // namespace mofan::test
