/*
 * Makes provided objects on first read and, at the end, calls close on every made holder before
 * releasing any of them.
 */
#include "core/state/holder_scope.h"

#include "core/state/state_holder.h"

namespace mofan {

HolderScope::~HolderScope()
{
    closeAll();
}

void HolderScope::closeAll()
{
    // Set before the loop, so a read made from inside a holder's close gets null instead of a new
    // instance.
    closed_ = true;
    for (auto& [type, entry] : entries_)
        if (entry.instance && entry.close)
            entry.close(entry.instance);
    for (auto& [type, entry] : entries_)
        entry.instance.reset();
}

std::shared_ptr<void> HolderScope::readEntry(std::type_index type, Closer close)
{
    auto it = entries_.find(type);
    if (it == entries_.end() || closed_)
        return {};
    // A maker that returned null leaves the entry empty, so the next read calls it again.
    if (!it->second.instance) {
        it->second.instance = it->second.make();
        it->second.close = std::move(close);
    }
    return it->second.instance;
}

void HolderScope::closeHolder(const std::shared_ptr<StateHolder>& holder)
{
    if (holder)
        holder->close();
}

} // namespace mofan
