#pragma once
// The knowledge dataset that holds a virtual human's memory documents. Its
// presence on a virtual human means the persona has memory documents.
#include "records/json_fwd.h"
#include "records/record.h"

#include <QDateTime>
#include <QString>

namespace mofan {

struct MemoryDataset {
    QString id;
    QString userId;
    QString virtualHumanId;
    QString datasetId;
    QDateTime createdAt;
    QDateTime updatedAt;
};
MOFAN_RECORD(MemoryDataset, id, userId, virtualHumanId, datasetId, createdAt, updatedAt)

// "id", "user_id" and "virtual_human_id" take the text form of any value;
// "dataset_id" must be a text; the times must be ISO-8601 texts, the time of
// reading when absent or null. Throws JsonReadError naming the key.
MemoryDataset memoryDatasetFromJson(const Json& json);
// The six keys in that order, the times as ISO-8601 texts.
Json memoryDatasetToJson(const MemoryDataset& dataset);

} // namespace mofan
