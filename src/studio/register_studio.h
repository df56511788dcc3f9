#pragma once
// The AI studio's part of every run: the studio home at "/ai_studio_v2" with
// its services (the key-value store, a maker of its notification holder, the
// studio tasks' segment when they are part of the run).
namespace mofan {

class AppComposition;

void registerStudio(AppComposition& app);

} // namespace mofan
