#pragma once
// The signed-in user's bound platform accounts, one server page at a time:
// loading a page, deleting an account, and the one-key check of whether the
// loaded accounts' stored logins still work, reported to the server. The
// accounts page, the task runner panel and the planned-task editor each make
// their own and close it with their view.
//
// Events are handled as they come, side by side; of overlapping loads (pages
// chosen quickly, a search, the reload after a deletion or a check) only the
// latest one's answer lands. A failed first-page load sets errorMessage and
// keeps the list; a failed page change or deletion leaves the state as it
// was and goes to the observer.
//
// The check: every loaded account's login is checked at the same time. One
// whose cookies do not decrypt, whose platform has no connector, whose
// platform names no user or answers with a reply that cannot be read is
// invalid; one whose lookup got no answer at all (or failed before asking)
// is left out of the batch, so that a network fault never marks accounts as
// logged out. The batch lists the invalid accounts first, then the valid
// ones, each in page order. The batch is sent also when the page closed
// meanwhile, but not once the sign-in the check began with no longer holds.
#include "accounts/services/platform_account_api.h"
#include "accounts/state/platform_event.h"
#include "accounts/state/platform_state.h"

#include "core/state/bloc.h"
#include "core/state/request_order.h"

#include <cstdint>
#include <memory>

namespace mofan {

class CookieStore;

class PlatformBloc : public Bloc<PlatformEvent, PlatformState> {
public:
    // `initialPageSize`: the size of the pages PlatformEvent.initial loads.
    explicit PlatformBloc(std::shared_ptr<CookieStore> cookies,
                          std::int64_t initialPageSize = PlatformAccountApi::kDefaultPageSize);

    std::int64_t initialPageSize() const { return initialPageSize_; }

private:
    QCoro::Task<> loadInitial(PlatformEventInitial event);
    QCoro::Task<> loadPage(PlatformEventPagination event);
    QCoro::Task<> deletePlatform(PlatformEventDeletePlatform event);
    QCoro::Task<> validateLoginStatus(PlatformEventValidateLoginStatus event);

    // Emits a copy of the state at this moment with `change` applied.
    void emitChanged(const std::function<void(PlatformState&)>& change);

    PlatformAccountApi api_;
    std::shared_ptr<CookieStore> cookies_;
    std::int64_t initialPageSize_;
    // Initial and pagination loads both set the list.
    RequestOrder listOrder_;
};

} // namespace mofan
