#pragma once
// One memory document of a virtual human as the server lists it. The client
// interprets none of the server's status texts.
#include "core/cloud/cloud_file.h"
#include "records/json_fwd.h"
#include "records/record.h"
#include "records/ref.h"

#include <QString>

#include <cstdint>

namespace mofan {

struct MemoryDocument {
    QString id;
    std::int64_t position = 0;
    QString dataSourceType;
    QString name;
    QString createdFrom;
    QString createdBy;
    // Seconds since the epoch.
    std::int64_t createdAt = 0;
    QString indexingStatus;
    QString error;
    bool enabled = false;
    bool archived = false;
    QString displayStatus;
    std::int64_t wordCount = 0;
    std::int64_t hitCount = 0;
    QString docForm;
    // The cloud-space file that holds the document; null when none.
    Ref<CloudFile> resource;

    // The name shown for the document: the file name of its resource, else its name.
    QString displayName() const;
    // The id a rename is saved under: its resource's, else its own.
    QString renameId() const;

};
MOFAN_RECORD(MemoryDocument, id, position, dataSourceType, name, createdFrom, createdBy, createdAt, indexingStatus,
             error, enabled, archived, displayStatus, wordCount, hitCount, docForm, resource)

// A document's creation time, in seconds since the epoch, as the local date
// "yyyy-MM-dd".
QString formatMemoryDocumentDate(std::int64_t seconds);

// Each key must hold a value of its kind; absent or null gives the default.
// Throws JsonReadError naming the key.
MemoryDocument memoryDocumentFromJson(const Json& json);
// The sixteen keys in member order, "resource" null when none.
Json memoryDocumentToJson(const MemoryDocument& document);

} // namespace mofan
