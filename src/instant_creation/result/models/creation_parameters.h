#pragma once
// The extra parameters a creation was made with, as chips: the values of the
// stored request parameters (a JSON object as text) that the result does not
// show elsewhere.
#include <QString>
#include <QStringList>

#include <array>

namespace mofan {

// Shown elsewhere (the topic, the time, the mode, the virtual human).
inline const std::array<QString, 4> kHiddenCreationParameterKeys{
    QStringLiteral("query"), QStringLiteral("time"), QStringLiteral("creation_mode"),
    QStringLiteral("virtual_human")};

// The text of each remaining value in the object's order: a text as it is,
// any other value in its printed form ("3", "true", "[1, 2]"). Hidden keys,
// empty texts and nulls are left out; a text that is no JSON object gives
// nothing.
QStringList creationParameterValues(const QString& parametersText);

// The parameters of a creation's call: the "inputs" object of its raw
// request as text; "" when the request does not read or has none.
QString creationParametersTextOf(const QString& rawRequest);

} // namespace mofan
