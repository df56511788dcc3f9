#pragma once
// The one conversion between Qt text and std::string: always UTF-8.
#include <QtCore/QString>
#include <string>
#include <string_view>

namespace mofan {

inline std::string toUtf8(const QString& text)
{
    return text.toStdString(); // Qt 6: UTF-8
}

inline QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace mofan
