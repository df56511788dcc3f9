/*
 * Connects the agents market to the application: it registers how the market's state holder is
 * made and which page the market route shows. The page gets a function for making the holder, not
 * a finished one, so nothing is fetched before the page calls it.
 */
#include "agents_market/register_agents_market.h"

#include "agents_market/state/ai_market_bloc.h"
#include "agents_market/views/agent_card_page.h"
#include "core/registry/service_registry.h"
#include "core/storage/key_value_store.h"
#include "shell/composition/app_composition.h"
#include "shell/root/page_context.h"
#include "shell/router/app_routes.h"

namespace mofan {

void registerAgentsMarket(AppComposition& app)
{
    // The page builder below keeps this pointer after the function has returned, so the registry
    // must outlive the page registration.
    ServiceRegistry* registry = &app.registry();
    // The market page makes one when first asked, and closes it with the page.
    registry->registerFactory<AIMarketBloc>([] {
        auto bloc = std::make_shared<AIMarketBloc>();
        // Queued before the holder is handed out, so each new one begins with fetching the
        // categories without the page asking.
        bloc->add(AIMarketEventFetchCategories{});
        return bloc;
    });
    app.setPage(routes::aiMarket, [registry](const PageContext&) -> QWidget* {
        AgentCardPageServices services;
        services.makeBloc = [registry] { return registry->get<AIMarketBloc>(); };
        services.store = registry->get<KeyValueStore>();
        return new AgentCardPage(std::move(services));
    });
}

} // namespace mofan
