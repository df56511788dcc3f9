#include "agents_market/register_agents_market.h"

#include "agents_market/state/ai_market_bloc.h"
#include "core/registry/service_registry.h"
#include "shell/composition/app_composition.h"

namespace mofan {

void registerAgentsMarket(AppComposition& app)
{
    // The market page makes one when first asked, and closes it with the page.
    app.registry().registerFactory<AIMarketBloc>([] {
        auto bloc = std::make_shared<AIMarketBloc>();
        bloc->add(AIMarketEventFetchCategories{});
        return bloc;
    });
}

} // namespace mofan
