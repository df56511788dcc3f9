/*
 * Judges tickets by comparing their serials with the last one issued, the floor and the last one
 * landed.
 */
#include "core/state/request_order.h"

namespace mofan {

RequestOrder::Ticket RequestOrder::take()
{
    return Ticket{++issued_};
}

bool RequestOrder::isLatest(Ticket ticket) const
{
    return ticket.serial == issued_ && ticket.serial >= floor_;
}

bool RequestOrder::land(Ticket ticket)
{
    // If 2 lands before 1, then 1 is refused, and so is 2 a second time.
    if (ticket.serial < floor_ || ticket.serial <= landed_)
        return false;
    landed_ = ticket.serial;
    return true;
}

void RequestOrder::supersede()
{
    // With 3 issued the floor becomes 4, which the next ticket meets.
    floor_ = issued_ + 1;
}

} // namespace mofan
