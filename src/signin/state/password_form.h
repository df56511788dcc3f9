#pragma once
// What the two password forms (sign-in and sign-up) do alike to their state.
#include "core/result/api_failure.h"
#include "records/maybe.h"

#include <QString>

#include <utility>

namespace mofan {

// Typing into an input: the handler of the event that carries the input's
// text in `typed`, for a form (a bloc) whose state keeps it in `input` and
// its error in `error`. The input takes the whole text; its own error and
// the outcome of the last submission go.
template <typename Form, typename Event, typename Text, typename State>
auto inputEdit(Form* form, Text Event::*typed, Nullable<Text> State::*input, Option<QString> State::*error)
{
    return [form, typed, input, error](const Event& event) {
        State next = form->state();
        next.*input = event.*typed;
        next.*error = {};
        next.successOrFail = {};
        form->emit(std::move(next));
    };
}

// A server complaint about the e-mail or the password lands under that
// input, and the other input's error goes; false (nothing changed) for any
// other failure.
template <typename State>
bool putUnderItsInput(State& state, const ApiFailure& failure)
{
    switch (failure.errorCode()) {
    case ErrorCode::EmailFormatInvalid:
        state.emailError = failure.msg;
        state.passwordError = {};
        return true;
    case ErrorCode::PasswordFormatInvalid:
        state.passwordError = failure.msg;
        state.emailError = {};
        return true;
    default:
        return false;
    }
}

} // namespace mofan
