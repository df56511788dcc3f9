#pragma once
// Small pieces the converters share: reading flags and texts from attribute
// maps, and building a text block.
#include "platform/editor/model/node.h"

namespace mofan {

// True only for the JSON value true under `key`.
bool isTrueAttribute(const Json& attributes, const char* key);
// A text as it is, a number in its written form (300 stays "300", 300.0
// stays "300.0"), "" for null.
QString attributeText(const Json& value);
// A block of `type` whose "delta" is `delta`, followed by the `extra` attributes.
std::unique_ptr<Node> textBlockNode(const QString& type, const Delta& delta, const Json& extra = Json::object());

} // namespace mofan
