#pragma once
// The platforms' answers as the data runners keep them: each record copied
// field by field in its own order, every field checked for its kind as it is
// read (a field of another kind raises JsonReadError), numbers cut to
// integers. The content steps page, filter and map these forms, never the
// raw answers.
#include "records/json.h"

#include <functional>
#include <initializer_list>
#include <vector>

namespace mofan {

enum class RecordFieldKind {
    text,
    integer,
    // A number kept with its fraction.
    real,
    boolean,
    any,
    // A list whose every element is a text.
    textList,
    // An object or list read by the field's own reader.
    nested,
};

struct RecordField {
    const char* key;
    RecordFieldKind kind = RecordFieldKind::any;
    // For nested fields: reads the member's value into its record form.
    std::function<Json(const Json&)> read = {};
};

enum class AbsentRecordFields {
    // Absent and null fields are left out of the form.
    leftOut,
    // Absent and null fields are written as null, so every form has all keys.
    asNull,
};

// The record form of `from`, which must be an object.
Json readRecordForm(const Json& from, std::initializer_list<RecordField> fields, AbsentRecordFields absent);
Json readRecordForm(const Json& from, const std::vector<RecordField>& fields, AbsentRecordFields absent);

// A nested reader of a list whose every element is read by `readElement`.
std::function<Json(const Json&)> recordListReader(std::function<Json(const Json&)> readElement);

} // namespace mofan
