#pragma once
// Once the programs and libraries of a start are loaded, the dynamic linker
// never reads their relocation tables again, yet the pages stay resident (the
// app's own table is 1.8 MiB in Release). Handing them back lets the system
// drop them; a later read would fetch them from the file again. Only whole
// pages of tables in read-only, file-backed segments are handed back; the
// table of lazily bound functions stays unless the object binds them at load.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace mofan {

struct PageRange {
    std::uintptr_t start = 0;
    std::uintptr_t end = 0; // one past the last byte
};

// The whole pages of the relocation tables of every object loaded now. Empty
// where the system has no such tables.
std::vector<PageRange> relocationPageRanges();

// Hands those pages back; the bytes handed back.
std::size_t releaseRelocationPages();

} // namespace mofan
