#pragma once
// The one record in which a paged list from the server reaches a screen. Its
// items stay the server's JSON objects; each screen maps them to its rows.
#include "records/json.h"
#include "records/record.h"

#include <QList>
#include <QString>

#include <cstdint>

namespace mofan {

struct PaginatedList {
    QList<Json> items;
    std::int64_t total = 0;
    std::int64_t page = 0;
    std::int64_t size = 0;
    std::int64_t totalPages = 0;
    std::int64_t maxPage = 0;
    bool last = false;
    bool first = false;
    std::int64_t visible = 0; // carried as sent; no screen reads it
    bool error = false;
    QString errorMessage;

    // Reads the data member of a reply. A required member that is missing or
    // of another kind throws JsonReadError; numbers with a fraction are cut
    // toward zero; "error" and "error_message" may be absent or null.
    static PaginatedList fromJson(const Json& json);
    // The eleven members in the order of the protocol.
    Json toJson() const;
};
MOFAN_RECORD(PaginatedList, items, total, page, size, totalPages, maxPage, last, first, visible, error, errorMessage)

} // namespace mofan
