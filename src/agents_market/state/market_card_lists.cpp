/*
 * Flattens categories into a single list of cards in category order; a card listed in two
 * categories comes out twice, since duplicates are kept.
 */
#include "agents_market/state/market_card_lists.h"

#include "agents_market/state/ai_market_state.h"

namespace mofan {

QList<AICard> agentListCards(const QList<AICategory>& categories)
{
    // A lone category's list is returned whole, so nothing is appended.
    if (categories.size() == 1)
        return categories.front().aiCards;
    QList<AICard> cards;
    qsizetype count = 0;
    for (const AICategory& category : categories)
        count += category.aiCards.size();
    cards.reserve(count);
    for (const AICategory& category : categories)
        cards.append(category.aiCards);
    return cards;
}

QList<AICard> marketTileCards(const AIMarketState& state)
{
    return state.isSearching ? state.searchedResultCards : agentListCards(state.categories);
}

} // namespace mofan
