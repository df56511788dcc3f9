#pragma once
// How one delete request of a memory document ended: accepted by the server,
// or not, with the error's printed form.
#include "records/maybe.h"
#include "records/record.h"

#include <QString>

namespace mofan {

struct MemoryDeletion {
    QString documentId;
    bool accepted = false;
    Nullable<QString> errorMessage;
};
MOFAN_RECORD(MemoryDeletion, documentId, accepted, errorMessage)

} // namespace mofan
