/*
 * Compares dropdown items by id, label and data, and hashes them from the same three parts. Null
 * and shared data are settled by pointer, maps key by key, other data as single values.
 */
#include "kit/dropdown/dropdown_item_model.h"

#include "records/hash.h"

namespace mofan {

namespace {

bool isContainer(const Json& v)
{
    return v.is_array() || v.is_object();
}

// One level deep: scalars by value, held lists and maps never (distinct objects).
bool shallowValueEqual(const Json& a, const Json& b)
{
    if (isContainer(a) || isContainer(b))
        return false;
    return jsonEqual(a, b);
}

bool dataEqual(const std::shared_ptr<const Json>& mine, const std::shared_ptr<const Json>& other)
{
    if (!mine && !other)
        return true;
    if (!mine || !other)
        return false;
    // Has to come before the contents are compared: a map such as {"a": [1]} equals itself only
    // here, since the loop below takes held lists as unequal.
    if (mine == other)
        return true;
    if (!mine->is_object() || !other->is_object())
        return shallowValueEqual(*mine, *other);
    // With equal sizes, finding every key of one map in the other is enough; no second pass is
    // needed.
    if (mine->size() != other->size())
        return false;
    for (auto it = other->begin(); it != other->end(); ++it) {
        auto found = mine->find(it.key());
        if (found == mine->end() || !shallowValueEqual(*found, it.value()))
            return false;
    }
    return true;
}

} // namespace

bool DropdownItemModel::operator==(const DropdownItemModel& other) const
{
    return jsonEqual(other.id, id) && other.label == label && dataEqual(data, other.data);
}

std::size_t DropdownItemModel::hashCode() const
{
    std::size_t h = hashCombine(jsonHash(id), qHash(label));
    std::size_t dataHash = 0x9e3779b9;
    if (data) {
        if (data->is_object()) {
            // Order-free over the keys; only scalar values take part, as in ==.
            std::size_t entries = 0;
            for (auto it = data->begin(); it != data->end(); ++it) {
                const std::size_t keyHash = qHash(QString::fromStdString(it.key()));
                // A held list or map counts as 0 but its key still counts, so {"a": [1]} and {"a":
                // [2]} share a hash while comparing unequal.
                entries += hashCombine(keyHash, isContainer(it.value()) ? 0 : jsonHash(it.value()));
            }
            dataHash = hashCombine(dataHash, entries);
        } else if (!isContainer(*data)) {
            dataHash = jsonHash(*data);
        }
    }
    return hashCombine(h, dataHash);
}

} // namespace mofan
