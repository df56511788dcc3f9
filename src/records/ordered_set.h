#pragma once
// A set that remembers insertion order: printed in that order, compared and
// hashed regardless of it. Membership by value equality (linear search).
#include "records/value_fwd.h"

#include <initializer_list>
#include <utility>
#include <vector>

namespace mofan {

template <class T>
class OrderedSet {
public:
    using value_type = T;
    using const_iterator = typename std::vector<T>::const_iterator;
    using iterator = const_iterator;

    OrderedSet() = default;
    OrderedSet(std::initializer_list<T> items)
    {
        for (const auto& i : items)
            insert(i);
    }

    std::size_t size() const { return items_.size(); }
    bool isEmpty() const { return items_.empty(); }
    bool empty() const { return items_.empty(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }

    bool contains(const T& item) const
    {
        for (const auto& i : items_)
            if (valueEqual(i, item))
                return true;
        return false;
    }
    // Returns false when the item was already there (the set is unchanged).
    bool insert(T item)
    {
        if (contains(item))
            return false;
        items_.push_back(std::move(item));
        return true;
    }
    bool remove(const T& item)
    {
        for (auto it = items_.begin(); it != items_.end(); ++it) {
            if (valueEqual(*it, item)) {
                items_.erase(it);
                return true;
            }
        }
        return false;
    }
    void clear() { items_.clear(); }
    const std::vector<T>& items() const { return items_; }

    friend bool operator==(const OrderedSet& a, const OrderedSet& b)
    {
        if (&a == &b)
            return true;
        if (a.size() != b.size())
            return false;
        for (const auto& i : a.items_)
            if (!b.contains(i))
                return false;
        return true;
    }

private:
    std::vector<T> items_;
};

} // namespace mofan
