#pragma once
// The agents market's part of every run: its state holder, made for the
// market page, and the market page at "/ai_market".
namespace mofan {

class AppComposition;

void registerAgentsMarket(AppComposition& app);

} // namespace mofan
