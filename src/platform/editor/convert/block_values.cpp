/*
 * JSON helpers for the converters that look at a value's type before reading it, so that an
 * unexpected type gives a plain result instead of a type error.
 */
#include "platform/editor/convert/block_values.h"

namespace mofan {

bool isTrueAttribute(const Json& attributes, const char* key)
{
    const auto it = attributes.find(key);
    return it != attributes.end() && it->is_boolean() && it->get<bool>();
}

QString attributeText(const Json& value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    if (value.is_null())
        return {};
    return QString::fromStdString(value.dump());
}

std::unique_ptr<Node> textBlockNode(const QString& type, const Delta& delta, const Json& extra)
{
    Json attributes = Json::object();
    attributes["delta"] = delta.toJson();
    // Written after "delta", so an `extra` key of that name replaces the text.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        attributes[it.key()] = it.value();
    return Node::create(type, std::move(attributes));
}

} // namespace mofan
