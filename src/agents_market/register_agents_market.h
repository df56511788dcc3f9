#pragma once
// The agents market's part of every run: its state holder, made for the
// market page.
namespace mofan {

class AppComposition;

void registerAgentsMarket(AppComposition& app);

} // namespace mofan
