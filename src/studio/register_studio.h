#pragma once
// The AI studio's part of every run: its services and holders (each lookup a
// new one), the studio home at "/ai_studio_v2" with its services (the
// key-value store, its studio and quick-task holders, a maker of its
// notification holder, the studio tasks' segment when they are part of the
// run) and the detail page at "/ai_studio_detail" with its own holder; both
// pages hand the makers of what their views make as they go down to them.
namespace mofan {

class AppComposition;

void registerStudio(AppComposition& app);

} // namespace mofan
