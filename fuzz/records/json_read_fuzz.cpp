// The JSON member readers on any parsed value: the lenient ones never throw,
// the strict and optional ones throw only JsonReadError; deep equality, the
// deep hash and the printed form hold for whatever the value is.
#include "records/json_read.h"
#include "records/value.h"
#include "support/fuzz_check.h"

#include <string>
#include <vector>

using namespace mofan;

namespace {

// Runs one reader and discards its result. Being a template, it takes readers of different return
// types. Anything thrown other than JsonReadError escapes and ends the run, and a JsonReadError
// must name the key that was asked for.
template <typename Read>
void strict(Read read, const Json& object, std::string_view key)
{
    try {
        (void)read(object, key);
    } catch (const JsonReadError& error) {
        FUZZ_CHECK(error.key() == key);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto parsed = parseJson(fuzz::text(data, size));
    if (!parsed)
        return 0;
    const Json& value = *parsed;
    // These keys are tried whatever the value is, so the readers also meet absent members and
    // values that are not objects.
    std::vector<std::string> keys = {"a", "", "code"};
    // Only an object's iterators have a key; asking an array's for one would throw.
    if (value.is_object()) {
        // With three keys already there, at most five of the object's own are added, which bounds
        // the work per input.
        for (auto it = value.begin(); it != value.end() && keys.size() < 8; ++it)
            keys.push_back(it.key());
    }
    // The lenient readers run outside any try, so an exception from one stops the run.
    for (const std::string& key : keys) {
        (void)readText(value, key);
        (void)readInt(value, key);
        (void)readDouble(value, key);
        (void)readBool(value, key);
        (void)readList(value, key);
        (void)readObject(value, key);
        (void)readTextList(value, key);
        (void)readNullableText(value, key);
        (void)readNullableInt(value, key);
        (void)readNullableDouble(value, key);
        (void)readNullableBool(value, key);
        strict(requireText, value, key);
        strict(requireInt, value, key);
        strict(requireWholeNumber, value, key);
        strict(requireDouble, value, key);
        strict(requireBool, value, key);
        strict(requireList, value, key);
        strict(requireObject, value, key);
        strict(optionalText, value, key);
        strict(optionalInt, value, key);
        strict(optionalWholeNumber, value, key);
        strict(optionalDouble, value, key);
        strict(optionalBool, value, key);
        strict(optionalList, value, key);
        strict(optionalObject, value, key);
        // is_number_integer holds for signed and unsigned storage alike. An unsigned
        // 9223372036854775808 is one past INT64_MAX and is skipped, since get<std::int64_t> would
        // turn it negative.
        if (const Json* member = findMember(value, key); member && member->is_number_integer()) {
            // A whole number that fits 64 bits reads as itself.
            if (!member->is_number_unsigned() || member->get<std::uint64_t>() <= std::uint64_t(INT64_MAX))
                FUZZ_CHECK(readInt(value, key) == member->get<std::int64_t>());
        }
    }
    // The copy has its own storage, so equality and hash must follow content, not address.
    const Json copy = value;
    FUZZ_CHECK(jsonEqual(value, copy));
    FUZZ_CHECK(jsonHash(value) == jsonHash(copy));
    (void)jsonToText(value);
    (void)toString(value);
    return 0;
}
