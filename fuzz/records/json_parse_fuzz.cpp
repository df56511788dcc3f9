// The JSON entry point against the JSON library's own parser: where the text
// is within the limits both read the same value; otherwise only
// JsonParseError leaves, with the right reason.
#include "records/json_parse.h"
#include "support/fuzz_check.h"

using namespace mofan;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = fuzz::text(data, size);
    if (text.find('\0') != std::string_view::npos) {
        // The JSON library reads a NUL byte as the end of the text; JSON has
        // none outside strings, and none raw inside them.
        FUZZ_CHECK(!parseJson(text).has_value());
        return 0;
    }
    // Iterative, so deep text does not hurt it; destroying a value is too.
    const Json theirs = Json::parse(text, nullptr, false);
    try {
        const Json ours = parseJsonText(text);
        FUZZ_CHECK(!theirs.is_discarded());
        FUZZ_CHECK(ours.dump() == theirs.dump());
        FUZZ_CHECK(ours == theirs);
    } catch (const JsonParseError& error) {
        // Deeper than the limit is valid JSON all the same.
        if (error.reason() != JsonParseError::Reason::tooDeep)
            FUZZ_CHECK(theirs.is_discarded());
        FUZZ_CHECK(!parseJson(text).has_value());
    }
    return 0;
}
