#pragma once
// Finding places in a document: text blocks in document order, character
// and word boundaries inside a text, and the table cell around a block.
// Offsets count UTF-16 code units; character steps never stop inside a
// character made of two units or a cluster of combining marks.
#include "platform/editor/model/position.h"

#include <QtCore/QString>

namespace mofan {

class Document;
class Node;

// The length of the node's text; 0 for a node without text.
int textLength(const Node& node);

// The node just before this one in document order (the previous sibling's
// last descendant, else the parent); null at the start or at the root.
Node* previousInDocumentOrder(const Node& node);
// The closest node with text before (after) this one in document order.
Node* previousTextNode(const Node& node);
Node* nextTextNode(const Node& node);
// The first (last) node with text in document order within `node`, the node
// itself included.
Node* firstTextNodeWithin(Node& node);
Node* lastTextNodeWithin(Node& node);

// The first and the last caret place of the document; nothing without text.
std::optional<Position> documentStart(const Document& document);
std::optional<Position> documentEnd(const Document& document);

// The offset one character before (after) `offset`.
int previousCharacterOffset(const QString& text, int offset);
int nextCharacterOffset(const QString& text, int offset);
// The start of the word before `offset` (spaces before the caret skipped) and
// the end of the word after it.
int previousWordOffset(const QString& text, int offset);
int nextWordOffset(const QString& text, int offset);

// The closest "table/cell" around the node (the node itself included), or null.
Node* enclosingTableCell(Node& node);

} // namespace mofan
