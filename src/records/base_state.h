#pragma once
// The base of every state of a BaseCubit holder: the loading flag and the
// error message, always the first two props of the states built on it.
#include "records/record.h"
#include "records/value_record.h"

#include <QtCore/QString>
#include <concepts>
#include <utility>

namespace mofan {

struct BaseState : ValueRecord {
    bool isLoading = false;
    Nullable<QString> errorMessage;

    BaseState() = default;
    BaseState(bool isLoading, Nullable<QString> errorMessage)
        : isLoading(isLoading), errorMessage(std::move(errorMessage))
    {
    }

    PropList props() const override { return {isLoading, errorMessage}; }
};
MOFAN_RECORD(BaseState, isLoading, errorMessage)

// The state copied with only its error message replaced (absent clears it).
template <std::derived_from<BaseState> S>
S withErrorMessage(S state, Nullable<QString> message)
{
    state.errorMessage = std::move(message);
    return state;
}

} // namespace mofan
