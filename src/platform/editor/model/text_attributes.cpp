/*
 * Compares, merges and inverts attribute maps, where null and an empty object both mean no
 * attributes. Composing and inverting end in the same normalisation, so a map that comes out empty
 * is returned as null. Inverting uses the strict comparison, so a change from 1 to 1.0 still
 * counts as one to undo.
 */
#include "platform/editor/model/text_attributes.h"

#include "records/value.h"

namespace mofan {

namespace {

bool isEmptyAttributes(const Json& value)
{
    return value.is_null() || (value.is_object() && value.empty());
}

} // namespace

bool jsonIdentical(const Json& a, const Json& b)
{
    if (a.is_number() && b.is_number()) {
        // Integers print alike whatever their signedness; reals print with a fraction.
        if (a.is_number_float() != b.is_number_float())
            return false;
        return a == b;
    }
    if (a.type() != b.type())
        return false;
    if (a.is_object()) {
        if (a.size() != b.size())
            return false;
        // Both objects are walked in step, which makes member order count; the equal sizes checked
        // above keep j from running past its end.
        for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
            if (i.key() != j.key() || !jsonIdentical(i.value(), j.value()))
                return false;
        }
        return true;
    }
    if (a.is_array()) {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!jsonIdentical(a[i], b[i]))
                return false;
        }
        return true;
    }
    return a == b;
}

bool attributesEqual(const Json& a, const Json& b)
{
    const bool aEmpty = isEmptyAttributes(a);
    const bool bEmpty = isEmptyAttributes(b);
    if (aEmpty || bEmpty)
        return aEmpty && bEmpty;
    return jsonEqual(a, b);
}

Json normalizedAttributes(Json attributes)
{
    if (!attributes.is_object() || attributes.empty())
        return nullptr;
    return attributes;
}

Json composeAttributes(const Json& a, const Json& b, bool keepNull)
{
    Json result = a.is_object() ? a : Json::object();
    if (b.is_object()) {
        for (auto it = b.begin(); it != b.end(); ++it)
            result[it.key()] = it.value();
    }
    if (!keepNull) {
        // Nulls that came from `a` go as well as those from `b`: {bold: true} with {bold: null,
        // italic: true} gives {italic: true}.
        for (auto it = result.begin(); it != result.end();) {
            if (it->is_null())
                it = result.erase(it);
            else
                ++it;
        }
    }
    return normalizedAttributes(std::move(result));
}

// Over a base of {bold: false}, the change {bold: true, italic: true} inverts to {bold: false,
// italic: null}: the old value returns and the added key is marked for removal.
Json invertAttributes(const Json& change, const Json& base)
{
    Json result = Json::object();
    if (change.is_object()) {
        for (auto it = change.begin(); it != change.end(); ++it) {
            const bool inBase = base.is_object() && base.contains(it.key());
            if (inBase) {
                const Json& old = base.at(it.key());
                if (!jsonIdentical(old, it.value()))
                    result[it.key()] = old;
            } else if (!it->is_null()) {
                result[it.key()] = nullptr;
            }
        }
    }
    return normalizedAttributes(std::move(result));
}

} // namespace mofan
