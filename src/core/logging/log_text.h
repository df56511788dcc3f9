/*
 * Chooses a value's text form at compile time, so that the log templates accept strings,
 * exceptions, numbers and printable types alike. The first matching branch of toLogText wins, and
 * the general stream forms stand last, as a fallback for types without a form of their own. Only
 * describeException works at run time, because an exception_ptr hides the type it holds.
 */
#pragma once
// Turns any value handed to the log functions into its text.
#include <QByteArray>
#include <QDebug>
#include <QString>

#include <concepts>
#include <exception>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

namespace mofan {

void appendReal(QString& out, double v); // the records' form of reals: always with a fraction

QString describeException(const std::exception_ptr& error);

template <class T>
concept StreamPrintable = requires(std::ostream& os, const T& v) { os << v; };

template <class T>
concept QDebugPrintable = requires(QDebug& d, const T& v) { d << v; };

template <class T>
QString toLogText(const T& value)
{
    using V = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<V, QString>) {
        return value;
    } else if constexpr (std::is_same_v<V, std::exception_ptr>) {
        return describeException(value);
    } else if constexpr (std::is_base_of_v<std::exception, V>) {
        // Covers classes derived from std::exception too; what() is virtual, so the text is that
        // of the actual object.
        return QString::fromUtf8(value.what());
    } else if constexpr (std::is_same_v<V, bool>) {
        // Must come before the stream branch, which would print 1 or 0.
        return value ? QStringLiteral("true") : QStringLiteral("false");
    } else if constexpr (std::is_floating_point_v<V>) {
        QString text;
        appendReal(text, static_cast<double>(value));
        return text;
    } else if constexpr (std::is_same_v<V, QByteArray>) {
        return QString::fromUtf8(value);
    } else if constexpr (std::is_convertible_v<const V&, std::string_view>) {
        // Takes std::string, C strings and string literals. A C string must not be null, as its
        // length is found by reading up to the terminator.
        const std::string_view text = value;
        return QString::fromUtf8(text.data(), qsizetype(text.size()));
    } else if constexpr (std::is_convertible_v<const V&, QString>) {
        return QString(value);
    } else if constexpr (StreamPrintable<V>) {
        std::ostringstream os;
        os << value;
        return QString::fromStdString(os.str());
    } else if constexpr (QDebugPrintable<V>) {
        QString text;
        // The temporary QDebug is destroyed at the end of this statement, which completes the text
        // before it is returned.
        QDebug(&text).noquote().nospace() << value;
        return text;
    } else {
        // The condition depends on V, so it fails only when this branch is chosen for a type, not
        // whenever the header is included.
        static_assert(sizeof(V) == 0, "value has no text form");
    }
}

} // namespace mofan
