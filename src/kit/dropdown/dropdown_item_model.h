#pragma once
// The item of every dropdown and searchable select list: an id (text or
// number), the label shown, and the data handed back when it is chosen
// (often the JSON map of the record it stands for).
//
// Equality compares `data` one level deep: both absent is equal, one absent
// or a different number of entries is not; the same map object is equal;
// otherwise every key of the other's map must be in this one with an equal
// value, where a list or map held as a value is equal only when it is the
// very same object.
#include "records/json.h"
#include "records/record.h"

#include <QString>
#include <memory>

namespace mofan {

struct DropdownItemModel {
    Json id;
    QString label;
    std::shared_ptr<const Json> data;

    bool operator==(const DropdownItemModel& other) const;
    std::size_t hashCode() const;
};
MOFAN_PRINTED(DropdownItemModel, id, label, data)

} // namespace mofan
