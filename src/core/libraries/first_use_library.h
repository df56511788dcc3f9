#pragma once
// A system library opened when first used instead of linked: every linked
// library is loaded and relocated at each start, before the first window,
// whether that window needs it or not.

namespace mofan {

// Opens the shared object (kept open for the process); null when it cannot.
void* openFirstUseLibrary(const char* sharedObject);

// The library's symbol, or null.
void* firstUseSymbol(void* library, const char* name);

// Sets `function` to the library's symbol; false when it has none.
template <typename Function>
bool resolveFirstUse(void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(firstUseSymbol(library, name));
    return function != nullptr;
}

} // namespace mofan
