/*
 * Converts one notification between its JSON object and the record. fromJson reads member by
 * member and fills in a default where a field that cannot be null is absent, with small helpers
 * for the channels, the nested briefs and the enum texts. toJson writes every key back, so a
 * member that was absent on reading comes out as its default or as null. markedRead returns a
 * changed copy and leaves the original alone.
 */
#include "notifications/models/notification.h"

#include "core/clock/clock.h"
#include "records/json_read.h"

#include <QDebug>

namespace mofan {

namespace {

// Lists keep the texts of their items (a null item, like an empty text, is
// dropped); a single text is a list of one; anything else gives no channels.
QStringList readChannels(const Json& json)
{
    const Json* channels = findMember(json, "channels");
    if (!channels || channels->is_null())
        return {};
    if (channels->is_array()) {
        QStringList out;
        for (const Json& item : *channels) {
            // Null and empty items both end up as an empty text and are dropped below: ["app",
            // null, ""] gives just "app".
            const QString text = item.is_null() ? QString() : jsonTextForm(item);
            if (!text.isEmpty())
                out.append(text);
        }
        return out;
    }
    if (channels->is_string())
        return {jsonTextForm(*channels)};
    // The two branches differ only in the line they print; an integer and any other unexpected
    // kind both end in an empty list, and reading goes on.
    if (channels->is_number_integer())
        qDebug().noquote() << QStringLiteral("Warning: channels is int type: ") + jsonTextForm(*channels);
    else
        qDebug().noquote() << QStringLiteral("Warning: Unexpected channels type: ")
                                  + QString::fromLatin1(channels->type_name());
    return {};
}

// Works for any type with a static fromJson; without an object under the key the result stays
// empty.
template <class Brief>
Nullable<Brief> readBrief(const Json& json, std::string_view key)
{
    if (const Json* brief = optionalObject(json, key))
        return Brief::fromJson(*brief);
    return {};
}

// An empty brief becomes a JSON null, so its key is still written.
template <class Brief>
Json briefJson(const Nullable<Brief>& brief)
{
    return brief ? brief->toJson() : Json();
}

// Taking the table by reference lets N be deduced, so the table's length travels with it.
template <class E, std::size_t N>
Json wireJson(const WireName<E> (&names)[N], E value)
{
    return Json(std::string(enumWire(names, value)));
}

} // namespace

Notification Notification::fromJson(const Json& json)
{
    // For texts that are not nullable in the record: an absent one reads as an empty string.
    const auto text = [&json](std::string_view key) { return optionalText(json, key).valueOr(QString()); };
    Notification n;
    n.id = readTextForm(json, "id");
    n.userId = readTextForm(json, "user_id");
    n.studioId = readNullableTextForm(json, "studio_id");
    n.taskId = readNullableTextForm(json, "task_id");
    n.assignmentId = readNullableTextForm(json, "assignment_id");
    n.type = readWireEnum(json, "type", kNotificationTypeWire, NotificationType::systemAlert);
    n.priority = readWireEnum(json, "priority", kNotificationPriorityWire, NotificationPriority::normal);
    n.title = text("title");
    n.content = text("content");
    // Without an object here, data keeps the empty object it was initialised with.
    if (const Json* data = optionalObject(json, "data"))
        n.data = *data;
    n.channels = readChannels(json);
    n.isRead = optionalBool(json, "is_read").valueOr(false);
    n.readAt = optionalDateTime(json, "read_at");
    n.expiresAt = optionalDateTime(json, "expires_at");
    n.actionUrl = optionalText(json, "action_url");
    n.relatedEntityType = text("related_entity_type");
    n.relatedEntityId = readNullableTextForm(json, "related_entity_id");
    n.status = readWireEnum(json, "status", kNotificationStatusWire, NotificationStatus::active);
    // The clock is read separately for each of the two times, so when both are missing they may
    // differ slightly. valueOr takes a ready value, so the clock is read even when the time is
    // present.
    n.createdAt = optionalDateTime(json, "created_at").valueOr(Clock::instance().now());
    n.updatedAt = optionalDateTime(json, "updated_at").valueOr(Clock::instance().now());
    n.studio = readBrief<NotificationStudioBrief>(json, "studio");
    n.task = readBrief<NotificationTaskBrief>(json, "task");
    n.assignment = readBrief<TaskAssignmentBrief>(json, "assignment");
    return n;
}

Json Notification::toJson() const
{
    return Json{
        {"id", jsonText(id)},
        {"user_id", jsonText(userId)},
        {"studio_id", jsonNullableText(studioId)},
        {"task_id", jsonNullableText(taskId)},
        {"assignment_id", jsonNullableText(assignmentId)},
        {"type", wireJson(kNotificationTypeWire, type)},
        {"priority", wireJson(kNotificationPriorityWire, priority)},
        {"title", jsonText(title)},
        {"content", jsonText(content)},
        {"data", data},
        {"channels", jsonTextList(channels)},
        {"is_read", isRead},
        {"read_at", jsonNullable(readAt)},
        {"expires_at", jsonNullable(expiresAt)},
        {"action_url", jsonNullableText(actionUrl)},
        {"related_entity_type", jsonText(relatedEntityType)},
        {"related_entity_id", jsonNullableText(relatedEntityId)},
        {"status", wireJson(kNotificationStatusWire, status)},
        {"created_at", jsonDateTime(createdAt)},
        {"updated_at", jsonDateTime(updatedAt)},
        {"studio", briefJson(studio)},
        {"task", briefJson(task)},
        {"assignment", briefJson(assignment)},
    };
}

// Changes only isRead and readAt. The status is copied as it is, so an active notification stays
// active after being marked read, and updatedAt does not move either.
Notification Notification::markedRead(const QDateTime& time) const
{
    Notification read = *this;
    read.isRead = true;
    read.readAt = time;
    return read;
}

} // namespace mofan
