#pragma once
// State holders that a view provides to everything below it: registered with
// a maker, made on first read, and closed when the scope goes (or is closed).
//
//   scope.provide<ViewListBloc>([] { return std::make_shared<ViewListBloc>(...); });
//   auto bloc = scope.read<ViewListBloc>();   // null when nothing was provided
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

namespace mofan {

class StateHolder;

class HolderScope {
public:
    HolderScope() = default;
    ~HolderScope();
    HolderScope(const HolderScope&) = delete;
    HolderScope& operator=(const HolderScope&) = delete;

    template <class T>
    void provide(std::function<std::shared_ptr<T>()> make)
    {
        entries_[std::type_index(typeid(T))] = Entry{[make = std::move(make)] { return make(); }, {}, {}};
    }

    template <class T>
    std::shared_ptr<T> read()
    {
        return std::static_pointer_cast<T>(readEntry(std::type_index(typeid(T)), closerFor<T>()));
    }

    template <class T>
    bool provides() const
    {
        return entries_.contains(std::type_index(typeid(T)));
    }

    // Closes the holders made so far; later reads make none.
    void closeAll();

private:
    using Closer = std::function<void(const std::shared_ptr<void>&)>;
    struct Entry {
        std::function<std::shared_ptr<void>()> make;
        std::shared_ptr<void> instance;
        Closer close;
    };
    template <class T>
    static Closer closerFor()
    {
        if constexpr (std::is_base_of_v<StateHolder, T>)
            return [](const std::shared_ptr<void>& p) { closeHolder(std::static_pointer_cast<T>(p)); };
        else
            return {};
    }
    static void closeHolder(const std::shared_ptr<StateHolder>& holder);
    std::shared_ptr<void> readEntry(std::type_index type, Closer close);

    std::unordered_map<std::type_index, Entry> entries_;
    bool closed_ = false;
};

} // namespace mofan
