#pragma once
// Base of the records whose equality and hash come from an ordered list of
// values, `props()`. Two ValueRecords are equal when they are of the same
// runtime type and their props are equal item by item (each item by the rules
// of records/value.h: lists in order, maps and sets regardless of order, reals
// NaN == NaN and 0.0 == -0.0, untyped JSON by jsonEqual with 1 == 1.0). A
// ValueRecord never equals one of another type, whatever its props hold.
//
// props() lists references to the record's own fields, in order:
//   PropList props() const override { return {isLoading, errorMessage, studios}; }
// Items refer to the fields, so use the list while the record is alive;
// temporaries are refused at compile time. The printed form comes from a
// MOFAN_RECORD registration of the same fields.
#include "records/value.h"

#include <cstddef>
#include <typeinfo>
#include <vector>

namespace mofan {

class Prop {
public:
    template <class T>
    Prop(const T& value) : ptr_(&value), ops_(&opsFor<T>)
    {
    }
    template <class T>
    Prop(const T&&) = delete; // would dangle

    bool operator==(const Prop& other) const
    {
        if (ptr_ == other.ptr_ && ops_ == other.ops_)
            return true;
        if (ops_ != other.ops_ && ops_->type() != other.ops_->type())
            return false;
        return ops_->equal(ptr_, other.ptr_);
    }
    std::size_t hash() const { return ops_->hash(ptr_); }

private:
    struct Ops {
        const std::type_info& (*type)();
        bool (*equal)(const void*, const void*);
        std::size_t (*hash)(const void*);
    };
    template <class T>
    static constexpr Ops opsFor = {
        []() -> const std::type_info& { return typeid(T); },
        [](const void* a, const void* b) { return valueEqual(*static_cast<const T*>(a), *static_cast<const T*>(b)); },
        [](const void* a) { return hashValue(*static_cast<const T*>(a)); },
    };

    const void* ptr_;
    const Ops* ops_;
};

using PropList = std::vector<Prop>;

class ValueRecord {
public:
    virtual ~ValueRecord() = default;

    // The ordered values that define this instance.
    virtual PropList props() const = 0;

    // Runtime type combined with the props' deep hashes, in order.
    std::size_t hashCode() const { return valueRecordHash(*this); }

    friend bool operator==(const ValueRecord& a, const ValueRecord& b) { return valueRecordEqual(a, b); }

protected:
    ValueRecord() = default;
    ValueRecord(const ValueRecord&) = default;
    ValueRecord(ValueRecord&&) = default;
    ValueRecord& operator=(const ValueRecord&) = default;
    ValueRecord& operator=(ValueRecord&&) = default;
};

} // namespace mofan
