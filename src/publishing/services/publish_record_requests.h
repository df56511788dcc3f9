#pragma once
// The server paths of each platform's pending-publish records, and removing
// one record.
#include "records/json_fwd.h"

#include <QString>

namespace QCoro {
template <typename T>
class Task;
}

namespace mofan {

struct PublishRecordPaths {
    const char* create;
    const char* remove;
    const char* update;
};

// {"view_id": id}: the body of a request about one document or record.
Json publishViewIdBody(const QString& viewId);

// The paths of a platform key; none for any other key.
const PublishRecordPaths* publishRecordPathsOf(const QString& platform);

// Removes the record on the server for the signed-in user: the reply's
// success flag. A transport error, or nobody signed in, is raised to the
// caller.
QCoro::Task<bool> deletePlatformRecord(QString platform, QString recordId);

} // namespace mofan
