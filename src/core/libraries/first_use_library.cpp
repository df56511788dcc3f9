#include "core/libraries/first_use_library.h"

#include <QLibrary>
#include <QString>

#include <memory>
#include <mutex>
#include <vector>

namespace mofan {

void* openFirstUseLibrary(const char* sharedObject)
{
    auto library = std::make_unique<QLibrary>(QString::fromLatin1(sharedObject));
    library->setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!library->load())
        return nullptr;
    // Never unloaded (a QLibrary's destructor leaves the library loaded):
    // functions taken from it may run until the process ends, players
    // shutting down on threads of their own.
    static std::mutex openedMutex;
    static std::vector<std::unique_ptr<QLibrary>> opened;
    const std::lock_guard lock(openedMutex);
    opened.push_back(std::move(library));
    return opened.back().get();
}

void* firstUseSymbol(void* library, const char* name)
{
    return library ? reinterpret_cast<void*>(static_cast<QLibrary*>(library)->resolve(name)) : nullptr;
}

} // namespace mofan
