#pragma once
// Whether two documents (or blocks) are written as the same JSON text,
// decided without writing them: the parts the writer puts down (type,
// children, the attributes that are not null) compared in order, with values
// that differ in their text told apart (1 and 1.0, members in another order,
// 0.0 and -0.0). A screen that asks after every keystroke whether the open
// document still matches what was saved compares a long document this way
// at a small part of the cost of writing it.
#include "records/json_fwd.h"

namespace mofan {

class Document;
class Node;

// True when the two values are written as the same compact text.
bool writesSameJsonText(const Json& a, const Json& b);
// True when Node::toJson of each would be written as the same text.
bool writesSameJson(const Node& a, const Node& b);
// True when Document::toJson of each would be written as the same text.
bool writesSameJson(const Document& a, const Document& b);

} // namespace mofan
