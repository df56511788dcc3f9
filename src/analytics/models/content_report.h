#pragma once
// What the data runners report to the server: one work per ContentEntry,
// the works of one account as a ContentReport, its home figures as a
// PlatformDataReport; and the outcomes runners keep of their requests.
#include "records/json.h"
#include "records/record.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <optional>

namespace mofan {

struct ContentEntry {
    QString doc_id;
    QStringList values;

    Json toJson() const;
};
MOFAN_RECORD(ContentEntry, doc_id, values)

// {"doc_id": text, "values": [texts]}; throws std::invalid_argument when the
// id is not a text or a value is not a text.
ContentEntry toContentEntry(const Json& json);

struct ContentReport {
    QStringList scopes;
    QList<ContentEntry> contents;

    // {"scopes", "contents"}
    Json toJson() const;
};
MOFAN_RECORD(ContentReport, scopes, contents)

struct PlatformDataReport {
    QStringList scopes;
    QStringList values;

    // {"scopes", "values"}
    Json toJson() const;
};
MOFAN_RECORD(PlatformDataReport, scopes, values)

// The home figures as (scope, value) pairs, in order.
PlatformDataReport platformDataReport(std::initializer_list<std::pair<const char*, QString>> figures);

// What a runner's login check found: code 0 and the platform's user or home
// record (in its JSON form), or a failure code with its text.
struct UserInfoResult {
    std::int64_t code = 0;
    QString msg;
    Json data; // null when there is none

    // {"code", "msg", "data"}
    Json toJson() const;
};
MOFAN_RECORD(UserInfoResult, code, msg, data)

// The outcome of one platform request; it never raises. Every code other
// than 0, a missing one included, is a failure.
template <class Data, class Raw = Data>
struct PlatformResult {
    std::optional<std::int64_t> code = 0;
    QString msg;
    std::optional<Data> data;
    std::optional<Raw> raw;

    bool succeeded() const { return code && *code == 0; }
};

} // namespace mofan
