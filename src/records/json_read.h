#pragma once
// Reading and writing members of JSON objects (JSON text is parsed by
// records/json_parse.h).
//
// Three families, one rule each:
// - Lenient (read...) never throw: an absent member, a null, or a member of the
//   wrong kind gives the fallback ("" for texts, 0, false, an empty list or
//   object), and the readNullable forms give null.
// - Required (require...) throw JsonReadError naming the key when the member
//   is missing, null or of the wrong kind.
// - Optional (optional...) give null when the member is absent or null, and
//   throw JsonReadError naming the key when it is present with the wrong kind.
//
// Numbers: requireInt and optionalInt take integers that fit 64 bits; the
// lenient Int readers and the WholeNumber forms take any number and keep its
// integer part (10.7 reads as 10, beyond the 64-bit range as the nearest
// end); the Double forms take integers and reals.
//
// Writing: Json keeps member order and integer/real kinds; jsonReal(170.0)
// stays the real 170.0 when dumped.
#include "records/json.h"
#include "records/json_parse.h"
#include "records/maybe.h"

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace mofan {

class JsonReadError : public std::runtime_error {
public:
    JsonReadError(std::string key, const std::string& problem);
    const std::string& key() const { return key_; }

private:
    std::string key_;
};

// The member, or nullptr when obj is not an object or has no such member.
const Json* findMember(const Json& obj, std::string_view key);

QString readText(const Json& obj, std::string_view key, const QString& fallback = {});
std::int64_t readInt(const Json& obj, std::string_view key, std::int64_t fallback = 0);
double readDouble(const Json& obj, std::string_view key, double fallback = 0.0);
bool readBool(const Json& obj, std::string_view key, bool fallback = false);
const Json& readList(const Json& obj, std::string_view key);   // the array, else an empty one
const Json& readObject(const Json& obj, std::string_view key); // the object, else an empty one
QStringList readTextList(const Json& obj, std::string_view key); // the texts of the array, others skipped
// The text form of any member: a text as it is, any other value in its
// printed form (170 -> "170", [1, null] -> "[1, null]"); "" when absent or null.
QString readTextForm(const Json& obj, std::string_view key);
// The text form of a value; null gives "null".
QString jsonTextForm(const Json& value);
// The text form of a member of any kind; null when absent or null.
Nullable<QString> readNullableTextForm(const Json& obj, std::string_view key);

Nullable<QString> readNullableText(const Json& obj, std::string_view key);
Nullable<std::int64_t> readNullableInt(const Json& obj, std::string_view key);
Nullable<double> readNullableDouble(const Json& obj, std::string_view key);
Nullable<bool> readNullableBool(const Json& obj, std::string_view key);

QString requireText(const Json& obj, std::string_view key);
std::int64_t requireInt(const Json& obj, std::string_view key);
std::int64_t requireWholeNumber(const Json& obj, std::string_view key);
double requireDouble(const Json& obj, std::string_view key);
bool requireBool(const Json& obj, std::string_view key);
const Json& requireList(const Json& obj, std::string_view key);
const Json& requireObject(const Json& obj, std::string_view key);

Nullable<QString> optionalText(const Json& obj, std::string_view key);
Nullable<std::int64_t> optionalInt(const Json& obj, std::string_view key);
Nullable<std::int64_t> optionalWholeNumber(const Json& obj, std::string_view key);
Nullable<double> optionalDouble(const Json& obj, std::string_view key);
Nullable<bool> optionalBool(const Json& obj, std::string_view key);
// The array or object itself; nullptr when absent or null.
const Json* optionalList(const Json& obj, std::string_view key);
const Json* optionalObject(const Json& obj, std::string_view key);
// A list whose every item must be a text.
Nullable<QStringList> optionalTextList(const Json& obj, std::string_view key);
// An ISO-8601 text (records/iso_date_time.h); a text that does not parse
// throws like a value of the wrong kind.
Nullable<QDateTime> optionalDateTime(const Json& obj, std::string_view key);

// A text as a JSON string (UTF-8).
Json jsonText(const QString& text);
// A real that stays a real when dumped (170.0 prints "170.0", not "170").
Json jsonReal(double value);
// Nullable values: null when absent; a real stays a real.
Json jsonNullableText(const Nullable<QString>& text);
Json jsonNullable(const Nullable<bool>& value);
Json jsonNullable(const Nullable<std::int64_t>& value);
Json jsonNullable(const Nullable<double>& value);
Json jsonNullable(const Nullable<QDateTime>& time);
// Texts as a JSON list.
Json jsonTextList(const QStringList& texts);
// A date-time as its ISO-8601 text (records/iso_date_time.h).
Json jsonDateTime(const QDateTime& time);
// Compact text of a value, member order kept, non-ASCII kept as is.
QString jsonToText(const Json& value);
QByteArray jsonToUtf8(const Json& value);

} // namespace mofan
