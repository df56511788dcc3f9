#pragma once
// Two kinds of "maybe a value", kept apart because they print differently:
// Nullable<T> prints "null" when absent (a field the server may leave out),
// Option<T> prints "None" / "Some(x)" (an explicit optional result).
#include "records/value_fwd.h"

#include <concepts>
#include <optional>
#include <type_traits>
#include <utility>

namespace mofan {

struct NullableKind {};
struct OptionKind {};

template <class T, class Kind>
class Maybe {
public:
    using value_type = T;

    Maybe() = default;
    Maybe(std::nullopt_t) {}
    template <class U = T>
        requires std::constructible_from<T, U&&>
                 && (!std::same_as<std::remove_cvref_t<U>, Maybe>)
                 && (!std::same_as<std::remove_cvref_t<U>, std::nullopt_t>)
    Maybe(U&& value) : value_(std::forward<U>(value)) {}

    static Maybe some(T value) { return Maybe(std::move(value)); }
    static Maybe none() { return Maybe(); }

    bool hasValue() const { return value_.has_value(); }
    bool isNull() const { return !value_.has_value(); }
    bool isSome() const { return value_.has_value(); }
    bool isNone() const { return !value_.has_value(); }
    explicit operator bool() const { return value_.has_value(); }

    const T& value() const { return value_.value(); }
    T& value() { return value_.value(); }
    const T& operator*() const { return *value_; }
    T& operator*() { return *value_; }
    const T* operator->() const { return &*value_; }
    T* operator->() { return &*value_; }
    template <class U = T> T valueOr(U&& fallback) const { return value_.value_or(std::forward<U>(fallback)); }
    const std::optional<T>& optional() const { return value_; }

    void reset() { value_.reset(); }
    template <class... A> T& emplace(A&&... args) { return value_.emplace(std::forward<A>(args)...); }

    friend bool operator==(const Maybe& a, const Maybe& b)
    {
        if (a.hasValue() != b.hasValue())
            return false;
        return !a.hasValue() || valueEqual(*a.value_, *b.value_);
    }

private:
    std::optional<T> value_;
};

// Absent prints "null".
template <class T> using Nullable = Maybe<T, NullableKind>;
// Absent prints "None", present "Some(x)".
template <class T> using Option = Maybe<T, OptionKind>;

} // namespace mofan
