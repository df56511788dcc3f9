#pragma once
// Readable C++ type names for messages ("mofan::AuthBloc").
#include <QString>

#include <typeinfo>

namespace mofan {

QString typeName(const std::type_info& type);

template <typename T>
QString typeName()
{
    return typeName(typeid(T));
}

} // namespace mofan
