/*
 * Turns the server's list into table rows, giving either a row for every element or an exception,
 * never a shortened list.
 */
#include "feedback/models/feedback_item.h"

#include "core/format/format_date_time_text.h"
#include "records/json_read.h"

namespace mofan {

QList<FeedbackItem> FeedbackItem::listOf(const PaginatedList& list)
{
    QList<FeedbackItem> items;
    for (qsizetype i = 0; i < list.items.size(); ++i) {
        const Json& element = list.items[i];
        if (!element.is_object())
            throw JsonReadError(std::to_string(i), "is not an object");
        FeedbackItem item;
        item.id = requireText(element, "id");
        // The number comes from the element's place in this list, so the one at i = 0 shows "1".
        item.index = QString::number(i + 1);
        item.title = requireText(element, "title");
        item.content = requireText(element, "content");
        // The time is the one value that may be missing.
        const Nullable<QString> created = readNullableText(element, "created_at");
        item.createdAt = created ? formatDateTimeText(*created) : QString();
        items.append(item);
    }
    return items;
}

} // namespace mofan
