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

// The library's table of functions, one per table type, filled by
// `fill(library, table)` (false when a function is missing): null when the
// library cannot be opened or lacks one. Callers ask once and keep the answer;
// the library stays open either way, since a library missing a function is
// not asked again and functions taken from it may run until the process ends.
template <typename Table, typename Fill>
const Table* firstUseTable(const char* sharedObject, Fill fill)
{
    static Table table;
    void* library = openFirstUseLibrary(sharedObject);
    return library && fill(library, table) ? &table : nullptr;
}

} // namespace mofan
