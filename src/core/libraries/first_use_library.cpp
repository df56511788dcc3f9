#include "core/libraries/first_use_library.h"

#include <dlfcn.h>

namespace mofan {

void* openFirstUseLibrary(const char* sharedObject)
{
    return dlopen(sharedObject, RTLD_NOW | RTLD_LOCAL);
}

void* firstUseSymbol(void* library, const char* name)
{
    return library ? dlsym(library, name) : nullptr;
}

} // namespace mofan
