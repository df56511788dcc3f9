/*
 * Moves and cancels a reference to a timer, made of a weak host and an id, where id 0 means no
 * timer. Moving empties the source, so one handle at a time can stop a given timer.
 */
#include "core/clock/timer_handle.h"

#include <utility>

namespace mofan {

TimerHandle::TimerHandle(std::weak_ptr<Host> host, quint64 id) : host_(std::move(host)), id_(id) {}

TimerHandle::TimerHandle(TimerHandle&& other) noexcept
    : host_(std::move(other.host_)), id_(std::exchange(other.id_, 0))
{
}

TimerHandle& TimerHandle::operator=(TimerHandle&& other) noexcept
{
    if (this != &other) {
        cancel();
        host_ = std::move(other.host_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

TimerHandle::~TimerHandle() { cancel(); }

void TimerHandle::cancel()
{
    // Cleared first, so a repeated cancel returns at once.
    const quint64 id = std::exchange(id_, 0);
    if (id == 0)
        return;
    if (auto host = host_.lock())
        host->cancelTimer(id);
    host_.reset();
}

bool TimerHandle::isActive() const
{
    if (id_ == 0)
        return false;
    auto host = host_.lock();
    return host && host->isTimerActive(id_);
}

} // namespace mofan
