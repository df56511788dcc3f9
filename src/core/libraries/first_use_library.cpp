#include "core/libraries/first_use_library.h"

#include <QLibrary>
#include <QString>

namespace mofan {

void* openFirstUseLibrary(const char* sharedObject)
{
    // Never unloaded: functions taken from it may run until the process ends
    // (players shut down on threads of their own).
    auto* library = new QLibrary(QString::fromLatin1(sharedObject));
    library->setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (library->load())
        return library;
    delete library;
    return nullptr;
}

void* firstUseSymbol(void* library, const char* name)
{
    return library ? reinterpret_cast<void*>(static_cast<QLibrary*>(library)->resolve(name)) : nullptr;
}

} // namespace mofan
