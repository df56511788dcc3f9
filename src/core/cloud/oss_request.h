#pragma once
// One request to object storage before it is sent. After signing its headers
// hold the signature and the security token, so it has no printed form.
#include "records/ordered_map.h"

#include <QString>

namespace mofan {

struct OssRequest {
    QString url;
    QString method; // "PUT" or "GET"
    OrderedMap<QString, QString> parameters;
    OrderedMap<QString, QString> headers;

    // The url alone without parameters; otherwise url "?" name=value&...
    // in map order, not escaped further.
    QString fullUrl() const;
    // A header's value by name regardless of case; "" when absent.
    QString header(const QString& name) const;
};

} // namespace mofan
