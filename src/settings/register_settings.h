#pragma once
// The settings' part of every run: the notification settings (made now, so
// the stored flag is being read before any page asks; one for the whole
// interface), the state holders of the dialog and its user page (new per
// lookup, for the given user), the editor's rebindable commands with the
// user's shortcuts file applied, the dialog's pages and the user menu's entry
// that opens the dialog.
namespace mofan {

class AppComposition;

void registerSettings(AppComposition& app);

} // namespace mofan
