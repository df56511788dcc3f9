/*
 * Looks up members of parsed JSON objects by key, checks their kind and converts them to Qt and
 * C++ values, and builds JSON values and text for the way back. Each lookup goes through
 * findMember. The lenient readers test the kind in place and fall back, while the strict ones pass
 * the member to a shared ...Value function that throws when the kind is wrong. Lists and objects
 * are handed out by reference or pointer into the caller's value, so that value must outlive the
 * result. The only lasting state is a pair of empty constants that stand in for absent lists and
 * objects.
 */
#include "records/json_read.h"

#include "records/iso_date_time.h"
#include "records/text.h"
#include "records/value.h"
#include "records/whole_number.h"

#include <cstdint>
#include <type_traits>

namespace mofan {

// The base class is initialized before key_, so the message is built from key before key is moved
// from.
JsonReadError::JsonReadError(std::string key, const std::string& problem)
    : std::runtime_error("JSON member \"" + key + "\" " + problem), key_(std::move(key))
{
}

// The pointer leads into obj, so it holds only while obj lives and is not changed. A member
// holding null is still found; callers that treat null as absent go through present().
const Json* findMember(const Json& obj, std::string_view key)
{
    if (!obj.is_object())
        return nullptr;
    const auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

namespace {

const Json& emptyArray()
{
    // Static, so that readList can return a reference that stays valid after the call when there
    // is no list to refer to.
    static const Json value = Json::array();
    return value;
}

const Json& emptyObject()
{
    static const Json value = Json::object();
    return value;
}

// The caller must have checked is_string() first: get_ref throws on a value of another kind.
QString textOf(const Json& v)
{
    return fromUtf8(v.get_ref<const std::string&>());
}

bool fitsInt(const Json& v)
{
    // is_number_integer() is true for unsigned values too, hence the extra bound:
    // 9223372036854775807 fits, 9223372036854775808 does not. A real is refused even when it is
    // whole, such as 5.0.
    return v.is_number_integer()
           && (!v.is_number_unsigned() || v.get<std::uint64_t>() <= std::uint64_t(INT64_MAX));
}

// The integer part of any number, held at the ends of the 64-bit range.
std::int64_t wholeNumberOf(const Json& v)
{
    // Must come before the is_number_integer() test, which also accepts unsigned values:
    // 9223372036854775808 would go through the signed conversion there and come out negative.
    if (v.is_number_unsigned())
        return wholeNumberOfUnsigned(v.get<std::uint64_t>());
    if (v.is_number_integer())
        return v.get<std::int64_t>();
    return wholeNumberOfReal(v.get<double>());
}

// Throws only when the member is absent. A null passes through here and is refused by the kind
// check that follows, so its message says "is not a text" and not "is missing".
const Json& required(const Json& obj, std::string_view key)
{
    const Json* v = findMember(obj, key);
    if (!v)
        throw JsonReadError(std::string(key), "is missing");
    return *v;
}

// The member unless it is absent or null.
const Json* present(const Json& obj, std::string_view key)
{
    const Json* v = findMember(obj, key);
    return v && !v->is_null() ? v : nullptr;
}

[[noreturn]] void wrongKind(std::string_view key, const char* expected)
{
    // For the key "age" and "an integer" the whole message reads: JSON member "age" is not an
    // integer.
    throw JsonReadError(std::string(key), std::string("is not ") + expected);
}

// The value of a member that must be of one kind.
QString textValue(const Json& v, std::string_view key)
{
    if (!v.is_string())
        wrongKind(key, "a text");
    return textOf(v);
}

std::int64_t intValue(const Json& v, std::string_view key)
{
    if (!fitsInt(v))
        wrongKind(key, "an integer");
    return v.get<std::int64_t>();
}

std::int64_t wholeNumberValue(const Json& v, std::string_view key)
{
    if (!v.is_number())
        wrongKind(key, "a number");
    return wholeNumberOf(v);
}

double doubleValue(const Json& v, std::string_view key)
{
    if (!v.is_number())
        wrongKind(key, "a number");
    // An integer is converted, so one beyond 2^53 may be rounded: 9007199254740993 reads as
    // 9007199254740992.
    return v.get<double>();
}

bool boolValue(const Json& v, std::string_view key)
{
    if (!v.is_boolean())
        wrongKind(key, "a flag");
    return v.get<bool>();
}

const Json& listValue(const Json& v, std::string_view key)
{
    if (!v.is_array())
        wrongKind(key, "a list");
    return v;
}

const Json& objectValue(const Json& v, std::string_view key)
{
    if (!v.is_object())
        wrongKind(key, "an object");
    return v;
}

// An optional member read by one of the value functions above.
template <class Read>
auto optionalMember(const Json& obj, std::string_view key, Read read)
    -> Nullable<std::remove_cvref_t<decltype(read(obj, key))>>
{
    const Json* v = present(obj, key);
    if (!v)
        return {};
    // read sees only a member that is there and not null, so whatever it throws is about a wrong
    // kind.
    return read(*v, key);
}

} // namespace

namespace detail {
// Both flags are always written, so neither pointer may be null. A null member sets both; a member
// of another kind sets only *present and gives an empty view. The view points into obj's own
// string and lasts no longer than it.
std::string_view stringMember(const Json& obj, std::string_view key, bool* present, bool* isNull)
{
    const Json* v = findMember(obj, key);
    *present = v != nullptr;
    *isNull = v && v->is_null();
    if (v && v->is_string())
        return v->get_ref<const std::string&>();
    return {};
}
} // namespace detail

QString readText(const Json& obj, std::string_view key, const QString& fallback)
{
    const Json* v = findMember(obj, key);
    return v && v->is_string() ? textOf(*v) : fallback;
}

std::int64_t readInt(const Json& obj, std::string_view key, std::int64_t fallback)
{
    const Json* v = findMember(obj, key);
    // Nothing is parsed out of texts: "12" in quotes gives the fallback.
    return v && v->is_number() ? wholeNumberOf(*v) : fallback;
}

double readDouble(const Json& obj, std::string_view key, double fallback)
{
    const Json* v = findMember(obj, key);
    return v && v->is_number() ? v->get<double>() : fallback;
}

bool readBool(const Json& obj, std::string_view key, bool fallback)
{
    const Json* v = findMember(obj, key);
    return v && v->is_boolean() ? v->get<bool>() : fallback;
}

const Json& readList(const Json& obj, std::string_view key)
{
    const Json* v = findMember(obj, key);
    // Either way this is a reference, to obj's own array or to the shared empty one, so obj must
    // not be a temporary that dies before the list is used.
    return v && v->is_array() ? *v : emptyArray();
}

const Json& readObject(const Json& obj, std::string_view key)
{
    const Json* v = findMember(obj, key);
    return v && v->is_object() ? *v : emptyObject();
}

QStringList readTextList(const Json& obj, std::string_view key)
{
    QStringList out;
    // An absent or wrong member loops over the empty array, so it needs no test here. ["a", 1,
    // null, "b"] gives "a" and "b".
    for (const Json& item : readList(obj, key))
        if (item.is_string())
            out.append(textOf(item));
    return out;
}

QString readTextForm(const Json& obj, std::string_view key)
{
    // present() filters null out; otherwise jsonTextForm would turn it into the text "null".
    const Json* v = present(obj, key);
    return v ? jsonTextForm(*v) : QString();
}

QString jsonTextForm(const Json& value)
{
    QString out;
    printJson(out, value);
    return out;
}

Nullable<QString> readNullableTextForm(const Json& obj, std::string_view key)
{
    const Json* v = present(obj, key);
    if (!v)
        return {};
    return jsonTextForm(*v);
}

// Unlike optionalText, a member of the wrong kind gives null here and does not throw.
Nullable<QString> readNullableText(const Json& obj, std::string_view key)
{
    const Json* v = findMember(obj, key);
    if (v && v->is_string())
        return textOf(*v);
    return {};
}

Nullable<std::int64_t> readNullableInt(const Json& obj, std::string_view key)
{
    const Json* v = findMember(obj, key);
    if (v && v->is_number())
        return wholeNumberOf(*v);
    return {};
}

Nullable<double> readNullableDouble(const Json& obj, std::string_view key)
{
    const Json* v = findMember(obj, key);
    if (v && v->is_number())
        return v->get<double>();
    return {};
}

Nullable<bool> readNullableBool(const Json& obj, std::string_view key)
{
    const Json* v = findMember(obj, key);
    if (v && v->is_boolean())
        return v->get<bool>();
    return {};
}

QString requireText(const Json& obj, std::string_view key)
{
    return textValue(required(obj, key), key);
}

std::int64_t requireInt(const Json& obj, std::string_view key)
{
    // Takes 10 but refuses 10.0 and 10.7; requireWholeNumber reads all three as 10.
    return intValue(required(obj, key), key);
}

std::int64_t requireWholeNumber(const Json& obj, std::string_view key)
{
    return wholeNumberValue(required(obj, key), key);
}

double requireDouble(const Json& obj, std::string_view key)
{
    return doubleValue(required(obj, key), key);
}

bool requireBool(const Json& obj, std::string_view key)
{
    return boolValue(required(obj, key), key);
}

const Json& requireList(const Json& obj, std::string_view key)
{
    return listValue(required(obj, key), key);
}

const Json& requireObject(const Json& obj, std::string_view key)
{
    return objectValue(required(obj, key), key);
}

Nullable<QString> optionalText(const Json& obj, std::string_view key)
{
    return optionalMember(obj, key, textValue);
}

Nullable<std::int64_t> optionalInt(const Json& obj, std::string_view key)
{
    return optionalMember(obj, key, intValue);
}

Nullable<std::int64_t> optionalWholeNumber(const Json& obj, std::string_view key)
{
    return optionalMember(obj, key, wholeNumberValue);
}

Nullable<double> optionalDouble(const Json& obj, std::string_view key)
{
    return optionalMember(obj, key, doubleValue);
}

Nullable<bool> optionalBool(const Json& obj, std::string_view key)
{
    return optionalMember(obj, key, boolValue);
}

// Returns a pointer and does not use optionalMember, which strips the reference from the result
// type and would copy the whole list.
const Json* optionalList(const Json& obj, std::string_view key)
{
    const Json* v = present(obj, key);
    return v ? &listValue(*v, key) : nullptr;
}

const Json* optionalObject(const Json& obj, std::string_view key)
{
    const Json* v = present(obj, key);
    return v ? &objectValue(*v, key) : nullptr;
}

Nullable<QStringList> optionalTextList(const Json& obj, std::string_view key)
{
    const Json* list = optionalList(obj, key);
    // An absent list gives null, while an empty array goes on to give a present, empty list.
    if (!list)
        return {};
    QStringList out;
    for (const Json& item : *list) {
        // One item of another kind, null included, refuses the whole list, where readTextList
        // would skip it. The error names the list's key, not the item's position.
        if (!item.is_string())
            wrongKind(key, "a list of texts");
        out.append(textOf(item));
    }
    return out;
}

Nullable<QDateTime> optionalDateTime(const Json& obj, std::string_view key)
{
    const Json* v = present(obj, key);
    if (!v)
        return {};
    // A member that is not a text throws here, with the kind message; the error below is for texts
    // that fail to parse.
    const QString text = textValue(*v, key);
    const std::optional<QDateTime> time = parseIsoDateTime(text);
    if (!time)
        throw JsonReadError(std::string(key), "is not an ISO-8601 date-time: " + text.toStdString());
    return *time;
}

Json jsonText(const QString& text)
{
    return Json(toUtf8(text));
}

Json jsonReal(double value)
{
    return Json(static_cast<Json::number_float_t>(value));
}

Json jsonNullableText(const Nullable<QString>& text)
{
    // Only absence gives null; a present but empty text is written as "".
    return text.hasValue() ? jsonText(*text) : Json();
}

Json jsonNullable(const Nullable<bool>& value)
{
    // The test asks whether a value is present, not what it is, so a present false is written as
    // false.
    return value ? Json(*value) : Json();
}

Json jsonNullable(const Nullable<std::int64_t>& value)
{
    return value ? Json(*value) : Json();
}

Json jsonNullable(const Nullable<double>& value)
{
    return value ? jsonReal(*value) : Json();
}

Json jsonNullable(const Nullable<QDateTime>& time)
{
    return time ? jsonDateTime(*time) : Json();
}

Json jsonTextList(const QStringList& texts)
{
    // Starting from an array makes an empty list come out as []; a default Json would stay null.
    Json list = Json::array();
    for (const QString& text : texts)
        list.push_back(jsonText(text));
    return list;
}

Json jsonDateTime(const QDateTime& time)
{
    return jsonText(isoDateTimeText(time));
}

QString jsonToText(const Json& value)
{
    // Indent -1 keeps the text on one line, and false leaves non-ASCII unescaped. With replace,
    // bytes that are not valid UTF-8 become U+FFFD; the default handler would throw.
    return fromUtf8(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

QByteArray jsonToUtf8(const Json& value)
{
    const std::string s = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    // QByteArray copies the bytes, so the result does not depend on s, which ends with this
    // function.
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace mofan
