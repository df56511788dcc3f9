/*
 * Turns a std::type_info into readable text: demangled where __GNUG__ is defined, elsewhere with a
 * leading "class " or "struct " cut off.
 */
#include "core/registry/type_name.h"

#if defined(__GNUG__)
#include <cxxabi.h>
#endif

#include <cstdlib>
#include <cstring>
#include <memory>

namespace mofan {

QString typeName(const std::type_info& type)
{
    const char* raw = type.name();
#if defined(__GNUG__)
    int status = 0;
    // The demangler allocates its result with malloc, so std::free must release it, not delete.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(raw, nullptr, nullptr, &status), std::free);
    if (status == 0 && demangled)
        return QString::fromUtf8(demangled.get());
    return QString::fromUtf8(raw);
#else
    QString name = QString::fromUtf8(raw);
    for (const char* tag : {"class ", "struct "})
        if (name.startsWith(QLatin1String(tag)))
            name.remove(0, qsizetype(std::strlen(tag)));
    return name;
#endif
}

} // namespace mofan
