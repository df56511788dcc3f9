#pragma once
// Unions: a class over std::variant of variant structs, with static factory
// functions named as the variants. Each variant is a record of its own,
// registered with its printed name "Union.variant"; different variants are
// never equal, even without fields.
//
//   struct QRCodeStateInitial {};
//   MOFAN_RECORD_NAMED(QRCodeStateInitial, "QRCodeState.initial")
//   struct QRCodeStateLoaded { QString qrCodeUrl; };
//   MOFAN_RECORD_NAMED(QRCodeStateLoaded, "QRCodeState.loaded", qrCodeUrl)
//
//   class QRCodeState : public Union<QRCodeState, QRCodeStateInitial, QRCodeStateLoaded> {
//   public:
//       using Union::Union;
//       static QRCodeState initial() { return QRCodeStateInitial{}; }
//       static QRCodeState loaded(QString url) { return QRCodeStateLoaded{std::move(url)}; }
//   };
//
//   state.match([](const QRCodeStateInitial&) { ... }, [](const QRCodeStateLoaded& s) { ... });
//   if (auto* loaded = state.as<QRCodeStateLoaded>()) ...
#include "records/value.h"

#include <concepts>
#include <type_traits>
#include <utility>
#include <variant>

namespace mofan {

template <class... Fs>
struct Overloaded : Fs... {
    using Fs::operator()...;
};
template <class... Fs> Overloaded(Fs...) -> Overloaded<Fs...>;

template <class Self, class... Variants>
class Union {
public:
    using MofanUnionVariant = std::variant<Variants...>;

    template <class V>
        requires(std::same_as<std::remove_cvref_t<V>, Variants> || ...)
    Union(V&& variant) : value_(std::forward<V>(variant))
    {
    }

    const MofanUnionVariant& variant() const { return value_; }
    std::size_t index() const { return value_.index(); }

    template <class V> bool is() const { return std::holds_alternative<V>(value_); }
    template <class V> const V* as() const { return std::get_if<V>(&value_); }

    // One handler per variant (or a generic one); returns the handler's result.
    template <class... Fs>
    decltype(auto) match(Fs&&... handlers) const
    {
        return std::visit(Overloaded{std::forward<Fs>(handlers)...}, value_);
    }

    template <class F>
    decltype(auto) visit(F&& f) const
    {
        return std::visit(std::forward<F>(f), value_);
    }

    friend bool operator==(const Self& a, const Self& b)
    {
        const MofanUnionVariant& va = static_cast<const Union&>(a).value_;
        const MofanUnionVariant& vb = static_cast<const Union&>(b).value_;
        if (va.index() != vb.index())
            return false;
        return std::visit(
            [&](const auto& x) {
                using X = std::remove_cvref_t<decltype(x)>;
                return valueEqual(x, *std::get_if<X>(&vb));
            },
            va);
    }

private:
    MofanUnionVariant value_;
};

} // namespace mofan
