/*
 * Hashes a file record over the same four fields its equality compares, and matches records by
 * name alone.
 */
#include "file_compare/models/diff_file_info.h"

namespace mofan {

std::size_t DiffFileInfo::hashCode() const
{
    std::size_t h = 0;
    h = hashCombine(h, hashValue(name));
    h = hashCombine(h, hashValue(content));
    h = hashCombine(h, hashValue(language));
    // An invalid time has no milliseconds to hash and counts as -1.
    h = hashCombine(h, static_cast<std::size_t>(modifiedTime.isValid() ? modifiedTime.toMSecsSinceEpoch() : -1));
    return h;
}

bool isSameDiffFile(const Ref<DiffFileInfo>& a, const Ref<DiffFileInfo>& b)
{
    return a && b && a->name == b->name;
}

} // namespace mofan
