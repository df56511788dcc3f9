#pragma once
// The points price a market tile shows for a card: "20 积分" for a price per
// run ("fixed"), "1000 字 / 5 积分" for a price per unit of characters. The
// points are rounded to whole ones. A card that leaves out what its price
// mode needs (no price, or a per-unit price without its unit) shows its
// estimate of one run instead.
#include <QString>

namespace mofan {

struct AICard;

QString agentCostLine(const AICard& card);

} // namespace mofan
