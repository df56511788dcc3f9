#pragma once
// The signed-in user's points balance. The main frame makes one and sends it
// UserEvent.initial; every AI feature sends UserEvent.refresh to it when a run
// ends, and the header refreshes it every minute. Both events reload the
// balance from "/api/v1/llm/ai-check-power"; only a successful reply changes
// the state, so the last known balance stays through failures. Refreshes are
// not merged: each sends its own request and each answer emits its own state,
// unless an answer to a later request came first (the balance it brings is
// older).
#include "core/account/points_balance.h"
#include "core/state/bloc.h"
#include "core/state/request_order.h"
#include "records/record.h"
#include "records/ref.h"

#include <variant>

namespace mofan {

struct UserEventInitial {};
MOFAN_RECORD_NAMED(UserEventInitial, "UserEvent.initial")

struct UserEventRefresh {};
MOFAN_RECORD_NAMED(UserEventRefresh, "UserEvent.refresh")

using UserEvent = std::variant<UserEventInitial, UserEventRefresh>;

// `power` is null until the first balance arrives.
struct UserState {
    Ref<PointsBalance> power;

    // The balance shown: 0 while there is none.
    double balance() const { return power ? power->power : 0.0; }
};
MOFAN_RECORD(UserState, power)

class PointsBloc : public Bloc<UserEvent, UserState> {
public:
    inline static const QString kBalancePath = QStringLiteral("/api/v1/llm/ai-check-power");

    PointsBloc();

private:
    QCoro::Task<> load();

    RequestOrder loadOrder_;
};

} // namespace mofan
