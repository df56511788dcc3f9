#pragma once
// The accounts' part of every run: the encrypted cookie store (keyed with the
// ".env" setting COOKIE_KEY_SUFFIX) and the browser-identity step, which
// probes the web engine once the first frame is on screen (at once where no
// interface is started), and a new PlatformBloc for each view of bound
// accounts.
namespace mofan {

class LaunchComposition;

void registerAccounts(LaunchComposition& launch);

} // namespace mofan
