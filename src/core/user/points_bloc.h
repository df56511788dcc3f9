#pragma once
// The signed-in user's AI points balance, provided by the main frame to the
// pages under it. AI features send UserEventRefresh when a run that costs
// points has ended, so the header shows the new balance.
//
// Only the interface for now: the events and the state, without loading.
#include "core/state/bloc.h"
#include "records/maybe.h"
#include "records/record.h"

#include <variant>

namespace mofan {

struct UserEventInitial {};
MOFAN_RECORD_NAMED(UserEventInitial, "UserEvent.initial")

struct UserEventRefresh {};
MOFAN_RECORD_NAMED(UserEventRefresh, "UserEvent.refresh")

using UserEvent = std::variant<UserEventInitial, UserEventRefresh>;

struct UserState {
    // The balance; none before the first load.
    Nullable<double> power;
};
MOFAN_RECORD(UserState, power)

class PointsBloc : public Bloc<UserEvent, UserState> {
public:
    PointsBloc() : Bloc(UserState{})
    {
        on<UserEventInitial>([](const UserEventInitial&) {});
        on<UserEventRefresh>([](const UserEventRefresh&) {});
    }
};

} // namespace mofan
