/*
 * Reads and writes memory documents as JSON and answers which name, id and date to use for one.
 * The linked cloud file takes precedence where there is one: both the shown name and the rename id
 * switch on the same resource pointer, so they refer to the same thing.
 */
#include "virtual_humans/models/memory_document.h"

#include "records/json_read.h"

#include <QDateTime>

namespace mofan {

// The resource decides by being present, not by having a name: an empty file name is returned as
// it is.
QString MemoryDocument::displayName() const
{
    return resource ? resource->fileName : name;
}

QString MemoryDocument::renameId() const
{
    return resource ? resource->id : id;
}

// The conversion uses the machine's local time zone, so one value can give different days: 0 is
// 1970-01-01 in UTC but 1969-12-31 in New York.
QString formatMemoryDocumentDate(std::int64_t seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("yyyy-MM-dd"));
}

MemoryDocument memoryDocumentFromJson(const Json& json)
{
    if (!json.is_object())
        throw JsonReadError("document", "is not an object");
    // These three helpers replace an absent or null value with "", 0 or false. A value of the
    // wrong kind still throws from the optional readers, so it is not hidden by a default.
    auto text = [&json](std::string_view key) { return optionalText(json, key).valueOr(QString()); };
    auto integer = [&json](std::string_view key) { return optionalInt(json, key).valueOr(0); };
    auto flag = [&json](std::string_view key) { return optionalBool(json, key).valueOr(false); };
    MemoryDocument document;
    document.id = text("id");
    document.position = integer("position");
    document.dataSourceType = text("data_source_type");
    document.name = text("name");
    document.createdFrom = text("created_from");
    document.createdBy = text("created_by");
    document.createdAt = integer("created_at");
    document.indexingStatus = text("indexing_status");
    document.error = text("error");
    document.enabled = flag("enabled");
    document.archived = flag("archived");
    document.displayStatus = text("display_status");
    document.wordCount = integer("word_count");
    document.hitCount = integer("hit_count");
    document.docForm = text("doc_form");
    // Without a resource object the pointer is null and document.resource stays null, which
    // displayName() and renameId() test for.
    if (const Json* resource = optionalObject(json, "resource"))
        document.resource = makeRef<CloudFile>(CloudFile::fromJson(*resource));
    return document;
}

// Defaults are written as ordinary values: a document read without "name" is written with "name"
// as an empty text, not left out. Only a missing resource becomes null.
Json memoryDocumentToJson(const MemoryDocument& document)
{
    return Json{
        {"id", jsonText(document.id)},
        {"position", document.position},
        {"data_source_type", jsonText(document.dataSourceType)},
        {"name", jsonText(document.name)},
        {"created_from", jsonText(document.createdFrom)},
        {"created_by", jsonText(document.createdBy)},
        {"created_at", document.createdAt},
        {"indexing_status", jsonText(document.indexingStatus)},
        {"error", jsonText(document.error)},
        {"enabled", document.enabled},
        {"archived", document.archived},
        {"display_status", jsonText(document.displayStatus)},
        {"word_count", document.wordCount},
        {"hit_count", document.hitCount},
        {"doc_form", jsonText(document.docForm)},
        {"resource", document.resource ? document.resource->toJson() : Json()},
    };
}

} // namespace mofan
