#include "platform/memory/relocation_pages.h"

#if defined(__linux__)
#include <elf.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#endif

namespace mofan {

#if defined(__linux__)

namespace {

struct Search {
    std::uintptr_t pageSize = 0;
    std::vector<PageRange> ranges;
};

// Whether [start, end) lies inside one loaded segment that is not writable:
// pages a program wrote to must never be dropped.
bool inReadOnlySegment(const dl_phdr_info& info, std::uintptr_t start, std::uintptr_t end)
{
    for (int i = 0; i < info.dlpi_phnum; ++i) {
        const auto& segment = info.dlpi_phdr[i];
        if (segment.p_type != PT_LOAD)
            continue;
        const std::uintptr_t from = info.dlpi_addr + segment.p_vaddr;
        const std::uintptr_t to = from + segment.p_filesz;
        if (start >= from && end <= to)
            return (segment.p_flags & PF_W) == 0;
    }
    return false;
}

int visitObject(dl_phdr_info* info, std::size_t, void* data)
{
    auto& search = *static_cast<Search*>(data);
    if (info->dlpi_name && std::strstr(info->dlpi_name, "linux-vdso"))
        return 0;
    const ElfW(Dyn)* dynamic = nullptr;
    for (int i = 0; i < info->dlpi_phnum; ++i)
        if (info->dlpi_phdr[i].p_type == PT_DYNAMIC)
            dynamic = reinterpret_cast<const ElfW(Dyn)*>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr);
    if (!dynamic)
        return 0;
    std::uintptr_t table = 0, size = 0, plt = 0, pltSize = 0;
    bool bindNow = false;
    for (const ElfW(Dyn)* entry = dynamic; entry->d_tag != DT_NULL; ++entry) {
        switch (entry->d_tag) {
        case DT_RELA: table = entry->d_un.d_ptr; break;
        case DT_RELASZ: size = entry->d_un.d_val; break;
        case DT_JMPREL: plt = entry->d_un.d_ptr; break;
        case DT_PLTRELSZ: pltSize = entry->d_un.d_val; break;
        case DT_FLAGS: bindNow = bindNow || (entry->d_un.d_val & DF_BIND_NOW) != 0; break;
        case DT_FLAGS_1: bindNow = bindNow || (entry->d_un.d_val & DF_1_NOW) != 0; break;
        default: break;
        }
    }
    if (!table || !size)
        return 0;
    // The loader turns these into addresses in place for most objects; an
    // object whose dynamic section it left alone still holds offsets.
    auto address = [info](std::uintptr_t p) { return p < info->dlpi_addr ? p + info->dlpi_addr : p; };
    std::uintptr_t start = address(table);
    std::uintptr_t end = start + size;
    const std::uintptr_t pltStart = plt ? address(plt) : 0;
    if (pltStart && pltSize) {
        if (bindNow && pltStart == end) {
            // Bound at load as well, so read once like the rest: one range.
            end = pltStart + pltSize;
        } else if (pltStart >= start && pltStart < end) {
            // Some linkers count the lazily bound table into the size when it
            // follows; it is read on each first call and stays.
            end = pltStart;
        }
    }
    const std::uintptr_t mask = search.pageSize - 1;
    const std::uintptr_t first = (start + mask) & ~mask;
    const std::uintptr_t last = end & ~mask;
    if (first < last && inReadOnlySegment(*info, start, end))
        search.ranges.push_back({first, last});
    return 0;
}

} // namespace

std::vector<PageRange> relocationPageRanges()
{
    Search search;
    search.pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    dl_iterate_phdr(visitObject, &search);
    return search.ranges;
}

std::size_t releaseRelocationPages()
{
    std::size_t released = 0;
    for (const PageRange& range : relocationPageRanges())
        if (madvise(reinterpret_cast<void*>(range.start), range.end - range.start, MADV_DONTNEED) == 0)
            released += range.end - range.start;
    return released;
}

#else

std::vector<PageRange> relocationPageRanges()
{
    return {};
}

std::size_t releaseRelocationPages()
{
    return 0;
}

#endif

} // namespace mofan
