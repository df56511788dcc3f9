/*
 * Compares and hashes records through the list that props() builds afresh on each call, reading
 * the items by position in both cases.
 */
#include "records/value_record.h"

namespace mofan {

bool valueRecordEqual(const ValueRecord& a, const ValueRecord& b)
{
    if (&a == &b)
        return true;
    if (typeid(a) != typeid(b))
        return false;
    const PropList pa = a.props();
    const PropList pb = b.props();
    if (pa.size() != pb.size())
        return false;
    for (std::size_t i = 0; i < pa.size(); ++i)
        if (!(pa[i] == pb[i]))
            return false;
    return true;
}

std::size_t valueRecordHash(const ValueRecord& v)
{
    // Starting from the type means a record without props still hashes by its type.
    std::size_t h = typeid(v).hash_code();
    for (const Prop& p : v.props())
        h = hashCombine(h, p.hash());
    return h;
}

} // namespace mofan
