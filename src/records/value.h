/*
 * Chooses at compile time, from a value's static type, how it is compared, hashed and printed.
 * valueEqual, hashValue and printValue are chains of "if constexpr" in which the first matching
 * branch wins, so the order of the branches is part of the rule. Containers and records call back
 * into the same functions for their elements and fields, and JSON goes to the functions in
 * value.cpp. A new kind of value needs a trait or concept in detail and a look at all three
 * chains, since equal values must keep equal hashes.
 */
#pragma once
// The records' rule for single values, by kind:
//  - valueEqual: reals equal when numerically equal or both NaN (so 0.0 == -0.0);
//    lists by content in order; ordered maps and sets regardless of order; Ref by
//    address; untyped JSON by jsonEqual; anything else with its own ==.
//  - hashValue: agrees with valueEqual (maps and sets hash order-free, a record
//    hashes its runtime type first, then its fields in order).
//  - printValue: appends the printed form (text unquoted, absent "null", reals
//    always with a fraction, enums "Type.value", lists "[a, b]", maps "{k: v}",
//    sets "{a, b}", Some/None, Left/Right, secrets masked).
// Use toString(value) for the printed form as a QString.
#include "records/either.h"
#include "records/hash.h"
#include "records/json_fwd.h"
#include "records/maybe.h"
#include "records/ordered_map.h"
#include "records/ordered_set.h"
#include "records/ref.h"
#include "records/secret.h"
#include "records/value_fwd.h"

#include <QtCore/QDebug>
#include <QtCore/QList>
#include <QtCore/qhashfunctions.h>
#include <QtCore/QString>
#include <boost/describe/enumerators.hpp>
#include <boost/describe/members.hpp>
#include <boost/mp11/algorithm.hpp>

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <variant>
#include <vector>

