/*
 * Keeps the process-wide observer in one slot that is filled on first use and never left null, so
 * callers dereference it unchecked.
 */
#include "core/state/bloc_observer.h"

#include <utility>

namespace mofan {

namespace {

std::shared_ptr<BlocObserver>& installed()
{
    static std::shared_ptr<BlocObserver> observer = std::make_shared<BlocObserver>();
    return observer;
}

} // namespace

void setBlocObserver(std::shared_ptr<BlocObserver> observer)
{
    installed() = observer ? std::move(observer) : std::make_shared<BlocObserver>();
}

// The reference owns nothing; sharedBlocObserver() is for callers that must outlast a replacement.
BlocObserver& blocObserver() { return *installed(); }

std::shared_ptr<BlocObserver> sharedBlocObserver() { return installed(); }

} // namespace mofan
