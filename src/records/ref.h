#pragma once
// A shared, read-only object compared by identity: two Refs are equal only when
// they point to the very same object (a reloaded equal object is a change).
// Prints as the object's own printed form, "null" when empty.
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>

namespace mofan {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(std::shared_ptr<const T> p) : p_(std::move(p)) {}
    Ref(std::shared_ptr<T> p) : p_(std::move(p)) {}

    template <class... A> static Ref make(A&&... args) { return Ref(std::make_shared<const T>(std::forward<A>(args)...)); }

    const T* get() const { return p_.get(); }
    const T& operator*() const { return *p_; }
    const T* operator->() const { return p_.get(); }
    explicit operator bool() const { return static_cast<bool>(p_); }
    bool isNull() const { return !p_; }
    const std::shared_ptr<const T>& shared() const { return p_; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.p_ == b.p_; }

private:
    std::shared_ptr<const T> p_;
};

template <class T, class... A> Ref<T> makeRef(A&&... args)
{
    return Ref<T>::make(std::forward<A>(args)...);
}

} // namespace mofan
