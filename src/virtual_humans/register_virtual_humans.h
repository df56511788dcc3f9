#pragma once
// The virtual humans' part of every run: their list and memory state holders
// (a new one per lookup, loading at once), the scheduled-task runner's loader
// of virtual humans, and the manager page
// "/ai_virtual_human".
namespace mofan {

class AppComposition;

void registerVirtualHumans(AppComposition& app);

} // namespace mofan
