/*
 * Turns a card's price fields into one line of text, trying the price per run first, then the
 * price per unit, then the estimate.
 */
#include "agents_market/models/card_cost_line.h"

#include "agents_market/models/ai_card.h"

#include <cmath>

namespace mofan {

namespace {

QString wholePoints(double points)
{
    // llround takes halves away from zero: 2.5 points show as 3.
    return QString::number(std::llround(points)) + QStringLiteral(" 积分");
}

} // namespace

QString agentCostLine(const AICard& card)
{
    // A null payMode reads as empty text and so does not count as "fixed".
    if (card.payPower && card.payMode.valueOr(QString()) == u"fixed")
        return wholePoints(card.payPower.value());
    // No mode is tested here: any card that is not "fixed" takes this branch if it has both a
    // price and a unit.
    if (card.payPower && card.unitChars)
        return QString::number(card.unitChars.value()) + QStringLiteral(" 字 / ") + wholePoints(card.payPower.value());
    return wholePoints(card.estimatePower);
}

} // namespace mofan
