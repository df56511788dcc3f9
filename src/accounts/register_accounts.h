#pragma once
// The accounts' part of every run: the encrypted cookie store (keyed with the
// ".env" setting COOKIE_KEY_SUFFIX) and the browser-identity step, which
// probes the web engine once the first frame is on screen (at once where no
// interface is started), a new PlatformBloc for each view of bound accounts,
// the account loader of the scheduled-task runner's panel, and the accounts page at "/platform" (its own PlatformBloc, loading pages
// of 10 so that its rows and its pager agree).
namespace mofan {

class AppComposition;

void registerAccounts(AppComposition& app);

} // namespace mofan
