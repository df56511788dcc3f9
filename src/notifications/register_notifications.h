#pragma once
// The notification centre's part of every run: one cubit per main frame
// (made on first read, it starts on its first page at once) and the header's
// notification button, which polls the unread count while it is shown.
namespace mofan {

class AppComposition;

void registerNotifications(AppComposition& app);

} // namespace mofan
