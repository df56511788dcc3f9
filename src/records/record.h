#pragma once
// Registration of records: one line after the struct gives equality (fields in
// declaration order, by the rules of records/value.h), the deep hash (runtime
// type first; std::hash and qHash work), the printed form (toString) and
// operator<< for QDebug and std::ostream, all from the one field list.
//
//   struct ViewsState { QList<ViewEntity> views; bool hasMore = false; };
//   MOFAN_RECORD(ViewsState, views, hasMore)          // "ViewsState(views: [], hasMore: true)"
//   MOFAN_RECORD_NAMED(SignInAuthState, "AuthState", authorize)   // prints as "AuthState(...)"
//
// A field named after a C++ keyword carries a trailing '_' (`public_`) and
// prints without it. Use the macro in the namespace of the struct, at namespace
// scope (nested structs work: MOFAN_RECORD_NAMED(Outer::Inner, "Outer.inner", x)).
// Records derived from ValueRecord register the same way; their equality and
// hash still come from props().
#include "records/value.h"

#include <QtCore/QDebug>
#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include <ostream>

#define MOFAN_RECORD(T, ...) MOFAN_RECORD_NAMED(T, #T __VA_OPT__(, ) __VA_ARGS__)

#define MOFAN_RECORD_NAMED(T, NAME, ...)                                                                    \
    MOFAN_PRINTED_NAMED(T, NAME __VA_OPT__(, ) __VA_ARGS__)                                                 \
    [[maybe_unused]] inline bool operator==(const T& a, const T& b) { return ::mofan::detail::recordEqual(a, b); }

// Printed form only, for the few records whose equality departs from the rule:
// the type brings its own operator== and a `std::size_t hashCode() const`
// member that agrees with it; hashValue, std::hash and qHash then use that.
#define MOFAN_PRINTED(T, ...) MOFAN_PRINTED_NAMED(T, #T __VA_OPT__(, ) __VA_ARGS__)

#define MOFAN_PRINTED_NAMED(T, NAME, ...)                                                                   \
    BOOST_DESCRIBE_STRUCT(T, (), (__VA_ARGS__))                                                             \
    [[maybe_unused]] inline constexpr const char* mofanRecordName(const T*) noexcept { return NAME; }

namespace mofan {

template <class T>
    requires detail::OwnPrintable<T>
QDebug operator<<(QDebug debug, const T& value)
{
    QDebugStateSaver saver(debug);
    debug.noquote() << toString(value);
    return debug;
}

template <class T>
    requires detail::OwnPrintable<T>
std::ostream& operator<<(std::ostream& os, const T& value)
{
    return os << toString(value).toStdString();
}

template <class T>
    requires detail::OwnValue<T>
std::size_t qHash(const T& value, std::size_t seed = 0)
{
    return hashCombine(seed, hashValue(value));
}

} // namespace mofan
