/*
 * Keeps the entries in one vector, with no index beside it. Lookup, insertion, removal and
 * comparison match keys through valueEqual, so a NaN key can be found again. The writing methods
 * search before they append, which keeps keys unique, and operator== relies on that.
 */
#pragma once
// A map that remembers insertion order: it prints its entries in that order
// but compares and hashes regardless of it. Keys are found by value equality
// with a linear search, which suits the small maps records carry.
#include "records/value_fwd.h"

#include <initializer_list>
#include <utility>
#include <vector>

namespace mofan {

template <class K, class V>
class OrderedMap {
public:
    using key_type = K;
    using mapped_type = V;
    using value_type = std::pair<K, V>;
    using const_iterator = typename std::vector<value_type>::const_iterator;
    using iterator = const_iterator;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<value_type> entries)
    {
        for (const auto& e : entries)
            insert(e.first, e.second);
    }

    std::size_t size() const { return entries_.size(); }
    bool isEmpty() const { return entries_.empty(); }
    bool empty() const { return entries_.empty(); }
    // Iteration is read-only, so no caller can turn a key into a duplicate of another.
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

    // The pointer leads into the vector: a later insert, remove or clear can leave it dangling.
    const V* find(const K& key) const
    {
        for (const auto& e : entries_)
            if (valueEqual(e.first, key))
                return &e.second;
        return nullptr;
    }
    // as_const picks the const overload; without it this one would call itself. The cast is legal
    // because the map itself is not const here.
    V* find(const K& key) { return const_cast<V*>(std::as_const(*this).find(key)); }
    bool contains(const K& key) const { return find(key) != nullptr; }
    V value(const K& key, V fallback = V()) const
    {
        const V* v = find(key);
        return v ? *v : fallback;
    }

    // A new key goes to the end; an existing key keeps its place.
    void insert(K key, V value)
    {
        if (V* v = find(key))
            *v = std::move(value);
        else
            entries_.emplace_back(std::move(key), std::move(value));
    }
    V& operator[](const K& key)
    {
        if (V* v = find(key))
            return *v;
        // Reading a missing key through [] adds it with a default value; value() and find() leave
        // the map unchanged.
        entries_.emplace_back(key, V());
        return entries_.back().second;
    }
    bool remove(const K& key)
    {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (valueEqual(it->first, key)) {
                entries_.erase(it);
                return true;
            }
        }
        return false;
    }
    void clear() { entries_.clear(); }

    std::vector<K> keys() const
    {
        std::vector<K> out;
        out.reserve(entries_.size());
        for (const auto& e : entries_)
            out.push_back(e.first);
        return out;
    }

    friend bool operator==(const OrderedMap& a, const OrderedMap& b)
    {
        if (&a == &b)
            return true;
        if (a.size() != b.size())
            return false;
        // With equal sizes and unique keys, finding each entry of a in b is enough: b has no room
        // for an extra key.
        for (const auto& e : a.entries_) {
            const V* other = b.find(e.first);
            if (!other || !valueEqual(e.second, *other))
                return false;
        }
        return true;
    }

private:
    std::vector<value_type> entries_;
};

} // namespace mofan