namespace mofan {

// A declaration is enough: is_base_of needs only the derived type to be complete, and the calls
// that convert to ValueRecord are instantiated just for types derived from it.
class ValueRecord;

// Non-template pieces (records/value.cpp).
void appendReal(QString& out, double v);
void appendName(QString& out, const char* name); // drops a trailing '_' (`public_` prints "public")
void appendGenericText(QString& out, const std::type_info& type);
void printJson(QString& out, const Json& v);
bool jsonEqual(const Json& a, const Json& b);
std::size_t jsonHash(const Json& v);
bool valueRecordEqual(const ValueRecord& a, const ValueRecord& b);
std::size_t valueRecordHash(const ValueRecord& v);

namespace detail {

// These traits match the exact template only. A class derived from one of them gets false_type and
// falls through to a later branch.
template <class T> struct IsMaybe : std::false_type {};
template <class T, class K> struct IsMaybe<Maybe<T, K>> : std::true_type {};
template <class T> struct IsEither : std::false_type {};
template <class L, class R> struct IsEither<Either<L, R>> : std::true_type {};
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type {};
template <class T> struct IsSharedPtr : std::false_type {};
template <class T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
template <class T> struct IsList : std::false_type {};
template <class T> struct IsList<QList<T>> : std::true_type {};
template <class T, class A> struct IsList<std::vector<T, A>> : std::true_type {};
template <class T> struct IsOrderedMap : std::false_type {};
template <class K, class V> struct IsOrderedMap<OrderedMap<K, V>> : std::true_type {};
template <class T> struct IsOrderedSet : std::false_type {};
template <class T> struct IsOrderedSet<OrderedSet<T>> : std::true_type {};

template <class T> struct IsStdOptional : std::false_type {};
template <class T> struct IsStdOptional<std::optional<T>> : std::true_type {};

// std::optional cannot tell "null" from "None", and sorted or hashed maps and
// sets cannot print in insertion order: records use Nullable/Option and
// OrderedMap/OrderedSet instead.
template <class T>
constexpr void checkFieldType()
{
    // A nested key_type marks a type as an associative container, as in std::map, std::set or
    // QMap. OrderedMap and Json are let through by name because valueEqual and printValue have
    // branches for them.
    constexpr bool sortedOrHashed = requires { typename T::key_type; } && !IsOrderedMap<T>::value
                                    && !IsOrderedSet<T>::value && !std::is_same_v<T, Json>;
    static_assert(!IsStdOptional<T>::value && !sortedOrHashed,
                  "record fields use Nullable<T> or Option<T> instead of std::optional, and "
                  "OrderedMap/OrderedSet instead of sorted or hashed maps and sets");
}

// Without parameters these two never fit the one-argument calls below. The real functions are
// found through the namespace of the pointed-to type, which is why they take a pointer to it.
void mofanRecordName() = delete; // lookup anchor; records declare theirs by MOFAN_RECORD
void mofanEnumName() = delete;   // lookup anchor; enums declare theirs by MOFAN_ENUM

// A struct registered with MOFAN_RECORD / MOFAN_RECORD_NAMED.
template <class T>
concept Record = std::is_class_v<T> && boost::describe::has_describe_members<T>::value
                 && requires(const T* p) {
                        { mofanRecordName(p) } -> std::convertible_to<const char*>;
                    };

// An enum registered with MOFAN_ENUM.
template <class T>
concept NamedEnum = std::is_enum_v<T> && requires(T* p) {
    { mofanEnumName(p) } -> std::convertible_to<const char*>;
};

// A class built on Union<Self, Variants...> (records/union.h).
template <class T>
concept UnionType = requires(const T& v) {
    // Union declares this alias publicly, so a class derived from it inherits the mark; a class
    // that merely has a variant() method does not qualify.
    typename T::MofanUnionVariant;
    { v.variant() } -> std::same_as<const typename T::MofanUnionVariant&>;
};

// A type with its own hash (hand-written records, ValueRecord).
template <class T>
concept HasHashCode = requires(const T& v) {
    { v.hashCode() } -> std::convertible_to<std::size_t>;
};

// A value the toolkit prints itself (colours, dates ...): its QDebug form.
template <class T>
concept QtDebugPrintable = requires(QDebug& d, const T& v) { d << v; };

// A type with a hand-written printed form (error form, narrower print ...).
template <class T>
concept HasToString = requires(const T& v) {
    { v.toString() } -> std::convertible_to<QString>;
};

// Admits a type to std::hash at the end of this header and to qHash and the stream operators of
// records/record.h. Enums are left out since the standard library already hashes them.
template <class T>
concept OwnValue = IsMaybe<T>::value || IsEither<T>::value || IsRef<T>::value || IsOrderedMap<T>::value
                   || IsOrderedSet<T>::value || std::same_as<T, Secret> || Record<T> || UnionType<T>
                   || std::is_base_of_v<ValueRecord, T>;

// Types whose printed form our operator<< writes to QDebug and std::ostream.
template <class T>
concept OwnPrintable = OwnValue<T> || NamedEnum<T>;

// The public fields listed at registration, in that order. Inherited fields are not included, so
// equality, hash and print do not see them.
template <class T>
using Members = boost::describe::describe_members<T, boost::describe::mod_public>;

template <class T>
bool recordEqual(const T& a, const T& b)
{
    if constexpr (std::is_base_of_v<ValueRecord, T>) {
        return valueRecordEqual(a, b);
    } else {
        if (&a == &b)
            return true;
        bool equal = true;
        // mp_for_each cannot stop early, so the flag skips the remaining comparisons: when the
        // first of three fields differs, the other two are visited but not compared. A record
        // without fields stays equal.
        boost::mp11::mp_for_each<Members<T>>([&](auto d) {
            if (equal)
                equal = valueEqual(a.*d.pointer, b.*d.pointer);
        });
        return equal;
    }
}

template <class T>
std::size_t recordHash(const T& v)
{
    if constexpr (std::is_base_of_v<ValueRecord, T>) {
        return valueRecordHash(v);
    } else {
        // Starting from the type keeps two field-less records of different types apart in most
        // cases. The standard lets hash_code() change between runs of a program, so the result
        // must not be stored or sent.
        std::size_t h = typeid(T).hash_code();
        boost::mp11::mp_for_each<Members<T>>([&](auto d) { h = hashCombine(h, hashValue(v.*d.pointer)); });
        return h;
    }
}

template <class T>
void printRecord(QString& out, const T& v)
{
    // The name is read as Latin-1, so registered names should be plain ASCII. A record named
    // "Page" with a field public_ set to true prints as "Page(public: true)".
    out += QLatin1String(mofanRecordName(&v));
    out += QLatin1Char('(');
    bool first = true;
    boost::mp11::mp_for_each<Members<T>>([&](auto d) {
        if (!first)
            out += QLatin1String(", ");
        first = false;
        appendName(out, d.name);
        out += QLatin1String(": ");
        printValue(out, v.*d.pointer);
    });
    out += QLatin1Char(')');
}

// When two enumerators share a value, the first one described gives the name. A number that
// matches none yields null, which the caller must handle.
template <class E>
const char* enumValueName(E v)
{
    const char* name = nullptr;
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<E>>([&](auto d) {
        if (!name && d.value == v)
            name = d.name;
    });
    return name;
}

// Shared by lists and ordered sets, which differ only in their brackets; an empty range prints as
// the two brackets alone.
template <class Range>
void printItems(QString& out, const Range& items, char open, char close)
{
    out += QLatin1Char(open);
    bool first = true;
    for (const auto& item : items) {
        if (!first)
            out += QLatin1String(", ");
        first = false;
        printValue(out, item);
    }
    out += QLatin1Char(close);
}

} // namespace detail

template <class T>
bool valueEqual(const T& a, const T& b)
{
    // Checked during compilation and without cost at run time. Because elements and fields pass
    // through here as well, a forbidden type is also caught deep inside a list or record.
    detail::checkFieldType<T>();
    if constexpr (std::is_same_v<T, Json>) {
        return jsonEqual(a, b);
    } else if constexpr (std::is_floating_point_v<T>) {
        // With == alone, a record holding NaN would differ from its own copy and look changed each
        // time it is compared.
        return a == b || (std::isnan(a) && std::isnan(b));
    } else if constexpr (detail::IsList<T>::value) {
        if (&a == &b)
            return true;
        // Sizes must be compared before the data pointers: the same start address proves equal
        // content only when the lengths match too. It also lets the loop below advance both
        // iterators while testing just one for the end.
        if (a.size() != b.size())
            return false;
        if (a.empty() || a.data() == b.data())
            return true; // shared storage: a copy made with another field changed
        auto ib = b.begin();
        for (auto ia = a.begin(); ia != a.end(); ++ia, ++ib)
            if (!valueEqual(*ia, *ib))
                return false;
        return true;
    } else if constexpr (detail::IsSharedPtr<T>::value) {
        return a == b; // identity
    } else {
        // Records, unions, ordered maps and ordered sets arrive here with plain types. Their own
        // operator== calls valueEqual again for fields or elements, so the NaN and list rules hold
        // at any depth.
        return a == b;
    }
}

template <class T>
std::size_t hashValue(const T& v)
{
    if constexpr (std::is_same_v<T, Json>) {
        return jsonHash(v);
    } else if constexpr (std::is_same_v<T, bool>) {
        // bool has to be tested before the integral branches, which would accept it too. JSON
        // booleans get the same two hashes, because jsonHash calls this.
        return v ? 0x74727565ULL : 0x66616c73ULL;
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        return hashInteger(static_cast<std::int64_t>(v));
    } else if constexpr (std::is_integral_v<T>) {
        return hashUnsigned(static_cast<std::uint64_t>(v));
    } else if constexpr (std::is_floating_point_v<T>) {
        return hashReal(static_cast<double>(v));
    } else if constexpr (std::is_enum_v<T>) {
        return hashInteger(static_cast<std::int64_t>(v));
    } else if constexpr (std::is_same_v<T, QString>) {
        // qHash is called without a seed, so Qt's per-process random seed does not enter the
        // result.
        return static_cast<std::size_t>(mixHash(qHash(v)));
    } else if constexpr (std::is_same_v<T, Secret>) {
        return hashValue(v.value());
    } else if constexpr (detail::IsMaybe<T>::value) {
        // The wrapper adds nothing to the hash: a present 5 hashes like a bare 5, and a present
        // JSON null like an empty wrapper. Such a clash is allowed, as unequal values may share a
        // hash.
        return v.hasValue() ? hashValue(*v) : kNullHash;
    } else if constexpr (detail::IsEither<T>::value) {
        // A different constant for each side keeps Left(5) and Right(5) apart although both hold
        // the same number.
        return v.isLeft() ? hashCombine(0x4c656674ULL, hashValue(v.failure()))
                          : hashCombine(0x52696768ULL, hashValue(v.value()));
    } else if constexpr (detail::IsRef<T>::value) {
        // The address is hashed because equality is by address too. Hashing the content would give
        // the same number to equal but separate objects, which are unequal here.
        return std::hash<const void*>()(v.get());
    } else if constexpr (detail::IsSharedPtr<T>::value) {
        return std::hash<const void*>()(v.get());
    } else if constexpr (detail::IsList<T>::value) {
        // Order counts: each step feeds the previous result into the next, so [1, 2] and [2, 1]
        // take different paths.
        std::size_t h = 0x4c697374ULL;
        for (const auto& item : v)
            h = hashCombine(h, hashValue(item));
        return h;
    } else if constexpr (detail::IsOrderedMap<T>::value) {
        // Equality ignores the order of entries, so their hashes are added, which gives one sum
        // for any order. Each key is tied to its value first; otherwise {a: 1, b: 2} and {a: 2, b:
        // 1} would add up alike.
        std::size_t sum = 0;
        for (const auto& [key, value] : v)
            sum += static_cast<std::size_t>(mixHash(hashCombine(hashValue(key), hashValue(value))));
        return hashCombine(0x4d6170ULL, sum);
    } else if constexpr (detail::IsOrderedSet<T>::value) {
        std::size_t sum = 0;
        for (const auto& item : v)
            sum += static_cast<std::size_t>(mixHash(hashValue(item)));
        return hashCombine(0x536574ULL, sum);
    } else if constexpr (detail::UnionType<T>) {
        // The index of the variant is not hashed. Variants that are plain records differ through
        // the type that recordHash starts from.
        return std::visit([](const auto& alt) { return hashValue(alt); }, v.variant());
    } else if constexpr (detail::HasHashCode<T>) {
        // Must stay ahead of the record branch. A type registered with MOFAN_PRINTED is a Record
        // as well but brings its own equality; hashing it field by field could give equal objects
        // different hashes.
        return static_cast<std::size_t>(v.hashCode());
    } else if constexpr (detail::Record<T> || std::is_base_of_v<ValueRecord, T>) {
        return detail::recordHash(v);
    } else if constexpr (requires { std::hash<T>()(v); }) {
        // The std::hash specialization below calls hashValue, so types it covers must never get
        // this far, or the two would call each other without end. A kind added to OwnValue
        // therefore needs its own branch above.
        return std::hash<T>()(v);
    } else {
        return static_cast<std::size_t>(qHash(v));
    }
}

// Appends to one string passed down through all levels, so nested values need no temporary
// strings. As in hashValue, bool must precede the integral branch, or true would print as "1".
template <class T>
void printValue(QString& out, const T& v)
{
    detail::checkFieldType<T>();
    if constexpr (std::is_same_v<T, Json>) {
        printJson(out, v);
    } else if constexpr (std::is_same_v<T, QString> || std::is_same_v<T, QStringView>
                         || std::is_same_v<T, QLatin1String>) {
        out += v;
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        // Takes std::string, string literals and const char*, read as UTF-8. A const char* must
        // not be null, because string_view measures its length.
        const std::string_view s = v;
        out += QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
    } else if constexpr (std::is_same_v<T, bool>) {
        out += v ? QLatin1String("true") : QLatin1String("false");
    } else if constexpr (std::is_integral_v<T>) {
        out += QString::number(v);
    } else if constexpr (std::is_floating_point_v<T>) {
        appendReal(out, static_cast<double>(v));
    } else if constexpr (detail::NamedEnum<T>) {
        // No object is needed here: the null pointer just carries the type by which the overload
        // is found.
        out += QLatin1String(mofanEnumName(static_cast<T*>(nullptr)));
        out += QLatin1Char('.');
        // A value outside the described enumerators, such as a cast from 7, prints as its number:
        // "Type.7".
        if (const char* name = detail::enumValueName(v))
            appendName(out, name);
        else
            out += QString::number(static_cast<std::int64_t>(v));
    } else if constexpr (std::is_same_v<T, Secret>) {
        out += QLatin1String(kSecretMask);
    } else if constexpr (detail::IsMaybe<T>::value) {
        // An Option names its state, so one holding JSON null prints "Some(null)" and an empty one
        // "None". The other wrapper prints just the value or "null", which makes those two cases
        // look alike.
        if constexpr (std::is_same_v<T, Option<typename T::value_type>>) {
            if (v.hasValue()) {
                out += QLatin1String("Some(");
                printValue(out, *v);
                out += QLatin1Char(')');
            } else {
                out += QLatin1String("None");
            }
        } else {
            if (v.hasValue())
                printValue(out, *v);
            else
                out += QLatin1String("null");
        }
    } else if constexpr (detail::IsEither<T>::value) {
        if (v.isLeft()) {
            out += QLatin1String("Left(");
            printValue(out, v.failure());
        } else {
            out += QLatin1String("Right(");
            printValue(out, v.value());
        }
        out += QLatin1Char(')');
    } else if constexpr (detail::IsRef<T>::value || detail::IsSharedPtr<T>::value) {
        // Prints the object pointed to, though equality looks at the address, so two unequal
        // pointers can give the same text.
        if (v)
            printValue(out, *v);
        else
            out += QLatin1String("null");
    } else if constexpr (detail::IsList<T>::value) {
        detail::printItems(out, v, '[', ']');
    } else if constexpr (detail::IsOrderedSet<T>::value) {
        detail::printItems(out, v, '{', '}');
    } else if constexpr (detail::IsOrderedMap<T>::value) {
        out += QLatin1Char('{');
        bool first = true;
        for (const auto& [key, value] : v) {
            if (!first)
                out += QLatin1String(", ");
            first = false;
            printValue(out, key);
            out += QLatin1String(": ");
            printValue(out, value);
        }
        out += QLatin1Char('}');
    } else if constexpr (detail::HasToString<T>) {
        // Stands ahead of unions and records so that a hand-written form wins over the generated
        // one. Such a toString() must build its text from the fields; passing *this back to
        // printValue would return here without end. Qt types with a toString() callable without
        // arguments, such as QUrl, also end up here and not in the QDebug branch.
        out += v.toString();
    } else if constexpr (detail::UnionType<T>) {
        // Only the active variant prints; the union's name appears because it is part of the
        // variant's registered name.
        std::visit([&](const auto& alt) { printValue(out, alt); }, v.variant());
    } else if constexpr (detail::Record<T>) {
        detail::printRecord(out, v);
    } else if constexpr (detail::QtDebugPrintable<T>) {
        // Writes straight into out. Without noquote() and nospace(), QDebug would put quotes
        // around text and spaces between items. The temporary ends with the statement, so its
        // output is complete before anything more is appended.
        QDebug(&out).noquote().nospace() << v;
    } else {
        appendGenericText(out, typeid(T));
    }
}

// The printed form of any value.
template <class T>
QString toString(const T& v)
{
    QString out;
    printValue(out, v);
    return out;
}

} // namespace mofan

// Our own value types go into unordered containers with their deep hash.
namespace std {
// Containers pair this hash with the type's own ==, so both must change together. A type has to be
// registered before std::hash is first used with it, since the constraint is decided at that
// point. Changing a key's fields while it sits in a container would leave it in the wrong bucket.
template <class T>
    requires mofan::detail::OwnValue<T>
struct hash<T> {
    std::size_t operator()(const T& v) const { return mofan::hashValue(v); }
};
} // namespace std
