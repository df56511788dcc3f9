#pragma once
// Which cards the market's views list, from the market's state: the home's
// tiles (the search result while a search is active, else every card of the
// categories in view, category by category) and the agent list's rows
// (every card of the categories in view, whatever the search).
#include "agents_market/models/ai_card.h"

#include <QList>

namespace mofan {

struct AIMarketState;
struct AICategory;

QList<AICard> marketTileCards(const AIMarketState& state);
QList<AICard> agentListCards(const QList<AICategory>& categories);

} // namespace mofan
