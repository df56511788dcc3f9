#pragma once
// Version numbers of cached documents: decimal texts compared as integers.
#include <QString>

#include <optional>

namespace mofan {

// Negative when a < b, 0 when equal, positive when a > b; an absent or
// unreadable text counts as 0.
int compareVersions(const std::optional<QString>& a, const std::optional<QString>& b);

// The version after `version`, as decimal text. Throws std::invalid_argument
// when `version` is not an integer.
QString nextVersionText(const QString& version);

} // namespace mofan
