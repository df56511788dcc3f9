/*
 * Decides whether two nodes or documents would be written as the same JSON, without producing the
 * text. Nodes are compared by type, child count, attributes and then children in order, stopping
 * at the first difference; attribute values go through a recursive value comparison. Ids and extra
 * information take no part.
 */
#include "platform/editor/model/stored_form.h"

#include "platform/editor/model/document.h"
#include "platform/editor/model/node.h"
#include "records/json.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace mofan {

namespace {

// The writer puts down a number that is not finite as null.
bool writtenAsNull(const Json& value)
{
    return value.is_null() || (value.is_number_float() && !std::isfinite(value.get<double>()));
}

bool sameIntegerText(const Json& a, const Json& b)
{
    if (a.is_number_unsigned() && b.is_number_unsigned())
        return a.get<std::uint64_t>() == b.get<std::uint64_t>();
    // With one signed and one unsigned value, the sign is tested before the cast: 5 matches 5, but
    // -1 must not match 18446744073709551615, which it would equal once cast.
    if (a.is_number_unsigned() || b.is_number_unsigned()) {
        const Json& signedOne = a.is_number_unsigned() ? b : a;
        const Json& unsignedOne = a.is_number_unsigned() ? a : b;
        const std::int64_t value = signedOne.get<std::int64_t>();
        return value >= 0 && static_cast<std::uint64_t>(value) == unsignedOne.get<std::uint64_t>();
    }
    return a.get<std::int64_t>() == b.get<std::int64_t>();
}

// The attributes Node::toJson writes: the ones that are not null, in order.
bool sameWrittenAttributes(const Json& a, const Json& b)
{
    auto left = a.begin();
    auto right = b.begin();
    while (true) {
        // Nulls are skipped on both sides before each pairing, so {"a": null, "b": 1} matches
        // {"b": 1}. The remaining keys are paired by place, so the same keys in another order
        // count as different.
        while (left != a.end() && left->is_null())
            ++left;
        while (right != b.end() && right->is_null())
            ++right;
        // Equal only when both sides run out together; a leftover non-null attribute on either
        // side is a difference.
        if (left == a.end() || right == b.end())
            return left == a.end() && right == b.end();
        if (left.key() != right.key() || !writesSameJsonText(left.value(), right.value()))
            return false;
        ++left;
        ++right;
    }
}

} // namespace

bool writesSameJsonText(const Json& a, const Json& b)
{
    const bool aNull = writtenAsNull(a);
    const bool bNull = writtenAsNull(b);
    // A NaN or infinity therefore matches a null, and neither matches any other value.
    if (aNull || bNull)
        return aNull && bNull;
    if (a.is_number_integer() && b.is_number_integer()) // signed or unsigned
        return sameIntegerText(a, b);
    // Integers were settled above, so an integer 1 against a float 1.0 ends here as different.
    if (a.type() != b.type())
        return false;
    switch (a.type()) {
    case Json::value_t::object: {
        // Null members count inside a value, unlike at the top level of a node's attributes: a
        // nested {"x": null} differs from {}.
        if (a.size() != b.size())
            return false;
        for (auto left = a.begin(), right = b.begin(); left != a.end(); ++left, ++right)
            if (left.key() != right.key() || !writesSameJsonText(left.value(), right.value()))
                return false;
        return true;
    }
    case Json::value_t::array: {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!writesSameJsonText(a[i], b[i]))
                return false;
        return true;
    }
    case Json::value_t::string:
        return a.get_ref<const std::string&>() == b.get_ref<const std::string&>();
    case Json::value_t::number_float:
        // 0.0 and -0.0 are written apart.
        return std::bit_cast<std::uint64_t>(a.get<double>()) == std::bit_cast<std::uint64_t>(b.get<double>());
    default:
        return a == b;
    }
}

bool writesSameJson(const Node& a, const Node& b)
{
    if (a.type() != b.type() || a.childCount() != b.childCount())
        return false;
    // The sharing test goes first because attributes() would turn unread stored data into Json
    // values; an untouched block and its copy skip that cost.
    if (!a.sharesStoredAttributes(b) && !sameWrittenAttributes(a.attributes(), b.attributes()))
        return false;
    const Node::Children& left = a.children();
    const Node::Children& right = b.children();
    // The child counts were found equal above, so the index is valid on both sides.
    for (std::size_t i = 0; i < left.size(); ++i)
        if (!writesSameJson(*left[i], *right[i]))
            return false;
    return true;
}

bool writesSameJson(const Document& a, const Document& b)
{
    return writesSameJson(a.root(), b.root());
}

} // namespace mofan
