#pragma once
// The one entry point for JSON text that comes from outside: server replies,
// streamed events, stored and synced documents, preferences, files the user
// opens, pasted content. Nothing else turns JSON text into a value (the two
// readers that build their records straight from the text, documents and
// streamed events, use records/json_dom.h, which keeps the same rules).
//
//   Json value = parseJsonText(bytes);       // throws JsonParseError
//   std::optional<Json> v = parseJson(bytes); // nothing instead of an error
//
// The same rules hold for every caller:
// - Nesting: at most kJsonMaxDepth levels of arrays and objects. Deeper text
//   is refused, so no code that walks a parsed value recursively (printing,
//   copying, comparing, the document reader) can run out of stack.
// - Numbers: an integer that fits 64 bits stays an integer (unsigned when it
//   is not negative); a larger integer becomes the nearest real; a number
//   beyond the range of a real (1e400) is refused. Reals keep their kind, so
//   1.0 is written back as "1.0".
// - Text: UTF-8 only; a leading byte-order mark is skipped.
// - Objects keep their member order; of a repeated key the last value wins,
//   in the place of the first.
//
// JsonParseError is the only exception either function lets out (besides
// std::bad_alloc); its message says what was wrong, for logs and for errors
// shown to the user. Readers catch it and raise their own error.
#include "records/json.h"

#include <QtCore/QByteArray>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace mofan {

// Far above any real document (a block nested in a block costs two levels).
inline constexpr int kJsonMaxDepth = 512;

class JsonParseError : public std::runtime_error {
public:
    enum class Reason {
        invalid,    // not JSON (or not UTF-8)
        tooDeep,    // JSON nested deeper than kJsonMaxDepth
        outOfRange, // JSON holding a number beyond the range of a real
    };

    JsonParseError(Reason reason, const std::string& message) : std::runtime_error(message), reason_(reason) {}
    // Whether the text was JSON at all: tooDeep and outOfRange are JSON that
    // goes beyond what is taken.
    Reason reason() const { return reason_; }

private:
    Reason reason_;
};

Json parseJsonText(std::string_view text);
Json parseJsonText(const QByteArray& text);

std::optional<Json> parseJson(std::string_view text);
std::optional<Json> parseJson(const QByteArray& text);

} // namespace mofan
