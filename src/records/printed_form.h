#pragma once
// Helpers for the few printed forms that depart from the standard
// "Name(label: value, ...)" form. A type using one gives itself a member
// `QString toString() const`, which every printed form then uses:
//
//   QString toString() const { return errorForm("BadRequestException", message,
//                                                field("errorCode", errorCode), field("data", data)); }
//     -> "BadRequestException: msg, errorCode: 1, data: {...}"
//   QString toString() const { return unnamedForm(field("Name", name), field("Emoji", emoji)); }
//     -> "Name: x, Emoji: y"
//   QString toString() const { return oneValueForm("QuickCreateTaskController", value); }
//     -> "QuickCreateTaskController(x)"
//   QString toString() const { return standardForm("DiffFileInfo", field("name", name), field("language", language)); }
//     -> a narrower standard form
//
// Inside such a member, call mofan::toString(x) qualified: the member hides it.
#include "records/value.h"

#include <QtCore/QString>

namespace mofan {

template <class T>
struct Labeled {
    const char* label;
    const T& value;
};

template <class T>
Labeled<T> field(const char* label, const T& value)
{
    return {label, value};
}

namespace detail {
template <class... Ts>
void appendFields(QString& out, bool first, const Labeled<Ts>&... fields)
{
    auto one = [&](const auto& f) {
        if (!first)
            out += QLatin1String(", ");
        first = false;
        appendName(out, f.label);
        out += QLatin1String(": ");
        printValue(out, f.value);
    };
    (one(fields), ...);
}
} // namespace detail

// "Name(label: value, ...)"
template <class... Ts>
QString standardForm(const char* name, const Labeled<Ts>&... fields)
{
    QString out = QString::fromUtf8(name);
    out += QLatin1Char('(');
    detail::appendFields(out, true, fields...);
    out += QLatin1Char(')');
    return out;
}

// "Name: message, label: value, ..."
template <class M, class... Ts>
QString errorForm(const char* name, const M& message, const Labeled<Ts>&... rest)
{
    QString out = QString::fromUtf8(name);
    out += QLatin1String(": ");
    printValue(out, message);
    detail::appendFields(out, false, rest...);
    return out;
}

// "Label: value, Label: value"
template <class... Ts>
QString unnamedForm(const Labeled<Ts>&... fields)
{
    QString out;
    detail::appendFields(out, true, fields...);
    return out;
}

// "Name(value)"
template <class T>
QString oneValueForm(const char* name, const T& value)
{
    QString out = QString::fromUtf8(name);
    out += QLatin1Char('(');
    printValue(out, value);
    out += QLatin1Char(')');
    return out;
}

} // namespace mofan
