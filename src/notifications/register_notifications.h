#pragma once
// The notification centre's part of every run: a maker of notification
// cubits (each starts on its first page at once). The studio home makes one
// for each visit and hosts the bell over it; no other page has one.
namespace mofan {

class AppComposition;

void registerNotifications(AppComposition& app);

} // namespace mofan
