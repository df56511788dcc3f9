#pragma once
// One of two values: a failure (left) or a success (right). Printed
// "Left(x)" / "Right(x)". Equality is a plain (non-template) friend so that a
// QCoro::Task<Either<...>> compiles in debug builds.
#include "records/value_fwd.h"

#include <cassert>
#include <concepts>
#include <utility>
#include <variant>

namespace mofan {

template <class L, class R>
class Either {
    struct LeftTag {};

public:
    using LeftType = L;
    using RightType = R;

    static Either left(L value) { return Either(std::in_place_index<0>, std::move(value)); }
    static Either right(R value) { return Either(std::in_place_index<1>, std::move(value)); }

    // A failure holding a default L: never a success by default (QCoro's
    // waitFor needs a default value).
    Either() requires std::default_initializable<L> = default;

    // Implicit from either side when the two sides are different types, so
    // that `co_return value;` and `co_return failure;` read naturally.
    Either(R value) requires(!std::same_as<L, R>) : v_(std::in_place_index<1>, std::move(value)) {}
    Either(L value, LeftTag = LeftTag()) requires(!std::same_as<L, R>)
        : v_(std::in_place_index<0>, std::move(value)) {}

    bool isRight() const { return v_.index() == 1; }
    bool isLeft() const { return v_.index() == 0; }

    const R& value() const { assert(isRight()); return std::get<1>(v_); }
    R& value() { assert(isRight()); return std::get<1>(v_); }
    const L& failure() const { assert(isLeft()); return std::get<0>(v_); }
    L& failure() { assert(isLeft()); return std::get<0>(v_); }

    template <class FL, class FR>
    decltype(auto) fold(FL&& onLeft, FR&& onRight) const
    {
        if (isLeft())
            return std::forward<FL>(onLeft)(std::get<0>(v_));
        return std::forward<FR>(onRight)(std::get<1>(v_));
    }

    friend bool operator==(const Either& a, const Either& b)
    {
        if (a.v_.index() != b.v_.index())
            return false;
        if (a.isLeft())
            return valueEqual(std::get<0>(a.v_), std::get<0>(b.v_));
        return valueEqual(std::get<1>(a.v_), std::get<1>(b.v_));
    }

private:
    template <std::size_t I, class V>
    Either(std::in_place_index_t<I> i, V&& value) : v_(i, std::forward<V>(value)) {}

    std::variant<L, R> v_;
};

} // namespace mofan
