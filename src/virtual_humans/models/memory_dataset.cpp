/*
 * Converts a memory dataset from JSON and back. Reading fills in missing values, so writing the
 * result out again gives a complete object rather than a copy of the input.
 */
#include "virtual_humans/models/memory_dataset.h"

#include "core/clock/clock.h"
#include "records/json_read.h"

namespace mofan {

MemoryDataset memoryDatasetFromJson(const Json& json)
{
    if (!json.is_object())
        throw JsonReadError("memory", "is not an object");
    MemoryDataset dataset;
    dataset.id = readTextForm(json, "id");
    dataset.userId = readTextForm(json, "user_id");
    dataset.virtualHumanId = readTextForm(json, "virtual_human_id");
    dataset.datasetId = optionalText(json, "dataset_id").valueOr(QString());
    // The clock is read separately for each field, so two missing times can differ slightly. A
    // time filled in here is later written out like one that was received.
    dataset.createdAt = optionalDateTime(json, "created_at").valueOr(Clock::instance().now());
    dataset.updatedAt = optionalDateTime(json, "updated_at").valueOr(Clock::instance().now());
    return dataset;
}

Json memoryDatasetToJson(const MemoryDataset& dataset)
{
    return Json{
        {"id", jsonText(dataset.id)},
        {"user_id", jsonText(dataset.userId)},
        {"virtual_human_id", jsonText(dataset.virtualHumanId)},
        {"dataset_id", jsonText(dataset.datasetId)},
        {"created_at", jsonDateTime(dataset.createdAt)},
        {"updated_at", jsonDateTime(dataset.updatedAt)},
    };
}

} // namespace mofan
