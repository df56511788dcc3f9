#pragma once
// For the few readers that build their own records straight from JSON text,
// without Json values in between (the document reader, streamed events):
// the text parsed into simdjson's DOM under the rules of records/json_parse.h
// (nesting limit, number rule, UTF-8, no NUL). Everyone else uses
// parseJsonText.
//
//   const JsonDom dom(text);            // throws JsonParseError
//   if (const auto& root = dom.root())  // a simdjson::dom::element
//       read(*root);                    // jsonFromDom(element, depth) for Json parts
//   else
//       read(dom.slowly());             // the rare text only the slower reader
//                                       // takes (an integer beyond 64 bits)
//
// Repeated keys: the DOM keeps them all; jsonFromDom keeps the last value in
// the place of the first, as parseJsonText does. A reader looking keys up
// finds the first, so a reader that must match parseJsonText exactly walks
// the members in order and lets the last one win.
#include "records/json_parse.h"

#include <simdjson.h>

#include <memory>
#include <optional>
#include <string_view>

namespace mofan {

class JsonDom {
public:
    // For a reader that keeps parts of the tree past this object (tree()) and
    // walks the whole tree itself: it holds every element to the nesting
    // limit on its way (jsonFromDom for what it converts, checkJsonDepth for
    // what it skips), so the parse need not walk it first.
    struct KeptByReader {};

    explicit JsonDom(std::string_view text);
    JsonDom(std::string_view text, KeptByReader);
    ~JsonDom();
    JsonDom(const JsonDom&) = delete;
    JsonDom& operator=(const JsonDom&) = delete;

    // The root element, valid while this object lives; nothing when the text
    // needs the slower reader.
    const std::optional<simdjson::dom::element>& root() const { return root_; }
    // With KeptByReader: what root() and its elements point into; they stay
    // valid while it is held.
    const std::shared_ptr<const simdjson::dom::document>& tree() const { return tree_; }
    // The whole text as a Json value, by the slower reader; only when root()
    // is empty. Throws JsonParseError.
    Json slowly() const;

private:
    friend Json parseJsonText(std::string_view text);
    struct Lease;

    JsonDom(std::string_view text, bool walkDepth, bool keep);

    std::unique_ptr<Lease> lease_;
    std::shared_ptr<const simdjson::dom::document> tree_;
    std::optional<simdjson::dom::element> root_;
    std::string_view text_;
};

// A parsed element as a Json value (depth: the arrays and objects around it).
// Throws JsonParseError past the nesting limit.
Json jsonFromDom(simdjson::dom::element element, int depth);
// Throws JsonParseError when the element, at `depth`, nests past the limit.
void checkJsonDepth(simdjson::dom::element element, int depth);

} // namespace mofan
