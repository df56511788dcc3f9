#pragma once
// One row of the feedback table, made from one element of the server's list.
#include "core/paging/paginated_list.h"
#include "records/record.h"

#include <QList>
#include <QString>

namespace mofan {

struct FeedbackItem {
    QString id;
    QString index; // the row number as text, from "1"
    QString title;
    QString content;
    QString createdAt; // as lists show times; "" without one

    // The list's items in order. Throws JsonReadError at the first element
    // that is not an object or lacks a text "id", "title" or "content".
    static QList<FeedbackItem> listOf(const PaginatedList& list);
};
MOFAN_RECORD(FeedbackItem, id, index, title, content, createdAt)

} // namespace mofan
