#pragma once
// Orders the answers of one kind of request a holder can have in flight more
// than once (a search typed on, a page asked while a refresh runs, a poll, a
// selection changed quickly), so that an earlier answer never overwrites what
// a later request brought.
//
//   const auto ticket = order_.take();      // before asking
//   auto result = co_await service_->load(query);
//   if (isClosed() || !order_.isLatest(ticket))
//       co_return;                          // a later request owns the state
//
// isLatest() keeps only the newest request's answer ("the newest request
// wins"); land() takes every answer newer than the newest one taken so far,
// for polls whose answers all count. supersede() makes every ticket taken so
// far stale: the subject changed, or a write made the reads before it old.
#include <QtGlobal>

namespace mofan {

class RequestOrder {
public:
    struct Ticket {
        quint64 serial = 0;
        friend bool operator==(Ticket, Ticket) = default;
    };

    // A ticket for a request about to be sent, newer than every earlier one.
    Ticket take();
    // No later ticket was taken and nothing superseded this one.
    bool isLatest(Ticket ticket) const;
    // True, and remembered, when no newer answer landed before and nothing
    // superseded this one.
    bool land(Ticket ticket);
    // Every ticket taken so far turns stale.
    void supersede();

private:
    quint64 issued_ = 0;
    quint64 floor_ = 1; // the oldest serial still current
    quint64 landed_ = 0;
};

} // namespace mofan
